/*
 * MText draws one caption in the control font, either on a single line or word-wrapped, through
 * the control's drawing cache. PreparedLayout sets the wrap mode on the font layout before each
 * size query and each draw, so the measured size matches what is drawn.
 */
#include "orv/MText.h"

#include "orv/Canvas.h"

namespace Orv {

MText::MText(MObject* parent, unsigned id, CRect rect, const wchar_t* text, int visible)
    : MControlFont(parent, id, rect, visible, 0) {
    SetControlTitle(text);
}

const wchar_t* MText::GetClassNameW() {
    return L"MText";
}

void MText::EnableMultiLine(int multiLine) {
    // The values are compared as truth values, so switching from 1 to 2 counts as no change and
    // causes no repaint.
    if (!multiLine == !m_multiLine) return;
    m_multiLine = multiLine ? 1 : 0;
    UpdateControl(1, 0);
}

TextLayout& MText::PreparedLayout() {
    TextLayout& layout = GetGDIFont();
    layout.SetWrap(m_multiLine ? TextWrap::WordWrap : TextWrap::SingleLine);
    return layout;
}

CPoint MText::GetTextSize() {
    return PreparedLayout().Size();
}

void MText::DrawControl(Canvas& canvas, CRect) {
    DrawCached(canvas, [this](Canvas& cache) {
        const CRect rect = GetRect();
        TextLayout& layout = PreparedLayout();
        int h = 0, v = 0;
        GetAlignment(h, v);
        const int height = layout.Size().y;
        // For a 14-high text in a rect at top 10 and 30 high, centring gives y = 10 + (30 - 14) /
        // 2 = 18.
        const int y = v == DT_VCENTER  ? rect.top + (rect.Height() - height) / 2
                      : v == DT_BOTTOM ? rect.bottom - height
                                       : rect.top;
        cache.PushClip(rect);
        cache.DrawText(layout, rect.left, y, GetTextColor());
        cache.PopClip();
    });
}

}  // namespace Orv
