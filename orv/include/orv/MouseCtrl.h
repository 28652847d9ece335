#pragma once

#include <vector>

#include "orv/MPanel.h"
#include "orv/Text.h"

namespace Orv {

// One button of the mouse picture: the function it shows, the button's number, and the callout from the
// button (p1) over a bend (p2) to the label (p3). Points are relative to the control.
struct MouseLabel {
    CString text;
    int keyValue = 0;
    int direction = 0;  // 1: the label to the right of p3; otherwise to the left of p1
    CPoint p1, p2, p3;
};

// The labels around the picture of the mouse on the button page: each button has a callout line to a
// small label showing its function, and the user picks a button by clicking its label. A press inside
// selects the label under the pointer (or none) and notifies NOTIFY_BUTTONDOWN with it; the release that
// follows on a label notifies NOTIFY_CLICK with it. The selection is written before either notification.
// The label background is the state image (two frames: normal, selected); without one the labels are
// drawn in the built-in look.
//
// Threads: every call belongs to the user-interface thread; code elsewhere that relabels the buttons posts
// to it first.
class ORV_API MouseCtrl : public MPanel {
public:
    static constexpr int kLabelWidth = 95;
    static constexpr int kLabelHeight = 30;

    MouseCtrl(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

    const wchar_t* GetClassNameW() override;
    void DrawControl(Canvas& canvas, CRect clip) override;
    void SetControlRect(CRect rect) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    int OnCheckMouseResponse(unsigned flags, CPoint point) override;

    // Appends a label; returns its index.
    int AddItem(CString text, int keyValue, int direction, CPoint p1, CPoint p2, CPoint p3);
    int DeleteAllItems();
    // -1 clears; an index that names no label changes nothing.
    void SetSelectItem(int index);
    int GetSelectItem() const { return m_selected; }
    int GetHoverItem() const { return m_hover; }
    int GetItemCount() const { return int(m_items.size()); }
    void SetItemText(int index, CString text);
    // Relabels the first label of that button; 0 when no label carries the key value.
    int SetItemKeyDesc(int keyValue, CString text);
    // 0 for an index that names no label.
    int GetItemKeyValue(int index) const;
    CString GetItemText(int index) const;
    void SetScaleValue(float scale);
    float GetScaleValue() const { return m_scale; }
    // The label's rectangle in window coordinates (also its hit area); empty for no such label.
    CRect GetLabelRect(int index) const;
    // The label under the point, -1 for none.
    int LabelAt(CPoint point) const;

private:
    bool Valid(int index) const { return index >= 0 && index < GetItemCount(); }
    void SetHover(int index);

    std::vector<MouseLabel> m_items;
    int m_hover = -1;
    int m_selected = -1;
    float m_scale = 1.0f;
    TextLayout m_layout;
};

}  // namespace Orv
