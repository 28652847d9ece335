#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "orv/AnimationList.h"
#include "orv/Color.h"
#include "orv/ControlFactory.h"
#include "orv/ControlHost.h"
#include "orv/ControlList.h"
#include "orv/ControlTimers.h"
#include "orv/MessageLoop.h"
#include "orv/Overlay.h"
#include "orv/ResourceCache.h"

namespace Orv {

class Canvas;
class MAirBladder;
class MObject;
class TextInputClient;
class TooltipWindow;

// Where a window's native messages meet its windowless controls: it owns the window's top-level controls
// and areas, decides which control is under the mouse, has the focus or holds the capture, routes input
// down the control tree, merges invalidated rectangles, paints the window into its back buffer in z-order,
// runs the controls' window timers and the animation timer, and shows the tooltip and the message overlay.
//
// Everything runs on the window's thread. The animation timer only posts a tick to that thread, and it
// runs only while some control on the animation list is actually animating, so an idle window is never
// woken. The implementation is split by concern: PaintManager.cpp (lists and services), InputRouting.cpp,
// FocusChain.cpp, Painting.cpp, Timers.cpp, Overlay.cpp, TooltipWindow.cpp, AirBladder.cpp and
// DropTarget.cpp.
//
// Ownership: the manager owns every control in its two lists. The animation list, the timer records, the
// hover, focus, caret and tooltip links only refer to controls; removing a control drops all of them.
class ORV_API PaintManager : public ControlHost {
public:
    static constexpr ColorRef kDefaultFill = 0x232323;
    static constexpr unsigned kHoverTimeMs = 400;
    static constexpr unsigned kFadeTimer = 88;
    static constexpr unsigned kStepTimer = 99;
    static constexpr unsigned kDelayedFadeTimer = 66;
    static constexpr unsigned kCaretTimer = 6553;
    static constexpr unsigned kTooltipTimer = 6554;

    PaintManager();
    ~PaintManager() override;

    // Attaches the manager to its window and dialog (ignored for a dead window) and registers the fonts.
    void Init(WindowHandle window, MObject* dialog);
    bool IsInitialized() const { return initialized_; }
    // Releases timers, controls, images and fonts; the manager can be initialised again afterwards.
    void DestroyData();
    WindowHandle GetPaintWnd() const { return window_; }
    MObject* GetMDialog() const { return dialog_; }
    ResourceCache& GetResources() { return resources_; }

    // Look and geometry.
    void SetBackColor(ColorRef fill, ColorRef border);
    ColorRef GetBackColor() const { return fill_; }
    ColorRef GetBorderColor() const { return border_; }
    bool LoadBKImage(const CString& file);
    bool LoadBKImage(unsigned resId);
    // Mode 0: the image at its own size from (0, 0); mode 1: a frame over the client with param as corner.
    void SetBackMode(int mode, int param);
    void SetCaptionRect(CRect rect) { captionRect_ = rect; }
    CRect GetCaptionRect() const { return captionRect_; }
    void SetWindowMaxSize(int width, int height) { maxSize_ = CPoint(width, height); }
    CPoint GetWindowManSize() const { return maxSize_; }
    void SetWindowMixSize(int width, int height) { minSize_ = CPoint(width, height); }
    CPoint GetWindowMinSize() const { return minSize_; }
    void EnableWndDrag(int enable) { dragEnabled_ = enable != 0; }
    int IsWndDragEnabled() const { return dragEnabled_ ? 1 : 0; }
    void SetLayeredWindow(int layered) { layered_ = layered != 0; }
    bool IsLayered() const { return layered_; }
    void SetScrollResID(unsigned vertical, unsigned horizontal);
    unsigned GetScrollVID() const { return scrollV_; }
    unsigned GetScrollHID() const { return scrollH_; }
    void SetDefaultEnabledColor(ColorRef color) { disabledText_ = color; }
    ColorRef GetDefaultEnabledColor() const { return disabledText_; }

    // Control lists. Kind 0 joins the areas, kind 1 the controls; the parent is the dialog's object side.
    MControl* CreateControl(unsigned kind, MObject* parent, const wchar_t* className, unsigned id, CRect rect,
                            const wchar_t* text, int visible, int enabled);
    // Adopts a control built elsewhere (attaches it as the factory would); null for another kind.
    MControl* AddControl(MadeControl made, unsigned kind);
    MControl* GetControl(unsigned id);
    void RemoveControl(MControl* control);
    void ClearControls();
    void ClearAreaControls();
    void ClearAllControls();
    // Snapshots in z-order, safe to walk while handlers change the lists.
    std::vector<MControl*> GetControls() const;
    std::vector<MControl*> GetAreas() const;

