/*
 * Two swatch buttons. CColorButton fills four slots with its colour, outlining hover, pressed and
 * disabled ones; it checks itself on a press or a key and then calls ResetGroupCheck.
 * ColorButtonEx is a check-style button that draws a swatch beside "#" and its title, which
 * HexOnly keeps to six upper-case hex digits. Pressing its text opens a child MEdit made on first
 * use. OnMessage copies the edit's filtered text into the title, and HideEdit commits the text and
 * hides the edit.
 */
#include "orv/ColorButton.h"

#include <algorithm>
#include <cwctype>

#include "orv/Canvas.h"
#include "orv/Color.h"
#include "orv/Format.h"
#include "orv/MEdit.h"
#include "orv/Manager.h"
#include "orv/Notify.h"

namespace Orv {

namespace {

constexpr Argb kOutline = 0xFFFFFFFF;
constexpr Argb kDisabledOutline = 0xFF808080;
constexpr int kHexDigits = 6;
// A press this far right of the left edge lands on the value text, not the swatch.
constexpr int kTextStart = 15;

// Keeps at most six hex digits, upper-cased, and drops everything else: "#a1b2-c3d4" gives
// "A1B2C3".
CString HexOnly(const CString& text) {
    CString out;
    for (wchar_t c : text) {
        if (out.size() >= std::size_t(kHexDigits)) break;
        if (std::iswxdigit(std::wint_t(c))) out.push_back(wchar_t(std::towupper(std::wint_t(c))));
    }
    return out;
}

}  // namespace

CColorButton::CColorButton(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : ButtonBase(parent, id, rect, 4, visible, enabled) {
    SetTabStop(1);
}

const wchar_t* CColorButton::GetClassNameW() {
    return L"CColorButton";
}

int CColorButton::ShownSlot() {
    if (!IsEnabled()) return 3;
    // A checked swatch shows the pressed slot.
    return m_check ? 2 : GetState();
}

void CColorButton::SetControlEnabled(int enabled) {
    MControlFont::SetControlEnabled(enabled);
    // Drops a press in progress, so the next release is not a click.
    m_down = false;
    StoreState(enabled ? 0 : 3);
}

void CColorButton::SetColor(ColorRef colour) {
    if (colour == m_colour) return;
    m_colour = colour;
    UpdateControl(1, 0);
}

void CColorButton::SetCheck(int check) {
    check = check ? 1 : 0;
    if (check == m_check) return;
    m_check = check;
    UpdateControl(0, 0);
    // Only checking reaches the group; unchecking leaves the others as they are.
    if (m_check) ResetGroupCheck();
}

void CColorButton::SetControlCheck(int check) {
    // Sets the check without touching the group and without notifying.
    m_check = check ? 1 : 0;
    UpdateControl(0, 0);
}

void CColorButton::ClearGroupCheck() {
    m_check = 0;
    StoreState(IsEnabled() ? 0 : 3);
    UpdateControl(0, 0);
}

void CColorButton::SetVisibleBorder(bool visible) {
    if (visible == m_border) return;
    m_border = visible;
    UpdateControl(1, 0);
}

// Hover shows its outline at once: the swatch is picked by pointing at it.
int CColorButton::OnControlMouseMove(unsigned, CPoint point) {
    if (!IsEnabled() || m_down) return 0;
    return SetState(IsInside(point) ? 1 : 0) ? 1 : 0;
}

int CColorButton::OnControlLButtonDown(unsigned, CPoint point) {
    // The check comes on the press, not the release. NOTIFY_BUTTONDOWN goes out now, and
    // ReleasePress sends NOTIFY_CLICK later if the release is inside.
    if (!IsEnabled() || !IsInside(point)) return 0;
    m_down = true;
    m_check = 1;
    SetState(2);
    ResetGroupCheck();
    SendMessageW(NOTIFY_BUTTONDOWN);
    return 1;
}

int CColorButton::OnControlLButtonUp(unsigned, CPoint point) {
    if (!IsEnabled()) return 0;
    return ReleasePress(point);
}

// The key path checks and clicks at once, with no NOTIFY_BUTTONDOWN.
int CColorButton::OnKeyPress() {
    m_check = 1;
    UpdateControl(0, 0);
    ResetGroupCheck();
    SendMessageW(NOTIFY_CLICK);
    return 1;
}

void CColorButton::DrawSlot(Canvas& canvas, int slot, const CRect& box) {
    canvas.FillRect(box, ArgbFromColorRef(m_colour));
    // Drawn on slot 0 only. The half-pixel offset aligns the stroke with pixel centres.
    if (m_border && slot == 0)
        canvas.StrokeRect(RectF(box.left + 0.5, box.top + 0.5, box.Width() - 1, box.Height() - 1),
                          0x40FFFFFF);
    // Slots 1..3 add a 2 px outline inset by 2, grey on the disabled slot.
    if (slot == 0) return;
    const Argb outline = slot == 3 ? kDisabledOutline : kOutline;
    canvas.StrokeRect(RectF(box.left + 2, box.top + 2, box.Width() - 4, box.Height() - 4), outline, 2);
}

ColorButtonEx::ColorButtonEx(MObject* parent, unsigned id, CRect rect, const wchar_t* text, int visible,
                             int enabled)
    : CheckButtonBase(parent, id, rect, L"", visible, enabled) {
    // The factory's text is filtered to hex digits before it becomes the title.
    SetControlTitle(HexOnly(text ? text : L"").c_str());
    SetTextColor(0xFFE8EAF0);
    SetFontWidth(13);
}

ColorButtonEx::~ColorButtonEx() = default;

const wchar_t* ColorButtonEx::GetClassNameW() {
    return L"ColorButtonEx";
}

void ColorButtonEx::SetColor(Argb colour) {
    if (colour == m_colour) return;
    m_colour = colour;
    UpdateControl(1, 0);
}

void ColorButtonEx::SetValue(int value) {
    // The value is only stored; nothing is redrawn.
    m_value = value;
}

Argb ColorButtonEx::GetEditBKColor() const {
    return Manager::GetSelectColor();
}

void ColorButtonEx::SetTextRect(CRect rect) {
    m_textRect = rect;
    UpdateControl(1, 0);
}

// Returns a control-relative box right of a square swatch as tall as the control. Example: 120 x
// 24 with font 13 gives height min(24, 21) = 21 and top 1, so the box is (30, 1, 120, 22).
CRect ColorButtonEx::CalcTextRect(int fontSize) const {
    const CRect r = GetRect();
    const int swatch = r.Height();
    const int h = std::min(r.Height(), fontSize + 8);
    const int top = (r.Height() - h) / 2;
    return CRect(swatch + 6, top, r.Width(), top + h);
}

void ColorButtonEx::SetEditText(const wchar_t* text) {
    // The edit, if one exists, shows the same filtered text.
    SetTitle(HexOnly(text ? text : L"").c_str());
    if (MEdit* edit = Edit()) edit->SetEditText(GetTitle().c_str());
}

MEdit* ColorButtonEx::Edit() {
    // Null until ShowEdit has made the edit.
    return m_editId ? dynamic_cast<MEdit*>(GetControl(m_editId)) : nullptr;
}

void ColorButtonEx::SetControlRect(CRect rect) {
    // Text rects are control-relative, so the edit moves by the button's new origin.
    CheckButtonBase::SetControlRect(rect);
    if (MEdit* edit = Edit()) {
        CRect box = m_textRect.IsRectEmpty() ? CalcTextRect(GetFontWidth()) : m_textRect;
        box.OffsetRect(rect.left, rect.top);
        edit->SetRect(box);
    }
}

// Makes the edit once, sized to the text rect and limited to six characters. Each call then shows
// it with the title, focuses it and selects everything before sending NOTIFY_EDIT_BEGIN.
void ColorButtonEx::ShowEdit() {
    if (!GetManager()) return;
    CRect box = m_textRect.IsRectEmpty() ? CalcTextRect(GetFontWidth()) : m_textRect;
    box.OffsetRect(GetRect().left, GetRect().top);
    MEdit* edit = Edit();
    if (!edit) {
        // The edit is this button's child: it goes with the button, and its notices come here first.
        m_editId = 0xFFFF0000u | (GetControlID() & 0xFFFFu);
        auto made = std::make_unique<MEdit>(this, m_editId, box, L"", 0, 1);
        edit = made.get();
        // If the edit cannot be added, nothing is shown and no edit notice is sent.
        if (!AddControl(MadeControl{std::move(made), edit}, CONTROL_KIND_CONTROL)) return;
        edit->SetLimitText(kHexDigits);
        edit->SetFont(GetDefaultFont().c_str(), GetFontWidth(), 0);
        edit->SetTextColor(GetEditTextColor());
    }
    edit->SetRect(box);
    edit->SetEditText(GetTitle().c_str());
    edit->SetVisible(1);
    m_editing = true;
    GetManager()->SetFocusControl(edit);
    edit->SetSel(0, -1);
    SendMessageW(NOTIFY_EDIT_BEGIN);
}

void ColorButtonEx::HideEdit() {
    // Runs once per ShowEdit. The title takes the filtered edit text, and focus returns to the
    // button only if the edit still holds it.
    if (!m_editing) return;
    m_editing = false;
    if (MEdit* edit = Edit()) {
        const CString text = HexOnly(edit->GetEditText());
        if (text != GetTitle()) SetTitle(text.c_str());
        edit->SetVisible(0);
        if (GetManager() && GetManager()->GetFocusControl() == edit) GetManager()->SetFocusControl(this);
    }
    UpdateControl(1, 0);
    SendMessageW(NOTIFY_EDIT_END);
}

int ColorButtonEx::OnControlLButtonDown(unsigned flags, CPoint point) {
    // Opens the edit only for presses at least kTextStart pixels right of the left edge: with left
    // 100, that means x from 115 on. Other presses act as a check press.
    if (m_showEdit && IsEnabled() && IsInside(point) && point.x >= GetRect().left + kTextStart &&
        !m_editing) {
        ShowEdit();
        return 1;
    }
    return CheckButtonBase::OnControlLButtonDown(flags, point);
}

LResult ColorButtonEx::OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) {
    // Anything not from the edit goes to the base; edit notices are handled here and answered with
    // 0.
    if (id != m_editId || !m_editId) return CheckButtonBase::OnMessage(id, code, wParam, lParam);
    MEdit* edit = Edit();
    if (!edit) return 0;
    if (code == NOTIFY_EDIT_CHANGED) {
        // Pasted text keeps only its hex digits, six at most.
        const CString typed = edit->GetEditText();
        const CString hex = HexOnly(typed);
        if (hex != typed) edit->SetEditText(hex.c_str());
        if (hex != GetTitle()) {
            SetTitle(hex.c_str());
            SendMessageW(NOTIFY_EDIT_CHANGED);
        }
    } else if (code == NOTIFY_EDIT_END && m_editing) {
        HideEdit();
    }
    return 0;
}

void ColorButtonEx::DrawSlot(Canvas& canvas, int slot, const CRect& box) {
    // Example: box height 24 gives a 20 px swatch at (2, 2, 22, 22).
    const int side = box.Height() - 4;
    const CRect swatch(box.left + 2, box.top + 2, box.left + 2 + side, box.top + 2 + side);
    canvas.FillRoundRect(RectF(swatch), 3, m_colour);
    const bool checked = slot >= 4;
    const int look = slot & 3;
    // The swatch is outlined when checked, hovered or pressed. A checked disabled slot 7 falls to
    // look 3, so it gets the grey outline at width 2.
    if (checked || look == 1 || look == 2)
        canvas.StrokeRoundRect(RectF(swatch.left - 1.5, swatch.top - 1.5, side + 3, side + 3), 4,
                               look == 3 ? kDisabledOutline
                               : checked ? Manager::GetSelectColor()
                                         : kOutline,
                               checked ? 2 : 1);
    CRect text = m_textRect.IsRectEmpty() ? CalcTextRect(GetFontWidth()) : m_textRect;
    text.OffsetRect(box.left, box.top);
    // Shown with a leading #; an empty title draws nothing.
    const CString shown = GetTitle().empty() ? CString() : L"#" + GetTitle();
    DrawTitle(canvas, text, look == 3 ? kDisabledOutline : GetTextColor(), TextAlign::Left, shown);
}

}  // namespace Orv
