/*
 * Creates the device pages' controls with their shared images, colours and fonts, and provides
 * id-based helpers that look a control up on a page and change it. Each maker creates the control
 * through the panel and then casts it to the expected class. If creation fails or yields another
 * class, the cast gives null, and the maker returns null or does nothing. The helpers likewise
 * treat a null page or an unknown id as nothing to do. ClampNumberText turns an edit's text into a
 * number within a range and says whether the edit must be rewritten.
 */
#include "ui/PageControls.h"

#include <cerrno>
#include <cwchar>
#include <cwctype>

#include "orv/Area.h"
#include "orv/CheckButton.h"
#include "orv/ImageButton.h"
#include "orv/MButton.h"
#include "orv/MComboBox.h"
#include "orv/MEdit.h"
#include "orv/MPicture.h"
#include "orv/MText.h"
#include "shell/LangText.h"

namespace vantrel::page {

using namespace Orv;

namespace {

// Creates the control at an empty rectangle with no title, for Layout to place later. The fifth
// argument is where MakeRadio and MakeEdit pass their `visible`, so controls made here start with
// 1 there.
MControl* Make(MPanel& page, const wchar_t* cls, unsigned id) {
    return page.CreateControl(cls, id, CRect(), L"", 1, 1);
}

}  // namespace

MText* MakeText(MPanel& page, unsigned id, int fontWidth, Argb colour) {
    auto* text = dynamic_cast<MText*>(Make(page, L"MText", id));
    if (!text) return nullptr;
    text->SetTextColor(colour);
    text->SetFontWidth(fontWidth);
    return text;
}

void MakeSection(MPanel& page, unsigned id) {
    if (auto* picture = dynamic_cast<MPicture*>(Make(page, L"MPicture", id))) {
        picture->SetImage(L"img_area.png", 1);
        picture->SetShowMode(SHOW_MODE_FRAME, 30);
    }
}

void MakeRoundArea(MPanel& page, unsigned id, Argb colour) {
    if (auto* area = dynamic_cast<CRoundArea*>(Make(page, L"CRoundArea", id))) area->SetColor(colour);
}

void MakeHelp(MPanel& page, unsigned id) {
    if (auto* help = dynamic_cast<CHelpButton*>(Make(page, L"CHelpButton", id)))
        help->SetImage(L"img_help.png", 4);
}

void MakeReset(MPanel& page, unsigned id) {
    if (auto* reset = dynamic_cast<CImageButton*>(Make(page, L"CImageButton", id)))
        reset->SetImage(L"btn_reset.png", 4);
}

MButton* MakeButton(MPanel& page, unsigned id) {
    auto* button = dynamic_cast<MButton*>(Make(page, L"MButton", id));
    if (!button) return nullptr;
    button->SetImage(L"img_button.png", 4);
    button->SetTextColor(kWhite);
    button->SetFontWidth(14);
    button->SetAlignment(DT_CENTER);
    return button;
}

MComboBox* MakeCombo(MPanel& page, unsigned id) {
    auto* combo = dynamic_cast<MComboBox*>(Make(page, L"MComboBox", id));
    if (!combo) return nullptr;
    combo->SetImage(L"img_combobox.png", 4);
    combo->SetTextColor(kWhite);
    combo->SetFont(kFontName, 14, 0);
    combo->SetAlignment(DT_CENTER);
    return combo;
}

// Created directly, not through Make, so that `visible` reaches CreateControl.
CRadioButton* MakeRadio(MPanel& page, unsigned id, const wchar_t* group, int visible) {
    auto* radio =
        dynamic_cast<CRadioButton*>(page.CreateControl(L"CRadioButton", id, CRect(), L"", visible, 1));
    if (!radio) return nullptr;
    radio->SetImage(L"btn_radiobox.png", 8);
    radio->SetTextColor(kWhite);
    radio->SetFontWidth(14);
    radio->SetGroupName(group);
    return radio;
}

MEdit* MakeEdit(MPanel& page, unsigned id, bool framed, int visible) {
    auto* edit = dynamic_cast<MEdit*>(page.CreateControl(L"MEdit", id, CRect(), L"", visible, 1));
    if (!edit) return nullptr;
    if (framed) edit->SetImage(L"img_edit.png", 4);
    edit->SetTextColor(kWhite);
    edit->SetFont(kFontName, 14, 0);
    edit->SetAlignment(DT_CENTER);
    return edit;
}

// Only a control that is an MControlFont takes a title, so any other control under `id` is left as
// it is. SetTipOf below works on any control.
void SetTextOf(MPanel* page, unsigned id, int text) {
    if (auto* control = Find<MControlFont>(page, id)) control->SetTitle(GetLangText(text).c_str());
}

void SetTipOf(MPanel* page, unsigned id, int text) {
    if (MControl* control = page ? page->GetControl(id) : nullptr)
        control->SetTooltip(GetLangText(text).c_str());
}

void Place(MPanel* page, unsigned id, CRect rect) {
    if (MControl* control = page ? page->GetControl(id) : nullptr) control->SetRect(rect);
}

void ShowControl(MPanel* page, unsigned id, bool show) {
    if (MControl* control = page ? page->GetControl(id) : nullptr) control->SetVisible(show ? 1 : 0);
}

// Skips leading blanks, reads a base-10 number with wcstoll and clamps it. With low 1 and high
// 200: "" or "abc" gives 1 with rewrite; " 250x" gives 200 with rewrite; " 50" gives 50 without
// rewrite, because the blanks were skipped before reading.
ClampedNumber ClampNumberText(const CString& text, int low, int high) {
    const wchar_t* begin = text.c_str();
    while (std::iswspace(*begin)) ++begin;
    wchar_t* end = nullptr;
    // errno is cleared so that an ERANGE afterwards can only come from this call.
    errno = 0;
    const long long read = std::wcstoll(begin, &end, 10);
    ClampedNumber result;
    if (end == begin) {
        result.value = low;
        result.rewrite = true;
        return result;
    }
    const bool overflow = errno == ERANGE;
    // On overflow wcstoll saturates, and the sign of that result picks the end: a huge negative
    // number gives low, a huge positive one gives high.
    long long value = overflow ? (read < 0 ? low : high) : read;
    if (value < low) value = low;
    if (value > high) value = high;
    result.value = int(value);
    // A number outside the range, or text after it, is shown again as the clamped number.
    result.rewrite = overflow || value != read || *end != L'\0';
    return result;
}

}  // namespace vantrel::page
