#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "orv/Export.h"

namespace Orv {

// The text-editing engine every edit control is built on: the text (UTF-8), the caret and the selection,
// the limit, undo and redo, and the composition an input method is building. It knows nothing of windows
// or drawing, so it can be driven and checked on its own; the controls map keys, the mouse and the
// clipboard onto it and draw what it holds.
//
// Positions are byte offsets into the UTF-8 text. Every position the engine stores is a cursor position
// of the text system: never inside a character or between a letter and its combining marks.
class ORV_API TextEditor {
public:
    static constexpr int kDefaultLimit = 32767;
    static constexpr char32_t kPasswordChar = 0x25CF;  // BLACK CIRCLE

    enum class Move { Left, Right, WordLeft, WordRight, LineStart, LineEnd, TextStart, TextEnd };

    TextEditor();

    // Replaces the whole text (cut to the limit), places the caret at the end and forgets undo history and
    // any composition. Invalid UTF-8 is repaired (U+FFFD), never dropped.
    void SetText(std::string_view utf8);
    const std::string& Text() const { return text_; }
    // Number of characters (code points).
    int Length() const;

    void SetMultiLine(bool on) { multiLine_ = on; }
    bool IsMultiLine() const { return multiLine_; }
    void SetReadOnly(bool on) { readOnly_ = on; }
    bool IsReadOnly() const { return readOnly_; }
    void SetPassword(bool on) { password_ = on; }
    bool IsPassword() const { return password_; }
    // Maximum number of characters; 0 or less means kDefaultLimit. Text already longer is kept.
    void SetLimit(int limit);
    int Limit() const { return limit_; }
    // Characters the filter refuses are dropped from typed and pasted text (null: every character).
    void SetCharFilter(std::function<bool(char32_t)> accept) { accept_ = std::move(accept); }

    int Caret() const { return caret_; }
    int Anchor() const { return anchor_; }
    bool HasSelection() const { return caret_ != anchor_; }
    int SelectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    int SelectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    std::string SelectedText() const;
    // Both ends are snapped to cursor positions and clamped into the text.
    void SetSelection(int anchor, int caret);
    void SelectAll() { SetSelection(0, int(text_.size())); }
    void MoveCaret(Move move, bool extend);
    void MoveTo(int position, bool extend);
    // The word (or the run of spaces and signs) around position.
    void SelectWordAt(int position);
    // The nearest cursor position at or before (forward = false) or at or after position.
    int Snap(int position, bool forward) const;

    // Editing; each returns whether the text changed. Read-only refuses them all.
    // Replaces the selection with text, filtered, cut at the first line break in a single line and cut to
    // the limit at a cursor position of its own.
    bool Insert(std::string_view utf8);
    bool Backspace(bool word);
    bool DeleteForward(bool word);
    bool DeleteSelection();
    // What Copy puts on the clipboard: nothing in password mode.
    std::string CopyText() const;

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    bool Undo();
    bool Redo();
    void EmptyUndoBuffer();
    void SetUndoLimit(int steps);

    // The input method's text being composed, shown at the caret but not yet part of the text; cursor is
    // a byte offset inside it. An empty text ends the composition.
    void SetComposition(std::string_view utf8, int cursor);
    const std::string& Composition() const { return composition_; }

    // The text as drawn: masked in password mode, with the composition at the caret.
    std::string DisplayText() const;
    // Positions between the text and the display text.
    int ToDisplay(int position) const;
    int FromDisplay(int displayPosition) const;
    // The composition's range in the display text (empty without one).
    int CompositionStart() const { return ToDisplay(caret_); }
    int CompositionEnd() const;
    // Where the caret is drawn in the display text (inside the composition while one is shown).
    int DisplayCaret() const;

    // Bumped by every change of the text; the caret and selection have their own counter.
    std::uint64_t TextRevision() const { return textRevision_; }
    std::uint64_t CaretRevision() const { return caretRevision_; }
    bool IsModified() const { return modified_; }
    void SetModified(bool on) { modified_ = on; }

    // Character index <-> byte offset, for interfaces that count characters.
    int CharToByte(int index) const;
    int ByteToChar(int position) const;

private:
    struct Snapshot {
        std::string text;
        int caret = 0;
        int anchor = 0;
    };
    enum class Edit { None, Typing, Other };

    const std::vector<std::uint8_t>& Bounds() const;
    bool IsCursor(int position) const;
    int Next(int position) const;
    int Prev(int position) const;
    int WordLeftOf(int position) const;
    int WordRightOf(int position) const;
    std::string Prepare(std::string_view utf8, int room) const;
    void Record(Edit kind);
    void Replace(int from, int to, const std::string& with);
    void Moved();
    // Undo and redo: the state on top of `from` comes back, the present one goes onto `to`.
    bool StepBack(std::vector<Snapshot>& from, std::vector<Snapshot>& to);

    std::string text_;
    int caret_ = 0;
    int anchor_ = 0;
    bool multiLine_ = false;
    bool readOnly_ = false;
    bool password_ = false;
    int limit_ = kDefaultLimit;
    std::function<bool(char32_t)> accept_;
    std::string composition_;
    int compositionCursor_ = 0;

    std::vector<Snapshot> undo_;
    std::vector<Snapshot> redo_;
    int undoLimit_ = 100;
    Edit lastEdit_ = Edit::None;

    mutable std::vector<std::uint8_t> bounds_;
    mutable bool boundsValid_ = false;
    std::uint64_t textRevision_ = 0;
    std::uint64_t caretRevision_ = 0;
    bool modified_ = false;
};

}  // namespace Orv
