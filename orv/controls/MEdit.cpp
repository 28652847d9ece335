/*
 * A text box control that keeps its text, caret and selection in an EditField and turns mouse, key
 * and text-input events into edits and notifications. Nearly every path first calls TextBox(),
 * which pushes the current box, font and alignment into the field so its hit tests and layout
 * match the control. ShowEdit and HideEdit bracket an editing session and send the begin and end
 * notifications. m_state picks the frame of the look: 0 normal, 1 pointer inside, 2 editing, 3
 * disabled. An optional icon strip at the right edge can be clicked apart from the text.
 */
#include "orv/MEdit.h"

#include <algorithm>

#include "controls/EditField.h"
#include "controls/EditLook.h"
#include "controls/FocusRing.h"
#include "orv/Canvas.h"
#include "orv/ControlHost.h"
#include "orv/Messages.h"
#include "orv/Notify.h"

namespace Orv {

namespace {

constexpr int kIBeamCursor = 32513;

}  // namespace

// An empty tip is stored when none is given. A control created disabled starts on frame 3.
MEdit::MEdit(MObject* parent, unsigned id, CRect rect, const wchar_t* tip, int visible, int enabled)
    : MControlFont(parent, id, rect, visible, enabled), m_field(std::make_unique<EditField>()) {
    m_tip = tip ? tip : L"";
    SetTextColor(0xFE050505);
    SetTabStop(1);
    m_field->Editor().SetLimit(kDefaultLimit);
    if (!enabled) m_state = 3;
}

MEdit::~MEdit() = default;

const wchar_t* MEdit::GetClassNameW() {
    return L"MEdit";
}

CRect MEdit::CalcTextRect(int fontSize) {
    const CRect r = GetRect();
    // Multi-line text fills the control less a 6-pixel side inset and a 5-pixel top and bottom
    // inset.
    if (m_multiLine) return CRect(r.left + 6, r.top + 5, r.right - 6, r.bottom - 5);
    // The band of the original sizes, but never lower than a line of the font: descenders stay whole.
    int band = fontSize == 10 ? 14 : fontSize == 12 ? 18 : fontSize + 5;
    // For example, font 10 gives 14, then max(14, 15) = 15, while font 16 gives 21, then max(21,
    // 24) = 24. In a 30-pixel-high control a band of 15 starts 7 pixels down.
    band = std::max(band, fontSize * 3 / 2);
    const int top = r.top + (r.Height() - band) / 2;
    return CRect(r.left + 6, top, r.right - 6, top + band);
}

CRect MEdit::IconRect() const {
    // An empty rect means no icon, and callers test IsRectEmpty to skip icon handling.
    if (!m_icon || m_icon->IsNull() || m_iconFrames <= 0) return {};
    const CRect r = GetRect();
    // The image is a horizontal strip of m_iconFrames frames. For example, a 48-pixel strip of 3
    // frames gives 16-pixel frames, which sit 9 pixels in from the right edge and are centred
    // vertically.
    const int w = m_icon->Width() / m_iconFrames;
    const int h = m_icon->Height();
    const int top = r.top + (r.Height() - h) / 2;
    return CRect(r.right - w - 9, top, r.right - 9, top + h);
}

CRect MEdit::TextBox() {
    CRect box = m_textRectSet ? m_textRect : CalcTextRect(GetFontWidth());
    const CRect icon = IconRect();
    // Only the computed box gives way to the icon, with a 4-pixel gap. A rect set through
    // SetTextRect is used as it is.
    if (!m_textRectSet && !icon.IsRectEmpty()) box.right = std::min(box.right, icon.left - 4);
    m_field->SetBox(box);
    m_field->SetFont(GetFont());
    int h = 0, v = 0;
    GetAlignment(h, v);
    m_field->SetAlign(h);
    return box;
}

void MEdit::SetState(int state) {
    if (m_state == state) return;
    m_state = state;
    UpdateControl(1);
}

void MEdit::DrawControl(Canvas& canvas, CRect) {
    TextBox();
    DrawCached(canvas, [this](Canvas& cache) {
        // The enabled check is made at draw time, so the disabled frame shows even if m_state was
        // not updated.
        const int frame = IsEnabled() ? m_state : 3;
        DrawEditFrame(cache, GetStateImage(), GetFrames(), frame, GetRect(), m_corner,
                      ArgbFromColorRef(m_editBk), m_editing != 0);
        const Argb text = IsEnabled() ? GetTextColor() : kDisabledText;
        m_field->Draw(cache, text, SelectionColour(), m_editing != 0, m_tip, text);
        const CRect icon = IconRect();
        if (!icon.IsRectEmpty()) {
            const int w = icon.Width();
            // m_iconState is 0, 1 or 2 (normal, hover, pressed) and is clamped to the frames that
            // exist. With a one-frame strip, frame 0 is always drawn.
            const int frame = std::clamp(m_iconState, 0, m_iconFrames - 1);
            cache.DrawBitmap(*m_icon, CRect(frame * w, 0, (frame + 1) * w, icon.Height()), icon);
        }
    });
    // Over the cache, like the buttons' ring: a press that hides it renders nothing again.
    if (ShowsFocusRing(*this)) DrawFocusRing(canvas, GetRect());
}

void MEdit::PlaceCaret() {
    if (!m_editing) return;
    TextBox();
    // Only an editing control has a caret, so the call does nothing outside a session.
    Orv::PlaceCaret(*this, *m_field);
}

void MEdit::Changed() {
    UpdateControl(1);
    PlaceCaret();
    SendMessageW(NOTIFY_EDIT_CHANGED);
}

void MEdit::ShowEdit() {
    // A read-only or disabled control never enters editing, and callers check m_editing
    // afterwards.
    if (m_readOnly || !IsEnabled()) return;
    DispatchScope scope;
    // The caret moves to the end only when a session starts. A repeat call keeps the caret where
    // it is and sends no second begin notification.
    const bool begin = !m_editing;
    m_editing = 1;
    SetFocusedFlag(1);
    m_state = 2;
    if (begin) m_field->Editor().MoveCaret(TextEditor::Move::TextEnd, false);
    if (ControlHost* host = GetManager())
        if (host->GetFocusControl() != this) host->SetFocusControl(this);
    // The focus change may have removed the control, so nothing more may touch it then.
    if (IsRemoved()) return;
    TextBox();
    m_field->KeepCaretVisible();
    UpdateControl(1);
    PlaceCaret();
    if (begin) SendMessageW(NOTIFY_EDIT_BEGIN);
}

void MEdit::HideEdit() {
    DispatchScope scope;
    // The focused flag is cleared even when no session is open.
    SetFocusedFlag(0);
    if (!m_editing) return;
    m_editing = 0;
    m_dragging = false;
    m_field->Editor().SetComposition({}, 0);
    // The selection collapses to the caret, so a later session starts with no highlighted text.
    m_field->Editor().SetSelection(m_field->Editor().Caret(), m_field->Editor().Caret());
    m_state = IsEnabled() ? 0 : 3;
    RemoveCaret(*this);
    UpdateControl(1);
    SendMessageW(NOTIFY_EDIT_END);
}

void MEdit::SetSel(long start, long end) {
    TextEditor& e = m_field->Editor();
    const int length = e.Length();
    // The arguments are character indices, clamped to [0, length], and a negative end means the
    // end of the text. They are converted to the editor's byte offsets. For example, SetSel(2, -1)
    // on "héllo" selects characters 2 to 5.
    const int from = int(std::clamp<long>(start, 0, length));
    const int to = end < 0 ? length : int(std::clamp<long>(end, 0, length));
    e.SetSelection(e.CharToByte(from), e.CharToByte(to));
    TextBox();
    m_field->KeepCaretVisible();
    UpdateControl(1);
    PlaceCaret();
}

int MEdit::SetControlFocus(int focus) {
    MControlFont::SetControlFocus(focus);
    if (focus) {
        ShowEdit();
    } else {
        HideEdit();
    }
    return 0;
}

void MEdit::SetControlRect(CRect rect) {
    MControlFont::SetControlRect(rect);
    PlaceCaret();
}

void MEdit::SetControlEnabled(int enabled) {
    MControlFont::SetControlEnabled(enabled);
    if (!enabled) HideEdit();
    // The state is set after HideEdit, which itself derives the state from IsEnabled.
    m_state = enabled ? 0 : 3;
}

int MEdit::OnControlMouseMove(unsigned flags, CPoint point) {
    if (!IsEnabled()) return 0;
    const bool inside = GetRect().PtInRect(point);
    // An active text drag takes precedence over hover tracking and extends the selection to the
    // point.
    if (m_dragging && (flags & MouseKey::Left)) {
        TextBox();
        m_field->OnDrag(point);
        UpdateControl(1);
        PlaceCaret();
        return 1;
    }
    // While editing, hover changes neither the frame nor the icon state.
    if (m_editing) return inside ? 1 : 0;
    const int icon = IconRect().PtInRect(point) ? 1 : 0;
    if (icon != m_iconState) {
        m_iconState = icon;
        UpdateControl(1);
    }
    SetState(inside ? 1 : 0);
    return inside ? 1 : 0;
}

int MEdit::OnControlSetCursor(unsigned flags, CPoint point) {
    // The I-beam shows only over editable text, not over the icon.
    if (IsEnabled() && !m_readOnly && GetRect().PtInRect(point) && !IconRect().PtInRect(point)) {
        if (GetManager()) GetManager()->SetCursor(kIBeamCursor);
        return 1;
    }
    return MControlFont::OnControlSetCursor(flags, point);
}

int MEdit::OnControlLButtonDown(unsigned flags, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) return 0;
    DispatchScope scope;
    if (IconRect().PtInRect(point)) {
        m_iconState = 2;
        // An icon press ends any session and selects state 2 instead of placing a caret.
        HideEdit();
        if (IsRemoved()) return 1;
        UpdateControl(1);
        SendMessageW(NOTIFY_SELECT);
        return 1;
    }
    ShowEdit();
    // ShowEdit may leave the control not editing, for example when it is read-only. The press is
    // still consumed.
    if (IsRemoved() || !m_editing) return 1;
    TextBox();
    m_field->OnPress(point, (flags & MouseKey::Shift) != 0);
    // m_pressEdit records that the press began on the text, so only such a press yields
    // NOTIFY_CLICK on release.
    m_pressEdit = true;
    m_dragging = true;
    UpdateControl(1);
    PlaceCaret();
    SendMessageW(NOTIFY_BUTTONDOWN);
    return 1;
}

