#pragma once

#include <cstdint>
#include <memory>

#include "orv/Color.h"
#include "orv/ControlFactory.h"
#include "orv/Export.h"
#include "orv/MObject.h"
#include "orv/MWindow.h"
#include "orv/PaintManager.h"

namespace Orv {

class MControl;

// The platform has no native sizing negotiation; these carry what a subclass may want to adjust when it
// calls the hooks from its own OnWindowMessage.
struct MinMaxInfo {
    CPoint minTrackSize;
    CPoint maxTrackSize;
};
struct WindowPos {
    CRect rect;  // screen coordinates
    unsigned flags = 0;
};

// Results a dialog is closed with.
namespace DialogResult {
constexpr WParam Ok = 1;
constexpr WParam Cancel = 2;
constexpr WParam Yes = 6;
constexpr WParam No = 7;
}  // namespace DialogResult

// The drop shadow's parameters; the setters reject values outside these ranges and keep the old ones.
struct ShadowSettings {
    int size = 0;             // -35..35
    unsigned sharpness = 5;   // 0..35
    unsigned darkness = 200;  // 0..255
    int offsetX = 0;          // -35..35
    int offsetY = 0;          // -35..35
    ColorRef color = 0;
    bool show = false;
};

// A top-level window of the application: an MWindow that is also the parent object of its controls. It
// cracks window messages into the virtual handlers below (their order is kept: subclasses in the program
// were designed against it), delivers control notifications to OnMessage and closes through the deferred
// close request, so ShowModal returns the button code.
//
// Wheel and key messages reach the controls through the paint manager only: OnMouseWheel, OnKeyDown,
// OnNcHitTest, OnGetMinMaxInfo, OnNcCalcSize and OnNcPaint are hooks a subclass may call from its own
// OnWindowMessage.
//
// Every message, after its handler, goes to the dialog's paint manager, which owns the controls and areas
// the dialog creates by class name until its window is destroyed.
class ORV_API MDialog : public MWindow, public MObject {
public:
    MDialog();
    ~MDialog() override;

    // Window side, in order.
    LResult OnWindowMessage(MessageId msg, WParam wParam, LParam lParam) override;
    bool PreTranslateMessage(const Message& msg) override;
    int OnInitDialog() override;
    void OnDestroyMessage(WindowHandle window) override;
    virtual CPoint GetAirBladderPoint(MControl* control, unsigned type);
    virtual int OnMinimize();
    virtual int OnMaximize();
    virtual void InitUI(CRect client);
    virtual void UISize(CRect client);
    virtual LResult OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam);
    // Default: post Close with the same values, so the close request's wParam becomes the modal result.
    virtual LResult OnUserCloseWindow(WParam wParam, LParam lParam);
    virtual int OnCreate();
    virtual int OnSize(unsigned type, int cx, int cy);
    virtual int OnMouseMove(unsigned flags, CPoint point);
    virtual int OnMouseLeave(WParam wParam, LParam lParam);
    virtual int OnMouseHover(WParam wParam, LParam lParam);
    virtual int OnMouseWheel(unsigned flags, short delta, CPoint point);
    virtual int OnLButtonDown(unsigned flags, CPoint point);
    virtual int OnLButtonUp(unsigned flags, CPoint point);
    virtual int OnLButtonDblClk(unsigned flags, CPoint point);
    virtual int OnRButtonDown(unsigned flags, CPoint point);
    virtual int OnRButtonUp(unsigned flags, CPoint point);
    virtual int OnRButtonDblClk(unsigned flags, CPoint point);
    virtual int OnKeyDown(unsigned key, unsigned repeat, unsigned flags);
    virtual int OnNcHitTest(CPoint point);
    virtual int OnGetMinMaxInfo(MinMaxInfo* info);
    virtual int OnNcCalcSize(int calcValidRects, CRect* rects);
    virtual int OnNcActivate(int active);
    virtual int OnWindowPosChanging(WindowPos* pos);
    virtual int OnWindowPosChanged(WindowPos* pos);
    virtual int OnPaint();
    virtual void OnTimer(unsigned id);
    virtual int OnNcPaint();
    virtual int OnClose();
    virtual int OnDestroy();
    virtual int PostNcDestroy();
    // A file dropped onto the window from a file manager; non-zero when the dialog takes it.
    virtual int OnDropFiles(const CString& path);

