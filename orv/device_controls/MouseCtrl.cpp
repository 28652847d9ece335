/*
 * Draws callout labels around a picture: each item has three points in control coordinates forming
 * a line to its label, a direction choosing the side of the label, a key value for lookup and a
 * text. Labels are fixed kLabelWidth by kLabelHeight boxes placed from the points, and LabelAt
 * walks items in order, so the first overlapping label wins. Hover shows the label text as a
 * tooltip; press and release set the selection and notify the page. Labels draw from a two-frame
 * skin strip when one is set, or as rounded boxes.
 */
#include "orv/MouseCtrl.h"

#include <cmath>

#include "orv/Bitmap.h"
#include "orv/Canvas.h"
#include "orv/ControlHost.h"
#include "orv/Manager.h"
#include "orv/Notify.h"

namespace Orv {

namespace {

constexpr Argb kIdleLine = 0xFF515151;
constexpr Argb kLabelFill = 0xFF23242B;
constexpr Argb kLabelEdge = 0xFF3A3B45;
constexpr Argb kWhite = 0xFFFFFFFF;
constexpr int kFrames = 2;
constexpr int kCorner = 6;

}  // namespace

MouseCtrl::MouseCtrl(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MPanel(parent, id, rect, visible, enabled) {
    m_layout.SetWrap(TextWrap::SingleLineEllipsis);
    m_layout.SetAlign(TextAlign::Center);
    // Four pixels of margin on each side of the label, matching the x offset used when drawing.
    m_layout.SetWidth(kLabelWidth - 8);
}

const wchar_t* MouseCtrl::GetClassNameW() {
    return L"MouseCtrl";
}

void MouseCtrl::SetControlRect(CRect rect) {
    // The labels are the content: no child sizes it, so the panel never scrolls.
    MControl::SetControlRect(rect);
    PlaceScrollBars(rect);
}

int MouseCtrl::OnCheckMouseResponse(unsigned, CPoint) {
    return 1;
}

int MouseCtrl::AddItem(CString text, int keyValue, int direction, CPoint p1, CPoint p2, CPoint p3) {
    m_items.push_back(MouseLabel{std::move(text), keyValue, direction, p1, p2, p3});
    UpdateControl(1, 0);
    // Returns the new item's index.
    return GetItemCount() - 1;
}

int MouseCtrl::DeleteAllItems() {
    m_items.clear();
    m_hover = -1;
    m_selected = -1;
    ClearTooltip();
    UpdateControl(1, 0);
    return 1;
}

void MouseCtrl::SetSelectItem(int index) {
    // Index -1 clears the selection; any other invalid index is ignored.
    if ((index != -1 && !Valid(index)) || index == m_selected) return;
    m_selected = index;
    UpdateControl(1, 0);
}

void MouseCtrl::SetItemText(int index, CString text) {
    if (!Valid(index) || m_items[std::size_t(index)].text == text) return;
    m_items[std::size_t(index)].text = std::move(text);
    UpdateControl(1, 0);
}

int MouseCtrl::SetItemKeyDesc(int keyValue, CString text) {
    // Only the first item with the key is changed; the control repaints even when none matches.
    for (MouseLabel& item : m_items) {
        if (item.keyValue != keyValue) continue;
        item.text = std::move(text);
        UpdateControl(1, 0);
        return 1;
    }
    UpdateControl(1, 0);
    return 0;
}

int MouseCtrl::GetItemKeyValue(int index) const {
    return Valid(index) ? m_items[std::size_t(index)].keyValue : 0;
}

CString MouseCtrl::GetItemText(int index) const {
    return Valid(index) ? m_items[std::size_t(index)].text : CString();
}

void MouseCtrl::SetScaleValue(float scale) {
    // Written so NaN fails the first test; zero, negatives and infinities are refused too.
    if (!(scale > 0.0f) || !std::isfinite(scale)) return;
    m_scale = scale;
    UpdateControl(1, 0);
}

CRect MouseCtrl::GetLabelRect(int index) const {
    if (!Valid(index)) return CRect();
    const MouseLabel& item = m_items[std::size_t(index)];
    const CPoint origin = GetRect().TopLeft();
    // Direction 1 puts the label to the right, starting 1 pixel past p3 and centred on p3.y; any
    // other direction ends it 1 pixel left of p1.
    const CPoint at = item.direction == 1 ? CPoint(item.p3.x + 1, item.p3.y - kLabelHeight / 2)
                                          : CPoint(item.p1.x - kLabelWidth - 1, item.p1.y - kLabelHeight / 2);
    return CRect(origin.x + at.x, origin.y + at.y, origin.x + at.x + kLabelWidth,
                 origin.y + at.y + kLabelHeight);
}

int MouseCtrl::LabelAt(CPoint point) const {
    if (!GetRect().PtInRect(point)) return -1;
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetLabelRect(i).PtInRect(point)) return i;
    return -1;
}

void MouseCtrl::SetHover(int index) {
    if (index == m_hover) return;
    m_hover = index;
    // The tooltip area is the label box, so it follows the label the pointer is over.
    if (index >= 0)
        SetTooltip(m_items[std::size_t(index)].text, GetLabelRect(index));
    else
        ClearTooltip();
    UpdateControl(1, 0);
}

int MouseCtrl::OnControlMouseMove(unsigned, CPoint point) {
    if (!IsVisible()) return 0;
    SetHover(LabelAt(point));
    return GetRect().PtInRect(point) ? 1 : 0;
}

int MouseCtrl::OnControlLButtonDown(unsigned, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) return 0;
    const int index = LabelAt(point);
    // A press off every label clears the selection and still reports -1.
    m_selected = index;
    UpdateControl(1, 0);
    SendMessageW(NOTIFY_BUTTONDOWN, WParam(index));
    return 1;
}

