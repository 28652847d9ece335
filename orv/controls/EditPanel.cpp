/*
 * An edit box built on MPanel that owns an EditField and turns panel events into field calls.
 * Editing is a mode. ShowEdit enters it on focus or click and moves the caret to the end; HideEdit
 * leaves it, dropping the composition and selection and removing the caret. m_state is 1 on hover,
 * 0 otherwise, 2 while editing and 3 when disabled. Before any field work, PrepareField copies the
 * panel's text box, font and alignment into the field, and Refresh then rescrolls, repaints and
 * places the caret. Subclasses hear of events through the OnEdit hooks, each called once the field
 * is updated.
 */
#include "orv/EditPanel.h"

#include "controls/EditField.h"
#include "controls/EditLook.h"
#include "controls/FocusRing.h"
#include "orv/Canvas.h"
#include "orv/ControlHost.h"
#include "orv/Messages.h"

namespace Orv {

namespace {

constexpr int kIBeamCursor = 32513;

}  // namespace

EditPanel::EditPanel(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MPanel(parent, id, rect, visible, enabled), m_field(std::make_unique<EditField>()) {
    SetTabStop(1);
    // A panel created disabled starts in state 3, so it draws disabled before any enable call.
    if (!enabled) m_state = 3;
}

EditPanel::~EditPanel() = default;

void EditPanel::PrepareField() {
    m_field->SetBox(EditTextRect());
    m_field->SetFont(GetFont());
    m_field->SetAlign(EditAlign());
}

void EditPanel::Refresh() {
    PrepareField();
    m_field->KeepCaretVisible();
    UpdateControl(1);
    if (m_editing) PlaceCaret(*this, *m_field);
}

void EditPanel::DrawControl(Canvas& canvas, CRect) {
    PrepareField();
    DrawCached(canvas, [this](Canvas& cache) {
        DrawEditFrame(cache);
        const Argb text = IsEnabled() ? GetTextColor() : kDisabledText;
        // The tip is drawn in the text colour with its alpha set to 0x90.
        m_field->Draw(cache, text, SelectionColour(), m_editing != 0, m_tip,
                      (text & 0x00FFFFFF) | 0x90000000);
    });
    // Over the cache, like the buttons' ring: a press that hides it renders nothing again.
    if (ShowsFocusRing(*this)) DrawFocusRing(canvas, GetRect());
}

void EditPanel::ShowEdit() {
    if (!IsEnabled() || m_field->Editor().IsReadOnly()) return;
    DispatchScope scope;
    const bool begin = !m_editing;
    m_editing = 1;
    m_state = 2;
    SetFocusedFlag(1);
    if (ControlHost* host = GetManager())
        if (host->GetFocusControl() != this) host->SetFocusControl(this);
    // Changing focus can end with this control removed, so the check stops any further work on it.
    if (IsRemoved()) return;
    // Only entering the mode moves the caret to the end; calling ShowEdit again while editing
    // keeps the caret where it is.
    if (begin) m_field->Editor().MoveCaret(TextEditor::Move::TextEnd, false);
    Refresh();
    if (begin) OnEditBegin();
}

void EditPanel::HideEdit() {
    DispatchScope scope;
    // The focused flag is cleared even when not editing, so no panel keeps it after HideEdit.
    SetFocusedFlag(0);
    if (!m_editing) return;
    m_editing = 0;
    m_dragging = false;
    TextEditor& editor = m_field->Editor();
    editor.SetComposition({}, 0);
    // Collapses the selection at the caret, so an old selection is not shown when editing starts
    // again.
    editor.SetSelection(editor.Caret(), editor.Caret());
    m_state = IsEnabled() ? 0 : 3;
    RemoveCaret(*this);
    UpdateControl(1);
    OnEditEnd();
}

int EditPanel::SetControlFocus(int focus) {
    MPanel::SetControlFocus(focus);
    if (focus) {
        ShowEdit();
    } else {
        HideEdit();
    }
    return 0;
}

void EditPanel::SetControlRect(CRect rect) {
    MPanel::SetControlRect(rect);
    if (m_editing) Refresh();
}

void EditPanel::SetControlEnabled(int enabled) {
    MPanel::SetControlEnabled(enabled);
    if (!enabled) HideEdit();
    // Runs after HideEdit, so a disabled panel ends in state 3 and a re-enabled one in state 0.
    m_state = enabled ? 0 : 3;
}

int EditPanel::OnControlMouseMove(unsigned flags, CPoint point) {
    if (!IsEnabled()) return 0;
    const bool inside = GetRect().PtInRect(point);
    // A drag continues only while the left button is held; the hover update below is skipped while
    // editing, so m_state stays 2.
    if (m_dragging && (flags & MouseKey::Left)) {
        PrepareField();
        m_field->OnDrag(point);
        Refresh();
        return 1;
    }
    if (!m_editing) {
        const int state = inside ? 1 : 0;
        if (state != m_state) {
            m_state = state;
            UpdateControl(1);
        }
    }
    return inside ? 1 : 0;
}

int EditPanel::OnControlSetCursor(unsigned flags, CPoint point) {
    // The I-beam shows only over the text box, not over the whole frame.
    if (IsEnabled() && EditTextRect().PtInRect(point)) {
        if (GetManager()) GetManager()->SetCursor(kIBeamCursor);
        return 1;
    }
    return MPanel::OnControlSetCursor(flags, point);
}

int EditPanel::OnControlLButtonDown(unsigned flags, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) return 0;
    DispatchScope scope;
    ShowEdit();
    // ShowEdit does not start editing in a read-only field, so there the click only claims the
    // press.
    if (IsRemoved() || !m_editing) return 1;
    PrepareField();
    m_field->OnPress(point, (flags & MouseKey::Shift) != 0);
    m_pressed = true;
    m_dragging = true;
    Refresh();
    OnEditPress();
    return 1;
}

int EditPanel::OnControlLButtonUp(unsigned, CPoint point) {
    DispatchScope scope;
    m_dragging = false;
    const bool pressed = m_pressed;
    m_pressed = false;
    if (pressed && GetRect().PtInRect(point)) OnEditRelease();
    return pressed ? 1 : 0;
}

bool EditPanel::IsPaste(unsigned vk, unsigned modifiers) const {
    return (modifiers == 0x11 && vk == 'V') || (modifiers == 0x10 && vk == Vk::Insert);
}

int EditPanel::OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) {
    if (!IsEnabled() || !m_editing) return MPanel::OnControlKeyDown(vk, repeat, modifiers);
    // Tab, Escape and the modifier codes 0x12 and 0x13 are refused with 0, leaving them to other
    // handlers.
    if (vk == Vk::Tab || vk == Vk::Escape || modifiers == 0x12 || modifiers == 0x13) return 0;
    DispatchScope scope;
    // Return in a single-line field ends editing and never reaches the field.
    if (vk == Vk::Return && !m_field->Editor().IsMultiLine()) {
        HideEdit();
        return 1;
    }
    PrepareField();
    // Paste is recognised from the raw key and modifiers before OnKey, so OnEditPasted fires only
    // when that paste actually changed the text.
    const bool paste = IsPaste(vk, modifiers);
    // Shift is read through IsShiftHeld, while Ctrl counts as held only for modifier code 0x11.
    const EditField::KeyResult result = m_field->OnKey(vk, IsShiftHeld(), modifiers == 0x11);
    if (result == EditField::KeyResult::Ignored) return 1;  // typed keys never reach other controls
    if (result == EditField::KeyResult::Changed) {
        if (paste) OnEditPasted();
        // OnEditPasted may remove the panel; this check keeps Refresh and OnEditChanged off a
        // removed control.
        if (IsRemoved()) return 1;
        Refresh();
        OnEditChanged();
        return 1;
    }
    Refresh();
    return 1;
}

