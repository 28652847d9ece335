#pragma once

#include <vector>

#include "orv/MPanel.h"
#include "orv/Text.h"

namespace Orv {

struct ReportItem {
    CString text;
    int value = 0;
    int colour = 0;
};

// The report-rate choice: items side by side, 120 pixels apart, each a rounded box with its text; the
// selected and the hot item are outlined in the theme colour. A press on an item selects it and notifies
// NOTIFY_BUTTONDOWN, the release on it NOTIFY_CLICK, both with its index.
//
// Indexes name an item only when 0 <= index < count; anything else is refused and changes nothing.
//
// Threads: user-interface thread only; the device side posts the rates it hears to that thread.
class ORV_API ReporteCtrl : public MPanel {
public:
    static constexpr int kItemPitch = 120;
    static constexpr int kItemLeft = 11;
    static constexpr int kItemWidth = 98;

    ReporteCtrl(MObject* parent, unsigned id, CRect rect, int visible = 1);

    const wchar_t* GetClassNameW() override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    void SetControlRect(CRect rect) override;
    void DrawControl(Canvas& canvas, CRect clip) override;

    int AddItem(const CString& text, int value, int colour);
    int DeleteAllItems();
    int GetItemCount() const { return int(m_items.size()); }
    // -1 clears; an index that names no item changes nothing.
    void SetSelectItem(int index);
    int GetSelectItem() const { return m_selected; }
    // Selects the first item with the value; nothing changes when none has it.
    void SetSelectItemValue(int value);
    // 0 outside the list.
    int GetItemKeyValue(int index) const;
    CString GetItemKeyName(int index) const;
    // 0 (nothing changed) for an index that names no item.
    int SetItemText(int index, const CString& text);
    int GetHotItem() const { return m_hover; }
    // The item's hit rectangle in window coordinates; empty for no such item.
    CRect GetItemRect(int index) const;
    static void DrawRectange(Canvas& canvas, double x, double y, double w, double h, double r, Argb colour);

private:
    int ItemAt(CPoint point) const;
    void Select(int index);

    std::vector<ReportItem> m_items;
    int m_hover = -1;
    int m_selected = -1;
    int m_pressed = -1;
    TextLayout m_layout;
};

}  // namespace Orv
