#pragma once

#include "orv/EditPanel.h"

namespace Orv {

// A small count typed in place (digits only, two of them) with two step buttons made when the field is
// attached: 20 adds one, 21 takes one away, each within the field's range. NumberEdit counts 0..20 with
// a plus button at the left and a minus at the right; NumberEdit2 counts 1..20 with up and down arrows
// stacked at the right. The value is clamped into the range when editing ends (Enter or loss of focus)
// and as soon as text is pasted. Codes: 30 editing began, 26 text changed, 29 editing ended, 2 a step
// button changed the value; the buttons' other codes go up with their own identifiers.
// User-interface thread only.
class ORV_API NumberEdit : public EditPanel {
public:
    static constexpr unsigned kAddId = 20;
    static constexpr unsigned kSubtractId = 21;
    static constexpr int kMaximum = 20;

    NumberEdit(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);
    ~NumberEdit() override;

    const wchar_t* GetClassNameW() override;
    void InitControl(ControlHost* manager) override;
    LResult OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) override;
    void SetControlRect(CRect rect) override;

    void SetEditText(const wchar_t* text);
    CString GetEditText();
    CString GetTitleEx() { return GetEditText(); }
    void SetTextRect(CRect rect);
    CRect GetTextRect();
    CRect CalcTextRect(int fontSize);
    void SetEditFont();
    void SetEditFont(const wchar_t* face, int size, int bold, int underline, int italic);
    Font GetDefaultFont() const { return GetFont(); }
    ColorRef GetEditTextColor() const { return ColorRefFromArgb(GetTextColor()); }
    ColorRef GetEditBKColor() const { return m_editBk; }
    // There is no separate edit window here; kept for callers that hand one over.
    void SetEditWindow(void*) {}
    // The smallest value the field holds (the largest is kMaximum).
    virtual int GetMinimum() const { return 0; }

protected:
    CRect EditTextRect() override;
    void DrawEditFrame(Canvas& canvas) override;
    int EditAlign() override { return 1; }
    void OnEditBegin() override;
    void OnEditChanged() override;
    void OnEditEnd() override;
    void OnEditPasted() override;
    // Where the two buttons go and which images they show.
    virtual void PlaceButtons();
    virtual const wchar_t* AddImage() const { return L"img_btn_addvalue.png"; }
    virtual const wchar_t* SubtractImage() const { return L"img_btn_subtract.png"; }
    virtual CRect AddRect() const;
    virtual CRect SubtractRect() const;
    virtual char AddGlyph() const { return '+'; }
    virtual char SubtractGlyph() const { return '-'; }

private:
    // Writes the value clamped into the range; true when the text changed.
    bool Clamp();
    void Step(int delta);

    ColorRef m_editBk = 0x333333;
    int m_corner = 6;
    CRect m_textRect;
    bool m_textRectSet = false;
    bool m_buttonsMade = false;
};

class ORV_API NumberEdit2 : public NumberEdit {
public:
    NumberEdit2(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

    const wchar_t* GetClassNameW() override;
    int GetMinimum() const override { return 1; }

protected:
    const wchar_t* AddImage() const override { return L"img_btn_value_up.png"; }
    const wchar_t* SubtractImage() const override { return L"img_btn_value_down.png"; }
    CRect AddRect() const override;
    CRect SubtractRect() const override;
    char AddGlyph() const override { return '^'; }
    char SubtractGlyph() const override { return 'v'; }
    CRect EditTextRect() override;
};

}  // namespace Orv
