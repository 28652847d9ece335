/*
 * Wraps a native window whose procedure forwards every message through a shared Link to the
 * MWindow object, so the procedure outlives the object and falls back to default handling once the
 * destructor clears the link. Route tracks the message being handled for CallPreviousProc, records
 * the handle on NcCreate and drops it on NcDestroy, keeping the Manager registry in step.
 * ShowModal runs a nested message loop per dialog on a thread-local stack of frames, so a Close
 * that an inner loop takes still sets the right result. The remaining methods forward to the
 * WindowHandle or keep cached style bits.
 */
#include "orv/MWindow.h"

#include <vector>

#include "orv/Bitmap.h"
#include "orv/Display.h"
#include "orv/Manager.h"
#include "orv/MessageLoop.h"

namespace Orv {

namespace {

constexpr std::uint32_t kDefaultStyle = 0x0000080B;

// The modal loops running on this thread, innermost last. A Close posted to an outer dialog may be taken
// by an inner loop (the owner closed while its modal child runs); it still becomes the outer result.
struct ModalFrame {
    WindowHandle window;
    unsigned result = 0;
};

std::vector<ModalFrame*>& ModalFrames() {
    // One stack per thread, because each modal loop runs on the thread that owns its window.
    thread_local std::vector<ModalFrame*> frames;
    return frames;
}

class ModalFrameScope {
public:
    explicit ModalFrameScope(ModalFrame& frame) : frame_(frame) { ModalFrames().push_back(&frame_); }
    // Erases by address rather than popping, so frames stay correct even if scopes end out of
    // order.
    ~ModalFrameScope() { std::erase(ModalFrames(), &frame_); }
    ModalFrameScope(const ModalFrameScope&) = delete;
    ModalFrameScope& operator=(const ModalFrameScope&) = delete;

private:
    ModalFrame& frame_;
};

void NoteClose(const Message& m) {
    if (m.id != Msg::Close) return;
    // Every frame for that window takes the Close's wParam, not just the innermost one.
    for (ModalFrame* frame : ModalFrames())
        if (frame->window == m.window) frame->result = unsigned(m.wParam);
}

}  // namespace

MWindow::MWindow() : link_(std::make_shared<Link>()) {
    link_->object = this;
}

MWindow::~MWindow() {
    // The link goes first: the messages the destruction sends must not reach a half-destroyed object.
    link_->object = nullptr;
    const WindowHandle window = GetSafeHwnd();
    // Cleared before Destroy, so GetSafeHwnd yields a null handle for anything asked during
    // destruction.
    window_.store(0, std::memory_order_release);
    // The procedure stays installed (it may be running right now, when a handler deletes its own
    // object); with the link cleared it only passes messages on to the default procedure.
    if (window.IsWindow()) window.Destroy();
    Manager::DeleteWnd(this);
}

bool MWindow::LifeToken::Alive() const {
    // True from construction until the destructor starts, because only the destructor clears the
    // link's object.
    return link_ && static_cast<const Link*>(link_.get())->object != nullptr;
}

MWindow::LifeToken MWindow::GetLifeToken() const {
    return LifeToken(link_);
}

const wchar_t* MWindow::GetWindowClassName() {
    return L"MWindow";
}
const wchar_t* MWindow::GetSuperClassName() {
    return nullptr;
}

bool MWindow::ShowWindow(ShowCommand command) {
    return GetSafeHwnd().Show(command);
}

LResult MWindow::OnWindowMessage(MessageId msg, WParam wParam, LParam lParam) {
    return CallPreviousProc(msg, wParam, lParam);
}

bool MWindow::PreTranslateMessage(const Message&) {
    return false;
}

int MWindow::OnInitDialog() {
    return 1;
}

void MWindow::OnDestroyMessage(WindowHandle) {}

LResult MWindow::CallPreviousProc(MessageId msg, WParam wParam, LParam lParam) {
    // When the message is the one being routed now, the original Message goes to the default
    // procedure with all its fields. Any other call builds a new Message from the handle, id and
    // parameters.
    if (current_ && current_->id == msg && current_->wParam == wParam && current_->lParam == lParam)
        return DefaultWindowProc(*current_);
    Message m;
    m.window = GetSafeHwnd();
    m.id = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    return DefaultWindowProc(m);
}

LResult MWindow::Route(std::shared_ptr<Link> link, const Message& message) {
    MWindow* self = link->object;
    if (!self) return DefaultWindowProc(message);
    if (message.id == Msg::NcCreate) {
        // NcCreate is where the object first learns its handle and joins the Manager's registry.
        self->window_.store(message.window.id(), std::memory_order_release);
        Manager::AddWnd(self);
    }
    // Saved and restored because handlers may send messages that re-enter Route for the same
    // window.
    const Message* outer = self->current_;
    self->current_ = &message;
    LResult result = 0;
    if (message.id == Msg::NcDestroy) {
        // Default handling runs first; then the handle is cleared and the object leaves the
        // registry. OnDestroyMessage comes last, and nothing after it touches `self`.
        result = DefaultWindowProc(message);
        self->current_ = outer;
        self->window_.store(0, std::memory_order_release);
        Manager::DeleteWnd(self);
        self->OnDestroyMessage(message.window);
        return result;
    }
    result = self->OnWindowMessage(message.id, message.wParam, message.lParam);
    // The handler may have destroyed the object; only the link is still safe to read.
    if (link->object) self->current_ = outer;
    return result;
}

WindowHandle MWindow::Create(WindowHandle parent, const wchar_t* title, std::uint32_t style,
                             std::uint32_t exStyle, CRect rect) {
    // A second Create returns the existing window and leaves the stored parent and styles
    // unchanged.
    if (IsWindow()) return GetSafeHwnd();
    parent_ = parent;
    style_ = style;
    exStyle_ = exStyle;
    WindowDesc desc;
    desc.title = title ? title : L"";
    desc.rect = rect;
    // An explicitly chosen kind wins; otherwise the ToolWindow extended style selects a tool
    // window.
    desc.kind = kindChosen_                             ? kind_
                : (exStyle & WindowExStyle::ToolWindow) ? WindowKind::Tool
                                                        : WindowKind::Normal;
    // The procedure captures the shared Link, not `this`, so messages after the object's
    // destruction reach the default procedure.
    desc.proc = [link = link_](const Message& m) { return Route(link, m); };
    const WindowHandle window = WindowHandle::Create(desc, parent);
    if (!window.IsNull() && (style & WindowStyle::Visible)) window.Show(ShowCommand::Show);
    // Called also when no window was made: the subclass's set-up must cope with a null window.
    OnInitDialog();
    return window;
}

WindowHandle MWindow::Create(WindowHandle parent) {
    return Create(parent, L"MWindow", kDefaultStyle, 0, CRect(0, 0, 800, 600));
}

WindowHandle MWindow::Create(WindowHandle parent, CRect rect) {
    return Create(parent, L"MWindow", kDefaultStyle, 0, rect);
}

unsigned MWindow::ShowModal(ShowCommand command) {
    const WindowHandle window = GetSafeHwnd();
    // Without a live window no loop runs and kModalNoWindow is returned.
    if (!window.IsWindow()) return kModalNoWindow;
    // Everything the loop needs is copied: a handler may destroy this object while the loop runs.
    const std::shared_ptr<Link> link = link_;
    const WindowHandle owner = window.Owner();
    MessageLoop& loop = MessageLoop::Current();
    // The result stays 0 unless a Close for this window is seen before the window disappears.
    ModalFrame frame{window, 0};
    bool quit = false;
    int exitCode = 0;
    window.Show(command);
    {
        const ModalFrameScope running(frame);
        const ModalOwnerScope disabledOwner(owner);
        Message m;
        while (window.IsWindow()) {
            // Get returning false means the loop took a quit message; its wParam is kept as the
            // exit code.
            if (!loop.Get(m)) {
                quit = true;
                exitCode = int(m.wParam);
                break;
            }
            NoteClose(m);
            // PreTranslateMessage is asked only while the object is alive.
            if (link->object && link->object->PreTranslateMessage(m)) continue;
            loop.Dispatch(m);
        }
    }
    // The quit is posted again after both scopes have ended, so the enclosing loop also stops with
    // the same exit code.
    if (quit) loop.PostQuit(exitCode);
    return frame.result;
}

void MWindow::CenterWindow(MWindow* other) {
    const WindowHandle self = GetSafeHwnd();
    if (!self.IsWindow()) return;
    const bool child = style_ & WindowStyle::Child;
    WindowHandle reference = other ? other->GetSafeHwnd() : WindowHandle();
    // Falls back to the parent for a child window and to the owner otherwise.
    if (reference.IsNull()) reference = child ? parent_ : self.Owner();

    // All windows here are placed in screen coordinates, so a child's bound is its parent's window area.
    CRect bound;
    if (child) {
        bound = parent_.GetWindowRect();
    } else {
        ScreenInfo screen;
        // If the screen query fails, the bound stays empty and no clamping happens.
        if (QueryPrimaryScreen(screen)) bound = CRect(0, 0, screen.width, screen.height);
    }
    const bool referenceShown = reference.IsVisible() && !reference.IsMinimized();
    // A hidden or minimized reference is not centred on; the bound is used instead.
    const CRect center = referenceShown ? reference.GetWindowRect() : bound;
    if (center.IsRectEmpty()) return;

    const CRect own = self.GetWindowRect();
    const int width = own.Width(), height = own.Height();
    // Example: a centre of left 0 and right 1000 with a width of 300 gives x = 500 - 150 = 350.
    int x = (center.left + center.right) / 2 - width / 2;
    int y = (center.top + center.bottom) / 2 - height / 2;
    if (!bound.IsRectEmpty()) {
        // Right and bottom first, then left and top, so a window larger than the bound keeps its corner.
        if (x + width > bound.right) x = bound.right - width;
        if (y + height > bound.bottom) y = bound.bottom - height;
        if (x < bound.left) x = bound.left;
        if (y < bound.top) y = bound.top;
    }
    self.Move(x, y);
}

void MWindow::BringToTop() {
    const WindowHandle self = GetSafeHwnd();
    if (!self.IsWindow()) return;
    self.Activate();
    // A minimized window is restored; any other window is shown.
    self.Show(self.IsMinimized() ? ShowCommand::Restore : ShowCommand::Show);
}

bool MWindow::SetIcon(const Bitmap& icon) {
    return GetSafeHwnd().SetIcon(icon);
}

std::uint32_t MWindow::GetStyle() const {
    if (!IsWindow()) return 0;
    // The cached Visible and Minimize bits are replaced by the window's live state.
    std::uint32_t style = style_ & ~(WindowStyle::Visible | WindowStyle::Minimize);
    if (GetSafeHwnd().IsVisible()) style |= WindowStyle::Visible;
    if (GetSafeHwnd().IsMinimized()) style |= WindowStyle::Minimize;
    return style;
}

std::uint32_t MWindow::GetExStyle() const {
    return IsWindow() ? exStyle_ : 0;
}

bool MWindow::ModifyStyle(std::uint32_t remove, std::uint32_t add) {
    if (!IsWindow()) return false;
    // Only the cached style changes; returns false when there is no window or the bits would stay
    // the same.
    const std::uint32_t next = (style_ & ~remove) | add;
    if (next == style_) return false;
    style_ = next;
    return true;
}

bool MWindow::ModifyExStyle(std::uint32_t remove, std::uint32_t add) {
    if (!IsWindow()) return false;
    const std::uint32_t next = (exStyle_ & ~remove) | add;
    if (next == exStyle_) return false;
    exStyle_ = next;
    return true;
}

CRect MWindow::GetClientRect() const {
    return GetSafeHwnd().GetClientRect();
}
CRect MWindow::GetWindowRect() const {
    return GetSafeHwnd().GetWindowRect();
}
bool MWindow::SetWindowTextW(const CString& text) {
    return GetSafeHwnd().SetTitle(text);
}
bool MWindow::GetWindowTextW(CString& text) const {
    if (!IsWindow()) return false;
    text = GetSafeHwnd().GetTitle();
    return true;
}
int MWindow::GetWindowTextLengthW() const {
    // Returns -1 without a window, so it can be told apart from an empty title.
    return IsWindow() ? int(GetSafeHwnd().GetTitle().size()) : -1;
}
bool MWindow::EnableWindow(bool enable) {
    return GetSafeHwnd().Enable(enable);
}
bool MWindow::IsWindowEnabled() const {
    return GetSafeHwnd().IsEnabled();
}
bool MWindow::IsWindowVisible() const {
    return GetSafeHwnd().IsVisible();
}
bool MWindow::IsIconic() const {
    return GetSafeHwnd().IsMinimized();
}
bool MWindow::IsZoomed() const {
    return GetSafeHwnd().IsMaximized();
}
bool MWindow::InvalidateRect(const CRect& rect) {
    return GetSafeHwnd().Invalidate(rect);
}
bool MWindow::SetCapture() {
    return GetSafeHwnd().SetCapture();
}
void MWindow::ReleaseCapture() {
    // Releases only when this window holds the capture, leaving another window's capture alone.
    if (WindowHandle::GetCapture() == GetSafeHwnd() && IsWindow()) WindowHandle::ReleaseCapture();
}
bool MWindow::SetFocus() {
    return GetSafeHwnd().Activate();
}
bool MWindow::SetTimer(WParam id, unsigned elapseMs) {
    return GetSafeHwnd().SetTimer(id, elapseMs);
}
bool MWindow::KillTimer(WParam id) {
    return GetSafeHwnd().KillTimer(id);
}
CPoint MWindow::ClientToScreen(CPoint p) const {
    return IsWindow() ? GetSafeHwnd().ClientToScreen(p) : p;
}
CRect MWindow::ClientToScreen(const CRect& r) const {
    // Each corner is converted on its own; without a window the rectangle comes back unchanged.
    const CPoint a = ClientToScreen(CPoint(r.left, r.top)), b = ClientToScreen(CPoint(r.right, r.bottom));
    return {a.x, a.y, b.x, b.y};
}
CPoint MWindow::ScreenToClient(CPoint p) const {
    return IsWindow() ? GetSafeHwnd().ScreenToClient(p) : p;
}
CRect MWindow::ScreenToClient(const CRect& r) const {
    const CPoint a = ScreenToClient(CPoint(r.left, r.top)), b = ScreenToClient(CPoint(r.right, r.bottom));
    return {a.x, a.y, b.x, b.y};
}
bool MWindow::MoveWindow(const CRect& rect) {
    return GetSafeHwnd().SetWindowRect(rect);
}
bool MWindow::MoveWindow(int x, int y, int width, int height) {
    // Width and height become right and bottom: (10, 20, 100, 50) gives the rectangle 10, 20, 110,
    // 70.
    return MoveWindow(CRect(x, y, x + width, y + height));
}
bool MWindow::DestroyWindow() {
    return GetSafeHwnd().Destroy();
}
LResult MWindow::SendMessageW(MessageId msg, WParam wParam, LParam lParam) {
    return GetSafeHwnd().Send(msg, wParam, lParam);
}
bool MWindow::PostMessageW(MessageId msg, WParam wParam, LParam lParam) {
    return GetSafeHwnd().Post(msg, wParam, lParam);
}
bool MWindow::SetProp(const CString& name, std::intptr_t value) {
    return GetSafeHwnd().SetProperty(name, value);
}
std::intptr_t MWindow::GetProp(const CString& name) const {
    return GetSafeHwnd().GetProperty(name);
}
std::intptr_t MWindow::RemoveProp(const CString& name) {
    return GetSafeHwnd().RemoveProperty(name);
}

}  // namespace Orv
