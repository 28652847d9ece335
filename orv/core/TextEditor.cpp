/*
 * Keeps the state of an editable text field: UTF-8 text, a caret and a selection anchor held as
 * byte offsets, undo and redo stacks, and an input-method composition that is shown at the caret
 * but is not part of the text. Stored positions are snapped to cursor boundaries from
 * FindTextBoundaries, whose table is cached in bounds_ and rebuilt lazily after each change clears
 * boundsValid_. Edits pass through Prepare to filter and limit the incoming text, Record to save a
 * snapshot and Replace to apply it. textRevision_ and caretRevision_ are bumped so views can tell
 * what changed. Display conversions map byte positions into the shown string, where a password
 * field shows one dot per cluster.
 */
#include "orv/TextEditor.h"

#include <algorithm>

#include "orv/String.h"
#include "orv/TextBoundaries.h"

namespace Orv {

namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Decodes the code point starting at i (the text is valid UTF-8) and advances i past it.
char32_t Decode(std::string_view s, std::size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the number of following bytes: none below 0x80, one below 0xE0, two
    // below 0xF0, else three. For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    ++i;
    while (extra-- > 0 && i < s.size()) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return cp;
}

// Writes cp in the shortest UTF-8 form of 1 to 4 bytes chosen by range, so U+00E9 becomes C3 A9.
void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Counts code points, not clusters, by skipping bytes of the form 10xxxxxx.
int CountChars(std::string_view s) {
    int n = 0;
    for (char c : s) n += IsContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
    return n;
}

// Valid UTF-8 whatever came in: the conversions replace each bad sequence with U+FFFD.
std::string Repair(std::string_view utf8) {
    return ToUtf8(FromUtf8(utf8));
}

bool IsLineBreak(char32_t c) {
    return c == U'\n' || c == U'\r';
}

}  // namespace

TextEditor::TextEditor() = default;

int TextEditor::Length() const {
    return CountChars(text_);
}

// Zero or a negative value selects kDefaultLimit; the limit counts code points and is enforced by
// Insert and SetText.
void TextEditor::SetLimit(int limit) {
    limit_ = limit <= 0 ? kDefaultLimit : limit;
}

// Replaces the whole text and resets history, composition and selection, with the caret at the
// end; the change is not recorded for undo and leaves modified_ as it was.
void TextEditor::SetText(std::string_view utf8) {
    std::string text = Repair(utf8);
    // Cut at a cursor position of the new text so no combining sequence is split.
    if (CountChars(text) > limit_) {
        std::size_t i = 0;
        // With a limit of 2 and the text a, e, combining acute, the walk stops after e at byte 2,
        // which is not a cursor position, so the cut falls back to byte 1 and keeps only the a.
        for (int n = 0; n < limit_ && i < text.size(); ++n) Decode(text, i);
        const std::vector<std::uint8_t> b = FindTextBoundaries(text);
        while (i > 0 && !(b[i] & TextBoundary::Cursor)) --i;
        text.resize(i);
    }
    text_ = std::move(text);
    boundsValid_ = false;
    composition_.clear();
    caret_ = anchor_ = int(text_.size());
    undo_.clear();
    redo_.clear();
    lastEdit_ = Edit::None;
    ++textRevision_;
    ++caretRevision_;
}

// The table holds an entry for every byte plus one for the end, since IsCursor indexes it at
// text_.size().
const std::vector<std::uint8_t>& TextEditor::Bounds() const {
    if (!boundsValid_) {
        bounds_ = FindTextBoundaries(text_);
        boundsValid_ = true;
    }
    return bounds_;
}

bool TextEditor::IsCursor(int position) const {
    return position >= 0 && position <= int(text_.size()) &&
           (Bounds()[std::size_t(position)] & TextBoundary::Cursor);
}

// Clamps the position, then walks one byte at a time, forward or backward, until the boundary
// table marks a cursor position.
int TextEditor::Snap(int position, bool forward) const {
    position = std::clamp(position, 0, int(text_.size()));
    if (forward) {
        while (!IsCursor(position)) ++position;
    } else {
        while (!IsCursor(position)) --position;
    }
    return position;
}

// Returns the next cursor position, or the end when position is already there; Prev mirrors this
// toward 0.
int TextEditor::Next(int position) const {
    if (position >= int(text_.size())) return int(text_.size());
    return Snap(position + 1, true);
}

int TextEditor::Prev(int position) const {
    if (position <= 0) return 0;
    return Snap(position - 1, false);
}