    // The dialog hands over every message; non-zero when consumed. `whole` carries what the three values
    // cannot (the update rectangle of a Paint, the path of a DropFiles).
    LResult OnWindowMessage(MessageId msg, WParam wParam, LParam lParam, const Message* whole = nullptr);
    // Tab and Shift+Tab move the focus; true when the message was consumed.
    bool PreTranslateMessage(const Message& msg);
    // A control asks for a repaint of rect; invalidate also drops its rendering cache.
    LResult OnControlUpdate(CRect rect, int invalidate, MControl* control);
    // Paints the clip of the window into target (sized to the client area) exactly as a paint does:
    // background, areas and controls in z-order, caret, overlay.
    void Render(Bitmap& target, CRect clip);
    // Paints the update rectangle into the window's back buffer and presents it; false without a window.
    bool OnPaint(CRect update);

    // Input state.
    MControl* GetHoverControl() override { return hover_; }
    MControl* GetFocusControl() override { return focus_; }
    // Null-safe: the old focus gets SetControlFocus(0), the new one SetControlFocus(1).
    void SetFocusControl(MControl* control) override;
    MControl* GetNextFocusableControl();
    MControl* GetPrevFocusableControl();
    void SetCapture();
    void ReleaseCapture();
    bool IsCaptured() const { return captured_; }
    bool IsMouseDown() const { return mouseDown_; }
    bool IsMouseTracked() const { return tracked_; }
    bool IsWindowActive() const { return active_; }
    // Modifier code of the keys held now, as this thread's loop saw them: 0x10 Shift, 0x11 Ctrl (with or
    // without Shift), 0x12 Alt (with or without Shift), 0x13 Ctrl+Alt.
    unsigned GetModifierCode() const;

    // Window services for controls.
    void Invalidate();
    void Invalidate(const CRect& rect, int erase) override;
    CRect GetClientRect() const;
    CRect GetWindowRect() const;
    void GetClientSize(int& width, int& height) const;
    // Both deliver synchronously to the manager's window, as callers were written against; 0 without one.
    LResult SendMessageW(MessageId msg, WParam wParam, LParam lParam);
    LResult PostMessageW(MessageId msg, WParam wParam, LParam lParam);

    // Window timers of single controls: see ControlTimers for the rules.
    int SetTimer(MControl* control, unsigned key, unsigned elapse);
    int KillTimer(MControl* control, unsigned key);
    void KillTimer(MControl* control);
    void ClearTimers();
    // The animation timer: SetMTimer gives its interval; it then ticks while a listed control animates.
    // The ticks come from a timer thread as one coalesced message, so controls see them on this thread.
    void SetMTimer(unsigned elapse);
    void KillMTimer(unsigned id);
    void KillMTimer();
    void AddMTimer(MControl* control);
    void DeleteTimer(MControl* control);
    bool IsAnimationListed(const MControl* control) const;
    // Whether the animation timer is set now.
    bool IsAnimationTimerRunning() const;
    // Starts or stops the timer by whether a listed control animates; controls call it through AddMTimer.
    void RefreshAnimationTimer();

    // Caret of the text-editing control that has the focus.
    void CreateCaret(int width, int height);
    void SetCaretPos(MControl* owner, int x, int y);
    void ShowCaret(int show);
    MControl* GetCurrentCaretObject() const { return caretOwner_; }
    void DrawCaret(Canvas& canvas, const CRect& clip);

    // Message and progress overlay.
    void SetMessage(const CString& text, CRect rect, int fontSize);
    void SetProgress(int target, const CString& text, CRect rect);
    const Overlay& GetOverlay() const { return *overlay_; }

    // Tooltip: shown near the pointer after the hover time; an empty text hides it.
    void SetTooltip(const wchar_t* text, CRect rect);
    void ClearTooltip();
    void SetTooltipCtrlID(int id) { tooltipOwner_ = id; }
    int GetTooltipCtrlID() const { return tooltipOwner_; }
    WindowHandle GetToolTipWnd() const { return window_; }
    // The tip window once shown (null before); for tests and the gallery.
    WindowHandle GetTipWindow() const;
    CString GetTooltipText() const { return tooltipText_; }

    // Bubble tip (AirBladder.cpp): made on the first message, owned by this manager. SetAirBladderMsg fits it
    // to the text at the screen point (0 for a null text or without a window); ShowAirBladder shows it for
    // the control ownerId, or hides it.
    int SetAirBladderMsg(const wchar_t* text, CPoint point, int type, int mode);
    void ShowAirBladder(int show, int ownerId);
    int GetAirBladderOwner() const { return airBladderOwner_; }
    MAirBladder* GetAirBladder() const { return airBladder_.get(); }

