/*
 * Shows tip text in a small tooltip-kind window that is created on the first Show and owned by the
 * given window. Show lays the text out, sizes the window to the layout plus padding, moves it to
 * stay on the primary screen and shows it without activation. Each paint then redraws from the
 * stored layout. The window procedure forgets the handle when the native window is destroyed, so a
 * later Show creates a new one; the destructor destroys any window still standing.
 */
#include "paint/TooltipWindow.h"

#include <algorithm>

#include "orv/Canvas.h"
#include "orv/Display.h"
#include "orv/Manager.h"
#include "orv/MessageLoop.h"
#include "orv/Text.h"

namespace Orv {

namespace {

// Horizontal padding; the layout wraps at kMaxWidth minus twice this (256 - 16 = 240), so wrapped
// lines fit a window kMaxWidth wide.
constexpr int kPadX = 8;
constexpr int kPadY = 5;

void SetUpLayout(TextLayout& layout, const CString& text) {
    Font font;
    font.family = Manager::GetFontName();
    font.pixelSize = 13;
    layout.SetFont(font);
    // Word wrap at this width is what keeps a long tip from growing past kMaxWidth.
    layout.SetWidth(TooltipWindow::kMaxWidth - 2 * kPadX);
    layout.SetWrap(TextWrap::WordWrap);
    layout.SetText(text);
}

}  // namespace

TooltipWindow::~TooltipWindow() {
    window_.Destroy();
}

bool TooltipWindow::Show(const CString& text, CPoint at) {
    if (text.empty() || !owner_.IsWindow()) return false;
    // No window yet, or the last one was destroyed: make a 1x1 window at the point, to be resized
    // below.
    if (!window_.IsWindow()) {
        WindowDesc desc;
        desc.kind = WindowKind::Tooltip;
        desc.rect = CRect(at.x, at.y, at.x + 1, at.y + 1);
        desc.proc = [this](const Message& m) { return OnMessage(m); };
        window_ = WindowHandle::Create(desc, owner_);
        if (window_.IsNull()) return false;
    }
    text_ = text;
    SetUpLayout(layout_, text_);
    // The window's size comes from the laid-out text: a 100x16 layout gives a 116x26 window.
    const CPoint size = layout_.Size();
    CRect rect(at.x, at.y, at.x + size.x + 2 * kPadX, at.y + size.y + 2 * kPadY);
    ScreenInfo screen;
    if (QueryPrimaryScreen(screen)) {
        // Flip above or to the left rather than hang off the screen's edge.
        if (rect.right > screen.width) rect.OffsetRect(std::max(0, screen.width - rect.right), 0);
        // Too low: the tip moves above by its height plus 24, e.g. a 26-high tip at y 1070 on a
        // 1080-high screen moves to y 1020.
        if (rect.bottom > screen.height) rect.OffsetRect(0, -(rect.Height() + 24));
    }
    window_.SetWindowRect(rect);
    window_.Show(ShowCommand::ShowNoActivate);
    window_.InvalidateAll();
    return true;
}

void TooltipWindow::Hide() {
    if (window_.IsWindow()) window_.Show(ShowCommand::Hide);
}

bool TooltipWindow::IsShown() const {
    return window_.IsWindow() && window_.IsVisible();
}

LResult TooltipWindow::OnMessage(const Message& message) {
    if (message.id == Msg::Paint) {
        Paint();
        return 1;
    }
    // Drops the handle so IsWindow and Show see that no window exists.
    if (message.id == Msg::NcDestroy) window_ = WindowHandle();
    return DefaultWindowProc(message);
}

void TooltipWindow::Paint() {
    Bitmap* back = window_.BackBuffer();
    if (!back || back->IsNull()) return;
    Canvas canvas(*back);
    const CRect client = window_.GetClientRect();
    canvas.ClearRect(client, 0xFF1C1C21);
    // Half-pixel offsets put the one-pixel frame exactly on the outermost pixel rows and columns.
    canvas.StrokeRect(RectF(0.5, 0.5, client.Width() - 1, client.Height() - 1), 0xFF3A3A42);
    canvas.FillRect(RectF(0, 0, 2, client.Height()), Manager::GetSelectColor());
    canvas.DrawText(layout_, kPadX, kPadY, 0xFFE8E8EC);
    window_.Present(client);
}

}  // namespace Orv
