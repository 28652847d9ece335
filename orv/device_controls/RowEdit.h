#pragma once

// Internal to the macro lists: the edit field a list shows over one of its rows to change it in place.

#include "orv/Geometry.h"
#include "orv/String.h"

namespace Orv {

class MControlFont;
class MEdit;

// The field is a child of the list (it goes with the list, and its notices reach the list first); it is
// made on first use and kept hidden between edits. The row it stands over is remembered only while it
// shows: the list ends or cancels the edit whenever that row may have become another.
class RowEdit {
public:
    explicit RowEdit(MControlFont& owner) : m_owner(owner) {}

    // Shows the field over box (window coordinates) holding text, with the caret at its end and the focus.
    // False when the list has no window yet.
    bool Show(int row, const CRect& box, const CString& text);
    // Hides the field; the focus goes back to the list when the field had it. Returns the row it stood
    // over, -1 when no edit was running.
    int End();
    bool IsEditing() const { return m_row >= 0; }
    int Row() const { return m_row; }
    CString Text() const;
    void SetText(const CString& text);
    // Follows the row when the list scrolls; hidden while the row is out of sight.
    void Move(const CRect& box);
    // Whether a notice comes from the field.
    bool IsField(unsigned id) const { return m_id != 0 && id == m_id; }

private:
    MEdit* Field() const;

    MControlFont& m_owner;
    unsigned m_id = 0;
    int m_row = -1;
};

}  // namespace Orv
