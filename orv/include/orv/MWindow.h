#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "orv/Export.h"
#include "orv/Geometry.h"
#include "orv/Messages.h"
#include "orv/String.h"
#include "orv/Window.h"

namespace Orv {

class Bitmap;
struct Message;

// Window styles keep their classic values: the program passes them as numbers (0x96000000 for its
// dialogs). On this platform only the bits below have an effect; the rest are stored and reported back.
namespace WindowStyle {
constexpr std::uint32_t Popup = 0x80000000;
constexpr std::uint32_t Child = 0x40000000;
constexpr std::uint32_t Minimize = 0x20000000;
constexpr std::uint32_t Visible = 0x10000000;
constexpr std::uint32_t ClipSiblings = 0x04000000;
constexpr std::uint32_t ClipChildren = 0x02000000;
constexpr std::uint32_t Caption = 0x00C00000;
constexpr std::uint32_t ThickFrame = 0x00040000;
}  // namespace WindowStyle

namespace WindowExStyle {
constexpr std::uint32_t ToolWindow = 0x00000080;  // kept out of the task bar
constexpr std::uint32_t Layered = 0x00080000;
}  // namespace WindowExStyle

// Result of ShowModal for an object without a window.
constexpr unsigned kModalNoWindow = 0xFFFFFFFF;

// A thin wrapper of one native window. The object lives before and after its window; every wrapper is a
// no-op returning its neutral value while there is no window.
//
// Ownership: the object owns its window. The window procedure reaches the object through a shared link
// that the destructor clears before destroying the window, so a message, timer or paint that is still
// queued for the window can never reach a destroyed object. Objects are made and used on the thread that
// creates their window; only DoOK and its siblings (MDialog) and GetSafeHwnd may be called elsewhere.
class ORV_API MWindow {
public:
    MWindow();
    MWindow(const MWindow&) = delete;
    MWindow& operator=(const MWindow&) = delete;

    virtual ~MWindow();
    virtual const wchar_t* GetWindowClassName();
    virtual const wchar_t* GetSuperClassName();
    virtual bool ShowWindow(ShowCommand command);
    // Default: the previous window procedure.
    virtual LResult OnWindowMessage(MessageId msg, WParam wParam, LParam lParam);
    // True when the message was consumed and must not be dispatched.
    virtual bool PreTranslateMessage(const Message& msg);
    virtual int OnInitDialog();
    virtual void OnDestroyMessage(WindowHandle window);

    // Makes the window (hidden unless style has WindowStyle::Visible), then calls OnInitDialog, also when
    // the window could not be made. A live window is returned unchanged without calling OnInitDialog.
    WindowHandle Create(WindowHandle parent, const wchar_t* title, std::uint32_t style, std::uint32_t exStyle,
                        CRect rect);
    WindowHandle Create(WindowHandle parent);
    WindowHandle Create(WindowHandle parent, CRect rect);

    WindowHandle GetSafeHwnd() const { return WindowHandle(window_.load(std::memory_order_acquire)); }
    WindowHandle GetParentHwnd() const { return parent_; }
    bool IsWindow() const { return GetSafeHwnd().IsWindow(); }

    // Runs the window modally: shows it, disables its owner and dispatches this thread's messages until the
    // window is gone. Returns the wParam of the last Close posted to the window (0 if none), or
    // kModalNoWindow without a window. A Quit ends the loop and is posted again for the enclosing loop.
    unsigned ShowModal(ShowCommand command = ShowCommand::Show);

    // Centres on other's window, else on the parent (child windows) or owner, else on the screen; the result
    // stays inside the screen or the parent's client area.
    void CenterWindow(MWindow* other = nullptr);
    void BringToTop();

    // Plain wrappers.
    bool SetIcon(const Bitmap& icon);
    std::uint32_t GetStyle() const;
    std::uint32_t GetExStyle() const;
    // new = (old & ~remove) | add; false when nothing changed.
    bool ModifyStyle(std::uint32_t remove, std::uint32_t add);
    bool ModifyExStyle(std::uint32_t remove, std::uint32_t add);
    CRect GetClientRect() const;
    CRect GetWindowRect() const;
    bool SetWindowTextW(const CString& text);
    bool GetWindowTextW(CString& text) const;
    int GetWindowTextLengthW() const;  // -1 without a window
    bool EnableWindow(bool enable);
    bool IsWindowEnabled() const;
    bool IsWindowVisible() const;
    bool IsIconic() const;
    bool IsZoomed() const;
    bool InvalidateRect(const CRect& rect);
    bool SetCapture();
    void ReleaseCapture();
    bool SetFocus();
    bool SetTimer(WParam id, unsigned elapseMs);
    bool KillTimer(WParam id);
    CPoint ClientToScreen(CPoint p) const;
    CRect ClientToScreen(const CRect& r) const;
    CPoint ScreenToClient(CPoint p) const;
    CRect ScreenToClient(const CRect& r) const;
    bool MoveWindow(const CRect& rect);
    bool MoveWindow(int x, int y, int width, int height);
    bool DestroyWindow();
    LResult SendMessageW(MessageId msg, WParam wParam = 0, LParam lParam = 0);
    bool PostMessageW(MessageId msg, WParam wParam = 0, LParam lParam = 0);
    bool SetProp(const CString& name, std::intptr_t value);
    std::intptr_t GetProp(const CString& name) const;
    std::intptr_t RemoveProp(const CString& name);

protected:
    // A handler may delete its own object (a popup or dialog closing itself). Code that still runs after
    // calling a handler takes this token before the call and checks it instead of touching members.
    class LifeToken {
    public:
        bool Alive() const;

    private:
        friend class MWindow;
        explicit LifeToken(std::shared_ptr<const void> link) : link_(std::move(link)) {}
        std::shared_ptr<const void> link_;
    };
    LifeToken GetLifeToken() const;

    // Popups pick the kind of native window Create makes (menus, tips); by default the extended style
    // decides between a normal and a tool window.
    void SetWindowKind(WindowKind kind) {
        kind_ = kind;
        kindChosen_ = true;
    }

    // What the object does not consume goes here.
    LResult CallPreviousProc(MessageId msg, WParam wParam, LParam lParam);
    // The whole message being handled, for what the three values cannot carry (the update rectangle of a
    // Paint, the path of a DropFiles); null outside a dispatch.
    const Message* CurrentMessage() const { return current_; }

private:
    struct Link {
        MWindow* object = nullptr;  // cleared by the destructor; the window procedure checks it
    };
    // Takes the link by value: the procedure holding it may be replaced while this runs.
    static LResult Route(std::shared_ptr<Link> link, const Message& message);

    WindowHandle parent_;
    std::atomic<std::uint32_t> window_{0};  // read by DoOK from other threads
    std::shared_ptr<Link> link_;
    std::uint32_t style_ = 0;
    std::uint32_t exStyle_ = 0;
    const Message* current_ = nullptr;
    WindowKind kind_ = WindowKind::Normal;
    bool kindChosen_ = false;
};

}  // namespace Orv
