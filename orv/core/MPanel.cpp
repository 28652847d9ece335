/*
 * Provides a scrollable container that owns a vertical and a horizontal MScroll as ordinary
 * children and shifts every other child by the bars' positions. SetControlRect measures the
 * content from the children, sizes the bars and shows each one only when the content overflows.
 * GetScrollX and GetScrollY turn bar positions into pixel offsets, which drawing, pointer
 * translation and invalidation all use. Bar moves arrive through OnBaseMessage, recognized by the
 * bar's IsChangeing flag, and trigger a redraw. Children created before InitControl stay
 * unattached to any manager.
 */
#include "orv/MPanel.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "orv/Canvas.h"
#include "orv/MScroll.h"
#include "orv/Notify.h"

namespace Orv {

namespace {

bool Intersects(const CRect& a, const CRect& b) {
    return !CRect::Intersect(a, b).IsRectEmpty();
}

// The panel takes ownership through AddControl; the raw pointer stays valid as long as the panel
// keeps its children.
template <typename Bar>
Bar* AddBar(MPanel& panel, unsigned id) {
    auto bar = std::make_unique<Bar>(&panel, id, CRect(), 0, 1);
    Bar* raw = bar.get();
    panel.AddControl({std::move(bar), raw}, CONTROL_KIND_CONTROL);
    return raw;
}

}  // namespace

// Bars start hidden and enabled, with no page size and a line step of kScrollStep, and are then
// placed along the right and bottom edges.
MPanel::MPanel(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, visible, enabled) {
    m_vertical = AddBar<CScrollVertical>(*this, kVerticalBarId);
    m_horizontal = AddBar<CScrollHorizontal>(*this, kHorizontalBarId);
    m_vertical->SetScrollSize(0, kScrollStep);
    m_horizontal->SetScrollSize(0, kScrollStep);
    PlaceScrollBars(rect);
}

MPanel::~MPanel() = default;

const wchar_t* MPanel::GetClassNameW() {
    return L"MPanel";
}

LResult MPanel::OnBaseMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) {
    // The bars' own moves scroll this panel; a nested panel's bars speak with the same identifiers, but
    // only ours are reporting a move at this moment.
    const bool ours = (id == kVerticalBarId && m_vertical->IsChangeing()) ||
                      (id == kHorizontalBarId && m_horizontal->IsChangeing());
    if (ours) {
        if (code == NOTIFY_POSITION) UpdateControl(1, 0);
        return 0;
    }
    return OnMessage(id, code, wParam, lParam);
}

// Passes every other notice up unchanged; a panel without a parent swallows it and returns 0.
LResult MPanel::OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) {
    // The identifier stays the one of the control that spoke, however many panels it climbs through.
    MObject* parent = GetParantObject();
    return parent ? parent->OnBaseMessage(id, code, wParam, lParam) : 0;
}

// While the panel is attached, a child's update marks that child and the later visible siblings
// that overlap it for re-rendering. The area is then shifted from content to panel coordinates
// (except for bars, which do not scroll), widened to cover the whole panel and invalidated.
LResult MPanel::OnControlUpdate(CRect rect, int update, MControl* control) {
    if (m_attached && update && control) {
        DispatchScope scope;
        // A child's cache holds nothing of what lies under it, but the siblings above it were composited
        // on top: those must render again.
        control->SetUpdate(0, 0);
        bool after = false;
        for (MControl* sibling : GetControls()) {
            if (sibling == control) {
                after = true;
                continue;
            }
            if (after && !sibling->IsRemoved() && sibling->IsVisible() &&
                Intersects(sibling->GetRect(), control->GetRect()))
                sibling->SetUpdate(0, 0);
        }
    }
    if (!IsScrollBar(control)) rect.OffsetRect(-GetScrollX(), -GetScrollY());
    CRect dirty = CRect::Union(rect, GetRect());
    InvalidateRect(&dirty, 1);
    return 0;
}

// Only the two bars are attached here. After this, children created through CreateControl are
// attached as they are made.
void MPanel::InitControl(ControlHost* manager) {
    for (MScroll* bar : {static_cast<MScroll*>(m_vertical), static_cast<MScroll*>(m_horizontal)}) {
        bar->SetManager(manager);
        bar->InitControl(manager);
    }
    m_attached = true;
}

bool MPanel::IsScrollBar(const MControl* child) {
    const unsigned id = child ? child->GetControlID() : 0;
    return id == kVerticalBarId || id == kHorizontalBarId;
}

void MPanel::DrawControl(Canvas&, CRect) {}

// Returns 1 even when nothing is visible. Content children draw under a translation by the scroll
// offset, with the clip shifted the same way, so a child at content y 500 with scroll 300 appears
// at y 200. Bars draw afterwards without translation, on top of the content.
int MPanel::DrawSubControls(Canvas& canvas, CRect clip) {
    CRect visibleClip = CRect::Intersect(clip, GetRect());
    if (visibleClip.IsRectEmpty()) return 1;
    canvas.PushClip(visibleClip);
    canvas.Save();
    const int scrollX = GetScrollX();
    const int scrollY = GetScrollY();
    canvas.Translate(-scrollX, -scrollY);
    CRect contentClip = visibleClip;
    contentClip.OffsetRect(scrollX, scrollY);
    DispatchScope scope;
    const std::vector<MControl*> children = GetControls();
    for (MControl* child : children)
        if (!child->IsRemoved() && child->IsVisible() && !IsScrollBar(child))
            child->Draw(canvas, contentClip);
    canvas.Restore();
    for (MControl* child : children)
        if (!child->IsRemoved() && child->IsVisible() && IsScrollBar(child)) child->Draw(canvas, visibleClip);
    canvas.PopClip();
    return 1;
}

