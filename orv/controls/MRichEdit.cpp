/*
 * Gives a skinned panel control a classic rich-edit style interface of int flags, wide strings and
 * character indices, backed by the text editor inside its edit field. Nearly every call reaches
 * that editor through Field().Editor(). It converts wide text to and from UTF-8 and character
 * positions to and from the editor's byte offsets. Calls that change what is shown end with
 * Refresh(). Format, zoom and event-mask setters only store their values in members. MEditEx and
 * CLogonEdit are single-line variants: the first adds fixed padding and its own frame, the second
 * draws an icon, a label and an underline around a text area it places itself.
 */
#include "orv/MRichEdit.h"

#include <algorithm>

#include "controls/EditField.h"
#include "controls/EditLook.h"
#include "orv/Canvas.h"
#include "orv/ControlHost.h"
#include "orv/Manager.h"
#include "orv/Notify.h"

namespace Orv {

// The editor starts multi-line and limited to kDefaultLimit; a null text pointer leaves its text
// as the editor made it.
MRichEdit::MRichEdit(MObject* parent, unsigned id, CRect rect, const wchar_t* text, int visible, int enabled)
    : EditPanel(parent, id, rect, visible, enabled) {
    SetTextColor(ArgbFromColorRef(0x141414));
    TextEditor& editor = Field().Editor();
    editor.SetMultiLine(true);
    editor.SetLimit(kDefaultLimit);
    if (text) editor.SetText(ToUtf8(text));
}

MRichEdit::~MRichEdit() = default;

const wchar_t* MRichEdit::GetClassNameW() {
    return L"MRichEdit";
}

// The text area is the control rectangle shrunk by m_padding on each side: rect (0,0,200,40) with
// padding (10,4,10,4) gives (10,4,190,36).
CRect MRichEdit::EditTextRect() {
    const CRect r = GetRect();
    return CRect(r.left + m_padding.left, r.top + m_padding.top, r.right - m_padding.right,
                 r.bottom - m_padding.bottom);
}

void MRichEdit::DrawEditFrame(Canvas& canvas) {
    // The text services drew only text; a skin image, when one is set, lies beneath it.
    if (GetStateImage())
        Orv::DrawEditFrame(canvas, GetStateImage(), GetFrames(), IsEnabled() ? GetState() : 3, GetRect(), 10,
                           0, IsEditing() != 0);
}

void MRichEdit::OnEditPress() {
    SendMessageW(NOTIFY_BUTTONDOWN);
}

void MRichEdit::OnEditRelease() {
    SendMessageW(NOTIFY_CLICK);
}

// Every change the editor reports marks it modified, so GetModify returns 1 until SetModify(0) is
// called.
void MRichEdit::OnEditChanged() {
    Field().Editor().SetModified(true);
}

void MRichEdit::SetMultiLine(int on) {
    m_multiLine = on ? 1 : 0;
    Field().Editor().SetMultiLine(on != 0);
    Refresh();
}

int MRichEdit::IsReadOnly() const {
    // The const getters reach Field() through const_cast; the same pattern recurs in each const
    // accessor below.
    return const_cast<MRichEdit*>(this)->Field().Editor().IsReadOnly() ? 1 : 0;
}

void MRichEdit::SetReadOnly(int on) {
    // Turning read-only on also calls HideEdit; turning it off only clears the editor flag.
    if (on) HideEdit();
    Field().Editor().SetReadOnly(on != 0);
}

void MRichEdit::SetWordWrap(int on) {
    m_wordWrap = on ? 1 : 0;
    Field().SetWordWrap(on != 0);
    Refresh();
}

int MRichEdit::GetPassword() const {
    return const_cast<MRichEdit*>(this)->Field().Editor().IsPassword() ? 1 : 0;
}

void MRichEdit::SetPassword(int on) {
    Field().Editor().SetPassword(on != 0);
    Refresh();
}

int MRichEdit::GetLimitText() const {
    return const_cast<MRichEdit*>(this)->Field().Editor().Limit();
}

void MRichEdit::SetLimitText(int limit) {
    Field().Editor().SetLimit(limit);
}

void MRichEdit::SetTextPadding(CRect padding) {
    m_padding = padding;
    Refresh();
}

void MRichEdit::SetTextFont(CString name) {
    EditPanel::SetTextFont(name);
    Refresh();
}

CString MRichEdit::GetText() const {
    return FromUtf8(const_cast<MRichEdit*>(this)->Field().Editor().Text());
}

long MRichEdit::GetTextLength() const {
    return const_cast<MRichEdit*>(this)->Field().Editor().Length();
}

int MRichEdit::GetModify() const {
    return const_cast<MRichEdit*>(this)->Field().Editor().IsModified() ? 1 : 0;
}

void MRichEdit::SetModify(int modified) {
    Field().Editor().SetModified(modified != 0);
}

void MRichEdit::GetSel(long& start, long& end) const {
    const TextEditor& e = const_cast<MRichEdit*>(this)->Field().Editor();
    // The editor's selection is held in UTF-8 byte offsets; callers get character indices.
    start = e.ByteToChar(e.SelectionStart());
    end = e.ByteToChar(e.SelectionEnd());
}

void MRichEdit::SetSel(long start, long end) {
    TextEditor& e = Field().Editor();
    // (0, -1) selects everything, as the classic message did; -1 at the start selects nothing.
    if (start == -1) {
        // A start of -1 collapses the selection onto the caret, whatever end is.
        e.SetSelection(e.Caret(), e.Caret());
    } else {
        const int length = e.Length();
        // Both ends are clamped to the text: with 10 characters, SetSel(3, 50) selects 3..10 and
        // SetSel(-5, -1) selects 0..10.
        const int from = int(std::clamp<long>(start, 0, length));
        const int to = end < 0 ? length : int(std::clamp<long>(end, 0, length));
        e.SetSelection(e.CharToByte(from), e.CharToByte(to));
    }
    Refresh();
}

void MRichEdit::ReplaceSel(const wchar_t* text, int canUndo) {
    // A null text returns at once, without a refresh.
    if (!text) return;
    TextEditor& e = Field().Editor();
    const bool wasReadOnly = e.IsReadOnly();
    e.SetReadOnly(false);  // a program may write into a read-only field; only the user may not
    e.Insert(ToUtf8(text));
    e.SetReadOnly(wasReadOnly);
    // With canUndo 0 the whole undo history is dropped, not only this insertion.
    if (!canUndo) e.EmptyUndoBuffer();
    Refresh();
}

CString MRichEdit::GetSelText() const {
    return FromUtf8(const_cast<MRichEdit*>(this)->Field().Editor().SelectedText());
}

void MRichEdit::SetSelAll() {
    SetSel(0, -1);
}

void MRichEdit::SetSelNone() {
    SetSel(-1, 0);
}

int MRichEdit::GetZoom(int& numerator, int& denominator) const {
    numerator = m_zoomNum;
    denominator = m_zoomDen;
    // Always reports success, returning whatever ratio was last stored.
    return 1;
}

int MRichEdit::SetZoom(int numerator, int denominator) {
    // 0/0 turns zoom off; otherwise the ratio must lie between 1/64 and 64.
    if (!(numerator == 0 && denominator == 0) &&
        (numerator <= 0 || denominator <= 0 || numerator > 64 * denominator || denominator > 64 * numerator))
        return 0;
    // Example: 1/64 is accepted because 64 is not more than 64·1, while 1/65 is refused and the
    // stored ratio stays unchanged.
    m_zoomNum = numerator;
    m_zoomDen = denominator;
    return 1;
}

unsigned MRichEdit::GetSelectionType() const {
    // 0 empty, 1 text, 4 several characters (the classic flags).
    const TextEditor& e = const_cast<MRichEdit*>(this)->Field().Editor();
    if (!e.HasSelection()) return 0;
    // The count is in characters, so a single multi-byte character still gives 0x1.
    return e.ByteToChar(e.SelectionEnd()) - e.ByteToChar(e.SelectionStart()) > 1 ? 0x5 : 0x1;
}

unsigned MRichEdit::SetEventMask(unsigned mask) {
    // Only stored; the previous mask is returned to the caller.
    const unsigned old = m_eventMask;
    m_eventMask = mask;
    return old;
}

CString MRichEdit::GetTextRange(long start, long end) const {
    // Indices here count wide characters of GetText. With "hello", (1,3) gives "el", (3,1) clamps
    // end to start and gives an empty string, and end -1 runs to the end.
    const CString text = GetText();
    const long length = long(text.size());
    start = std::clamp<long>(start, 0, length);
    end = end < 0 ? length : std::clamp<long>(end, start, length);
    return text.substr(std::size_t(start), std::size_t(end - start));
}

void MRichEdit::ScrollCaret() {
    Refresh();
}

long MRichEdit::InsertText(long pos, const wchar_t* text, int canUndo) {
    // pos passes through SetSel's rules, so a pos beyond the end inserts at the end and -1 inserts
    // at the caret; the result is the new total length.
    SetSel(pos, pos);
    ReplaceSel(text, canUndo);
    return GetTextLength();
}

long MRichEdit::AppendText(const wchar_t* text, int canUndo) {
    // The selection is collapsed at the end before inserting, so any existing selection is left
    // untouched rather than replaced.
    const long end = GetTextLength();
    SetSel(end, end);
    ReplaceSel(text, canUndo);
    return GetTextLength();
}

int MRichEdit::SetDefaultCharFormat(const CharFormat& f) {
    m_defaultChar = f;
    return 1;
}

int MRichEdit::SetSelectionCharFormat(const CharFormat& f) {
    m_selectionChar = f;
    return 1;
}

int MRichEdit::SetParaFormat(const ParaFormat& f) {
    m_para = f;
    return 1;
}

int MRichEdit::CanUndo() const {
    return const_cast<MRichEdit*>(this)->Field().Editor().CanUndo() ? 1 : 0;
}

int MRichEdit::CanRedo() const {
    return const_cast<MRichEdit*>(this)->Field().Editor().CanRedo() ? 1 : 0;
}

int MRichEdit::CanPaste() const {
    // A read-only field reports 0 even when the clipboard holds text.
    return IsReadOnly() ? 0 : (GetClipboardText().empty() ? 0 : 1);
}

int MRichEdit::Undo() {
    const int done = Field().Editor().Undo() ? 1 : 0;
    Refresh();
    return done;
}

int MRichEdit::Redo() {
    const int done = Field().Editor().Redo() ? 1 : 0;
    Refresh();
    return done;
}

void MRichEdit::Clear() {
    // Deletes only the selected text; with nothing selected, the editor decides what happens.
    Field().Editor().DeleteSelection();
    Refresh();
}

void MRichEdit::Copy() {
    Field().Copy();
}

void MRichEdit::Cut() {
    Field().Cut();
    Refresh();
}

void MRichEdit::Paste() {
    Field().Paste();
    Refresh();
}

std::vector<int> MRichEdit::LineStarts() const {
    const CString text = GetText();
    // Empty text still gives {0}, so GetLineCount never drops below 1. "a\nb\n" gives {0,2,4}:
    // three lines, the last one empty.
    std::vector<int> starts{0};
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == L'\n') starts.push_back(int(i) + 1);
    return starts;
}