int EditPanel::OnTextInput(const std::string& utf8) {
    if (!IsTakingText()) return 0;
    DispatchScope scope;
    PrepareField();
    // Any composition in progress is cleared before the committed text is inserted.
    m_field->Editor().SetComposition({}, 0);
    const bool changed = m_field->Editor().Insert(utf8);
    Refresh();
    if (changed) OnEditChanged();
    return 1;
}

int EditPanel::OnTextComposition(const std::string& utf8, int cursor) {
    if (!IsTakingText()) return 0;
    PrepareField();
    m_field->Editor().SetComposition(utf8, cursor);
    Refresh();
    return 1;
}

bool EditPanel::IsTakingText() {
    return m_editing && IsEnabled() && IsVisible() && !m_field->Editor().IsReadOnly();
}

void EditPanel::SetControlTitle(const wchar_t* title) {
    // A null title is ignored; an empty string clears the text.
    if (!title) return;
    m_field->Editor().SetText(ToUtf8(title));
    // While editing, the caret is placed after the new text.
    if (m_editing) m_field->Editor().MoveCaret(TextEditor::Move::TextEnd, false);
    Refresh();
}

CString EditPanel::GetControlTitle() {
    return FromUtf8(m_field->Editor().Text());
}

void EditPanel::SetTipText(const wchar_t* tip) {
    m_tip = tip ? tip : L"";
    UpdateControl(1);
}

}  // namespace Orv
