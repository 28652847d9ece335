/*
 * A menu row control. m_state is 0 normal, 1 hover, 2 pressed or 3 disabled. The mouse handlers
 * move between these states and send a click notification when the button is released over the
 * row. Drawing shows either a separator line or, in order, the state image or hover fill, the
 * check mark in a 20 px slot at the right, and single-line ellipsised text.
 */
#include <algorithm>

#include "orv/Canvas.h"
#include "orv/Manager.h"
#include "orv/MenuWnd.h"
#include "orv/Notify.h"

namespace Orv {

namespace {

constexpr Argb kText = 0xFFFFFFFF;
constexpr Argb kDisabledText = 0xFF808080;
constexpr Argb kSeparator = 0xFF4A4A52;
constexpr int kCheckBox = 20;  // the check mark's slot at the right end of a row

// The check mark is a three-point polyline around the slot's centre. A centre of (100,20) gives
// (95,20), (98.5,23.5) and (105,16).
void DrawTick(Canvas& canvas, const CRect& slot, Argb color) {
    const double cx = slot.left + slot.Width() / 2.0;
    const double cy = slot.top + slot.Height() / 2.0;
    const PointF tick[] = {{cx - 5, cy}, {cx - 1.5, cy + 3.5}, {cx + 5, cy - 4}};
    canvas.StrokePolyline(tick, color, 2);
}

}  // namespace

MenuItem::MenuItem(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, visible, enabled), m_hoverColor(Manager::GetSelectColor()) {
    // A disabled item starts in state 3.
    m_state = enabled ? 0 : 3;
    SetAlignment(DT_LEFT, DT_VCENTER);
}

const wchar_t* MenuItem::GetClassNameW() {
    return L"MenuItem";
}

void MenuItem::SetState(int state) {
    // An unchanged state causes no repaint.
    if (state == m_state) return;
    m_state = state;
    UpdateControl(1, 0);
}

void MenuItem::SetControlEnabled(int enabled) {
    MControlFont::SetControlEnabled(enabled);
    // Clearing the pressed flag means a re-enabled item never starts out stuck as pressed.
    SetPressed(0);
    m_state = enabled ? 0 : 3;
    UpdateControl(1, 0);
}

int MenuItem::OnControlMouseMove(unsigned, CPoint point) {
    // While the button is held, moving does not change the state, so the item stays at 2.
    if (m_separator || !IsEnabled() || IsPressed()) return 0;
    SetState(GetRect().PtInRect(point) ? 1 : 0);
    return 1;
}

int MenuItem::OnControlLButtonDown(unsigned, CPoint point) {
    if (m_separator || !IsEnabled() || !GetRect().PtInRect(point)) return 0;
    SetState(2);
    return 1;
}

int MenuItem::OnControlLButtonUp(unsigned, CPoint point) {
    if (m_separator || !IsEnabled()) return 0;
    SetPressed(0);
    const bool inside = GetRect().PtInRect(point);
    SetState(inside ? 1 : 0);
    // Last: the handler may close the menu and with it this item.
    if (inside) SendMessageW(NOTIFY_CLICK, 0, 0);
    return 1;
}

int MenuItem::SetCheck(int check) {
    // Only a checkable, enabled item changes, and the current check is returned either way.
    // MenuWnd calls SetControlCheck directly instead.
    if (m_checkable && IsEnabled()) SetControlCheck(check);
    return m_check;
}

void MenuItem::SetControlCheck(int check) {
    // Any nonzero value counts as 1, so 2 and 1 do not cause a second repaint.
    check = check ? 1 : 0;
    if (check == m_check) return;
    m_check = check;
    UpdateControl(1, 0);
}

void MenuItem::SetSeparator(int separator) {
    m_separator = separator ? 1 : 0;
    // A separator stops responding to the mouse.
    SetRresponse(!m_separator);
    UpdateControl(1, 0);
}

void MenuItem::SetTextOffset(int offset) {
    m_textOffset = offset;
    UpdateControl(1, 0);
}

void MenuItem::SetHoverInset(int inset) {
    m_hoverInset = inset;
    UpdateControl(1, 0);
}

void MenuItem::SetHoverColor(Argb color) {
    m_hoverColor = color;
    UpdateControl(1, 0);
}

void MenuItem::SetHoverImage(const CString& file) {
    // An empty name or a missing manager clears the image.
    m_hoverImage = file.empty() || !GetManager() ? nullptr : GetManager()->LoadSkinImage(file.c_str());
    UpdateControl(1, 0);
}

void MenuItem::SetCheckImage(const CString& file) {
    m_checkImage = file.empty() || !GetManager() ? nullptr : GetManager()->LoadSkinImage(file.c_str());
    UpdateControl(1, 0);
}

void MenuItem::DrawControl(Canvas& canvas, CRect) {
    DrawCached(canvas, [this](Canvas& c) {
        const CRect rect = GetRect();
        if (m_separator) {
            c.FillRect(RectF(rect.left, rect.top, rect.Width(), 1), kSeparator);
            return;
        }
        // A row is lit when hovered, or when pressed and not checkable.
        const bool lit = m_state == 1 || (m_state == 2 && !m_checkable);
        if (const Bitmap* strip = GetStateImage(); strip && GetFrames() > 0 && GetFrameWidth() > 0) {
            // The frame is clamped to the strip, so a 3-frame strip shows frame 2 for the disabled
            // state.
            const int frame = std::min(m_state, GetFrames() - 1);
            c.DrawBitmap(*strip,
                         CRect(frame * GetFrameWidth(), 0, (frame + 1) * GetFrameWidth(), GetImageHeight()),
                         RectF(rect));
        } else if (lit) {
            const CRect fill(rect.left + m_hoverInset, rect.top, rect.right - m_hoverInset, rect.bottom);
            if (m_hoverImage && !m_hoverImage->IsNull())
                c.DrawBitmap(*m_hoverImage, CRect(0, 0, m_hoverImage->Width(), m_hoverImage->Height()),
                             RectF(fill));
            else
                c.FillRoundRect(RectF(fill), 3, m_hoverColor);
        }
        const Argb text = m_state == 3 ? kDisabledText : kText;
        // With rect.right 200, the check slot spans 176 to 196.
        const CRect slot(rect.right - kCheckBox - 4, rect.top, rect.right - 4, rect.bottom);
        if (m_check) {
            if (m_checkImage && !m_checkImage->IsNull()) {
                const int w = m_checkImage->Width(), h = m_checkImage->Height();
                c.DrawBitmap(*m_checkImage, slot.left + (slot.Width() - w) / 2,
                             slot.top + (slot.Height() - h) / 2);
            } else {
                // The tick takes the text colour when the row is lit or disabled, and the select
                // colour otherwise.
                DrawTick(c, slot, lit || m_state == 3 ? text : Manager::GetSelectColor());
            }
        }
        TextLayout& layout = GetGDIFont();
        layout.SetWrap(TextWrap::SingleLineEllipsis);
        // The text stops 4 px before the check slot. With left 2, slot 176 and offset 12, the
        // width is 158, and it is never less than 1.
        layout.SetWidth(std::max(1, slot.left - rect.left - m_textOffset - 4));
        const int y = rect.top + (rect.Height() - layout.Size().y) / 2;
        // The clip keeps the text inside its own row.
        c.PushClip(rect);
        c.DrawText(layout, rect.left + m_textOffset, y, text);
        c.PopClip();
    });
}

}  // namespace Orv
