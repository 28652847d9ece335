/*
 * Base for buttons that render every look once into a cache bitmap holding m_slots boxes side by
 * side, each the size of the control, and then copy only the box ShownSlot names. Subclasses draw
 * each box in DrawSlot. SetState asks only UpdateControl(0, 0), while SetSlotCount asks
 * UpdateControl(1, 0), since the cache width changes. Keyboard focus is tracked apart from plain
 * focus and drawn as a ring over the copied slot. Helpers cut frames from image strips, lay out a
 * one-line title, uncheck a button's group and finish a mouse press.
 */
#include "orv/ButtonBase.h"

#include <algorithm>
#include <chrono>

#include "controls/FocusRing.h"
#include "controls/PictureDrawing.h"
#include "orv/Canvas.h"
#include "orv/MDialog.h"
#include "orv/Manager.h"
#include "orv/Messages.h"
#include "orv/PaintManager.h"

namespace Orv {

namespace {

std::uint64_t MonotonicMs() {
    using namespace std::chrono;
    return std::uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A strip holds frames columns of equal width. Example: a strip 120 px wide with 4 frames gives w
// = 30, and frame 2 is (60, 0, 90, height). An out-of-range frame, or a strip narrower than
// frames, gives an empty rect.
CRect FrameSource(const Bitmap& strip, int frames, int frame) {
    frames = std::max(frames, 1);
    const int w = strip.Width() / frames;
    if (w <= 0 || frame < 0 || frame >= frames) return {};
    return CRect(frame * w, 0, (frame + 1) * w, strip.Height());
}

}  // namespace

// The state starts at 0, or at 3 when built disabled; the slot count is at least 1.
ButtonBase::ButtonBase(MObject* parent, unsigned id, CRect rect, int slots, int visible, int enabled)
    : MControlFont(parent, id, rect, visible, enabled),
      m_state(enabled ? 0 : 3),
      m_slots(std::max(slots, 1)) {
    SetCursorEx(L"hand");
}

ButtonBase::~ButtonBase() = default;

void ButtonBase::SetTickSource(std::function<std::uint64_t()> source) {
    m_ticks = std::move(source);
}

std::uint64_t ButtonBase::Now() const {
    // An injected tick source wins over the steady clock.
    return m_ticks ? m_ticks() : MonotonicMs();
}

bool ButtonBase::SetState(int state) {
    if (state == m_state) return false;
    m_state = state;
    UpdateControl(0, 0);
    return true;
}

void ButtonBase::SetSlotCount(int slots) {
    slots = std::max(slots, 1);
    if (slots == m_slots) return;
    m_slots = slots;
    UpdateControl(1, 0);
}

void ButtonBase::DrawControl(Canvas& target, CRect) {
    const CRect r = GetRect();
    if (target.IsNull() || r.IsRectEmpty()) return;
    const int w = r.Width(), h = r.Height();
    Bitmap& cache = GetMemBitmap();
    // Renders all slots when GetUpdate() is false or the cache size no longer fits. Example: 80 x
    // 24 with 4 slots needs a 320 x 24 cache, and slot 2 is copied from (160, 0, 240, 24).
    if (!GetUpdate() || cache.Width() != w * m_slots || cache.Height() != h) {
        UpdateMemDC(target, w * m_slots, h);
        if (cache.IsNull()) return;
        Canvas canvas(cache);
        if (canvas.IsNull()) return;
        for (int k = 0; k < m_slots; ++k) {
            const CRect box(k * w, 0, (k + 1) * w, h);
            // Saving and clipping per slot keeps one DrawSlot from painting into its neighbour or
            // leaving canvas state behind for the next.
            canvas.Save();
            canvas.PushClip(box);
            DrawSlot(canvas, k, box);
            canvas.PopClip();
            canvas.Restore();
        }
        ++m_renders;
    }
    // The clamp means a ShownSlot beyond the slot count still copies a rendered box.
    const int slot = std::clamp(ShownSlot(), 0, m_slots - 1);
    target.DrawBitmap(cache, CRect(slot * w, 0, (slot + 1) * w, h), RectF(r));
    // The ring lies over the cached slots, so gaining or losing it renders nothing again.
    if (HasKeyboardFocus()) DrawFocusRing(target, r);
}

// Keyboard focus also needs the manager to show focus at all. A repaint is asked only when that
// flag changes.
int ButtonBase::SetControlFocus(int focus) {
    const bool keyboard =
        focus && IsVisible() && IsEnabled() && GetManager() && GetManager()->IsFocusVisible();
    SetFocusedFlag(focus ? 1 : 0);
    if (keyboard != m_keyFocus) {
        m_keyFocus = keyboard;
        UpdateControl(0, 0);
    }
    return MControlFont::SetControlFocus(focus);
}

// A nonzero answer from the base handler counts as a matching shortcut. Space or Return with no
// modifiers, while the ring shows, presses the button, and so does a shortcut when ShortcutPresses
// is true.
int ButtonBase::OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) {
    if (!IsEnabled() || !IsVisible()) return 0;
    const bool shortcut = MControlFont::OnControlKeyDown(vk, repeat, modifiers) != 0;
    const bool press = (vk == Vk::Space || vk == Vk::Return) && modifiers == 0 && HasKeyboardFocus();
    if (press || (shortcut && ShortcutPresses())) return OnKeyPress();
    // A push button's shortcut is only taken, so that it reaches no other control.
    return shortcut ? 1 : 0;
}

int ButtonBase::OnControlSetCursor(unsigned flags, CPoint point) {
    // A disabled button keeps the arrow: nothing happens when it is clicked.
    if (!IsEnabled()) return 0;
    return MControlFont::OnControlSetCursor(flags, point);
}

void ButtonBase::DrawStripFrame(Canvas& canvas, const Bitmap* strip, int frames, int frame, const CRect& box,
                                int corner) const {
    if (!strip || strip->IsNull()) return;
    const CRect source = FrameSource(*strip, frames, frame);
    if (source.IsRectEmpty()) return;
    // corner serves as all four borders of the grid that stretches the frame to box.
    detail::DrawFrameGrid(canvas, *strip, source, box, Borders{corner, corner, corner, corner});
}

void ButtonBase::DrawStripFrameAt(Canvas& canvas, const Bitmap* strip, int frames, int frame,
                                  CPoint at) const {
    if (!strip || strip->IsNull()) return;
    const CRect source = FrameSource(*strip, frames, frame);
    if (source.IsRectEmpty()) return;
    canvas.DrawBitmap(*strip, source, RectF(at.x, at.y, source.Width(), source.Height()));
}

// A negative corner draws the frame unscaled at the top-left of box instead.
void ButtonBase::DrawOwnedFrame(Canvas& canvas, const detail::OwnedImage& image, int frame, const CRect& box,
                                int corner) const {
    if (image.IsEmpty()) return;
    if (corner < 0) {
        DrawStripFrameAt(canvas, &image.GetBitmap(), image.Frames(), frame, box.TopLeft());
        return;
    }
    DrawStripFrame(canvas, &image.GetBitmap(), image.Frames(), frame, box, corner);
}

// One layout is reused, so the returned reference holds only until the next call.
TextLayout& ButtonBase::TitleLayout(const CString& text, int width, TextAlign align) {
    m_titleLayout.SetText(text);
    m_titleLayout.SetFont(GetFont());
    m_titleLayout.SetWidth(width);
    m_titleLayout.SetAlign(align);
    m_titleLayout.SetWrap(TextWrap::SingleLineEllipsis);
    return m_titleLayout;
}

void ButtonBase::DrawTitle(Canvas& canvas, const CRect& box, Argb colour, TextAlign align,
                           const CString& text) {
    if (text.empty() || box.IsRectEmpty()) return;
    TextLayout& layout = TitleLayout(text, box.Width(), align);
    const CPoint size = layout.Size();
    // Centred vertically on the measured height. Example: box height 24 and text 14 puts the text
    // 5 below box.top.
    canvas.DrawText(layout, box.left, box.top + (box.Height() - size.y) / 2, colour);
}

bool ButtonBase::HasKeyboardFocus() const {
    // Checked again on each draw, so being disabled or losing focus hides the ring without
    // touching m_keyFocus.
    return m_keyFocus && IsFocused() && IsEnabled() && GetManager() && GetManager()->IsFocusVisible();
}

GroupedButton::~GroupedButton() = default;

// Siblings come from a parent control or a dialog's paint manager; any other parent yields none.
// Only GroupedButton siblings with the same GroupClass and group name are cleared. Self, removed
// siblings and, with onlyLive, hidden or disabled ones are skipped.
void GroupedButton::ResetGroup(MControl& self, bool onlyLive) {
    MObject* parent = self.GetParantObject();
    std::vector<MControl*> siblings;
    if (auto* control = dynamic_cast<MControl*>(parent))
        siblings = control->GetControls();
    else if (auto* dialog = dynamic_cast<MDialog*>(parent))
        siblings = dialog->GetPaintManager().GetControls();
    const CString cls = GroupClass(self);
    for (MControl* s : siblings) {
        if (s == &self || s->IsRemoved()) continue;
        if (onlyLive && (!s->IsVisible() || !s->IsEnabled())) continue;
        auto* member = dynamic_cast<GroupedButton*>(s);
        if (member && member->GroupClass(*s) != cls) continue;
        if (member && member->GetGroupName() == m_group) member->ClearGroupCheck();
    }
}

int ButtonBase::ReleasePress(CPoint point) {
    // A click needs a press that began here and a release inside. The state is set before
    // NOTIFY_CLICK goes out.
    const bool click = m_down && IsInside(point);
    m_down = false;
    SetState(IsInside(point) ? 1 : 0);
    if (click) SendMessageW(NOTIFY_CLICK);
    return click ? 1 : 0;
}

}  // namespace Orv
