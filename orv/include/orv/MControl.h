#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "orv/Bitmap.h"
#include "orv/ControlFactory.h"
#include "orv/ControlHost.h"
#include "orv/ControlList.h"
#include "orv/MObject.h"
#include "orv/Notify.h"
#include "orv/String.h"

namespace Orv {

class Canvas;

// Layout helper: a coordinate measured from an edge (mode 0), from the centre (mode 1) or as a percentage
// (mode 2) of the span low..high.
struct POSITION_ITEM {
    int mode = 0;
    unsigned side = 0;
    float value = 0;
};

// Kinds of list a factory appends to.
constexpr unsigned CONTROL_KIND_AREA = 0;
constexpr unsigned CONTROL_KIND_CONTROL = 1;

// Ownership: a control owns the children of its two lists (through the MObject owner a factory hands
// over) and destroys them when removed or when it dies itself. Parent, manager and active child are
// non-owning links; removal clears every one of them that points at a dying control.
//
// Re-entrancy: notifications and list walks run inside a dispatch; a control removed during one is taken
// out of its list at once but destroyed only when the outermost dispatch of the thread returns, so a
// handler may delete the control that is notifying it.
class ORV_API MControl : public MObject {
public:
    MControl(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);
    ~MControl() override;
    MControl(const MControl&) = delete;
    MControl& operator=(const MControl&) = delete;

    const wchar_t* GetClassNameW() override;
    LResult OnBaseMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) override;
    LResult OnControlUpdate(CRect rect, int update, MControl* control) override;

