/*
 * Runs a top-level dialog window that passes each window message first to overridable handlers and
 * then to a PaintManager, which owns, draws and routes input to the controls. OnWindowMessage
 * calls the matching On... handler and stops if the dialog died meanwhile. It then lets the paint
 * manager consume the message and finally falls back to the previous window procedure.
 * OnInitDialog binds the paint manager to the window and must run before CreateControl or
 * CreateArea are used. Closing is posted rather than done at once: the Do... methods post a close
 * request carrying the result, and that request becomes a Close message.
 */
#include "orv/MDialog.h"

#include "orv/MControl.h"
#include "orv/MessageLoop.h"

namespace Orv {

// The paint manager lives as long as the dialog, and every method that forwards to paint_ relies
// on it being non-null.
MDialog::MDialog() : paint_(std::make_unique<PaintManager>()) {}

MDialog::~MDialog() {
    // Destroyed here, while the dialog's own handlers are still in place, so that OnDestroy and
    // PostNcDestroy run and the controls are released before their parent object goes.
    if (IsWindow()) DestroyWindow();
    paint_->DestroyData();
    paint_->ClearAllControls();
}

LResult MDialog::OnWindowMessage(MessageId msg, WParam wParam, LParam lParam) {
    // Coordinates and key flags are unpacked once even for messages that carry neither; only the
    // mouse and size handlers read them.
    const CPoint point(ParamX(lParam), ParamY(lParam));
    const unsigned flags = unsigned(wParam);
    // Taken before any handler runs, so a handler that destroys the dialog can be detected
    // afterwards without touching freed members.
    const LifeToken life = GetLifeToken();
    switch (msg) {
        case Msg::Create:
            OnCreate();
            break;
        case Msg::Destroy:
            OnDestroy();
            break;
        case Msg::Size:
            OnSize(unsigned(wParam), point.x, point.y);
            break;
        case Msg::Paint:
            OnPaint();
            break;
        case Msg::Close:
            OnClose();
            break;
        case Msg::WindowPosChanging:
        // Handlers get a WindowPos filled from the current window rectangle; changes they make to
        // it are not passed back.
        case Msg::WindowPosChanged: {
            WindowPos pos;
            pos.rect = GetWindowRect();
            if (msg == Msg::WindowPosChanging)
                OnWindowPosChanging(&pos);
            else
                OnWindowPosChanged(&pos);
            break;
        }
        case Msg::NcActivate:
            OnNcActivate(int(wParam));
            break;
        case Msg::Timer:
            OnTimer(unsigned(wParam));
            break;
        case Msg::MouseMove:
            OnMouseMove(flags, point);
            break;
        case Msg::LButtonDown:
            OnLButtonDown(flags, point);
            break;
        case Msg::LButtonUp:
            OnLButtonUp(flags, point);
            break;
        case Msg::LButtonDblClk:
            OnLButtonDblClk(flags, point);
            break;
        case Msg::RButtonDown:
            OnRButtonDown(flags, point);
            break;
        case Msg::RButtonUp:
            OnRButtonUp(flags, point);
            break;
        case Msg::RButtonDblClk:
            OnRButtonDblClk(flags, point);
            break;
        case Msg::MouseHover:
            OnMouseHover(wParam, lParam);
            break;
        case Msg::MouseLeave:
            OnMouseLeave(wParam, lParam);
            break;
        case Msg::EraseBackground:
            return 1;  // the dialog paints every pixel itself
        // A request posted by PostCloseRequest; its wParam, the dialog result, travels on
        // unchanged to the Close message.
        case Msg::CloseRequest:
            return OnUserCloseWindow(wParam, lParam);
        default:
            break;
    }
    // If a handler has ended the dialog, nothing else touches this object.
    if (!life.Alive()) return 0;
    // The manager may end the dialog (a control's handler closing it); the message is then finished.
    const Message* whole = CurrentMessage();
    if (const LResult result = paint_->OnWindowMessage(msg, wParam, lParam, whole)) return result;
    if (!life.Alive()) return 0;
    return CallPreviousProc(msg, wParam, lParam);
}

bool MDialog::PreTranslateMessage(const Message& msg) {
    return paint_->PreTranslateMessage(msg);
}

// Binds the paint manager to this window before InitUI, so controls created in InitUI find a
// manager. Dropped file paths are forwarded to OnDropFiles.
int MDialog::OnInitDialog() {
    paint_->Init(GetSafeHwnd(), this);
    paint_->SetDropHandler([this](const CString& path) { return OnDropFiles(path); });
    client_ = GetClientRect();
    InitUI(client_);
    return 1;
}

// Only the destruction of the paint window frees the paint manager's data; PostNcDestroy runs for
// any window.
void MDialog::OnDestroyMessage(WindowHandle window) {
    if (window == paint_->GetPaintWnd()) paint_->DestroyData();
    PostNcDestroy();
}

CPoint MDialog::GetAirBladderPoint(MControl* control, unsigned) {
    // A control's rectangle is only known to the control family; until it exists every point is (0, 0).
    (void)control;
    return {};
}

int MDialog::OnMinimize() {
    return ShowWindow(ShowCommand::Minimize) ? 1 : 0;
}

// Toggles the state: a maximized dialog is restored, and any other is maximized.
int MDialog::OnMaximize() {
    return ShowWindow(IsZoomed() ? ShowCommand::Restore : ShowCommand::Maximize) ? 1 : 0;
}

void MDialog::InitUI(CRect) {}
void MDialog::UISize(CRect) {}

LResult MDialog::OnMessage(unsigned, unsigned, WParam, LParam) {
    return 0;
}

// Posted rather than sent, so the Close handler runs after the current message finishes.
LResult MDialog::OnUserCloseWindow(WParam wParam, LParam lParam) {
    PostMessageW(Msg::Close, wParam, lParam);
    return 1;
}

int MDialog::OnCreate() {
    // No native caption or sizing border: the dialog draws its own frame.
    ModifyStyle(WindowStyle::Caption | WindowStyle::ThickFrame,
                WindowStyle::ClipSiblings | WindowStyle::ClipChildren | 0x8);
    return 0;
}

// Layout is skipped while the client area is 1 pixel or less in either direction, as when
// minimized, but the area is still invalidated.
int MDialog::OnSize(unsigned, int, int) {
    if (!IsIconic()) SetupBackTranslucent();
    client_ = GetClientRect();
    if (client_.Width() > 1 && client_.Height() > 1) {
        paint_->SetCaptionRect(client_);
        UISize(client_);
    }
    InvalidateRect(client_);
    return 0;
}

int MDialog::OnMouseMove(unsigned, CPoint) {
    return 0;
}
int MDialog::OnMouseLeave(WParam, LParam) {
    return 0;
}
int MDialog::OnMouseHover(WParam, LParam) {
    return 0;
}
int MDialog::OnMouseWheel(unsigned, short, CPoint) {
    return 0;
}
int MDialog::OnLButtonDown(unsigned, CPoint) {
    return 0;
}
int MDialog::OnLButtonUp(unsigned, CPoint) {
    return 0;
}
int MDialog::OnLButtonDblClk(unsigned, CPoint) {
    return 0;
}
int MDialog::OnRButtonDown(unsigned, CPoint) {
    return 0;
}
int MDialog::OnRButtonUp(unsigned, CPoint) {
    return 0;
}
int MDialog::OnRButtonDblClk(unsigned, CPoint) {
    return 0;
}
int MDialog::OnKeyDown(unsigned, unsigned, unsigned) {
    return 0;
}
int MDialog::OnNcHitTest(CPoint) {
    return 0;
}
int MDialog::OnGetMinMaxInfo(MinMaxInfo*) {
    return 0;
}
int MDialog::OnNcCalcSize(int, CRect*) {
    return 0;
}
int MDialog::OnNcActivate(int) {
    return 0;
}
int MDialog::OnWindowPosChanging(WindowPos*) {
    return 1;
}
int MDialog::OnWindowPosChanged(WindowPos*) {
    return 1;
}
int MDialog::OnPaint() {
    return 0;
}
void MDialog::OnTimer(unsigned) {}
int MDialog::OnNcPaint() {
    return 0;
}
int MDialog::OnClose() {
    return 1;
}
int MDialog::OnDestroy() {
    return 0;
}
int MDialog::PostNcDestroy() {
    return 0;
}
int MDialog::OnDropFiles(const CString&) {
    return 0;
}

const wchar_t* MDialog::GetClassNameW() {
    return L"MDialog";
}

LResult MDialog::OnBaseMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) {
    return OnMessage(id, code, wParam, lParam);
}