namespace {

// The hidden part of the content in proportion to the bar's position; position and range share units.
int PixelOffset(const MScroll& bar, int content, int shown) {
    // With content 1000, shown 400 and range 1000 (SetControlRect makes the range equal the
    // content), position 500 gives hidden 600 and an offset of 600 * 500 / 1000 = 300. The 64-bit
    // product avoids overflow, and the clamp keeps the offset within 0..hidden.
    const int hidden = content - shown;
    const int range = bar.GetScrollRange();
    if (hidden <= 0 || range <= 0) return 0;
    return int(std::int64_t(hidden) * std::clamp(bar.GetScrollPos(), 0, range) / range);
}

}  // namespace

int MPanel::GetScrollY() const {
    return m_enableScroll ? PixelOffset(*m_vertical, m_virtualHeight, GetRect().Height()) : 0;
}

int MPanel::GetScrollX() const {
    return m_enableScroll ? PixelOffset(*m_horizontal, m_virtualWidth, GetRect().Width()) : 0;
}

// Converts a panel point into content coordinates and returns 1 only when a shift was applied.
int MPanel::OnMousePointChange(CPoint& point) {
    const int x = GetScrollX();
    const int y = GetScrollY();
    if (x == 0 && y == 0) return 0;
    point.x += x;
    point.y += y;
    return 1;
}

// Offers the message to children in list order and stops at the first one that uses it.
LResult MPanel::OnWindowMessage(unsigned msg, WParam wParam, LParam lParam) {
    DispatchScope scope;
    for (MControl* child : GetControls())
        if (!child->IsRemoved() && child->OnWindowMessage(msg, wParam, lParam)) return 1;
    return 0;
}

void MPanel::SetControlRect(CRect rect) {
    MControl::SetControlRect(rect);
    // The last sizing child in the list defines the content, as skins are written bottom-most last.
    for (MControl* child : GetControls()) {
        if (child->IsRemoved() || IsScrollBar(child)) continue;
        // Measured from the panel's own top-left: with rect.top 100 and a last child bottom of
        // 550, the content is 450 high. That is more than a 300-high panel, so the vertical bar
        // shows.
        m_virtualHeight = child->GetRect().bottom - rect.top;
        m_virtualWidth = child->GetRect().right - rect.left;
    }
    PlaceScrollBars(rect);
    const int shown[] = {m_virtualHeight > rect.Height(), m_virtualWidth > rect.Width()};
    m_vertical->SetControlVisible(shown[0]);
    m_horizontal->SetControlVisible(shown[1]);
    // The range clears an automatic page, so the page follows the panel's new size.
    m_vertical->SetScrollMaxRange(std::max(m_virtualHeight, 0));
    m_horizontal->SetScrollMaxRange(std::max(m_virtualWidth, 0));
    if (m_attached) {
        m_vertical->SetUpdate(0, 0);
        m_horizontal->SetUpdate(0, 0);
    }
}

void MPanel::PlaceScrollBars(CRect rect) {
    m_vertical->SetControlRect(CRect(rect.right - kScrollThickness, rect.top, rect.right, rect.bottom));
    m_horizontal->SetControlRect(CRect(rect.left, rect.bottom - kScrollThickness, rect.right, rect.bottom));
}

void MPanel::SetControlVisible(int visible) {
    MControl::SetControlVisible(visible);
    SetControlWndVisible(visible);
}

// Children already in the requested state are skipped; the others change state and redraw.
void MPanel::SetControlEnabled(int enabled) {
    MControl::SetControlEnabled(enabled);
    DispatchScope scope;
    for (MControl* child : GetControls()) {
        if (child->IsRemoved() || !child->IsEnabled() == !enabled) continue;
        child->SetControlEnabled(enabled);
        child->UpdateControl(1, 0);
    }
}

// Handles vertical wheel scrolling only: direction 1 moves one line forward and any other value
// one line back. Returns 0 when there is nothing to scroll or the bar is already at its end, so
// the input route can try elsewhere.
int MPanel::OnControlScroll(int, unsigned direction, CPoint) {
    if (!m_enableScroll || m_virtualHeight <= GetRect().Height()) return 0;
    if (!m_vertical->ScrollRow(direction == 1 ? 1 : -1)) return 0;
    m_vertical->SetUpdate(0, 0);
    UpdateControl(1, 0);
    return 1;
}

MControl* MPanel::CreateArea(const wchar_t* className, unsigned id, CRect rect, const wchar_t* text,
                             int visible, int enabled) {
    return CreateControl(CONTROL_KIND_AREA, this, className, id, rect, text, visible, enabled);
}

// Returns nullptr for a null or empty class name or when the registry makes nothing. Otherwise the
// panel owns the control and returns what AddControl gives back.
MControl* MPanel::CreateControl(unsigned kind, MObject* parent, const wchar_t* className, unsigned id,
                                CRect rect, const wchar_t* text, int visible, int enabled) {
    if (!className || !*className) return nullptr;
    ControlArgs args{parent, id, rect, text, visible, enabled};
    MadeControl made = ControlRegistry::Make(FactoryScope::Panel, className, args);
    if (!made.control) return nullptr;
    // A panel not yet attached leaves its children unattached: they have no manager to load images from.
    if (m_attached && GetManager()) {
        made.control->SetManager(GetManager());
        made.control->InitControl(GetManager());
    }
    return AddControl(std::move(made), kind);
}

MControl* MPanel::CreateControl(const wchar_t* className, unsigned id, CRect rect, const wchar_t* text,
                                int visible, int enabled) {
    return CreateControl(CONTROL_KIND_CONTROL, this, className, id, rect, text, visible, enabled);
}

int MPanel::OnControlKeyUp(unsigned, unsigned, unsigned) {
    return 0;
}

}  // namespace Orv