int MRichEdit::GetLineCount() {
    return int(LineStarts().size());
}

CString MRichEdit::GetLine(int line) const {
    const std::vector<int> starts = LineStarts();
    // An out-of-range line gives an empty string.
    if (line < 0 || line >= int(starts.size())) return {};
    const CString text = GetText();
    const std::size_t from = std::size_t(starts[std::size_t(line)]);
    const std::size_t end = text.find(L'\n', from);
    // The newline itself is excluded; the last line runs to the end of the text.
    return text.substr(from, end == CString::npos ? CString::npos : end - from);
}

int MRichEdit::LineIndex(int line) const {
    // A negative line means the line holding the selection start.
    if (line < 0) line = LineFromChar(-1);
    const std::vector<int> starts = LineStarts();
    // A line past the last one gives -1.
    return line < int(starts.size()) ? starts[std::size_t(line)] : -1;
}

int MRichEdit::LineLength(int line) const {
    if (line < 0) line = LineFromChar(-1);
    return int(GetLine(line).size());
}

int MRichEdit::LineFromChar(long index) const {
    if (index < 0) {
        long start = 0, end = 0;
        GetSel(start, end);
        index = start;
    }
    const std::vector<int> starts = LineStarts();
    const auto it = std::upper_bound(starts.begin(), starts.end(), int(index));
    return int(it - starts.begin()) - 1;
}

