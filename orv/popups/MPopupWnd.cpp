/*
 * A base popup window that owns a PaintManager for its controls. Each window message goes first to
 * the popup's own cases, then to the paint manager, then to the previous window procedure. depth_
 * counts nested dispatches. A destroy or delete asked for from inside a handler is held until the
 * outermost dispatch unwinds, and a LifeToken stops the code from touching the object if a handler
 * has already deleted it. Subclasses fill in InitUI, UISize, OnMessage and PostNcDestroy.
 */
#include "orv/MPopupWnd.h"

#include "orv/MControl.h"
#include "orv/MDialog.h"
#include "orv/Popup.h"

namespace Orv {

MPopupWnd::MPopupWnd() : paint_(std::make_unique<PaintManager>()) {
    SetWindowKind(WindowKind::PopupMenu);
}

MPopupWnd::~MPopupWnd() {
    // While the popup's own handlers are still in place, as a dialog does.
    if (IsWindow()) DestroyWindow();
    // The paint data and controls are released only after the window is gone.
    paint_->DestroyData();
    paint_->ClearAllControls();
}

LResult MPopupWnd::OnWindowMessage(MessageId msg, WParam wParam, LParam lParam) {
    // The token is taken before any handler can delete the popup.
    const LifeToken life = GetLifeToken();
    ++depth_;
    LResult result = 0;
    bool handled = true;
    switch (msg) {
        case Msg::Close:
            RequestClose();
            break;
        case Msg::Size:
            if (!IsIconic()) UISize(GetClientRect());
            InvalidateRect(GetClientRect());
            // Size and NcActivate also fall through to the paint manager.
            handled = false;
            break;
        case Msg::NcActivate:
            OnNcActivate(int(wParam));
            handled = false;
            break;
        case Msg::EraseBackground:
            result = 1;
            break;
        case Msg::CloseRequest:
            // A CloseRequest becomes a posted Close, so closing happens in a later dispatch.
            PostMessageW(Msg::Close, wParam, lParam);
            break;
        default:
            handled = false;
            break;
    }
    if (!handled && life.Alive()) {
        result = paint_->OnWindowMessage(msg, wParam, lParam, CurrentMessage());
        // The previous procedure runs only when the paint manager returns 0.
        if (!result && life.Alive()) result = CallPreviousProc(msg, wParam, lParam);
    }
    // The owner may delete the popup from a handler; then nothing of it is touched any more.
    if (!life.Alive()) return result;
    // Only the outermost dispatch carries out a destroy that was held back.
    if (depth_ == 1 && destroyPending_) {
        destroyPending_ = false;
        DestroyWindow();  // depth_ still counts this dispatch, so a self-deleting popup waits below
    }
    // The object deletes itself only after the last dispatch has counted down, and nothing of it
    // is touched after that.
    if (--depth_ == 0 && deletePending_) delete this;
    return result;
}

bool MPopupWnd::PreTranslateMessage(const Message& msg) {
    return paint_->PreTranslateMessage(msg);
}

int MPopupWnd::OnInitDialog() {
    paint_->Init(GetSafeHwnd(), this);
    InitUI(GetClientRect());
    return 1;
}

void MPopupWnd::OnDestroyMessage(WindowHandle window) {
    // The paint data is dropped only when the destroyed window is the paint window.
    if (window == paint_->GetPaintWnd()) paint_->DestroyData();
    closing_ = false;
    // Clearing this stops the held-back path from destroying the window a second time.
    destroyPending_ = false;
    PostNcDestroy();
}

void MPopupWnd::InitUI(CRect) {}
void MPopupWnd::UISize(CRect) {}

LResult MPopupWnd::OnMessage(unsigned, unsigned, WParam, LParam) {
    return 0;
}

int MPopupWnd::OnNcActivate(int active) {
    // Losing activation posts Close, so a click elsewhere ends the popup.
    if (!active) CloseWindow();
    return 1;
}

int MPopupWnd::PostNcDestroy() {
    return 0;
}

const wchar_t* MPopupWnd::GetClassNameW() {
    return L"MPopupWnd";
}

LResult MPopupWnd::OnBaseMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) {
    return OnMessage(id, code, wParam, lParam);
}

LResult MPopupWnd::OnControlUpdate(CRect rect, int update, MControl* control) {
    return paint_->OnControlUpdate(rect, update, control);
}

WindowHandle MPopupWnd::CreatePopup(WindowHandle owner, const wchar_t* title, CRect rect) {
    return Create(owner, title, WindowStyle::Popup, WindowExStyle::ToolWindow, rect);
}

bool MPopupWnd::ShowNextTo(const CRect& anchor) {
    if (!IsWindow()) return false;
    const CRect r = GetWindowRect();
    // The popup keeps its size and is placed beside the anchor on screen.
    MoveWindow(PlacePopupOnScreen(anchor, CPoint(r.Width(), r.Height())));
    closing_ = false;
    return ShowWindow(ShowCommand::ShowNoActivate);
}

LResult MPopupWnd::SendMessageToParent(unsigned code, unsigned wParam, long lParam) {
    // A dialog's notification entry is its OnMessage.
    return parent_ ? parent_->OnBaseMessage(0, code, wParam, LParam(lParam)) : 0;
}

bool MPopupWnd::CloseWindow() {
    return PostMessageW(Msg::Close);
}

bool MPopupWnd::LoadBKImage(unsigned resId, const CString&) {
    return paint_->LoadBKImage(resId);
}

void MPopupWnd::SetLayeredWindow(int layered) {
    // A layered window is used only when it is asked for and MDialog reports layering as
    // available.
    paint_->SetLayeredWindow(layered && MDialog::IsLayeredAvailable());
}

MControl* MPopupWnd::CreateControl(const wchar_t* className, unsigned id, CRect rect, const wchar_t* text,
                                   int visible, int enabled) {
    return paint_->CreateControl(CONTROL_KIND_CONTROL, this, className, id, rect, text, visible, enabled);
}

MControl* MPopupWnd::CreateArea(const wchar_t* className, unsigned id, CRect rect, const wchar_t* text,
                                int visible, int enabled) {
    return paint_->CreateControl(CONTROL_KIND_AREA, this, className, id, rect, text, visible, enabled);
}

void MPopupWnd::SetupBackTranslucent() {
    if (!MDialog::IsLayeredAvailable()) return;
    // The Layered style is added when alpha_ is not fully opaque or the transparency key is not
    // 0xFFFFFF.
    if ((alpha_ & 0xFF) != 255 || transparencyKey_ != 0xFFFFFF) ModifyExStyle(0, WindowExStyle::Layered);
}

void MPopupWnd::RequestClose() {
    if (!IsWindow()) return;
    closing_ = true;
    // Hidden now, so it leaves the popup stack and the screen before the handler that closed it returns.
    ShowWindow(ShowCommand::Hide);
    // Inside a dispatch the destroy is only marked, and the outermost dispatch carries it out.
    if (depth_ > 0) {
        destroyPending_ = true;
        return;
    }
    DestroyWindow();
}

void MPopupWnd::DeleteWhenIdle() {
    // Deletion is held back the same way while a dispatch is running.
    if (depth_ > 0) {
        deletePending_ = true;
        return;
    }
    delete this;
}

}  // namespace Orv
