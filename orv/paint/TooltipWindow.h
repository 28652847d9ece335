#pragma once

#include "orv/Geometry.h"
#include "orv/String.h"
#include "orv/Text.h"
#include "orv/Window.h"

namespace Orv {

struct Message;

// The small window that shows a control's tip text near the pointer. Made on first use, owned by the
// dialog's window, never takes the focus; destroyed with this object.
class TooltipWindow {
public:
    static constexpr int kMaxWidth = 256;

    explicit TooltipWindow(WindowHandle owner) : owner_(owner) {}
    ~TooltipWindow();
    TooltipWindow(const TooltipWindow&) = delete;
    TooltipWindow& operator=(const TooltipWindow&) = delete;

    // Shows the text with its top-left corner at the screen point, kept on the screen.
    bool Show(const CString& text, CPoint screenPoint);
    void Hide();
    bool IsShown() const;
    WindowHandle Handle() const { return window_; }

private:
    LResult OnMessage(const Message& message);
    void Paint();

    WindowHandle owner_;
    WindowHandle window_;
    CString text_;
    TextLayout layout_;  // laid out when shown, drawn by every paint
};

}  // namespace Orv
