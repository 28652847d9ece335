/*
 * Two integer spin fields share one layout and stepping rule: CSpinButton is a one-line rich edit
 * the user can type into, and MSpinButton is a panel that draws its value and takes digits and
 * arrow keys itself. Both make their two step buttons once InitControl gets a non-null host, keep
 * them in the top and bottom halves of the right edge, and turn their NOTIFY_CLICK into a step of
 * one that wraps between m_min and m_max. SetRange orders its bounds and re-clamps the current
 * value through SetCurValue, which never notifies. Changes caused by the user send NOTIFY_SPIN.
 */
#include "orv/SpinButton.h"

#include <algorithm>
#include <string>

#include "controls/EditField.h"
#include "controls/EditLook.h"
#include "controls/EditStepButton.h"
#include "controls/FocusRing.h"
#include "orv/Canvas.h"
#include "orv/Messages.h"
#include "orv/Notify.h"

namespace Orv {

namespace {

// Width of each step button. CSpinButton also reserves it as right text padding, and MSpinButton
// leaves it out of the room used to centre the value.
constexpr int kButtonWidth = 14;

// Makes the two step buttons of a spin field once it has a host to load their images from.
void MakeSpinButtons(MControl& owner, ControlHost* host, CRect up, CRect down) {
    struct Made {
        unsigned id;
        CRect rect;
        const wchar_t* image;
        char glyph;
    };
    // Button 30 is the upper one with glyph '^', and 31 is the lower one with 'v'.
    for (const Made& m : {Made{30, up, L"img_spin_up.png", '^'}, Made{31, down, L"img_spin_down.png", 'v'}}) {
        auto button = std::make_unique<EditStepButton>(&owner, m.id, m.rect, m.glyph);
        // The raw pointer is taken before the unique_ptr is moved into MadeControl, because button
        // is empty after the move.
        EditStepButton* raw = button.get();
        owner.AddControl(MadeControl{std::move(button), raw}, CONTROL_KIND_CONTROL);
        raw->SetManager(host);
        raw->InitControl(host);
        raw->SetImage(m.image, 4);
    }
}

// A step past either end jumps to the other end: with range 0..9, 10 gives 0 and -1 gives 9. Any
// value beyond a bound maps to the opposite bound, not to the nearest one.
int Wrap(int value, int low, int high) {
    if (value > high) return low;
    if (value < low) return high;
    return value;
}

}  // namespace

// ---- CSpinButton ----

CSpinButton::CSpinButton(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MRichEdit(parent, id, rect, L"0", visible, enabled) {
    SetWinStyle(0x102080);
    SetMultiLine(0);
    SetTextColor(0xFE050505);
    // The right padding of 4 + kButtonWidth keeps typed text clear of the step buttons.
    SetTextPadding(CRect(8, 2, 4 + kButtonWidth, 2));
    // Only digits are accepted, plus '-' when the range admits negatives. m_min is read on each
    // key, so a later SetRange changes what is allowed.
    Field().Editor().SetCharFilter(
        [this](char32_t c) { return (c >= U'0' && c <= U'9') || (c == U'-' && m_min < 0); });
    // Eleven characters is enough for the longest int, "-2147483648".
    Field().Editor().SetLimit(11);
}

const wchar_t* CSpinButton::GetClassNameW() {
    return L"CSpinButton";
}

// Example: with rect (0,0,100,24), mid is 12, so the up button is (83,3,97,12) and the down button
// is (83,12,97,21). Both are inset 3 px from the edge.
CRect CSpinButton::UpRect() const {
    const CRect r = GetRect();
    const int mid = r.top + r.Height() / 2;
    return CRect(r.right - kButtonWidth - 3, r.top + 3, r.right - 3, mid);
}

CRect CSpinButton::DownRect() const {
    const CRect r = GetRect();
    const int mid = r.top + r.Height() / 2;
    return CRect(r.right - kButtonWidth - 3, mid, r.right - 3, r.bottom - 3);
}

// The base is initialised first. m_buttonsMade stops repeated InitControl calls from adding a
// second pair, and a null host postpones making them.
void CSpinButton::InitControl(ControlHost* manager) {
    MRichEdit::InitControl(manager);
    if (m_buttonsMade || !manager) return;
    m_buttonsMade = true;
    MakeSpinButtons(*this, manager, UpRect(), DownRect());
}

// GetControl gives null until InitControl has made the buttons, so a resize before that only moves
// the field.
void CSpinButton::SetControlRect(CRect rect) {
    MRichEdit::SetControlRect(rect);
    if (MControl* up = GetControl(kUpId)) up->SetRect(UpRect());
    if (MControl* down = GetControl(kDownId)) down->SetRect(DownRect());
}

CRect CSpinButton::EditTextRect() {
    return MRichEdit::EditTextRect();
}

void CSpinButton::DrawEditFrame(Canvas& canvas) {
    Orv::DrawEditFrame(canvas, GetStateImage(), GetFrames(), IsEnabled() ? GetState() : 3, GetRect(), 6,
                       0xFF1E2124, IsEditing() != 0);
}

// The text is rewritten and redrawn only when it differs. NOTIFY_SPIN is sent only if the value
// itself changed and notify is set.
void CSpinButton::Show(int value, bool notify) {
    const bool changed = value != m_value;
    m_value = value;
    const std::string text = std::to_string(value);
    TextEditor& editor = Field().Editor();
    if (editor.Text() != text) {
        editor.SetText(text);
        Refresh();
    }
    if (changed && notify) SendMessageW(NOTIFY_SPIN);
}

// A programmatic set: the value is clamped into range and never notifies.
void CSpinButton::SetCurValue(int value) {
    Show(std::clamp(value, m_min, m_max), false);
}

// Bounds may come in either order, so SetRange(10, 0) gives 0..10.
void CSpinButton::SetRange(int low, int high) {
    m_min = std::min(low, high);
    m_max = std::max(low, high);
    SetCurValue(m_value);
}

// Returning 1 marks a step click as handled; every other message goes to the base.
LResult CSpinButton::OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) {
    if ((id == kUpId || id == kDownId) && code == NOTIFY_CLICK) {
        Show(Wrap(m_value + (id == kUpId ? 1 : -1), m_min, m_max), true);
        return 1;
    }
    return MRichEdit::OnMessage(id, code, wParam, lParam);
}

void CSpinButton::OnEditChanged() {
    MRichEdit::OnEditChanged();
    // The typed number counts at once, within the range; the text itself is corrected on commit.
    const int value = int(std::clamp<long long>(ParseDecimal(GetText()), m_min, m_max));
    if (value == m_value) return;
    m_value = value;
    SendMessageW(NOTIFY_SPIN);
}

// On commit the text is rewritten to the clamped value: with range 0..50, typed "75" becomes "50".
// OnEditChanged has usually updated m_value already, so no second NOTIFY_SPIN follows.
void CSpinButton::OnEditEnd() {
    Show(int(std::clamp<long long>(ParseDecimal(GetText()), m_min, m_max)), true);
}

// Replaces the pasted text with the clamped number it parses to.
void CSpinButton::OnEditPasted() {
    const int value = int(std::clamp<long long>(ParseDecimal(GetText()), m_min, m_max));
    Field().Editor().SetText(std::to_string(value));
}

// ---- MSpinButton ----

MSpinButton::MSpinButton(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MPanel(parent, id, rect, visible, enabled) {
    SetTextColor(0xFE050505);
    SetTabStop(1);
}

const wchar_t* MSpinButton::GetClassNameW() {
    return L"MSpinButton";
}

CRect MSpinButton::UpRect() const {
    const CRect r = GetRect();
    const int mid = r.top + r.Height() / 2;
    return CRect(r.right - kButtonWidth - 3, r.top + 3, r.right - 3, mid);
}

CRect MSpinButton::DownRect() const {
    const CRect r = GetRect();
    const int mid = r.top + r.Height() / 2;
    return CRect(r.right - kButtonWidth - 3, mid, r.right - 3, r.bottom - 3);
}

void MSpinButton::InitControl(ControlHost* manager) {
    MPanel::InitControl(manager);
    if (m_buttonsMade || !manager) return;
    m_buttonsMade = true;
    MakeSpinButtons(*this, manager, UpRect(), DownRect());
}

void MSpinButton::SetControlRect(CRect rect) {
    MPanel::SetControlRect(rect);
    if (MControl* up = GetControl(kUpId)) up->SetRect(UpRect());
    if (MControl* down = GetControl(kDownId)) down->SetRect(DownRect());
}

// The frame uses state 2 when focused, 0 otherwise and 3 when disabled. The value is centred in
// the room left of the buttons, at least 4 px in: width 100 gives room 80, and text 20 px wide
// lands at left + 30. The focus ring is drawn outside the cache.
void MSpinButton::DrawControl(Canvas& canvas, CRect) {
    DrawCached(canvas, [this](Canvas& cache) {
        const CRect r = GetRect();
        Orv::DrawEditFrame(cache, GetStateImage(), GetFrames(), IsEnabled() ? (IsFocused() ? 2 : 0) : 3, r, 6,
                           0xFF1E2124, IsFocused() != 0);
        m_layout.SetFont(GetFont());
        m_layout.SetText(std::to_wstring(m_value));
        const CPoint size = m_layout.Size();
        const int room = r.Width() - kButtonWidth - 6;
        cache.DrawText(m_layout, r.left + std::max(4, (room - size.x) / 2), r.top + (r.Height() - size.y) / 2,
                       IsEnabled() ? GetTextColor() : kDisabledText);
    });
    if (ShowsFocusRing(*this)) DrawFocusRing(canvas, GetRect());
}

// The user path: it neither clamps nor wraps, so callers must do so. A real change redraws and
// sends NOTIFY_SPIN.
void MSpinButton::Change(int value) {
    if (value == m_value) return;
    m_value = value;
    UpdateControl(1);
    SendMessageW(NOTIFY_SPIN);
}

// Clamps into range and redraws on change, without notifying.
void MSpinButton::SetCurValue(int value) {
    const int clamped = std::clamp(value, m_min, m_max);
    if (clamped == m_value) return;
    m_value = clamped;
    UpdateControl(1);
}

void MSpinButton::SetRange(int low, int high) {
    m_min = std::min(low, high);
    m_max = std::max(low, high);
    SetCurValue(m_value);
}

LResult MSpinButton::OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) {
    if ((id == kUpId || id == kDownId) && code == NOTIFY_CLICK) {
        Change(Wrap(m_value + (id == kUpId ? 1 : -1), m_min, m_max));
        return 1;
    }
    return MPanel::OnMessage(id, code, wParam, lParam);
}

// Stores the focus flag and redraws so the frame reflects it. It always returns 0.
int MSpinButton::SetControlFocus(int focus) {
    MPanel::SetControlFocus(focus);
    SetFocusedFlag(focus);
    UpdateControl(1);
    return 0;
}

// A press that is disabled or outside the rect is not taken.
int MSpinButton::OnControlLButtonDown(unsigned, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) return 0;
    // The press made this the host's focus without telling it; keys are taken from now on.
    if (!IsFocused()) SetControlFocus(1);
    return 1;
}