// Steps back one cluster at a time until it reaches a word start or 0.
int TextEditor::WordLeftOf(int position) const {
    const auto& b = Bounds();
    int p = Prev(position);
    while (p > 0 && !(b[std::size_t(p)] & TextBoundary::WordStart)) p = Prev(p);
    return p;
}

int TextEditor::WordRightOf(int position) const {
    const auto& b = Bounds();
    const int end = int(text_.size());
    int p = Next(position);
    while (p < end && !(b[std::size_t(p)] & TextBoundary::WordStart)) p = Next(p);
    return p;
}

// Any caret move ends a typing run, so the next typed character starts a new undo step.
void TextEditor::Moved() {
    ++caretRevision_;
    lastEdit_ = Edit::None;
}

std::string TextEditor::SelectedText() const {
    return text_.substr(std::size_t(SelectionStart()), std::size_t(SelectionEnd() - SelectionStart()));
}

// Both ends snap backward to cursor positions; an unchanged selection does not bump
// caretRevision_.
void TextEditor::SetSelection(int anchor, int caret) {
    const int a = Snap(anchor, false);
    const int c = Snap(caret, false);
    if (a == anchor_ && c == caret_) return;
    anchor_ = a;
    caret_ = c;
    Moved();
}

// With extend the anchor stays and only the caret moves, which grows or shrinks the selection.
void TextEditor::MoveTo(int position, bool extend) {
    const int c = Snap(position, false);
    SetSelection(extend ? anchor_ : c, c);
}

void TextEditor::MoveCaret(Move move, bool extend) {
    int to = caret_;
    const int end = int(text_.size());
    switch (move) {
        case Move::Left:
            // A plain arrow over a selection collapses it to its near end.
            to = HasSelection() && !extend ? SelectionStart() : Prev(caret_);
            break;
        case Move::Right:
            to = HasSelection() && !extend ? SelectionEnd() : Next(caret_);
            break;
        case Move::WordLeft:
            to = WordLeftOf(caret_);
            break;
        case Move::WordRight:
            to = WordRightOf(caret_);
            break;
        // The search starts at caret - 1, so a caret just after a newline finds that newline and
        // stays where it is.
        case Move::LineStart: {
            const std::size_t nl =
                caret_ > 0 ? text_.rfind('\n', std::size_t(caret_ - 1)) : std::string::npos;
            to = nl == std::string::npos ? 0 : int(nl) + 1;
            break;
        }
        // Only \n is searched, since Prepare turns every line break into \n.
        case Move::LineEnd: {
            const std::size_t nl = text_.find('\n', std::size_t(caret_));
            to = nl == std::string::npos ? end : int(nl);
            break;
        }
        case Move::TextStart:
            to = 0;
            break;
        case Move::TextEnd:
            to = end;
            break;
    }
    MoveTo(to, extend);
}

void TextEditor::SelectWordAt(int position) {
    const int end = int(text_.size());
    if (end == 0) return;
    position = Snap(position, false);
    const auto& b = Bounds();
    // A boundary that either starts or ends a word splits the text into alternating words and
    // gaps.
    constexpr std::uint8_t edge = TextBoundary::WordStart | TextBoundary::WordEnd;
    // The word under position, or the run of spaces and signs between two words.
    int from = position == end ? Prev(end) : position;
    while (from > 0 && !(b[std::size_t(from)] & edge)) from = Prev(from);
    // to starts one cluster past from, so the selection is never empty.
    int to = Next(from);
    while (to < end && !(b[std::size_t(to)] & edge)) to = Next(to);
    SetSelection(from, to);
}

// Returns the part of utf8 that may be inserted with room code points left. The text is repaired,
// control characters are dropped, tabs are kept only in multi-line mode, CR and CRLF become \n,
// and each code point is checked by accept_ when it is set.
std::string TextEditor::Prepare(std::string_view utf8, int room) const {
    const std::string in = Repair(utf8);
    std::string out;
    // Reserves at most 4 bytes per allowed code point, the longest UTF-8 form.
    out.reserve(std::min<std::size_t>(in.size(), std::size_t(std::max(room, 0)) * 4));
    int kept = 0;
    std::size_t i = 0;
    while (i < in.size() && kept < room) {
        const char32_t c = Decode(in, i);
        if (IsLineBreak(c)) {
            if (!multiLine_) break;  // a single line takes the pasted text up to its first line break
            if (c == U'\r') {
                // A CR followed by LF counts as one break, so CRLF line ends are not doubled.
                if (i < in.size() && in[i] == '\n') ++i;
            }
            out += '\n';
            ++kept;
            continue;
        }
        if (c < 0x20 && c != U'\t') continue;
        if (c == U'\t' && !multiLine_) continue;
        if (accept_ && !accept_(c)) continue;
        Encode(c, out);
        ++kept;
    }
    // A cut made by the limit must not split a letter from its combining marks.
    if (kept >= room && i < in.size() && !out.empty()) {
        // Up to 16 following bytes are added so the boundary finder can see whether the next
        // characters attach to the last one kept; the cut then backs up to a cursor position
        // inside out.
        const std::vector<std::uint8_t> b = FindTextBoundaries(out + in.substr(i, 16));
        std::size_t cut = out.size();
        while (cut > 0 && !(b[cut] & TextBoundary::Cursor)) --cut;
        out.resize(cut);
    }
    return out;
}

