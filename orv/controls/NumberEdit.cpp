/*
 * NumberEdit is a digit-only edit field between two step buttons, and it keeps its value between
 * GetMinimum and kMaximum. InitControl creates the buttons once a manager exists. Their clicks
 * come back through OnMessage to Step, which moves the value by one and sends a click notice.
 * Clamp normalises typed text when editing ends or after a paste, and OnEditEnd reports that
 * correction before the end of editing. NumberEdit2 changes only the button and text rectangles,
 * stacking both arrows at the right edge.
 */
#include "orv/NumberEdit.h"

#include <algorithm>
#include <string>

#include "controls/EditField.h"
#include "controls/EditLook.h"
#include "controls/EditStepButton.h"
#include "orv/Notify.h"

namespace Orv {

namespace {

bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

}  // namespace

NumberEdit::NumberEdit(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : EditPanel(parent, id, rect, visible, enabled) {
    SetTextColor(0xFE050505);
    TextEditor& editor = Field().Editor();
    editor.SetLimit(2);
    // Only the ASCII digits 0 to 9 pass the filter, so no sign or separator can be typed.
    editor.SetCharFilter(&IsDigit);
}

NumberEdit::~NumberEdit() = default;

const wchar_t* NumberEdit::GetClassNameW() {
    return L"NumberEdit";
}

CRect NumberEdit::AddRect() const {
    const CRect r = GetRect();
    const int mid = r.top + r.Height() / 2;
    // This is a 15 by 15 box, 2 pixels in from the left and centred vertically. For a rect at top
    // 0 that is 20 high, mid is 10 and the box spans y 3 to 18.
    return CRect(r.left + 2, mid - 7, r.left + 17, mid + 8);
}

CRect NumberEdit::SubtractRect() const {
    const CRect r = GetRect();
    const int mid = r.top + r.Height() / 2;
    return CRect(r.right - 17, mid - 7, r.right - 2, mid + 8);
}

void NumberEdit::InitControl(ControlHost* manager) {
    EditPanel::InitControl(manager);
    // The base setup runs on every call, but the buttons are made only once, and only when a
    // manager is given. A first call without a manager leaves them to a later call.
    if (m_buttonsMade || !manager) return;
    m_buttonsMade = true;
    struct Made {
        unsigned id;
        CRect rect;
        const wchar_t* image;
        char glyph;
    };
    for (const Made& m : {Made{kAddId, AddRect(), AddImage(), AddGlyph()},
                          Made{kSubtractId, SubtractRect(), SubtractImage(), SubtractGlyph()}}) {
        auto button = std::make_unique<EditStepButton>(this, m.id, m.rect, m.glyph);
        EditStepButton* raw = button.get();
        // The raw pointer is taken before the unique pointer moves into AddControl, so the button
        // can still be set up after the panel owns it.
        AddControl(MadeControl{std::move(button), raw}, CONTROL_KIND_CONTROL);
        raw->SetManager(manager);
        raw->InitControl(manager);
        raw->SetImage(m.image, 4);
        // A button made while the panel is disabled starts disabled too.
        if (!IsEnabled()) raw->SetControlEnabled(0);
    }
}

void NumberEdit::PlaceButtons() {
    // The null checks cover a resize that comes before InitControl has made the buttons.
    if (MControl* add = GetControl(kAddId)) add->SetRect(AddRect());
    if (MControl* sub = GetControl(kSubtractId)) sub->SetRect(SubtractRect());
}

void NumberEdit::SetControlRect(CRect rect) {
    EditPanel::SetControlRect(rect);
    PlaceButtons();
}

CRect NumberEdit::CalcTextRect(int fontSize) {
    const CRect r = GetRect();
    // As high as a line of the font, centred: the original band of the font size cut descenders.
    const int band = std::max(fontSize, fontSize * 3 / 2);
    const int top = r.top + (r.Height() - band) / 2;
    // The text is inset by 17 on each side to stay clear of both buttons. Font size 12 gives a
    // band of 18, which in a 24-high rect starts at top + 3.
    return CRect(r.left + 17, top, r.right - 17, top + band);
}

CRect NumberEdit::EditTextRect() {
    // A rect set through SetTextRect takes precedence over the one computed from the font size.
    return m_textRectSet ? m_textRect : CalcTextRect(GetFontWidth());
}

CRect NumberEdit2::EditTextRect() {
    CRect box = NumberEdit::EditTextRect();
    // The arrows stand at the right only; the text is centred in what they leave.
    box.left = GetRect().left + 6;
    box.right = GetRect().right - 15;
    return box;
}

void NumberEdit::SetTextRect(CRect rect) {
    m_textRect = rect;
    m_textRectSet = true;
    Refresh();
}

CRect NumberEdit::GetTextRect() {
    return EditTextRect();
}

void NumberEdit::SetEditFont() {
    Refresh();
}

void NumberEdit::SetEditFont(const wchar_t* face, int size, int bold, int underline, int italic) {
    SetFont(face ? face : GetFontName().c_str(), size > 0 ? size : GetFontWidth(),
            (bold ? FONT_STYLE_BOLD : 0) | (underline ? FONT_STYLE_UNDERLINE : 0) |
                (italic ? FONT_STYLE_ITALIC : 0));
    Refresh();
}

void NumberEdit::DrawEditFrame(Canvas& canvas) {
    // A disabled control always draws frame 3 of the state image, whatever its state.
    const int frame = IsEnabled() ? GetState() : 3;
    Orv::DrawEditFrame(canvas, GetStateImage(), GetFrames(), frame, GetRect(), m_corner,
                       ArgbFromColorRef(m_editBk), IsEditing() != 0);
}

void NumberEdit::SetEditText(const wchar_t* text) {
    if (!text) return;
    Field().Editor().SetText(ToUtf8(text));
    UpdateControl(1);
}

CString NumberEdit::GetEditText() {
    return FromUtf8(Field().Editor().Text());
}

bool NumberEdit::Clamp() {
    TextEditor& editor = Field().Editor();
    const long long typed = ParseDecimal(FromUtf8(editor.Text()));
    const long long value = std::clamp<long long>(typed, GetMinimum(), kMaximum);
    const std::string text = std::to_string(value);
    // Returns false only when the normalised text already matches. Otherwise the text is
    // rewritten, so "007" becomes "7" even when 7 is in range.
    if (text == editor.Text()) return false;
    const bool editing = IsEditing() != 0;
    editor.SetText(text);
    // The caret moves to the end only while editing, so typing continues after the corrected
    // number.
    if (editing) editor.MoveCaret(TextEditor::Move::TextEnd, false);
    return true;
}

void NumberEdit::Step(int delta) {
    TextEditor& editor = Field().Editor();
    const long long typed = ParseDecimal(FromUtf8(editor.Text()));
    const long long value = std::clamp<long long>(typed + delta, GetMinimum(), kMaximum);
    const std::string text = std::to_string(value);
    // At a bound the value cannot move, so neither a repaint nor a click notice follows.
    if (text == editor.Text()) return;
    editor.SetText(text);
    Refresh();
    SendMessageW(NOTIFY_CLICK);
}

LResult NumberEdit::OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) {
    if ((id == kAddId || id == kSubtractId) && code == NOTIFY_CLICK) {
        Step(id == kAddId ? 1 : -1);
        // Clicks from the two step buttons are consumed here; every other message goes to the base
        // panel.
        return 1;
    }
    return EditPanel::OnMessage(id, code, wParam, lParam);
}

void NumberEdit::OnEditBegin() {
    SendMessageW(NOTIFY_EDIT_BEGIN);
}

void NumberEdit::OnEditChanged() {
    SendMessageW(NOTIFY_EDIT_CHANGED);
}

void NumberEdit::OnEditEnd() {
    DispatchScope scope;
    if (Clamp()) {
        UpdateControl(1);
        SendMessageW(NOTIFY_EDIT_CHANGED);
        // A handler of the change notice may remove this control; in that case no end notice is
        // sent from it.
        if (IsRemoved()) return;
    }
    SendMessageW(NOTIFY_EDIT_END);
}

void NumberEdit::OnEditPasted() {
    // Pasted text is corrected without any notice being sent from here.
    Clamp();
}

NumberEdit2::NumberEdit2(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : NumberEdit(parent, id, rect, visible, enabled) {}

const wchar_t* NumberEdit2::GetClassNameW() {
    return L"NumberEdit2";
}

CRect NumberEdit2::AddRect() const {
    const CRect r = GetRect();
    const int mid = r.top + r.Height() / 2;
    // This is the upper half of a 10-wide column 3 pixels from the right: for mid 10 it spans y 0
    // to 10, and SubtractRect takes y 10 to 20 below it.
    return CRect(r.right - 13, mid - 10, r.right - 3, mid);
}

CRect NumberEdit2::SubtractRect() const {
    const CRect r = GetRect();
    const int mid = r.top + r.Height() / 2;
    return CRect(r.right - 13, mid, r.right - 3, mid + 10);
}

}  // namespace Orv