int MSpinButton::OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) {
    // Keys with any modifier, and every key while unfocused or disabled, go to the base.
    if (!IsEnabled() || !IsFocused() || modifiers != 0)
        return MPanel::OnControlKeyDown(vk, repeat, modifiers);
    DispatchScope scope;
    int digit = -1;
    if (vk >= '0' && vk <= '9') digit = int(vk - '0');
    // Top-row and numpad digits are handled alike.
    if (vk >= Vk::Numpad0 && vk <= Vk::Numpad0 + 9) digit = int(vk - Vk::Numpad0);
    if (digit >= 0) {
        // A digit is appended unless the value's text (sign included) already has kMaxDigits
        // characters, in which case typing starts over at that digit. With range 0..100, 12 then 3
        // gives 123, which wraps to 0. With a negative value -5, typing 3 gives -47.
        const long long joined = (std::to_string(m_value).size() >= std::size_t(kMaxDigits))
                                     ? digit
                                     : static_cast<long long>(m_value) * 10 + digit;
        Change(Wrap(int(joined), m_min, m_max));
        return 1;
    }
    switch (vk) {
        case Vk::Up:
        case Vk::Add:
            Change(Wrap(m_value + 1, m_min, m_max));
            return 1;
        case Vk::Down:
        case Vk::Subtract:
            Change(Wrap(m_value - 1, m_min, m_max));
            return 1;
        case Vk::Back:
            // A single digit dropped leaves 0, which below the minimum becomes the minimum.
            Change(std::clamp(m_value / 10, m_min, m_max));
            return 1;
        // Left and Right are consumed with no change; other unknown keys return 0.
        case Vk::Left:
        case Vk::Right:
            return 1;
        default:
            return 0;
    }
}

}  // namespace Orv