    // Files dropped onto the window go to this handler (the dialog's); it returns non-zero when it takes
    // the drop. Without a handler drops are refused.
    void SetDropHandler(std::function<int(const CString& path)> handler) {
        dropHandler_ = std::move(handler);
    }

    // ControlHost.
    void ForgetControl(MControl* control) override;
    void AddAnimation(MControl* control) override { AddMTimer(control); }
    void SetCursor(int cursorId) override;
    void ShowTooltip(const CString& text, const CRect& rect, unsigned ownerId) override;
    void HideTooltip() override;
    const Bitmap* LoadSkinImage(const wchar_t* file) override;
    const Bitmap* LoadResourceImage(unsigned resId, const CString& resType) override;
    unsigned GetScrollImageId(int vertical) const override { return vertical ? scrollV_ : scrollH_; }
    CString GetFontFamily(const CString& name) const override {
        return resources_.RegisteredFont(name).value_or(CString());
    }

private:
    // Lists.
    void Attach(MControl* control);
    void RemoveFromList(ControlList& list, MControl* control);
    void ClearList(ControlList& list);
    MControl* TopControlAt(unsigned flags, CPoint point) const;

    // Routing (InputRouting.cpp).
    LResult OnMouseMove(unsigned flags, CPoint point);
    LResult OnLButtonDown(unsigned flags, CPoint point);
    LResult OnLButtonUp(unsigned flags, CPoint point);
    LResult OnLButtonDblClk(unsigned flags, CPoint point);
    LResult OnRButtonDown(unsigned flags, CPoint point);
    LResult OnRButtonUp(unsigned flags, CPoint point);
    LResult OnMouseWheel(unsigned keys, int delta, CPoint screenPoint);
    LResult OnMouseLeave();
    LResult OnNcActivate(int active);
    LResult OnKeyDown(unsigned vk, LParam lParam);
    // Typed text and compositions go to the focused control when it takes text (TextEntry.cpp).
    LResult OnChar(char32_t codePoint);
    LResult OnComposition(const CString& text, int cursor);
    TextInputClient* TextFocus() const;
    bool HoverAccepts(unsigned flags, CPoint point) const;
    void LoseFocusUnlessHover();

    // Timers (Timers.cpp).
    void OnTimer(WParam id);
    void TickAnimation(MControl* control);

    // Painting (Painting.cpp).
    void DrawBackground(Canvas& canvas, const CRect& client);
    void DrawControls(Canvas& canvas, const CRect& clip);

    // Tooltip (TooltipWindow.cpp).
    void ShowTipNow();

    // Drops (DropTarget.cpp).
    LResult OnDropFiles(const Message* whole);

    bool initialized_ = false;
    MObject* dialog_ = nullptr;
    WindowHandle window_;

    ColorRef fill_ = kDefaultFill;
    ColorRef border_ = 0;
    int backMode_ = 0;
    int backParam_ = 4;
    CRect captionRect_;
    CPoint maxSize_;
    CPoint minSize_;
    bool layered_ = false;
    bool dragEnabled_ = true;
    unsigned scrollV_ = 0;
    unsigned scrollH_ = 0;
    ColorRef disabledText_ = 0x808080;

    // Input state.
    bool active_ = false;
    bool tracked_ = false;
    bool mouseDown_ = false;
    bool captured_ = false;
    bool cursorSet_ = false;
    int cursor_ = 0;
    MControl* hover_ = nullptr;
    MControl* focus_ = nullptr;

    // Lists, each with its own lock.
    ControlList areas_;
    ControlList controls_;
    std::vector<MControl*> animations_;
    mutable std::mutex animationsLock_;
    // Only the listed controls that animate now are registered with the ticker, so it stops when they do.
    std::unique_ptr<AnimationList> ticker_;

    ControlTimers timers_;
    ResourceCache resources_;

    // Caret.
    CRect caretRect_;
    MControl* caretOwner_ = nullptr;
    bool caretShown_ = false;
    bool caretPhase_ = false;

    std::unique_ptr<Overlay> overlay_;

    // Tooltip.
    std::unique_ptr<TooltipWindow> tip_;
    CString tooltipText_;
    int tooltipOwner_ = 0;
    CPoint lastMouse_;

    // The bubble's window is owned by the manager's window and goes with it; the object goes with the
    // manager.
    struct AirBladderDeleter {
        void operator()(MAirBladder* bladder) const;
    };
    std::unique_ptr<MAirBladder, AirBladderDeleter> airBladder_;
    int airBladderOwner_ = 0;

    std::function<int(const CString&)> dropHandler_;
    // Expires with the manager: a tick whose control deletes the whole dialog must not touch it afterwards.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Orv