void MRichEdit::LineScroll(int lines, int) {
    // Moves the caret by whole lines; the view follows it.
    TextEditor& e = Field().Editor();
    // Clamped, so scrolling past either end lands on the first or the last line; the second
    // parameter is ignored.
    const int line = std::clamp(LineFromChar(-1) + lines, 0, GetLineCount() - 1);
    // The caret goes to the start of the target line.
    e.MoveTo(e.CharToByte(LineIndex(line)), false);
    Refresh();
}

void MRichEdit::HomeUp() {
    Field().Editor().MoveCaret(TextEditor::Move::TextStart, false);
    Refresh();
}

void MRichEdit::EndDown() {
    Field().Editor().MoveCaret(TextEditor::Move::TextEnd, false);
    Refresh();
}

void MRichEdit::EmptyUndoBuffer() {
    Field().Editor().EmptyUndoBuffer();
}

unsigned MRichEdit::SetUndoLimit(unsigned limit) {
    // The limit is capped at 10000 steps, e.g. 20000 becomes 10000, and the applied value is
    // returned.
    const unsigned steps = std::min(limit, 10000u);
    Field().Editor().SetUndoLimit(int(steps));
    return steps;
}

int MRichEdit::LoadRtf(const CString&) {
    return 0;
}

int MRichEdit::SaveRtf(const CString&) {
    return 0;
}

