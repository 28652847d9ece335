#pragma once

// The part every edit control shares: the editing engine with its laid-out text, scrolled inside a text
// box, driven by keys, the mouse and the clipboard, and drawn with its selection, composition and caret.
// Internal to the library; the controls own one each.

#include <chrono>

#include "orv/Canvas.h"
#include "orv/Color.h"
#include "orv/Geometry.h"
#include "orv/Text.h"
#include "orv/TextEditor.h"

namespace Orv {

class MControl;

class EditField {
public:
    enum class KeyResult { Ignored, Used, Changed, Enter };

    TextEditor& Editor() { return editor_; }
    const TextEditor& Editor() const { return editor_; }

    void SetBox(const CRect& box);
    const CRect& Box() const { return box_; }
    void SetFont(const Font& font) {
        font_ = font;
        layout_.SetFont(font);
    }
    // 0 left, 1 centre, 2 right (single line only).
    void SetAlign(int align) { align_ = align; }
    void SetWordWrap(bool on) { wrap_ = on; }

    // Keys while editing; shift is whether Shift is held, control whether Ctrl is.
    KeyResult OnKey(unsigned vk, bool shift, bool control);
    // Presses and drags in window coordinates; a second press at the same spot soon after selects a word.
    void OnPress(CPoint point, bool shift);
    void OnDrag(CPoint point);

    bool Copy();
    bool Cut();
    bool Paste();

    // Draws the text (or the tip when it is empty and not focused) clipped to the box. Selection is drawn
    // only while focused.
    void Draw(Canvas& canvas, Argb text, Argb selection, bool focused, const CString& tip, Argb tipColour);
    // The caret in window coordinates, for the paint manager's caret and the input method's window.
    CRect CaretRect();
    // Scrolls so that the caret is inside the box.
    void KeepCaretVisible();
    int LineCount();
    // The text position under a window point.
    int PositionAt(CPoint point);

private:
    void Prepare();
    CPoint Origin();

    TextEditor editor_;
    TextLayout layout_;
    TextLayout tipLayout_;
    Font font_;
    CRect box_;
    int align_ = 0;
    bool wrap_ = false;
    int scrollX_ = 0;
    int scrollY_ = 0;
    std::chrono::steady_clock::time_point lastPress_{};
    CPoint lastPressPoint_{-100, -100};
};

// Puts the paint manager's caret on the field's caret (blinking) and tells the input method where it is.
void PlaceCaret(MControl& owner, EditField& field);
// Takes the caret away when owner holds it.
void RemoveCaret(MControl& owner);
// Whether Shift is held now, as the window's loop saw it (Ctrl+Shift and Ctrl share a modifier code).
bool IsShiftHeld();

}  // namespace Orv