// Saves the text as it stands before the change, and drops the oldest step once undoLimit_ is
// passed; any new edit clears the redo stack.
void TextEditor::Record(Edit kind) {
    // Consecutive typing is undone as one step.
    if (!(kind == Edit::Typing && lastEdit_ == Edit::Typing)) {
        undo_.push_back({text_, caret_, anchor_});
        if (int(undo_.size()) > undoLimit_) undo_.erase(undo_.begin());
    }
    redo_.clear();
    lastEdit_ = kind;
}

// The caret lands after the inserted text, snapped forward in case the insertion joins a cluster
// with the text after it.
void TextEditor::Replace(int from, int to, const std::string& with) {
    text_.replace(std::size_t(from), std::size_t(to - from), with);
    boundsValid_ = false;
    caret_ = anchor_ = Snap(from + int(with.size()), true);
    modified_ = true;
    ++textRevision_;
    ++caretRevision_;
}

// The room left is the limit minus the text that remains, so limit 10 and length 8 with 3 selected
// give 5. Returns false when nothing changes.
bool TextEditor::Insert(std::string_view utf8) {
    if (readOnly_) return false;
    const int selected = CountChars(SelectedText());
    const int room = std::max(0, limit_ - (Length() - selected));
    const std::string with = Prepare(utf8, room);
    // Empty prepared text goes ahead only when there is a selection to delete.
    if (with.empty() && !HasSelection()) return false;
    if (with.empty() && room == 0) return false;  // nothing fits: the selection stays as it is
    // Only a single code point typed with no selection counts as typing, so each paste or
    // overwrite gets its own undo step.
    const bool typing = !HasSelection() && CountChars(with) == 1;
    Record(typing ? Edit::Typing : Edit::Other);
    Replace(SelectionStart(), SelectionEnd(), with);
    lastEdit_ = typing ? Edit::Typing : Edit::Other;
    return true;
}

bool TextEditor::DeleteSelection() {
    if (readOnly_ || !HasSelection()) return false;
    Record(Edit::Other);
    Replace(SelectionStart(), SelectionEnd(), {});
    return true;
}

bool TextEditor::Backspace(bool word) {
    if (readOnly_) return false;
    if (HasSelection()) return DeleteSelection();
    if (caret_ == 0) return false;
    // Backspace takes the last code point, so a combining mark typed by mistake goes on its own.
    int from = word ? WordLeftOf(caret_) : caret_ - 1;
    while (!word && from > 0 && IsContinuation(static_cast<unsigned char>(text_[std::size_t(from)]))) --from;
    Record(Edit::Other);
    text_.erase(std::size_t(from), std::size_t(caret_ - from));
    boundsValid_ = false;
    // The erase can leave from inside a cluster, so the caret snaps back to the previous cursor
    // position.
    caret_ = anchor_ = Snap(from, false);
    modified_ = true;
    ++textRevision_;
    ++caretRevision_;
    return true;
}

// Unlike Backspace, this removes a whole cluster or word to the right.
bool TextEditor::DeleteForward(bool word) {
    if (readOnly_) return false;
    if (HasSelection()) return DeleteSelection();
    if (caret_ >= int(text_.size())) return false;
    const int to = word ? WordRightOf(caret_) : Next(caret_);
    Record(Edit::Other);
    Replace(caret_, to, {});
    return true;
}

// A password field never copies out its text.
std::string TextEditor::CopyText() const {
    return password_ ? std::string() : SelectedText();
}

bool TextEditor::Undo() {
    return StepBack(undo_, redo_);
}

bool TextEditor::Redo() {
    return StepBack(redo_, undo_);
}