LResult MDialog::OnControlUpdate(CRect rect, int update, MControl* control) {
    return paint_->OnControlUpdate(rect, update, control);
}

// Returns whether the post succeeded. DoClose and DoCancel post the same result, so the Close
// handler cannot tell them apart.
bool MDialog::PostCloseRequest(WParam result) {
    return GetSafeHwnd().Post(Msg::CloseRequest, result, 0);
}
bool MDialog::DoOK() {
    return PostCloseRequest(DialogResult::Ok);
}
bool MDialog::DoCancel() {
    return PostCloseRequest(DialogResult::Cancel);
}
bool MDialog::DoClose() {
    return PostCloseRequest(DialogResult::Cancel);
}
bool MDialog::DoYes() {
    return PostCloseRequest(DialogResult::Yes);
}
bool MDialog::DoNo() {
    return PostCloseRequest(DialogResult::No);
}

// area chooses CONTROL_KIND_AREA over CONTROL_KIND_CONTROL. The dialog is the parent either way,
// and the paint manager creates and keeps the control.
MControl* MDialog::Make(bool area, const wchar_t* className, unsigned id, CRect rect, const wchar_t* text,
                        int visible, int enabled) {
    return paint_->CreateControl(area ? CONTROL_KIND_AREA : CONTROL_KIND_CONTROL, this, className, id, rect,
                                 text, visible, enabled);
}

