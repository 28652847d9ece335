/*
 * Builds and runs the settings page, which holds the language choice, autostart, start minimised,
 * close behaviour and three web links. Build creates and styles the controls, then fills in texts
 * and stored state. Layout centres a 640-wide column in the page, and OnClick turns each click
 * into a write to the matching setting or opens a link. Before Build, page_ is null and the other
 * methods find no controls.
 */
#include "ui/SettingsPage.h"

#include <utility>

#include "orv/Area.h"
#include "orv/CheckButton.h"
#include "orv/ImageButton.h"
#include "orv/MComboBox.h"
#include "orv/MPanel.h"
#include "orv/MPicture.h"
#include "orv/MText.h"
#include "orv/TextButton.h"
#include "platform/UriLauncher.h"
#include "shell/AppSettings.h"
#include "shell/Autorun.h"
#include "shell/LangText.h"
#include "shell/Language.h"

namespace vantrel {

using namespace Orv;

namespace {

// Ids of the page's own controls; the ids that OnClick handles are public in the class.
constexpr unsigned kBackground = 245;
constexpr unsigned kLanguageLabel = 247;
constexpr unsigned kStartHeading = 249;
constexpr unsigned kSeparatorOne = 252;
constexpr unsigned kSeparatorTwo = 253;
constexpr unsigned kCloseHeading = 254;
constexpr unsigned kAbout = 257;
constexpr Argb kWhite = 0xFFFFFFFF;
// Group name shared by the two close-behaviour radios.
constexpr const wchar_t* kExitGroup = L"IDC_SET_STC_EXITMODE";

// The texts of the page: control and language text.
constexpr std::pair<unsigned, int> kTexts[] = {
    {kLanguageLabel, 100},
    {kStartHeading, 101},
    {SettingsPage::kAutorun, 102},
    {SettingsPage::kStartMinimised, 103},
    {kCloseHeading, 109},
    {SettingsPage::kHideOnClose, 110},
    {SettingsPage::kEndOnClose, 111},
    {kAbout, 2},
    {SettingsPage::kWebsite, 3},
    {SettingsPage::kFeedback, 112},
    {SettingsPage::kQuestions, 113},
};

// Finds control `id` as a `T`; returns null when there is no page, no such control, or a control
// of another type.
template <class T>
T* Find(MPanel* page, unsigned id) {
    return page ? dynamic_cast<T*>(page->GetControl(id)) : nullptr;
}

}  // namespace

void SettingsPage::Build(MPanel& page, SoftwareLinks links) {
    page_ = &page;
    links_ = std::move(links);
    // Creates a control of class `cls` with an empty rectangle; Layout gives it its real rectangle
    // later.
    const auto make = [&page](const wchar_t* cls, unsigned id, int enabled = 1) {
        return page.CreateControl(cls, id, CRect(), L"", 1, enabled);
    };
    if (auto* background = dynamic_cast<MPicture*>(make(L"MPicture", kBackground))) {
        background->SetImage(L"img_config_area.png", 1);
        background->SetShowMode(SHOW_MODE_FRAME, 30);
    }
    if (auto* back = dynamic_cast<CImageButton*>(make(L"CImageButton", kReturn)))
        back->SetImage(L"img_return.png", 4);
    // The about heading is 20 wide and centred; the other three headings are 16 wide.
    for (unsigned id : {kLanguageLabel, kStartHeading, kCloseHeading, kAbout}) {
        if (auto* text = dynamic_cast<MText*>(make(L"MText", id))) {
            text->SetTextColor(kWhite);
            text->SetFontWidth(id == kAbout ? 20 : 16);
            if (id == kAbout) text->SetAlignment(DT_CENTER);
        }
    }
    if (auto* language = dynamic_cast<MComboBox*>(make(L"MComboBox", kLanguage))) {
        language->SetImage(L"img_combobox.png", 4);
        language->SetFont(L"Open Sans", 14, 0);
        language->SetTextColor(kWhite);
        language->SetAlignment(DT_CENTER);
        // Each item carries its language id as data, so the current language is selected by data
        // and OnClick reads the choice with GetCurData.
        language->AddItem(L"Portugu\u00EAs", kLanguagePortuguese);
        language->AddItem(L"English", kLanguageEnglish);
        language->SelectData(GetLanguageId());
    }
    for (unsigned id : {kAutorun, kStartMinimised}) {
        if (auto* box = dynamic_cast<CCheckButton*>(make(L"CCheckButton", id))) {
            box->SetImage(L"btn_checkbox.png", 8);
            box->SetTextColor(kWhite);
            box->SetFontWidth(16);
        }
    }
    for (unsigned id : {kHideOnClose, kEndOnClose}) {
        if (auto* radio = dynamic_cast<CRadioButton*>(make(L"CRadioButton", id))) {
            radio->SetImage(L"btn_radiobox.png", 8);
            radio->SetGroupName(kExitGroup);
            radio->SetTextColor(kWhite);
            radio->SetFontWidth(16);
        }
    }
    // Separators are areas, made with CreateArea rather than CreateControl; Layout gives them
    // one-pixel-high rectangles.
    for (unsigned id : {kSeparatorOne, kSeparatorTwo})
        if (auto* line = dynamic_cast<CArea*>(page.CreateArea(L"CArea", id, CRect(), L"", 1, 1)))
            line->SetTransparent(0, 0, 0xE6E6E6);
    for (unsigned id : {kWebsite, kFeedback, kQuestions}) {
        if (auto* link = dynamic_cast<CTextButton*>(make(L"CTextButton", id))) {
            link->SetFontWidth(20);
            link->SetAlignment(DT_CENTER);
        }
    }
    // Texts come first, then the stored state; ReadState only sets checks and enabled flags.
    ApplyTexts();
    ReadState();
}

void SettingsPage::Layout(CRect page) {
    if (!page_) return;
    const auto place = [this](unsigned id, CRect rect) {
        if (MControl* control = page_->GetControl(id)) control->SetRect(rect);
    };
    // Centres the 640-wide column; for example, a page 1000 wide starting at 0 gives left 180, and
    // the background then spans 140 to 860.
    const int left = page.left + (page.Width() - 640) / 2;
    const int top = page.top + 40;
    place(kBackground, CRect(left - 40, top - 20, left + 680, page.bottom - 20));
    place(kReturn, CRect(page.left + 20, page.top + 10, page.left + 60, page.top + 50));
    place(kLanguageLabel, CRect(left, top, left + 300, top + 30));
    place(kLanguage, CRect(left + 340, top, left + 640, top + 32));
    place(kSeparatorOne, CRect(left, top + 60, left + 640, top + 61));
    place(kStartHeading, CRect(left, top + 80, left + 640, top + 110));
    place(kAutorun, CRect(left + 20, top + 120, left + 640, top + 144));
    place(kStartMinimised, CRect(left + 20, top + 156, left + 640, top + 180));
    place(kSeparatorTwo, CRect(left, top + 210, left + 640, top + 211));
    place(kCloseHeading, CRect(left, top + 230, left + 640, top + 260));
    place(kHideOnClose, CRect(left + 20, top + 270, left + 640, top + 294));
    place(kEndOnClose, CRect(left + 20, top + 306, left + 640, top + 330));
    place(kAbout, CRect(left, top + 380, left + 640, top + 410));
    // Places the three links side by side, each 200 wide at a 220 pitch; this relies on kWebsite,
    // kFeedback and kQuestions being consecutive.
    for (int i = 0; i < 3; ++i) {
        const int x = left + i * 220;
        place(kWebsite + unsigned(i), CRect(x, top + 430, x + 200, top + 460));
    }
}

void SettingsPage::ReadState() {
    // Start minimised shows checked only when autorun is on and its stored flag is exactly 1.
    const bool autorun = IsAutorunOn();
    if (auto* box = Find<CCheckButton>(page_, kAutorun)) box->SetCheck(autorun ? 1 : 0);
    if (auto* box = Find<CCheckButton>(page_, kStartMinimised)) {
        // The box is enabled before its check is set; its final enabled state then follows
        // autorun.
        box->SetEnabled(1);
        box->SetCheck(autorun && GetRegistryInt(L"autorun_minimize") == 1 ? 1 : 0);
        box->SetEnabled(autorun ? 1 : 0);
    }
    // A stored exit mode of 1 selects hide on close; any other value selects end on close.
    const bool hide = GetRegistryInt(L"exit_mode") == 1;
    if (auto* radio = Find<CRadioButton>(page_, hide ? kHideOnClose : kEndOnClose)) radio->SetCheck(1);
}

void SettingsPage::ApplyTexts() {
    for (const auto& [id, text] : kTexts)
        if (MControl* control = page_ ? page_->GetControl(id) : nullptr)
            if (auto* titled = dynamic_cast<MControlFont*>(control))
                titled->SetTitle(GetLangText(text).c_str());
}

// Returns a nonzero language id only when the language actually changed; every handled click also
// writes its setting at once.
int SettingsPage::OnClick(unsigned id, bool& handled) {
    handled = true;
    switch (id) {
        case kLanguage: {
            auto* language = Find<MComboBox>(page_, kLanguage);
            const int chosen = language ? int(language->GetCurData()) : 0;
            // A language that is not offered, or the one already in use, changes nothing and
            // returns 0.
            if (!IsOfferedLanguage(chosen) || chosen == GetLanguageId()) return 0;
            SetLanguageId(chosen);
            WriteLanguageId(chosen);
            return chosen;
        }
        case kAutorun: {
            auto* box = Find<CCheckButton>(page_, kAutorun);
            auto* minimised = Find<CCheckButton>(page_, kStartMinimised);
            // A missing box counts as off.
            const bool on = box && box->GetCheck();
            SetAutorun(on);
            if (minimised) {
                // Turning autorun off also clears and disables start minimised and stores it as
                // off, so the two stored settings cannot disagree.
                if (!on) minimised->SetCheck(0);
                minimised->SetEnabled(on ? 1 : 0);
            }
            if (!on) SetAutorunMinimize(false);
            return 0;
        }
        case kStartMinimised: {
            auto* box = Find<CCheckButton>(page_, kStartMinimised);
            SetAutorunMinimize(box && box->GetCheck());
            return 0;
        }
        case kHideOnClose:
        case kEndOnClose: {
            // A click on either radio reads only the hide radio, so the stored mode is hide
            // exactly when that radio is checked.
            auto* hide = Find<CRadioButton>(page_, kHideOnClose);
            SetExitMode(hide && hide->GetCheck());
            return 0;
        }
        case kWebsite:
            // Links are held as wide text and converted to UTF-8 for the launcher.
            OpenWebAddress(ToUtf8(links_.website));
            return 0;
        case kFeedback:
            OpenWebAddress(ToUtf8(links_.feedback));
            return 0;
        case kQuestions:
            OpenWebAddress(ToUtf8(links_.qa));
            return 0;
        default:
            // An id not on this page leaves `handled` false for the caller.
            handled = false;
            return 0;
    }
}

}  // namespace vantrel
