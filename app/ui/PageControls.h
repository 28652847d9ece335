#pragma once

#include "orv/Color.h"
#include "orv/MPanel.h"
#include "orv/String.h"

namespace Orv {
class MButton;
class CRadioButton;
class MComboBox;
class MEdit;
class MControl;
class MControlFont;
class MText;
}  // namespace Orv

namespace vantrel::page {

// The look the device pages share, so every page draws its sections, headings, help marks and buttons
// the same way.

inline constexpr Orv::Argb kWhite = 0xFFFFFFFF;
inline constexpr Orv::Argb kMutedText = 0xFFB4B4B4;
// The font the pages' selectors and edits use.
inline constexpr const wchar_t* kFontName = L"Open Sans";

template <class T>
T* Find(Orv::MPanel* page, unsigned id) {
    return page ? dynamic_cast<T*>(page->GetControl(id)) : nullptr;
}

// A white text of the given size.
Orv::MText* MakeText(Orv::MPanel& page, unsigned id, int fontWidth = 14, Orv::Argb colour = kWhite);
// The framed panel ("img_area.png") a section sits on.
void MakeSection(Orv::MPanel& page, unsigned id);
// A page's background ("CRoundArea" in the page colour).
void MakeRoundArea(Orv::MPanel& page, unsigned id, Orv::Argb colour);
// The "?" mark whose bubble shows its title.
void MakeHelp(Orv::MPanel& page, unsigned id);
// The circular-arrow reset button.
void MakeReset(Orv::MPanel& page, unsigned id);
// A text button ("img_button.png").
Orv::MButton* MakeButton(Orv::MPanel& page, unsigned id);
// A drop-down selector ("img_combobox.png", white text, centred).
Orv::MComboBox* MakeCombo(Orv::MPanel& page, unsigned id);
// A radio button of `group` ("btn_radiobox.png", white text).
Orv::CRadioButton* MakeRadio(Orv::MPanel& page, unsigned id, const wchar_t* group, int visible = 1);
// A one-line edit ("img_edit.png" when framed, white centred text in the pages' font).
Orv::MEdit* MakeEdit(Orv::MPanel& page, unsigned id, bool framed = true, int visible = 1);

// Sets a control's title (or tooltip, for the image buttons) to language text `text`.
void SetTextOf(Orv::MPanel* page, unsigned id, int text);
void SetTipOf(Orv::MPanel* page, unsigned id, int text);
void Place(Orv::MPanel* page, unsigned id, Orv::CRect rect);
void ShowControl(Orv::MPanel* page, unsigned id, bool show);

// A number typed into an edit, clamped to [low, high]; text without a number gives `low`. `rewrite`
// says the edit must show the clamped number instead of what was typed.
struct ClampedNumber {
    int value = 0;
    bool rewrite = false;
};
ClampedNumber ClampNumberText(const Orv::CString& text, int low, int high);

}  // namespace vantrel::page