long MRichEdit::StreamIn(int, const CString&) {
    return 0;
}

long MRichEdit::StreamOut(int, CString&) {
    return 0;
}

MEditEx::MEditEx(MObject* parent, unsigned id, CRect rect, const wchar_t* text, int visible, int enabled)
    : MRichEdit(parent, id, rect, text, visible, enabled) {
    SetWinStyle(0x100080);
    // Runs after the base constructor has turned multi-line on, so the result is single-line.
    SetMultiLine(0);
    SetTextPadding(CRect(10, 4, 10, 4));
}

const wchar_t* MEditEx::GetClassNameW() {
    return L"MEditEx";
}

void MEditEx::DrawEditFrame(Canvas& canvas) {
    // Unlike MRichEdit's version, the frame is drawn whether or not a state image is set, with a
    // fixed ARGB colour passed in.
    Orv::DrawEditFrame(canvas, GetStateImage(), GetFrames(), IsEnabled() ? GetState() : 3, GetRect(), 8,
                       0xFF1E2124, IsEditing() != 0);
}

CLogonEdit::CLogonEdit(MObject* parent, unsigned id, CRect rect, const wchar_t* text, int visible,
                       int enabled)
    : MRichEdit(parent, id, rect, text, visible, enabled) {
    SetWinStyle(0x100080);
    // Keeps the base EditTextRect-free padding but overrides EditTextRect below, so m_padding does
    // not place its text.
    SetMultiLine(0);
}

const wchar_t* CLogonEdit::GetClassNameW() {
    return L"CLogonEdit";
}

void CLogonEdit::SetLabel(const wchar_t* label) {
    // A null label becomes empty, which makes DrawEditFrame skip the label.
    m_label = label ? label : L"";
    UpdateControl(1);
}

int CLogonEdit::SetIconImage(const wchar_t* file, int frames) {
    // On a failed load, returns 0 without redrawing.
    if (!LoadIconStrip(*this, file, frames, m_icon, m_iconFrames)) return 0;
    UpdateControl(1);
    return 1;
}

CRect CLogonEdit::EditTextRect() {
    const CRect r = GetRect();
    // Below the label, above the underline, right of the icon's 50 pixels.
    return CRect(r.left + 50, r.top + 18, r.right - 4, r.bottom - 3);
}

void CLogonEdit::DrawEditFrame(Canvas& canvas) {
    constexpr Argb kInk = 0xFE898989;
    const CRect r = GetRect();
    if (m_icon) {
        // Only the first frame of the strip is drawn: a 96-pixel strip with 3 frames gives a
        // 32-pixel frame.
        const int w = m_icon->Width() / m_iconFrames;
        canvas.DrawBitmap(*m_icon, CRect(0, 0, w, m_icon->Height()),
                          RectF(r.left + 5, r.top + 16, w, m_icon->Height()));
    }
    if (!m_label.empty()) {
        Font font = GetFont();
        font.pixelSize = 12;  // 9 points
        // The member layout is reused, with font and text set again on every draw.
        m_labelLayout.SetFont(font);
        m_labelLayout.SetText(m_label);
        canvas.DrawText(m_labelLayout, r.left + 50, r.top, kInk);
    }
    // While editing, the underline turns 2 pixels thick and takes the selection colour; otherwise
    // it is 1 pixel in kInk.
    const Argb line = IsEditing() ? Manager::GetSelectColor() : kInk;
    canvas.FillRect(RectF(r.left + 50, r.bottom - 2, r.Width() - 50, IsEditing() ? 2 : 1), line);
}

}  // namespace Orv
