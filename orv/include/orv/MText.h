#pragma once

#include "orv/MControlFont.h"

namespace Orv {

// A label: the title in the control's font, colour and alignment. It never takes input, so it is always
// built disabled. One line by default, cut at the control's edges; multi-line text wraps at words.
class ORV_API MText : public MControlFont {
public:
    MText(MObject* parent, unsigned id, CRect rect, const wchar_t* text, int visible = 1);

    const wchar_t* GetClassNameW() override;
    void DrawControl(Canvas& canvas, CRect clip) override;

    void EnableMultiLine(int multiLine);
    int IsMultiLine() const { return m_multiLine; }
    // Size of the title as it is drawn (wrapped to the control's width in multi-line mode).
    CPoint GetTextSize();

private:
    TextLayout& PreparedLayout();

    int m_multiLine = 0;
};

}  // namespace Orv