int MEdit::OnControlLButtonUp(unsigned, CPoint point) {
    if (!IsEnabled()) return 0;
    DispatchScope scope;
    m_dragging = false;
    const bool pressed = m_pressEdit;
    m_pressEdit = false;
    // A release outside drops the icon highlight and, unless editing, the hover frame.
    if (!GetRect().PtInRect(point)) {
        m_iconState = 0;
        if (!m_editing) SetState(0);
        return 0;
    }
    if (IconRect().PtInRect(point)) {
        m_iconState = 1;
        HideEdit();
        if (IsRemoved()) return 1;
        UpdateControl(1);
        SendMessageW(NOTIFY_EDIT_ICON);
        return 1;
    }
    if (!m_editing) SetState(1);
    if (pressed) SendMessageW(NOTIFY_CLICK);
    return 1;
}

int MEdit::OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) {
    if (!IsEnabled() || !IsFocused()) return MControlFont::OnControlKeyDown(vk, repeat, modifiers);
    DispatchScope scope;
    if (!m_editing) {
        // Focused without editing: Space presses the field like a click.
        if (vk == Vk::Space && modifiers == 0) {
            SendMessageW(NOTIFY_BUTTONDOWN);
            if (!IsRemoved()) SendMessageW(NOTIFY_CLICK);
            return 1;
        }
        return MControlFont::OnControlKeyDown(vk, repeat, modifiers);
    }
    // These keys and modifier combinations return 0 without being handled, so they stay available
    // outside the field.
    if (vk == Vk::Tab || vk == Vk::Escape || modifiers == 0x12 || modifiers == 0x13) return 0;
    // In single-line mode Return ends the session instead of inserting a line.
    if (vk == Vk::Return && m_multiLine == 0) {
        HideEdit();
        return 1;
    }
    TextBox();
    const EditField::KeyResult result = m_field->OnKey(vk, IsShiftHeld(), modifiers == 0x11);
    if (result == EditField::KeyResult::Changed) {
        Changed();
    } else {
        UpdateControl(1);
        PlaceCaret();
    }
    // Keys typed into the field are the field's, never another control's shortcut.
    return 1;
}

