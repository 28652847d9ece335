/*
 * Ties a TextEditor, which holds the text, caret, selection, composition and undo, to a TextLayout
 * that measures and draws that text inside box_. Prepare copies the editor's display text and
 * composition underline into the layout, and each geometry query (Origin, CaretRect, PositionAt,
 * KeepCaretVisible) calls it first, so it always sees current text. Positions pass between the
 * layout's display indices and the editor's through ToDisplay and FromDisplay. The offsets
 * scrollX_ and scrollY_ shift the origin, and KeepCaretVisible recomputes them after edits,
 * presses and drags. The free functions at the end connect a field to its owning control's caret
 * and input-method area.
 */
#include "controls/EditField.h"

#include <algorithm>
#include <cstdlib>

#include "orv/MControl.h"
#include "orv/MessageLoop.h"
#include "orv/Messages.h"
#include "orv/PaintManager.h"
#include "orv/TextInput.h"

namespace Orv {

namespace {

// A second press this soon and this close to the first is a double-click.
constexpr auto kDoubleClickTime = std::chrono::milliseconds(500);
constexpr int kDoubleClickSlop = 4;

}  // namespace

void EditField::SetBox(const CRect& box) {
    box_ = box;
}

void EditField::Prepare() {
    // The layout is not told about edits directly, so this runs before every measurement; skipping
    // it would measure stale text.
    layout_.SetText(FromUtf8(editor_.DisplayText()));
    layout_.SetUnderlineRange(editor_.CompositionStart(), editor_.CompositionEnd());
    const bool multi = editor_.IsMultiLine();
    layout_.SetWrap(multi && wrap_ ? TextWrap::WordWrap : TextWrap::SingleLine);
    // A layout that does not wrap is given width 0, so lines are never broken to the box.
    layout_.SetWidth(multi && wrap_ ? box_.Width() : 0);
    layout_.SetAlign(TextAlign::Left);
}

// Top-left corner of the laid-out text in window coordinates.
CPoint EditField::Origin() {
    Prepare();
    const CPoint size = layout_.Size();
    int x = box_.left - scrollX_;
    int y = box_.top - scrollY_;
    if (!editor_.IsMultiLine()) {
        // Single-line text is centred vertically: a 30-pixel box with 18-pixel text gets y = top +
        // 6. Horizontal alignment applies only while the text is narrower than the box (room > 0);
        // longer text starts at the left and is shifted by the scroll.
        y = box_.top + (box_.Height() - size.y) / 2;
        const int room = box_.Width() - size.x;
        if (room > 0 && align_ == 1) x = box_.left + room / 2;
        if (room > 0 && align_ == 2) x = box_.left + room;
    }
    return {x, y};
}

void EditField::KeepCaretVisible() {
    Prepare();
    const CPoint size = layout_.Size();
    const CRect caret = layout_.CursorRect(editor_.DisplayCaret());
    if (!editor_.IsMultiLine()) {
        scrollY_ = 0;
        // The floor of 1 keeps the arithmetic below meaningful for an empty box.
        const int width = std::max(box_.Width(), 1);
        if (size.x < width) {
            scrollX_ = 0;
            return;
        }
        if (caret.left - scrollX_ < 0) scrollX_ = caret.left;
        // For example, with width 100, caret at x 250 and scrollX_ 0: 250 > 99, so scrollX_
        // becomes 151 and the caret sits in the last column.
        if (caret.left - scrollX_ > width - 1) scrollX_ = caret.left - width + 1;
        // No blank beyond the end of the text while it is longer than the box.
        scrollX_ = std::clamp(scrollX_, 0, std::max(0, size.x - width + 1));
        return;
    }
    const int height = std::max(box_.Height(), 1);
    if (caret.top - scrollY_ < 0) scrollY_ = caret.top;
    if (caret.bottom - scrollY_ > height) scrollY_ = caret.bottom - height;
    // Keeps the caret's top and bottom within the height, then clamps so no blank shows below the
    // last line; horizontal scroll is always 0 for multi-line text.
    scrollY_ = std::clamp(scrollY_, 0, std::max(0, size.y - height));
    scrollX_ = 0;
}

int EditField::LineCount() {
    Prepare();
    return layout_.LineCount();
}

CRect EditField::CaretRect() {
    const CPoint origin = Origin();
    CRect caret = layout_.CursorRect(editor_.DisplayCaret());
    caret.OffsetRect(origin.x, origin.y);
    return caret;
}

int EditField::PositionAt(CPoint point) {
    const CPoint origin = Origin();
    // Window to layout coordinates: the origin already includes both the scroll and the alignment.
    const int shown = layout_.PositionAt(CPoint(point.x - origin.x, point.y - origin.y));
    return editor_.FromDisplay(shown);
}

EditField::KeyResult EditField::OnKey(unsigned vk, bool shift, bool control) {
    using Move = TextEditor::Move;
    // The revision snapshot lets result() report Changed only when the key altered the text, not
    // merely the caret or selection.
    const std::uint64_t before = editor_.TextRevision();
    auto result = [&] {
        KeepCaretVisible();
        return editor_.TextRevision() != before ? KeyResult::Changed : KeyResult::Used;
    };
    // While an input method composes, the keys belong to it.
    if (!editor_.Composition().empty()) return KeyResult::Used;
    if (control) {
        switch (vk) {
            case 'A':
                editor_.SelectAll();
                return result();
            case 'C':
            case Vk::Insert:
                // Ctrl+Shift+Insert pastes, while Ctrl+C and Ctrl+Insert copy; the comma operator
                // runs Paste before result().
                if (shift && vk == Vk::Insert) return Paste(), result();
                Copy();
                return result();
            case 'X':
                Cut();
                return result();
            case 'V':
                Paste();
                return result();
            case 'Z':
                shift ? editor_.Redo() : editor_.Undo();
                return result();
            case 'Y':
                editor_.Redo();
                return result();
            case Vk::Left:
                editor_.MoveCaret(Move::WordLeft, shift);
                return result();
            case Vk::Right:
                editor_.MoveCaret(Move::WordRight, shift);
                return result();
            case Vk::Home:
                editor_.MoveCaret(Move::TextStart, shift);
                return result();
            case Vk::End:
                editor_.MoveCaret(Move::TextEnd, shift);
                return result();
            case Vk::Back:
                editor_.Backspace(true);
                return result();
            case Vk::Delete:
                editor_.DeleteForward(true);
                return result();
            default:
                return KeyResult::Ignored;
        }
    }
    switch (vk) {
        case Vk::Left:
            editor_.MoveCaret(Move::Left, shift);
            return result();
        case Vk::Right:
            editor_.MoveCaret(Move::Right, shift);
            return result();
        case Vk::Home:
            editor_.MoveCaret(Move::LineStart, shift);
            return result();
        case Vk::End:
            editor_.MoveCaret(Move::LineEnd, shift);
            return result();
        case Vk::Up:
        case Vk::Down: {
            if (!editor_.IsMultiLine()) return KeyResult::Ignored;
            const CRect caret = CaretRect();
            // Up and Down probe 2 pixels above or below the caret rectangle at the caret's x and
            // let the layout pick the position on the neighbouring line; single-line fields leave
            // these keys to the caller.
            const int y = vk == Vk::Up ? caret.top - 2 : caret.bottom + 2;
            editor_.MoveTo(PositionAt(CPoint(caret.left, y)), shift);
            return result();
        }
        case Vk::Back:
            editor_.Backspace(false);
            return result();
        case Vk::Delete:
            if (shift) {
                Cut();
            } else {
                editor_.DeleteForward(false);
            }
            return result();
        case Vk::Insert:
            if (shift) Paste();
            return result();
        case Vk::Return:
            // Enter in a single-line field is handed back as KeyResult::Enter for the owner to act
            // on; a multi-line field inserts a newline.
            if (!editor_.IsMultiLine()) return KeyResult::Enter;
            editor_.Insert("\n");
            return result();
        default:
            return KeyResult::Ignored;
    }
}

void EditField::OnPress(CPoint point, bool shift) {
    const auto now = std::chrono::steady_clock::now();
    const bool twice = now - lastPress_ < kDoubleClickTime &&
                       std::abs(point.x - lastPressPoint_.x) <= kDoubleClickSlop &&
                       std::abs(point.y - lastPressPoint_.y) <= kDoubleClickSlop;
    // After a double-click, lastPress_ resets to the epoch, so a third quick press starts a new
    // count instead of making another double-click.
    lastPress_ = twice ? std::chrono::steady_clock::time_point{} : now;
    lastPressPoint_ = point;
    if (twice) {
        // The character under the pointer, not the nearest gap, tells which word was meant.
        const CPoint origin = Origin();
        bool trailing = false;
        const int shown = layout_.PositionAt(CPoint(point.x - origin.x, point.y - origin.y), &trailing);
        editor_.SelectWordAt(editor_.FromDisplay(shown));
    } else {
        editor_.MoveTo(PositionAt(point), shift);
    }
    KeepCaretVisible();
}

void EditField::OnDrag(CPoint point) {
    editor_.MoveTo(PositionAt(point), true);
    KeepCaretVisible();
}

bool EditField::Copy() {
    // Password fields never copy, so Cut, which needs Copy to succeed, does nothing for them
    // either.
    if (!editor_.HasSelection() || editor_.IsPassword()) return false;
    return SetClipboardText(editor_.CopyText());
}

bool EditField::Cut() {
    if (editor_.IsReadOnly() || !Copy()) return false;
    // Deletes only after the copy succeeded, so a failed clipboard write loses no text.
    return editor_.DeleteSelection();
}

bool EditField::Paste() {
    if (editor_.IsReadOnly()) return false;
    const std::string text = GetClipboardText();
    // An empty clipboard counts as no paste and returns false.
    if (text.empty()) return false;
    const bool changed = editor_.Insert(text);
    KeepCaretVisible();
    return changed;
}

void EditField::Draw(Canvas& canvas, Argb text, Argb selection, bool focused, const CString& tip,
                     Argb tipColour) {
    if (box_.IsRectEmpty()) return;
    canvas.PushClip(box_);
    // The tip shows only with no text, no composition and no focus; it has its own tipLayout_ so
    // the field's layout keeps the real text.
    if (editor_.Text().empty() && editor_.Composition().empty() && !focused) {
        if (!tip.empty()) {
            tipLayout_.SetFont(font_);
            tipLayout_.SetText(tip);
            tipLayout_.SetWrap(editor_.IsMultiLine() ? TextWrap::WordWrap : TextWrap::SingleLineEllipsis);
            tipLayout_.SetWidth(box_.Width());
            tipLayout_.SetAlign(align_ == 1   ? TextAlign::Center
                                : align_ == 2 ? TextAlign::Right
                                              : TextAlign::Left);
            const CPoint size = tipLayout_.Size();
            const int y = editor_.IsMultiLine() ? box_.top : box_.top + (box_.Height() - size.y) / 2;
            canvas.DrawText(tipLayout_, box_.left, y, tipColour);
        }
        canvas.PopClip();
        return;
    }
    const CPoint origin = Origin();
    // Selection bounds are converted to display positions before the layout is asked for their
    // rectangles.
    if (focused && editor_.HasSelection()) {
        const int from = editor_.ToDisplay(editor_.SelectionStart());
        const int to = editor_.ToDisplay(editor_.SelectionEnd());
        for (CRect r : layout_.RangeRects(from, to)) {
            r.OffsetRect(origin.x, origin.y);
            canvas.FillRect(r, selection);
        }
    }
    canvas.DrawText(layout_, origin.x, origin.y, text);
    canvas.PopClip();
}

void PlaceCaret(MControl& owner, EditField& field) {
    // Only a PaintManager host can hold a caret; under any other host the field gets no caret and
    // no input-method area.
    auto* manager = dynamic_cast<PaintManager*>(owner.GetManager());
    if (!manager) return;
    const CRect caret = field.CaretRect();
    // The caret is 1 pixel wide and as tall as the caret rectangle of the current line.
    manager->CreateCaret(1, caret.Height());
    manager->SetCaretPos(&owner, caret.left, caret.top);
    manager->ShowCaret(1);
    SetTextInputArea(caret);
}

void RemoveCaret(MControl& owner) {
    auto* manager = dynamic_cast<PaintManager*>(owner.GetManager());
    // Hides the caret only when owner is the current caret object, so one control losing focus
    // cannot hide another's caret.
    if (manager && manager->GetCurrentCaretObject() == &owner) manager->ShowCaret(0);
}

bool IsShiftHeld() {
    return MessageLoop::Current().IsShiftDown();
}

}  // namespace Orv
