#pragma once

#include "orv/MControlFont.h"

namespace Orv {

// A container of controls whose children live in content coordinates: the content may be larger than
// the panel and is scrolled by whole steps. The panel draws nothing of its own, only its children.
class ORV_API MPanel : public MControlFont {
public:
    static constexpr int kScrollThickness = 5;
    static constexpr int kScrollStep = 20;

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

    bool IsAttached() const { return m_attached; }
    void SetEnableScroll(int on) { m_enableScroll = on; }
    int GetEnableScroll() const { return m_enableScroll; }
    void SetVirtualHeight(int height) { m_virtualHeight = height; }
    void SetVirtualWidth(int width) { m_virtualWidth = width; }
    int GetVirtualHeight() const { return m_virtualHeight; }
    int GetVirtualWidth() const { return m_virtualWidth; }
    int GetScrollY() const { return m_scrollY; }
    int GetScrollX() const { return m_scrollX; }

private:
    int VerticalRange() const;
    int HorizontalRange() const;

    bool m_attached = false;
    int m_enableScroll = 1;
    int m_virtualHeight = 0;
    int m_virtualWidth = 0;
    int m_scrollY = 0;
    int m_scrollX = 0;
};

}  // namespace Orv