int MouseCtrl::OnControlLButtonUp(unsigned, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) return 0;
    const int index = LabelAt(point);
    m_selected = index;
    UpdateControl(1, 0);
    // Only a release on a label counts as a click.
    if (index >= 0) SendMessageW(NOTIFY_CLICK, WParam(index));
    return 1;
}

void MouseCtrl::DrawControl(Canvas& canvas, CRect) {
    const CRect r = GetRect();
    canvas.PushClip(r);
    const Argb accent = Manager::GetSelectColor();
    const Bitmap* strip = GetStateImage();
    // The strip must be at least two pixels wide to hold both frames.
    const bool skinned = strip && !strip->IsNull() && strip->Width() >= kFrames && strip->Height() > 0;
    m_layout.SetFont(GetFont());
    for (int i = 0; i < GetItemCount(); ++i) {
        const MouseLabel& item = m_items[std::size_t(i)];
        const bool selected = i == m_selected;
        const bool lit = selected || i == m_hover;
        // Half-pixel offsets put 1-pixel strokes on pixel centres.
        const auto at = [&r](CPoint p) { return PointF{r.left + p.x + 0.5, r.top + p.y + 0.5}; };
        const PointF callout[] = {at(item.p1), at(item.p2), at(item.p3)};
        canvas.StrokePolyline(callout, lit ? accent : kIdleLine, 1);
        // The dot sits on the end away from the label: p1 when the label is beside p3, else p3.
        const PointF dot = item.direction == 1 ? callout[0] : callout[2];
        canvas.FillEllipse(RectF(dot.x - 2.5, dot.y - 2.5, 5, 5), lit ? kWhite : kIdleLine);

        const CRect label = GetLabelRect(i);
        if (skinned) {
            const int w = strip->Width() / kFrames;
            const int frame = selected ? 1 : 0;
            canvas.DrawNineGrid(*strip, CRect(frame * w, 0, (frame + 1) * w, strip->Height()), label,
                                Borders{kCorner, kCorner, kCorner, kCorner});
        } else {
            const RectF box(label.left + 0.5, label.top + 0.5, label.Width() - 1, label.Height() - 1);
            canvas.FillRoundRect(box, 5, selected ? accent : kLabelFill);
            canvas.StrokeRoundRect(box, 5, lit ? accent : kLabelEdge, 1);
        }
        if (item.text.empty()) continue;
        m_layout.SetText(item.text);
        const CPoint size = m_layout.Size();
        canvas.DrawText(m_layout, label.left + 4, label.top + (label.Height() - size.y) / 2,
                        lit ? kWhite : GetTextColor());
    }
    canvas.PopClip();
}

}  // namespace Orv
