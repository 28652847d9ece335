#pragma once

#include "orv/MDialog.h"
#include "orv/String.h"

namespace vantrel {

// The program's own modal message box: a caption, a message and one button (type 0) or two (type 4),
// with the button texts of the current language. Any other type has no button and is closed only by Esc
// or the window manager.
class CUIMessageBox : public Orv::MDialog {
public:
    static constexpr int kOneButton = 0;
    static constexpr int kTwoButtons = 4;
    static constexpr int kWidth = 430;
    static constexpr int kHeight = 230;

    CUIMessageBox(Orv::CString text, Orv::CString caption, int type);
    ~CUIMessageBox() override;

    Orv::LResult OnWindowMessage(Orv::MessageId msg, Orv::WParam wParam, Orv::LParam lParam) override;
    int OnInitDialog() override;
    void InitUI(Orv::CRect client) override;
    void UISize(Orv::CRect) override {}
    Orv::LResult OnMessage(unsigned id, unsigned code, Orv::WParam wParam, Orv::LParam lParam) override;
    int OnDestroy() override { return 0; }

private:
    Orv::CString text_;
    Orv::CString caption_;
    int type_;
};

// Runs a message box modally over `owner`, centred on it, and returns 1 for the first button, 2 for the
// second, or the modal loop's own result when the box was closed otherwise (0 for Esc or the window
// manager's close). Callers act on 1 only, so a box closed without an answer never counts as yes. A null
// text or caption counts as empty.
int ShowMessageBox(Orv::WindowHandle owner, const wchar_t* text, const wchar_t* caption, int type);

}  // namespace vantrel