// Shared by Undo and Redo: the current state is pushed onto the other stack before the popped
// snapshot replaces it, so each step can be reversed. The text is marked modified even when
// stepping back to the first state.
bool TextEditor::StepBack(std::vector<Snapshot>& from, std::vector<Snapshot>& to) {
    if (from.empty() || readOnly_) return false;
    to.push_back({text_, caret_, anchor_});
    Snapshot s = std::move(from.back());
    from.pop_back();
    text_ = std::move(s.text);
    caret_ = s.caret;
    anchor_ = s.anchor;
    boundsValid_ = false;
    lastEdit_ = Edit::None;
    modified_ = true;
    ++textRevision_;
    ++caretRevision_;
    return true;
}

void TextEditor::EmptyUndoBuffer() {
    undo_.clear();
    redo_.clear();
    lastEdit_ = Edit::None;
}

// Shrinking the limit drops the oldest steps first.
void TextEditor::SetUndoLimit(int steps) {
    undoLimit_ = std::max(steps, 0);
    while (int(undo_.size()) > undoLimit_) undo_.erase(undo_.begin());
}

// The composition cursor is a byte offset into the repaired string, moved back off any
// continuation byte; a read-only editor keeps an empty composition.
void TextEditor::SetComposition(std::string_view utf8, int cursor) {
    composition_ = readOnly_ ? std::string() : Repair(utf8);
    compositionCursor_ = std::clamp(cursor, 0, int(composition_.size()));
    while (compositionCursor_ > 0 &&
           IsContinuation(static_cast<unsigned char>(composition_[std::size_t(compositionCursor_)])))
        --compositionCursor_;
    ++caretRevision_;
}

// A plain field shows the composition inserted at the caret. A password field shows one dot for
// each byte the table marks as a cursor position, and one dot per composition code point at the
// caret.
std::string TextEditor::DisplayText() const {
    std::string shown;
    if (!password_) {
        shown = text_;
        shown.insert(std::size_t(caret_), composition_);
        return shown;
    }
    std::string dot;
    Encode(kPasswordChar, dot);
    const auto& b = Bounds();
    for (std::size_t i = 0; i < text_.size(); ++i) {
        if (std::size_t(caret_) == i)
            for (int n = CountChars(composition_); n > 0; --n) shown += dot;
        if (b[i] & TextBoundary::Cursor) shown += dot;
    }
    if (std::size_t(caret_) == text_.size())
        for (int n = CountChars(composition_); n > 0; --n) shown += dot;
    return shown;
}

// Maps a text byte offset to a byte offset in DisplayText, shifting by the composition's length
// past the caret. In password mode each dot counts as 3 bytes, so two clusters before position
// plus a one-code-point composition before it give 9.
int TextEditor::ToDisplay(int position) const {
    position = std::clamp(position, 0, int(text_.size()));
    int shown = position;
    if (password_) {
        const auto& b = Bounds();
        int clusters = 0;
        for (int i = 0; i < position; ++i) clusters += (b[std::size_t(i)] & TextBoundary::Cursor) ? 1 : 0;
        shown = clusters * 3;
        if (position > caret_) shown += CountChars(composition_) * 3;
        return shown;
    }
    if (position > caret_) shown += int(composition_.size());
    return shown;
}

int TextEditor::FromDisplay(int displayPosition) const {
    // Positions are few; the nearest text position whose display position does not pass the given one.
    int best = 0;
    for (int p = 0; p <= int(text_.size()); p = Next(p)) {
        if (ToDisplay(p) > displayPosition) break;
        best = p;
        // Stops at the end, where Next would keep returning the same value.
        if (p == int(text_.size())) break;
    }
    return best;
}

// The composition's end in display bytes, measured from CompositionStart.
int TextEditor::CompositionEnd() const {
    const int start = CompositionStart();
    return start + (password_ ? CountChars(composition_) * 3 : int(composition_.size()));
}

int TextEditor::DisplayCaret() const {
    const int start = CompositionStart();
    if (composition_.empty()) return start;
    return start + (password_ ? CountChars(composition_.substr(0, std::size_t(compositionCursor_))) * 3
                              : compositionCursor_);
}

// Converts a code point index to a byte offset and stops at the end for an index past it;
// ByteToChar goes the other way after clamping.
int TextEditor::CharToByte(int index) const {
    if (index <= 0) return 0;
    std::size_t i = 0;
    for (int n = 0; n < index && i < text_.size(); ++n) Decode(text_, i);
    return int(i);
}

int TextEditor::ByteToChar(int position) const {
    position = std::clamp(position, 0, int(text_.size()));
    return CountChars(std::string_view(text_).substr(0, std::size_t(position)));
}

}  // namespace Orv
