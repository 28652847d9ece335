#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "orv/Bitmap.h"
#include "orv/Image.h"
#include "orv/MComboBox.h"
#include "orv/MTabCtrl.h"
#include "orv/Manager.h"
#include "orv/RecordList.h"
#include "orv/ResourceCache.h"
#include "shell/Language.h"
#include "shell/SoftwareInfo.h"
#include "support/PagesFixture.h"
#include "support/ReferenceImage.h"
#include "support/TempDir.h"
#include "ui/ControlIds.h"
#include "ui/LightingPage.h"
#include "ui/MacroPage.h"

namespace vantrel {
namespace {

using namespace Orv;
namespace fs = std::filesystem;

// The five setting pages of a connected stand-in mouse, in both languages, each against its reference
// image. VANTREL_REBASELINE=1 writes the references instead (look at them before committing).
class PageImagesTest : public test::PagesFixture {
protected:
    void SetUp() override {
        for (unsigned font : {111u, 112u, 117u}) RegisterEmbeddedFont(font);
        Manager::SetFont(L"Open Sans", 14);
        LoadSoftwareInfo();  // the theme colour, as start-up reads it
        test::PagesFixture::SetUp();
    }
    void TearDown() override {
        test::PagesFixture::TearDown();
        SetLanguageId(kLanguageEnglish);
    }
};

TEST_F(PageImagesTest, EachPageInEachLanguageMatchesItsReference) {
    test::TempDir temp;
    // An effect with every setting, so the lighting page shows all of its sections.
    auto* modes = Get<MComboBox>(LightingPage::kMode);
    ASSERT_NE(modes, nullptr);
    modes->SelectData(1);
    Notify(LightingPage::kMode);
    Settle();
    // Two macros, the first with a key press, a pause and a click, one of its events in the editor.
    const int combo = store().AddMacroNamed(L"Combo");
    store().AddMacroNamed(L"Custom 2");
    const std::vector<MacroEventRecord> events{
        {.macroId = combo, .type = 2, .index = 0, .value = 'A', .delayTime = 1, .text = L"\u2193  A"},
        {.macroId = combo, .type = 1, .index = 1, .value = 120, .delayTime = 2, .text = L" -   120 ms"},
        {.macroId = combo, .type = 3, .index = 2, .value = 'A', .delayTime = 1, .text = L"\u2191  A"},
        {.macroId = combo, .type = 4, .index = 3, .value = 1, .delayTime = 3, .text = L"\u2193  LB"},
        {.macroId = combo, .type = 5, .index = 4, .value = 1, .delayTime = 3, .text = L"\u2191  LB"}};
    ASSERT_TRUE(store().AddMacroEvents(events));
    window->RefreshPage(DevicePage::Macros);
    if (auto* list = Get<CRecordList>(MacroPage::kEvents)) {
        list->SetCurSel(0);
        Notify(MacroPage::kEvents);
    }

    const struct {
        int language;
        const char* tag;
    } languages[] = {{kLanguageEnglish, "en"}, {kLanguagePortuguese, "pt"}};
    const struct {
        const char* name;
        int tab;
    } pages[] = {{"buttons", 1}, {"dpi", 2}, {"lighting", 3}, {"macros", 4}, {"performance", 5}};
    auto* tabs = Get<MTabCtrl>(ids::kTabs);
    ASSERT_NE(tabs, nullptr);
    for (const auto& language : languages) {
        SetLanguageId(language.language);
        window->ApplyLanguageTexts();
        for (const auto& page : pages) {
            SCOPED_TRACE(std::string(page.name) + " " + language.tag);
            tabs->SetSelectItem(page.tab);
            OrvTest::Drain();
            Bitmap bitmap(DeviceMainDlg::kWidth, DeviceMainDlg::kHeight);
            window->GetPaintManager().Render(bitmap,
                                             CRect(0, 0, DeviceMainDlg::kWidth, DeviceMainDlg::kHeight));
            test::ExpectMatchesReference(
                bitmap, std::string("page-") + page.name + "-" + language.tag + ".png", temp.path());
        }
    }
}

// The window as it first shows once the stand-in receiver's mouse is connected, the whole program over
// it: its profile, battery, button labels and response time read from the mouse and the store.
class ReceiverWindowImagesTest : public PageImagesTest {
protected:
    ConnectionKind Link() const override { return kConnectionReceiver; }
};

TEST_F(ReceiverWindowImagesTest, TheConnectedWindowInEachLanguageMatchesItsReference) {
    test::TempDir temp;
    const struct {
        int language;
        const char* tag;
    } languages[] = {{kLanguageEnglish, "en"}, {kLanguagePortuguese, "pt"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.tag);
        SetLanguageId(language.language);
        window->ApplyLanguageTexts();
        OrvTest::Drain();
        Bitmap bitmap(DeviceMainDlg::kWidth, DeviceMainDlg::kHeight);
        window->GetPaintManager().Render(bitmap, CRect(0, 0, DeviceMainDlg::kWidth, DeviceMainDlg::kHeight));
        test::ExpectMatchesReference(bitmap, std::string("window-connected-") + language.tag + ".png",
                                     temp.path());
    }
}

// The comparison fails on what a user would call a wrong picture, however few pixels it takes: a DPI
// value one digit off, the value of another stage with the slider pointing there, the page in the other
// language.
TEST_F(PageImagesTest, AWrongValueOrLanguageDoesNotMatchTheReference) {
    test::TempDir temp;
    const auto setStage2 = [this](const wchar_t* value) {
        store().SetConfigValue(Profile(), L"dpi_group1_value", value);
        window->RefreshPage(DevicePage::DpiPerformance);
    };
    const auto setLanguage = [this](int language) {
        SetLanguageId(language);
        window->ApplyLanguageTexts();
    };
    const struct {
        const char* name;
        std::function<void()> apply, undo;
    } cases[] = {
        {"stage 2 reads 1650", [&] { setStage2(L"1650"); }, [&] { setStage2(L"1600"); }},
        {"stage 2 reads 2400, the slider there", [&] { setStage2(L"2400"); }, [&] { setStage2(L"1600"); }},
        {"the page in Portuguese", [&] { setLanguage(kLanguagePortuguese); },
         [&] { setLanguage(kLanguageEnglish); }},
    };
    auto* tabs = Get<MTabCtrl>(ids::kTabs);
    ASSERT_NE(tabs, nullptr);
    tabs->SetSelectItem(2);
    const auto render = [this] {
        OrvTest::Drain();
        Bitmap bitmap(DeviceMainDlg::kWidth, DeviceMainDlg::kHeight);
        window->GetPaintManager().Render(bitmap, CRect(0, 0, DeviceMainDlg::kWidth, DeviceMainDlg::kHeight));
        return bitmap;
    };
    ASSERT_TRUE(test::CompareWithReference(render(), "page-dpi-en.png", temp.path()).Agrees())
        << "the page as it is must match, or the cases below prove nothing";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.apply();
        const test::ImageDifference d = test::CompareWithReference(render(), "page-dpi-en.png", temp.path());
        EXPECT_FALSE(d.Agrees()) << d.Describe();
        c.undo();
    }
}

}  // namespace
}  // namespace vantrel