    // Object side.
    const wchar_t* GetClassNameW() override;
    LResult OnBaseMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) override;
    LResult OnControlUpdate(CRect rect, int update, MControl* control) override;

    // Post the close request; safe from any thread (a worker closes its wait dialog this way).
    bool DoOK();
    bool DoCancel();
    bool DoClose();
    bool DoYes();
    bool DoNo();

    // Null for an unknown or empty class name; the dialog owns what it returns.
    MControl* CreateControl(const wchar_t* className, unsigned id, CRect rect, const wchar_t* text,
                            int visible, int enabled);
    MControl* CreateArea(const wchar_t* className, unsigned id, CRect rect, const wchar_t* text, int visible,
                         int enabled);
    std::size_t GetControlCount() const { return paint_->GetControls().size(); }
    std::size_t GetAreaCount() const { return paint_->GetAreas().size(); }
    PaintManager& GetPaintManager() { return *paint_; }

    // Dragging the window by a free spot inside the caption rectangle; on by default, and OnSize makes
    // the whole client area the caption until UISize sets a smaller one.
    void EnableWndDrag(int enable) { paint_->EnableWndDrag(enable); }
    void SetCaptionRect(CRect rect) { paint_->SetCaptionRect(rect); }
    CRect GetCaptionRect() const { return paint_->GetCaptionRect(); }

    // Forwarded to the paint manager: background, overlay, tooltip, scroll-bar images, animation timer.
    bool LoadBKImage(const CString& file) { return paint_->LoadBKImage(file); }
    bool LoadBKImage(unsigned resId) { return paint_->LoadBKImage(resId); }
    void SetBackMode(int mode, int param) { paint_->SetBackMode(mode, param); }
    void SetScrollResID(unsigned vertical, unsigned horizontal) {
        paint_->SetScrollResID(vertical, horizontal);
    }
    void SetMessage(const CString& text, CRect rect, int fontSize) {
        paint_->SetMessage(text, rect, fontSize);
    }
    void SetProgress(int percent, const CString& text, CRect rect) {
        paint_->SetProgress(percent, text, rect);
    }
    void SetTooltip(const CString& text, CRect rect) { paint_->SetTooltip(text.c_str(), rect); }
    void ClearTooltip() { paint_->ClearTooltip(); }
    void SetTooltipCtrlID(int id) { paint_->SetTooltipCtrlID(id); }
    int GetTooltipCtrlID() const { return paint_->GetTooltipCtrlID(); }
    void SetMTimer(unsigned elapse) { paint_->SetMTimer(elapse); }
    // The bubble tip beside a control, in mode 3 (below the point, screen coordinates), shown at once; 0 for
    // a point with a zero coordinate.
    int SetAirBladderMsg(const wchar_t* text, CPoint point, int type);

    // Per-pixel alpha output and shadows need a compositor; without one (and so far always) the dialog is
    // drawn opaque and without shadow. These report whether the display allows them.
    static bool IsLayeredAvailable();
    void SetLayeredWindow(int layered) { paint_->SetLayeredWindow(layered && IsLayeredAvailable()); }
    bool IsLayeredWindow() const { return paint_->IsLayered(); }
    void SetupBackTranslucent();

    // Shadow: 0 for a value out of range (nothing changes), else 1. CreateShadow gives 0 when the display
    // cannot show shadows.
    int CreateShadow(int show, bool keep);
    int SetSize(int size);
    int SetSharpness(unsigned sharpness);
    int SetDarkness(unsigned darkness);
    int SetPosition(int x, int y);
    int SetShadowColor(ColorRef color);
    int SetShadowShow(int show);
    const ShadowSettings& GetShadow() const { return shadow_; }

protected:
    void SetupRegion(int) {}

    ColorRef transparencyKey_ = 0xFFFFFF;  // 0xFFFFFF: no colour key
    std::uint32_t alpha_ = 255;            // low byte only; 255: opaque
    CRect client_;

private:
    MControl* Make(bool area, const wchar_t* className, unsigned id, CRect rect, const wchar_t* text,
                   int visible, int enabled);
    bool PostCloseRequest(WParam result);

    std::unique_ptr<PaintManager> paint_;
    ShadowSettings shadow_;
};

}  // namespace Orv