    // Virtual operations, in the order the controls of the program override them.
    virtual void InitControl(ControlHost* manager);
    virtual int PtInRect(CPoint point);
    virtual void DrawControl(Canvas& canvas, CRect clip) = 0;
    virtual int DrawSubControls(Canvas& canvas, CRect clip);
    virtual int IsDraw(CPoint point);
    virtual void SetUpdate(int valid, unsigned long colour);
    virtual int SetControlFocus(int focus);
    virtual void InitUI(CRect rect);
    virtual int OnMousePointChange(CPoint& point);
    virtual int OnCheckMouseResponse(unsigned flags, CPoint point);
    virtual LResult OnWindowMessage(unsigned msg, WParam wParam, LParam lParam);
    virtual LResult OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam);
    virtual void SetControlRect(CRect rect);
    virtual void SetControlVisible(int visible);
    virtual void SetControlWndVisible(int visible);
    virtual void SetControlEnabled(int enabled);
    virtual int OnControlTimer();
    virtual const Bitmap* GetControlDropBitmap();
    virtual int OnControlMouseMove(unsigned flags, CPoint point);
    virtual int OnControlSetCursor(unsigned flags, CPoint point);
    virtual int OnControlLButtonDown(unsigned flags, CPoint point);
    virtual int OnControlLButtonUp(unsigned flags, CPoint point);
    virtual int OnControlLButtonDblClk(unsigned flags, CPoint point);
    virtual int OnControlScroll(int delta, unsigned direction, CPoint point);
    virtual int OnControlRButtonDown(unsigned flags, CPoint point);
    virtual int OnControlRButtonUp(unsigned flags, CPoint point);
    virtual int OnControlRButtonDblClk(unsigned flags, CPoint point);
    virtual int OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers);
    virtual void OnPositionChange();
    virtual void InvalidateRect(const CRect* rect, int erase);
    // Whether the control still wants animation ticks. The host drops a control from its tick list once
    // this says no, so nothing wakes the window while nothing moves; the control joins again with
    // AddMTimer when it starts over.
    virtual int IsTimerActive();

    // Input entering from the paint manager or a parent, routed down the tree of children. Each returns
    // whether the input was used.
    int OnMouseMove(unsigned flags, CPoint point);
    int OnLButtonDown(unsigned flags, CPoint point);
    int OnLButtonUp(unsigned flags, CPoint point);
    int OnLButtonDblClk(unsigned flags, CPoint point);
    int OnRButtonDown(unsigned flags, CPoint point);
    int OnRButtonUp(unsigned flags, CPoint point);
    int OnScroll(int delta, unsigned direction, CPoint point);
    int OnKeyDown(unsigned vk, unsigned repeat, unsigned modifiers);
    // A timer or animation tick: OnControlTimer, then every visible child that runs timers.
    int OnTimer();

    MObject* GetParantObject() const { return m_parent; }
    void SetParent(MObject* parent) { m_parent = parent; }
    ControlHost* GetManager() const { return m_manager; }
    void SetManager(ControlHost* manager) { m_manager = manager; }
    unsigned GetControlID() const { return m_id; }
    CRect GetRect() const { return m_rect; }
    int IsVisible() const { return m_visible; }
    int IsEnabled() const { return m_enabled; }
    int IsDragDrop() const { return m_dragDrop; }
    void SetDragDrop(int on) { m_dragDrop = on; }
    int GetRresponse() const { return m_response; }
    void SetRresponse(int on) { m_response = on; }
    int IsTabStop() const { return m_tabStop; }
    void SetTabStop(int on) { m_tabStop = on; }
    int GetDblClk() const { return m_dblClk; }
    int IsPressed() const { return m_pressed; }
    void SetPressed(int on) { m_pressed = on; }
    int IsKeyDown() const { return m_keyDown; }
    int IsFocused() const { return m_focused; }
    void SetShortcut(unsigned vk, unsigned modifiers) {
        m_shortcutKey = vk;
        m_shortcutModifiers = modifiers;
    }
    int GetUpdate() const { return m_cacheValid; }
    int IsAnimating() const { return m_animating; }
    int IsRunTimer() const { return m_runTimer; }
    void SetRunTimer(int on) { m_runTimer = on; }
    int UseImageECM() const { return m_imageEcm; }
    MControl* GetActiveChild() const { return m_activeChild; }
    void SetActiveChild(MControl* child) { m_activeChild = child; }
    const CString& GetTooltip() const { return m_tooltip; }
    int GetCursor() const { return m_cursor; }
    int IsOutside() const { return m_outside; }
    void SetOutside(int outside) { m_outside = outside; }

    // Snapshots: walking them is safe while handlers add or remove controls.
    std::vector<MControl*> GetControls() const;
    std::vector<MControl*> GetAreas() const;

    // Takes ownership of a factory's result. Other kinds are refused (null, the control is destroyed): a
    // caller that wants to own a control builds it with ControlRegistry::Make and keeps the owner.
    MControl* AddControl(MadeControl made, unsigned kind);
    MControl* GetControl(unsigned id);
    void RemoveControl(MControl* control);
    void RemoveAllControl();
    void ClearControls();
    void ClearAreaControls();
    void ClearAllControls();
    // The hook the paint manager calls when a control dies elsewhere: drops links to it in this subtree.
    void ForgetDescendant(MControl* control);
    // The top-most child (of any depth) under point, later siblings first; null when none takes it. The
    // pointer is re-tested on every move so a later sibling lying over the hovered one gets the press.
    MControl* FindControlAt(CPoint point);
    // The outermost control above this one (itself when its parent is no control): where Tab starts
    // scanning when the focus sits inside a panel.
    MControl* GetTopControl();
    // True once removed from its owner's list (possibly awaiting deferred destruction).
    bool IsRemoved() const { return m_removed; }

    void Draw(Canvas& canvas, CRect clip);

    void SetRect(CRect rect);
    void SetRect(int x, int y, int width, int height);
    void SetVisible(int visible);
    void SetVisible(int visible, int repaint);
    bool IsParentVisible();
    void SetEnabled(int enabled);
    void UpdateControl(int invalidate = 1, int force = 0);
    void UpdateControl(CRect rect, int force, int invalidate);
    void UpdateAControl(int keep, int force);
    void UpdateMemDC(Canvas& reference, int width, int height);
    void UpdateAnimateDC(Canvas& reference, int width, int height);
    Bitmap& GetMemBitmap() { return m_cache; }
    Bitmap& GetAnimateBitmap() { return m_animCache; }
    int SetCursorEx(const wchar_t* name);
    void SetTooltip(const wchar_t* text);
    void SetTooltip(const CString& text, CRect rect);
    void ClearTooltip();
    void AddMTimer();
    LResult SendMessageW(unsigned code, WParam wParam = 0, LParam lParam = 0);
    void OnFocus(int focus);
    bool IsFocusControl();
    static int PositionItem2Value(const POSITION_ITEM& item, int low, int high);