MControl* MDialog::CreateControl(const wchar_t* className, unsigned id, CRect rect, const wchar_t* text,
                                 int visible, int enabled) {
    return Make(false, className, id, rect, text, visible, enabled);
}

MControl* MDialog::CreateArea(const wchar_t* className, unsigned id, CRect rect, const wchar_t* text,
                              int visible, int enabled) {
    return Make(true, className, id, rect, text, visible, enabled);
}

// Returns 0 and shows nothing when either coordinate is 0, which includes the (0, 0) point that
// GetAirBladderPoint gives. Otherwise the message is set and shown at once.
int MDialog::SetAirBladderMsg(const wchar_t* text, CPoint point, int type) {
    if (point.x == 0 || point.y == 0) return 0;
    paint_->SetAirBladderMsg(text, point, type, 3);
    paint_->ShowAirBladder(1, 0);
    return 1;
}

bool MDialog::IsLayeredAvailable() {
    // Needs a compositor-backed 32-bit visual; not built yet, so every dialog is drawn opaque.
    return false;
}

// Adds the layered style only when the alpha's low byte is below 255 or the transparency key is
// not white (0xFFFFFF). It is called on every resize that is not a minimize.
void MDialog::SetupBackTranslucent() {
    if (!IsLayeredAvailable()) return;
    if ((alpha_ & 0xFF) != 255 || transparencyKey_ != 0xFFFFFF) ModifyExStyle(0, WindowExStyle::Layered);
}

// Returns 0 and records nothing while layered windows are unavailable; the second argument is
// ignored.
int MDialog::CreateShadow(int show, bool) {
    if (!IsLayeredAvailable()) return 0;
    shadow_.show = show != 0;
    return 1;
}

// Each shadow setter returns 0 and keeps the old value when its argument is out of range. Size and
// offsets must lie in -35..35, sharpness in 0..35 and darkness in 0..255, so SetSize(36) fails and
// SetSize(-35) succeeds.
int MDialog::SetSize(int size) {
    if (size < -35 || size > 35) return 0;
    shadow_.size = size;
    return 1;
}
int MDialog::SetSharpness(unsigned sharpness) {
    if (sharpness > 35) return 0;
    shadow_.sharpness = sharpness;
    return 1;
}
int MDialog::SetDarkness(unsigned darkness) {
    if (darkness > 255) return 0;
    shadow_.darkness = darkness;
    return 1;
}
int MDialog::SetPosition(int x, int y) {
    if (x < -35 || x > 35 || y < -35 || y > 35) return 0;
    shadow_.offsetX = x;
    shadow_.offsetY = y;
    return 1;
}
int MDialog::SetShadowColor(ColorRef color) {
    shadow_.color = color;
    return 1;
}
// Always returns 1, but the flag stays off while layered windows are unavailable.
int MDialog::SetShadowShow(int show) {
    shadow_.show = show != 0 && IsLayeredAvailable();
    return 1;
}

}  // namespace Orv
