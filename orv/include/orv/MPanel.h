#pragma once

#include "orv/MControlFont.h"

namespace Orv {

class CScrollVertical;
class CScrollHorizontal;

// A container of controls whose children live in content coordinates: the content may be larger than
// the panel and is scrolled by its two scroll bars (identifiers 1 and 2, the first two children, shown
// only while the content exceeds the panel that way). A bar's position runs over the content's size; the
// pixel offset is the hidden part of the content in proportion. The panel draws nothing of its own, only
// its children, with the bars on top and unscrolled.
class ORV_API MPanel : public MControlFont {
public:
    static constexpr int kScrollThickness = 5;
    // One wheel notch, in position units of the vertical bar.
    static constexpr int kScrollStep = 20;
    static constexpr unsigned kVerticalBarId = 1;
    static constexpr unsigned kHorizontalBarId = 2;

    MPanel(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);
    ~MPanel() override;

    const wchar_t* GetClassNameW() override;
    LResult OnBaseMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) override;
    LResult OnControlUpdate(CRect rect, int update, MControl* control) override;
    void InitControl(ControlHost* manager) override;
    void DrawControl(Canvas& canvas, CRect clip) override;
    int DrawSubControls(Canvas& canvas, CRect clip) override;
    int OnMousePointChange(CPoint& point) override;
    LResult OnWindowMessage(unsigned msg, WParam wParam, LParam lParam) override;
    LResult OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) override;
    void SetControlRect(CRect rect) override;
    void SetControlVisible(int visible) override;
    void SetControlEnabled(int enabled) override;
    int OnControlScroll(int delta, unsigned direction, CPoint point) override;

    virtual MControl* CreateArea(const wchar_t* className, unsigned id, CRect rect, const wchar_t* text,
                                 int visible, int enabled);
    // The panel factory: kind 0 joins the areas, kind 1 the controls; the panel owns the result.
    virtual MControl* CreateControl(unsigned kind, MObject* parent, const wchar_t* className, unsigned id,
                                    CRect rect, const wchar_t* text, int visible, int enabled);
    virtual MControl* CreateControl(const wchar_t* className, unsigned id, CRect rect, const wchar_t* text,
                                    int visible, int enabled);
    virtual int OnControlKeyUp(unsigned vk, unsigned repeat, unsigned modifiers);

    CScrollVertical* GetScrollVertical() const { return m_vertical; }
    CScrollHorizontal* GetScrollHorizontal() const { return m_horizontal; }
    bool IsAttached() const { return m_attached; }
    void SetEnableScroll(int on) { m_enableScroll = on; }
    int GetEnableScroll() const { return m_enableScroll; }
    void SetVirtualHeight(int height) { m_virtualHeight = height; }
    void SetVirtualWidth(int width) { m_virtualWidth = width; }
    int GetVirtualHeight() const { return m_virtualHeight; }
    int GetVirtualWidth() const { return m_virtualWidth; }
    // The content's pixel offsets that the bars' positions give.
    int GetScrollY() const;
    int GetScrollX() const;

protected:
    static bool IsScrollBar(const MControl* child);
    // Places both bars along the panel's edges; the lists, which scroll rows rather than children, use it
    // too.
    void PlaceScrollBars(CRect rect);

private:
    CScrollVertical* m_vertical = nullptr;  // owned by the controls list
    CScrollHorizontal* m_horizontal = nullptr;
    bool m_attached = false;
    int m_enableScroll = 1;
    int m_virtualHeight = 0;
    int m_virtualWidth = 0;
};

}  // namespace Orv