int MEdit::OnTextInput(const std::string& utf8) {
    if (!IsTakingText()) return 0;
    DispatchScope scope;
    TextBox();
    TextEditor& editor = m_field->Editor();
    // Any pending composition is dropped before the committed text is inserted, so the two are not
    // combined.
    editor.SetComposition({}, 0);
    const bool changed = editor.Insert(utf8);
    m_field->KeepCaretVisible();
    if (changed) {
        Changed();
    } else {
        UpdateControl(1);
        PlaceCaret();
    }
    return 1;
}

int MEdit::OnTextComposition(const std::string& utf8, int cursor) {
    if (!IsTakingText()) return 0;
    TextBox();
    m_field->Editor().SetComposition(utf8, cursor);
    m_field->KeepCaretVisible();
    UpdateControl(1);
    PlaceCaret();
    return 1;
}

bool MEdit::IsTakingText() {
    return m_editing && IsEnabled() && IsVisible() && !m_readOnly;
}

void MEdit::SetControlTitle(const wchar_t* title) {
    if (!title) return;
    m_field->Editor().SetText(ToUtf8(title));
    UpdateControl(1);
    PlaceCaret();
}

CString MEdit::GetControlTitle() {
    // Reading the title ends any session and sends NOTIFY_EDIT_END. GetEditText reads the same
    // text without ending it.
    HideEdit();
    return FromUtf8(m_field->Editor().Text());
}

