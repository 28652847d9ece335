#pragma once

#include <memory>

#include "orv/MControlFont.h"
#include "orv/TextInput.h"

namespace Orv {

class EditField;

// A one-line (or multi-line) text field drawn over a strip of four frame images (normal, hover,
// editing, disabled). Editing happens in place, on the library's own editing engine: a press, the focus or
// ShowEdit starts it (NOTIFY_EDIT_BEGIN), every change of the text is told (NOTIFY_EDIT_CHANGED), and the
// loss of focus or HideEdit ends it (NOTIFY_EDIT_END). An optional icon at the right reports a press
// (NOTIFY_SELECT) and a release (NOTIFY_EDIT_ICON). Every call belongs to the user-interface thread.
class ORV_API MEdit : public MControlFont, public TextInputClient {
public:
    static constexpr int kDefaultLimit = 120;
    static constexpr wchar_t kPasswordChar = 0x25CF;

    MEdit(MObject* parent, unsigned id, CRect rect, const wchar_t* tip = L"", int visible = 1,
          int enabled = 1);
    ~MEdit() override;

    const wchar_t* GetClassNameW() override;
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
    // Ends editing first, as reading the title always did.
    CString GetControlTitle() override;

    // TextInputClient.
    int OnTextInput(const std::string& utf8) override;
    int OnTextComposition(const std::string& utf8, int cursor) override;
    bool IsTakingText() override;

    // Stores the text without repainting or notifying; null is refused.
    void SetEditText(const wchar_t* text);
    CString GetEditText();
    CString GetTitleEx();
    void SetTipInfo(const wchar_t* tip);
    const CString& GetTipInfo() const { return m_tip; }
    int SetIconImage(const wchar_t* file, int frames);
    void SetTextRect(CRect rect);
    CRect GetTextRect() const { return m_textRect; }
    CRect CalcTextRect(int fontSize);
    void ShowEdit();
    void HideEdit();
    // Selects the characters [start, end) while editing; an end below 0 means the end of the text.
    void SetSel(long start, long end);
    int IsEditFocused() const { return m_editing; }
    void SetPassWordChar(wchar_t c);
    wchar_t GetPassWordChar() const { return m_passwordChar; }
    int IsPassWordMode() const { return m_password; }
    // Password mode: the text is shown as dots and cannot be copied.
    void SetPassWordMode(int on);
    int IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(int on);
    int IsNumberOnly() const { return m_numberOnly; }
    void SetNumberOnly(int on);
    int GetCharMessage() const { return m_charMessage; }
    int GetLimitText() const;
    // 0 or less means 32767.
    void SetLimitText(int limit);
    int IsMultLineMode() const { return m_multiLine; }
    void SetMultLineMode(int on);
    ColorRef GetEditBKColor() const { return m_editBk; }
    ColorRef GetEditTextColor() const;
    int GetState() const { return m_state; }
    int GetIconState() const { return m_iconState; }
    // The engine underneath, for the library's own tests and tools.
    EditField& Field() { return *m_field; }

private:
    CRect IconRect() const;
    CRect TextBox();
    void PlaceCaret();
    void Changed();
    void SetState(int state);

    std::unique_ptr<EditField> m_field;
    CString m_tip;
    int m_password = 0;
    int m_readOnly = 0;
    int m_numberOnly = 0;
    int m_charMessage = 1;
    wchar_t m_passwordChar = kPasswordChar;
    ColorRef m_editBk = 0x222527;
    int m_state = 0;
    int m_multiLine = 0;
    int m_corner = 10;
    const Bitmap* m_icon = nullptr;
    int m_iconFrames = 4;
    int m_iconState = 0;
    CRect m_textRect;
    bool m_textRectSet = false;
    int m_editing = 0;
    bool m_pressEdit = false;
    bool m_dragging = false;
};

}  // namespace Orv