protected:
    // Renders through the cache: paint runs (on a canvas in window coordinates) only when the cache is
    // invalid or the size changed; otherwise the cached pixels are composited onto the target.
    template <typename Paint>
    void DrawCached(Canvas& target, Paint&& paint) {
        if (!BeginCache(target)) return;
        if (!m_cacheValid || m_cache.Width() != m_rect.Width() || m_cache.Height() != m_rect.Height()) {
            UpdateMemDC(target, m_rect.Width(), m_rect.Height());
            auto canvas = CacheCanvas();
            if (canvas) paint(*canvas);
        }
        EndCache(target);
    }

    void SetFocusedFlag(int focused) { m_focused = focused; }
    void SetKeyDownFlag(int down) { m_keyDown = down; }

private:
    // The manager owns the top-level controls and unlinks them as a parent would.
    friend class PaintManager;

    bool BeginCache(Canvas& target);
    std::unique_ptr<Canvas> CacheCanvas();
    void EndCache(Canvas& target);
    void Unlink();
    // Scroll bars (ids 1 and 2 of a panel) take window coordinates; other children the translated ones.
    static CPoint ForChild(const MControl* child, CPoint original, CPoint translated);
    void TakeFocus();
    void RemoveFrom(ControlList& list, MControl* control);
    void ClearList(ControlList& list);
    using Handler = int (MControl::*)(unsigned, CPoint);
    // A press goes to the child under the point (the earlier active child when none), else to `own`
    // after this control takes the focus.
    int RoutePress(unsigned flags, CPoint point, Handler route, Handler own);
    // A release or second click goes to the active child, else to `own`.
    int RouteToActive(unsigned flags, CPoint point, Handler route, Handler own);

    MObject* m_parent = nullptr;
    ControlHost* m_manager = nullptr;
    unsigned m_id = 0;
    CRect m_rect;
    int m_visible = 1;
    int m_enabled = 1;
    int m_dragDrop = 0;
    int m_response = 1;
    int m_tabStop = 0;
    int m_dblClk = 0;
    int m_pressed = 0;
    int m_keyDown = 0;
    int m_focused = 0;
    unsigned m_shortcutKey = 0;
    unsigned m_shortcutModifiers = 0;
    int m_cacheValid = 0;
    int m_animating = 0;
    int m_runTimer = 0;
    int m_imageEcm = 0;
    ControlList m_areas;
    ControlList m_controls;
    MControl* m_activeChild = nullptr;
    Bitmap m_cache;
    Bitmap m_animCache;
    CString m_tooltip;
    int m_cursor = 0;
    int m_hoverTracking = 0;
    int m_dblClkNotify = 0;
    int m_keyNotify = 0;
    int m_outside = 1;
    bool m_removed = false;
};

// Everything a control does to its neighbours from inside a handler (delete, add, notify) happens inside
// one of these; destruction of removed controls waits until the outermost one ends.
class ORV_API DispatchScope {
public:
    DispatchScope();
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
    // Adopts a removed control; destroyed at once when no dispatch is running.
    static void Retire(std::unique_ptr<MObject> owner);
};

}  // namespace Orv
