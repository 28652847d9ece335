#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orv/Color.h"
#include "orv/MPanel.h"
#include "orv/Text.h"
#include "orv/TextInput.h"

namespace Orv {

class EditField;

// The sensitivity stages of the mouse as a row of cards, one per stage: the stage's indicator colour in a
// block on top with the caption "DPI n", and its DPI value below. One card is selected (its frame and value
// in the accent), one colour block is the "colour card" (last clicked), and the value of the selected card
// can be typed over in place on the library's editing engine.
//
// Pointer: a release on a card's colour block (its top 40 pixels) selects the card, makes it the colour card
// and raises NOTIFY_SELECT (9); a release below raises NOTIFY_CLICK (2); both only when the press was on the
// same card. A press on a card's value starts editing it (NOTIFY_EDIT_BEGIN, 30). Every change of the typed
// text raises NOTIFY_EDIT_CHANGED (26). Editing ends with Enter, the loss of focus (a press anywhere else,
// another card included), SetSelectItem, ShowEdit on another card or HideEdit: the typed value is written
// into the card that was being edited, whichever card is selected by then, and only then is NOTIFY_EDIT_END
// (29) raised, so a handler of 29 reads the new value. Escape ends editing without saving. An empty text
// keeps the card's value; other values are taken as typed (at most 5 digits: the page range-checks them).
//
// Threads: every call belongs to the user-interface thread, the worker's and the notification handler's
// included: they post their updates to it. The control therefore has no lock.
class ORV_API DPIControl : public MPanel, public TextInputClient {
public:
    static constexpr int kCardWidth = 110;
    // Card i spans kCardPitch * i ... kCardPitch * i + kCardWidth: six cards take 760 pixels.
    static constexpr int kCardPitch = 130;
    static constexpr int kColorBlockHeight = 40;
    static constexpr int kEditLimit = 5;
    // What GetDPIValue answers before the first card and past the last one.
    static constexpr int kValueBeforeFirst = 50;
    static constexpr int kValuePastLast = 26000;

    DPIControl(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);
    ~DPIControl() override;

    const wchar_t* GetClassNameW() override;
    void DrawControl(Canvas& canvas, CRect clip) override;
    int SetControlFocus(int focus) override;
    void SetControlRect(CRect rect) override;
    void SetControlVisible(int visible) override;
    void SetControlEnabled(int enabled) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlSetCursor(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    int OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) override;
    // The stored editor text; copied into the editor while one is being edited.
    void SetControlTitle(const wchar_t* title) override;
    CString GetControlTitle() override;

    // TextInputClient: digits typed into the card being edited.
    int OnTextInput(const std::string& utf8) override;
    int OnTextComposition(const std::string& utf8, int cursor) override;
    bool IsTakingText() override;

    // Appends a card (colour in COLORREF order 0x00BBGGRR); returns its index. The first card of an empty
    // list becomes the selected one, as the control always started with card 0 selected; the selection thus
    // never names a card that does not exist.
    int AddItem(int dpi, int color);
    // Removes every card: nothing is selected, hovered or the colour card (-1). An edit in progress ends
    // without saving (its card is gone) and NOTIFY_EDIT_END is raised once the list is empty.
    void ClearList();
    int GetItemCount() const { return int(m_items.size()); }
    // Both ignore an index outside the list.
    void SetDPIValue(int index, int dpi);
    void SetDPIColorValue(int index, int color);
    // kValueBeforeFirst below 0, kValuePastLast past the last card, else the card's DPI.
    int GetDPIValue(int index) const;
    // 0 outside the list.
    int GetDPIColorValue(int index) const;
    // Ends editing (saving into the edited card, then NOTIFY_EDIT_END), then selects the card; -1 selects
    // none. Any other index outside the list is ignored and changes nothing.
    void SetSelectItem(int index);
    int GetSelectItem() const { return m_selectItem; }
    int GetColorItem() const { return m_colorItem; }
    int GetHoverItem() const { return m_hoverItem; }
    // 0 the colour block, 1 below it, -1 nothing hovered.
    int GetHoverPart() const { return m_hoverPart; }

    // Starts editing the selected card's value (visible and enabled only; nothing without a selected card):
    // the editor shows the card's DPI with the caret at the end and takes the focus; NOTIFY_EDIT_BEGIN.
    void ShowEdit();
    // Saves the typed value into the edited card, ends editing, then NOTIFY_EDIT_END. Nothing when not
    // editing.
    void HideEdit();
    int IsEditing() const { return m_editItem >= 0; }
    // The card being edited, -1 when none.
    int GetEditItem() const { return m_editItem; }
    void SetEditText(const wchar_t* text);
    // The editor's text while editing, else the stored text.
    CString GetEditText();
    CString GetTitleEx() const { return m_editText; }
    // There is no separate editor window here; kept for callers that hand one over.
    void SetEditWindow(void*) {}
    // The font of the captions, values and editor: the control's font, bold.
    Font GetDefaultFont() const;
    // The editor's colours (COLORREF): red text on the cards' dark fill.
    ColorRef GetEditBKColor() const { return MakeColorRef(35, 28, 20); }
    ColorRef GetEditTextColor() const { return MakeColorRef(255, 28, 20); }

    // Card geometry in window coordinates; empty outside the list. The editor box is where the value stands.
    CRect GetItemRect(int index) const;
    CRect GetEditRect(int index) const;
    // The card under a window point, -1 when none (outside the control too).
    int ItemAt(CPoint point) const;

    // A rectangle with its top corners (DrawRectange) or bottom corners (DrawRectange2) rounded with radius
    // r, filled in colour; with outline set, first a 2-pixel outline in the selection colour around it.
    static void DrawRectange(Canvas& canvas, double x, double y, double w, double h, double r, Argb colour,
                             bool outline);
    static void DrawRectange2(Canvas& canvas, double x, double y, double w, double h, double r, Argb colour,
                              bool outline);

    // The engine underneath, for the library's own tests and tools.
    EditField& Field() { return *m_field; }

private:
    struct Item {
        int dpi = 0;
        int color = 0;
        TextLayout caption;
        TextLayout value;
    };

    bool Valid(int index) const { return index >= 0 && index < GetItemCount(); }
    // Ends editing; saves into the edited card when `save`. Returns false when the control was removed by
    // the NOTIFY_EDIT_END handler.
    bool EndEdit(bool save);
    void PrepareField();
    void Refresh();
    void TextChanged();
    void SetHover(int item, int part);
    void DrawCard(Canvas& canvas, int index);

    std::vector<std::unique_ptr<Item>> m_items;
    int m_hoverItem = -1;
    int m_colorItem = -1;
    int m_hoverPart = -1;
    int m_selectItem = -1;
    int m_pressItem = -1;
    int m_editItem = -1;
    bool m_dragging = false;
    CString m_editText;
    std::unique_ptr<EditField> m_field;
};

}  // namespace Orv
