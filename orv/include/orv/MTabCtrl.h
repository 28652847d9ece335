#pragma once

#include <vector>

#include "orv/Image.h"
#include "orv/MControlFont.h"
#include "orv/MPanel.h"

namespace Orv {

// A page of a tab strip. It is built once and then only shown and hidden, so whatever the user left on it
// survives a change of tab.
class ORV_API MTabLayout : public MPanel {
public:
    using MPanel::MPanel;
    const wchar_t* GetClassNameW() override;
    // Pages are never scrolled: the rectangle is only stored.
    void SetControlRect(CRect rect) override;
};

struct TabItemInfo {
    int visible = 1;
    // A strip of `frames` icons side by side: frame 0 normal, frame 1 under the pointer or selected. Empty
    // when the file was missing, unreadable or narrower than its frame count.
    Image icon;
    int frameWidth = 0;
    int frameHeight = 0;
    int frames = 1;
    CRect rect;
    CString text;
    unsigned itemId = 0;
    MControl* page = nullptr;  // not owned unless the strip made it with CreatePanel
};

// A horizontal strip of tabs, each with the page shown while it is selected. The selection and the page
// on show always agree: selecting writes both, then reports NOTIFY_CLICK (wParam = the index), so a
// handler may delete the strip. Indexes outside the strip or of hidden tabs select nothing.
//
// Tabs show icons, not text: a tab's text is its tooltip. With a background strip set through SetImage
// (frame 0 normal, frame 1 selected) each tab is drawn on its frame; without one, on a flat fill.
class ORV_API MTabCtrl : public MControlFont {
public:
    MTabCtrl(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

    const wchar_t* GetClassNameW() override;
    void DrawControl(Canvas& canvas, CRect clip) override;
    void SetControlRect(CRect rect) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) override;
    int OnCheckMouseResponse(unsigned flags, CPoint point) override;
    int SetControlFocus(int focus) override;
    // What the controls on the pages report climbs on to the strip's parent, as through a panel.
    LResult OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) override;

    // The icon is read from the skin folder (no cache; the tab owns it). Frames of 0 or fewer count as
    // one. The tab is as wide as `width`, else as one icon frame, unless SetItemWidth decided already.
    int InsertItem(unsigned itemId, const wchar_t* text, const wchar_t* icon, MControl* page, int frames = 1,
                   int width = 0);
    // Returns the previous selection; an index that names no visible tab changes nothing.
    int SetSelectItem(int index);
    int GetSelectItem() const { return m_selected; }
    int GetItemCount() const { return int(m_items.size()); }
    const TabItemInfo* GetItemInfo(int index) const;
    unsigned GetItemID(int index) const;
    int GetItemVisible(int index) const;
    int SetItemText(int index, CString text);
    void SetItemVisible(int index, int visible);
    // The selection stays on the same tab; deleting the selected tab selects its neighbour.
    void DeleteItem(int index);
    void SetItemWidth(int preferred, int minimum, int refresh);
    // A column of tabs (the main window's) rather than a row: tabs stack downwards, each as high as
    // SetItemHeight makes it, the selection mark on the left, Up and Down move between them.
    void SetVertical(int vertical);
    int IsVertical() const { return m_vertical; }
    // The column's counterpart of SetItemWidth: the preferred height when the column has room for it,
    // never less than the minimum.
    void SetItemHeight(int preferred, int minimum, int refresh);
    // Kept for the window descriptions that give it; the tabs' own widths come from SetItemWidth.
    void SetTabCtrlWidth(int width) { m_stripWidth = width; }
    int GetCtrlWidth() const { return m_stripWidth; }
    // 0 makes the tabs as high as the first tab's icon.
    void SetTabCtrlHeight(int height) { m_tabHeight = height; }
    // The height the tabs are laid out with.
    int GetCtrlHeight() const;
    void SetLeftRightPading(int left, int right) {
        m_padLeft = left;
        m_padRight = right;
    }
    void SetTopBottomPading(int top, int bottom) {
        m_padTop = top;
        m_padBottom = bottom;
    }
    void RefreshItems() { Layout(); }
    void SetTabCtrlVisible(int visible);
    // Only "MTabLayout": a page owned by the strip. Any other name gives null.
    MControl* CreatePanel(const wchar_t* className, unsigned id, CRect rect);

private:
    bool Selectable(int index) const;
    void Layout();
    void ShowPages(int on);
    int VisibleNeighbour(int index) const;
    int HotTabAt(CPoint point) const;
    void DrawTab(Canvas& canvas, const TabItemInfo& item, bool selected, bool highlighted) const;

    std::vector<TabItemInfo> m_items;
    int m_hot = -1;
    int m_selected = -1;
    int m_previous = -1;
    int m_tipIndex = -1;  // the tab whose tooltip was shown last
    int m_tabHeight = 0;
    int m_vertical = 0;
    int m_stripWidth = 0;
    int m_preferredWidth = 0;
    int m_minimumWidth = 0;
    int m_tabWidth = 0;
    int m_padLeft = 0;
    int m_padRight = 0;
    int m_padTop = 0;
    int m_padBottom = 0;
};

}  // namespace Orv