void MEdit::SetEditText(const wchar_t* text) {
    if (!text) return;
    // Unlike SetControlTitle, this neither redraws nor moves the caret.
    m_field->Editor().SetText(ToUtf8(text));
}

CString MEdit::GetEditText() {
    return FromUtf8(m_field->Editor().Text());
}

CString MEdit::GetTitleEx() {
    return GetEditText();
}

void MEdit::SetTipInfo(const wchar_t* tip) {
    m_tip = tip ? tip : L"";
    UpdateControl(1);
}

int MEdit::SetIconImage(const wchar_t* file, int frames) {
    if (!LoadIconStrip(*this, file, frames, m_icon, m_iconFrames)) return 0;
    UpdateControl(1);
    return 1;
}

void MEdit::SetTextRect(CRect rect) {
    m_textRect = rect;
    m_textRectSet = true;
    UpdateControl(1);
    PlaceCaret();
}

void MEdit::SetPassWordChar(wchar_t) {
    // Only the black circle is drawn: the character the interface once named is a Yi syllable.
    m_passwordChar = kPasswordChar;
}

void MEdit::SetPassWordMode(int on) {
    m_password = on ? 1 : 0;
    m_field->Editor().SetPassword(on != 0);
    UpdateControl(1);
}

void MEdit::SetReadOnly(int on) {
    m_readOnly = on ? 1 : 0;
    m_field->Editor().SetReadOnly(on != 0);
    // Switching to read-only ends the session, since ShowEdit would now refuse to start one.
    if (on) HideEdit();
}

void MEdit::SetNumberOnly(int on) {
    m_numberOnly = on ? 1 : 0;
    if (on) {
        // Only the ASCII digits 0 to 9 pass the filter.
        m_field->Editor().SetCharFilter([](char32_t c) { return c >= U'0' && c <= U'9'; });
    } else {
        m_field->Editor().SetCharFilter(nullptr);
    }
}

int MEdit::GetLimitText() const {
    return m_field->Editor().Limit();
}

void MEdit::SetLimitText(int limit) {
    m_field->Editor().SetLimit(limit);
}

void MEdit::SetMultLineMode(int on) {
    m_multiLine = on ? 1 : 0;
    m_field->Editor().SetMultiLine(on != 0);
    m_field->SetWordWrap(on != 0);
    UpdateControl(1);
}

ColorRef MEdit::GetEditTextColor() const {
    return ColorRefFromArgb(GetTextColor());
}

}  // namespace Orv
