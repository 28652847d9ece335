#pragma once

#include <memory>

#include "orv/Color.h"
#include "orv/Export.h"
#include "orv/MObject.h"
#include "orv/MWindow.h"
#include "orv/PaintManager.h"

namespace Orv {

// A borderless popup (a menu or a drop-down) with its own paint manager and controls, placed in screen
// coordinates next to its owner. It never takes the activation; the platform's popup stack closes it on a
// press outside every popup, on Esc and when its owner loses the focus.
//
// Closing is deferred: Close (or RequestClose from a handler) hides the popup at once, and its window is
// destroyed only when the outermost dispatch into the popup has returned, so a control's handler that
// closes the popup never runs on in a destroyed window. The owner deletes the object (MenuWnd deletes
// itself, see there). All calls belong to the owner's thread.
class ORV_API MPopupWnd : public MWindow, public MObject {
public:
    MPopupWnd();
    ~MPopupWnd() override;

    // Window side.
    LResult OnWindowMessage(MessageId msg, WParam wParam, LParam lParam) override;
    bool PreTranslateMessage(const Message& msg) override;
    int OnInitDialog() override;
    void OnDestroyMessage(WindowHandle window) override;
    virtual void InitUI(CRect client);
    virtual void UISize(CRect client);
    virtual LResult OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam);
    // Losing the activation closes the popup (posted).
    virtual int OnNcActivate(int active);
    // Nothing: the owner deletes a popup.
    virtual int PostNcDestroy();

    // Object side.
    const wchar_t* GetClassNameW() override;
    LResult OnBaseMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) override;
    LResult OnControlUpdate(CRect rect, int update, MControl* control) override;

    // Makes the popup window at rect (screen coordinates), hidden, owned by owner.
    WindowHandle CreatePopup(WindowHandle owner, const wchar_t* title, CRect rect);
    // Shows the popup beside the anchor (screen coordinates; an empty rectangle is a point), below it or,
    // at the display's edges, above it or to its left; false without a window.
    bool ShowNextTo(const CRect& anchor);

    void SetParent(MObject* parent) { parent_ = parent; }
    MObject* GetParent() const { return parent_; }
    // The parent's OnMessage(0, code, wParam, lParam); 0 without a parent.
    LResult SendMessageToParent(unsigned code, unsigned wParam, long lParam);
    // Posts Close: the popup closes after the current dispatch.
    bool CloseWindow();
    // True from the close request until the window is gone.
    bool IsClosing() const { return closing_; }

    // Forwarded to the paint manager.
    bool LoadBKImage(const CString& file) { return paint_->LoadBKImage(file); }
    bool LoadBKImage(unsigned resId, const CString& resType);
    void SetBackMode(int mode, int param) { paint_->SetBackMode(mode, param); }
    void SetScrollResID(unsigned vertical, unsigned horizontal) {
        paint_->SetScrollResID(vertical, horizontal);
    }
    void SetLayeredWindow(int layered);
    MControl* CreateControl(const wchar_t* className, unsigned id, CRect rect, const wchar_t* text,
                            int visible, int enabled);
    MControl* CreateArea(const wchar_t* className, unsigned id, CRect rect, const wchar_t* text, int visible,
                         int enabled);
    MControl* GetControl(unsigned id) { return paint_->GetControl(id); }
    PaintManager& GetPaintManager() { return *paint_; }

    // Per-pixel alpha, colour keys and shaped windows need a compositor; without one (and so far always)
    // the popup is drawn opaque and rectangular.
    void SetupBackTranslucent();
    void SetupRegion(int radius) { regionRadius_ = radius; }

protected:
    // Hides the popup now and destroys its window when the outermost dispatch into it has returned.
    void RequestClose();
    // Deletes the object now, or when the outermost dispatch into it has returned.
    void DeleteWhenIdle();

    ColorRef transparencyKey_ = 0xF1F1F1;
    unsigned alpha_ = 255;
    int regionRadius_ = 0;

private:
    std::unique_ptr<PaintManager> paint_;
    MObject* parent_ = nullptr;
    int depth_ = 0;  // dispatches into this popup on the stack now
    bool closing_ = false;
    bool destroyPending_ = false;
    bool deletePending_ = false;
};

}  // namespace Orv
