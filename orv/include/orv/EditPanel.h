#pragma once

#include <memory>

#include "orv/MPanel.h"
#include "orv/TextInput.h"

namespace Orv {

class EditField;

// A panel with a text box edited in place on the library's editing engine: the common base of the number
// fields and the rich edit family. A press in the text box (or the focus) starts editing; the loss of focus
// or Enter in a single line commits it. Subclasses say where the text box is, how the frame looks and what
// they tell their parent; children (step buttons) take their own presses first. The state is always
// written before a notification is sent, so a handler may delete the control. User-interface thread only.
class ORV_API EditPanel : public MPanel, public TextInputClient {
public:
    EditPanel(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);
    ~EditPanel() override;

    void DrawControl(Canvas& canvas, CRect clip) override;
    int SetControlFocus(int focus) override;
    void SetControlRect(CRect rect) override;
    void SetControlEnabled(int enabled) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlSetCursor(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    int OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) override;
    void SetControlTitle(const wchar_t* title) override;
    CString GetControlTitle() override;

    int OnTextInput(const std::string& utf8) override;
    int OnTextComposition(const std::string& utf8, int cursor) override;
    bool IsTakingText() override;

    void ShowEdit();
    // Commits and ends editing.
    void HideEdit();
    int IsEditing() const { return m_editing; }
    // 0 normal, 1 hover, 2 editing, 3 disabled.
    int GetState() const { return m_state; }
    void SetTipText(const wchar_t* tip);
    const CString& GetTipText() const { return m_tip; }
    EditField& Field() { return *m_field; }

protected:
    // The text box in window coordinates.
    virtual CRect EditTextRect() = 0;
    // Draws what lies behind the text (frame, labels) into the cache.
    virtual void DrawEditFrame(Canvas& canvas) = 0;
    // Horizontal alignment of a single line: 0 left, 1 centre, 2 right.
    virtual int EditAlign() { return 0; }
    // Hooks for what the subclass tells its parent; each runs last in its handler.
    virtual void OnEditBegin() {}
    virtual void OnEditChanged() {}
    // Editing ended (committed): a subclass may correct the text first (clamping a number).
    virtual void OnEditEnd() {}
    // After a paste: a subclass may correct the text at once.
    virtual void OnEditPasted() {}
    virtual void OnEditPress() {}
    virtual void OnEditRelease() {}

    // Lays the field out for the current rectangle and font.
    void PrepareField();
    // Repaints and moves the caret after the text or caret changed.
    void Refresh();

private:
    bool IsPaste(unsigned vk, unsigned modifiers) const;

    std::unique_ptr<EditField> m_field;
    CString m_tip;
    int m_editing = 0;
    int m_state = 0;
    bool m_pressed = false;
    bool m_dragging = false;
};

}  // namespace Orv
