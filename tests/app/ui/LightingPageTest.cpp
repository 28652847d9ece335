/*
 * Checks the lighting page against the store's light rows and the standIn mouse. Choosing one of
 * seven effects makes it the profile's active mode, shows only that effect's controls and sends
 * the mode. The fixture reads rows through Row, picks modes through the mode combo, and types into
 * the colour edits, which commit only on NOTIFY_EDIT_END. Colours are kept as 0xBBGGRR with red in
 * the low byte, so 0x0048FF shows as red 255, green 72, blue 0. Further tests cover the confirmed
 * reset and how a profile switch restores each profile's effect and colour.
 */
#include <gtest/gtest.h>

#include "orv/Area.h"
#include "orv/ColorButton.h"
#include "orv/LightSlider.h"
#include "orv/MComboBox.h"
#include "orv/MEdit.h"
#include "orv/PaletteBar.h"
#include "shell/LangText.h"
#include "support/PagesFixture.h"
#include "ui/LightingPage.h"

namespace vantrel {
namespace {

using namespace Orv;
using Page = LightingPage;

class LightingPageTest : public test::PagesFixture {
protected:
    LightRecord Row(int mode) {
        LightRecord row;
        // A missing row records a failure but still returns a default LightRecord, so the checks
        // after it compare against that record instead of crashing.
        EXPECT_TRUE(store().GetLight(Profile(), mode, row)) << "no row for mode " << mode;
        return row;
    }
    void ChooseMode(int mode) {
        auto* modes = Get<MComboBox>(Page::kMode);
        ASSERT_NE(modes, nullptr);
        // SelectData returns a negative index when no item carries the mode, which stops the test
        // before the notify.
        ASSERT_GE(modes->SelectData(mode), 0);
        Notify(Page::kMode);
        Settle();
    }
    bool Shown(unsigned id) {
        MControl* control = window->GetPaintManager().GetControl(id);
        return control && control->IsVisible();
    }
    void Type(unsigned edit, const wchar_t* text) {
        Get<MEdit>(edit)->SetEditText(text);
        // Sends only NOTIFY_EDIT_CHANGED, so the page must not take the value yet. Callers send
        // NOTIFY_EDIT_END to commit it.
        Notify(edit, NOTIFY_EDIT_CHANGED);
    }
};

TEST_F(LightingPageTest, ANewProfileHasSevenEffectsAndEachShowsItsOwnSettings) {
    auto* modes = Get<MComboBox>(Page::kMode);
    ASSERT_NE(modes, nullptr);
    ASSERT_EQ(modes->GetCount(), 7);
    EXPECT_EQ(modes->GetItemText(0), GetLangText(280));
    EXPECT_EQ(modes->GetCurData(), 0);
    EXPECT_EQ(store().GetActiveLightMode(Profile()), 0);

    // Mode 0 shows none of the area, brightness, speed or colour controls. Mode 2 has no
    // brightness, and mode 3 has no colour.
    struct Case {
        int mode;
        bool area, brightness, speed, colour;
    } cases[] = {
        {0, false, false, false, false},
        {1, true, true, true, true},
        {2, true, false, true, true},
        {3, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ChooseMode(c.mode);
        EXPECT_EQ(Shown(163), c.area);
        EXPECT_EQ(Shown(Page::kBrightness), c.brightness);
        EXPECT_EQ(Shown(Page::kSpeed), c.speed);
        EXPECT_EQ(Shown(Page::kPalette), c.colour);
        EXPECT_EQ(Shown(Page::kRed), c.colour);
        // The mode becomes the profile's active one, and the mouse shows it.
        EXPECT_EQ(store().GetActiveLightMode(Profile()), c.mode);
        EXPECT_EQ(standIn->State().light.mode, c.mode);
        // The performance page's light-mode selector says the same.
        EXPECT_EQ(Get<MComboBox>(223)->GetCurData(), c.mode);
    }
}

TEST_F(LightingPageTest, EachChangeLandsInTheActiveRowAndTheModeIsSent) {
    ChooseMode(1);
    auto* brightness = Get<LightSlider>(Page::kBrightness);
    auto* speed = Get<LightSlider>(Page::kSpeed);
    auto* saturation = Get<LightSlider>(Page::kSaturation);
    ASSERT_TRUE(brightness && speed && saturation);
    // The full ranges of the row's bytes, not ten steps of them.
    EXPECT_EQ(brightness->GetMaximum(), 255);
    EXPECT_EQ(speed->GetMaximum(), 255);
    EXPECT_EQ(saturation->GetMaximum(), 200);

    brightness->SetProgress(200);
    Notify(Page::kBrightness);
    speed->SetProgress(30);
    Notify(Page::kSpeed);
    Settle();
    EXPECT_EQ(Row(1).brightness, 200);
    EXPECT_EQ(Row(1).speed, 30);

    struct Case {
        const char* what;
        std::function<void()> act;
        int colour;
        const wchar_t *r, *g, *b;
    } cases[] = {
        {"preset 0x0048FF", [&] { Notify(177); }, 0x0048FF, L"255", L"72", L"0"},
        {"red typed as 300, taken when the edit ends",
         [&] {
             // Red is already 255 from the preset, and 300 does not raise it, so the colour stays
             // 0x0048FF.
             Type(Page::kRed, L"300");
             Notify(Page::kRed, NOTIFY_EDIT_END);
         },
         0x0048FF, L"255", L"72", L"0"},
        {"green typed as 16",
         [&] {
             // 16 is 0x10 and replaces green's 0x48 in the middle byte, so 0x0048FF becomes
             // 0x0010FF.
             Type(Page::kGreen, L"16");
             Notify(Page::kGreen, NOTIFY_EDIT_END);
         },
         0x0010FF, L"255", L"16", L"0"},
        {"blue typed as -5 becomes 0",
         [&] {
             // -5 is held at 0. Blue was already 0, so the colour stays 0x0010FF.
             Type(Page::kBlue, L"-5");
             Notify(Page::kBlue, NOTIFY_EDIT_END);
         },
         0x0010FF, L"255", L"16", L"0"},
        // The palette's colour is opaque; the row keeps the colour alone (no alpha, never negative).
        {"palette at red, full saturation",
         [&] {
             // Palette position 0 at saturation 200, its maximum, gives pure red, 0x0000FF, stored
             // with no alpha byte.
             Get<PaletteBar>(Page::kPalette)->SetPosition(0);
             saturation->SetProgress(200);
             Notify(Page::kPalette);
         },
         0x0000FF, L"255", L"0", L"0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before each action, so a non-empty Received proves that this action sent the
        // mode.
        standIn->ClearReceived();
        c.act();
        Settle();
        EXPECT_EQ(Row(1).colorValue, c.colour);
        EXPECT_EQ(Get<MEdit>(Page::kRed)->GetEditText(), c.r);
        EXPECT_EQ(Get<MEdit>(Page::kGreen)->GetEditText(), c.g);
        EXPECT_EQ(Get<MEdit>(Page::kBlue)->GetEditText(), c.b);
        EXPECT_FALSE(standIn->Received().empty()) << "the mode was not sent";
        EXPECT_EQ(standIn->State().light.mode, 1);
    }
    // Typing alone changes nothing until the edit ends.
    Type(Page::kGreen, L"200");
    // Green 200 was only typed and never ended, so the row still holds the palette's red.
    Settle();
    EXPECT_EQ(Row(1).colorValue, 0x0000FF);
}

TEST_F(LightingPageTest, ResetRestoresTheEffectsSettingsOnlyWhenConfirmed) {
    ChooseMode(1);
    // Preset 171 sets the red 0x0000FF asserted below, so the reset has a colour to undo besides
    // the brightness.
    Notify(171);
    auto* brightness = Get<LightSlider>(Page::kBrightness);
    brightness->SetProgress(10);
    Notify(Page::kBrightness);
    Settle();
    const LightRecord changed = Row(1);
    ASSERT_EQ(changed.brightness, 10);
    ASSERT_EQ(changed.colorValue, 0x0000FF);

    // Answers 0 and 2 decline, and the row must equal the changed row field for field.
    for (int refused : {0, 2}) {
        answer = refused;
        Notify(Page::kReset);
        Settle();
        EXPECT_EQ(Row(1), changed) << "answer " << refused;
    }
    answer = 1;
    Notify(Page::kReset);
    Settle();
    EXPECT_EQ(asked.back(), (Question{275, 276, 4}));
    // On yes, the effect goes back to brightness 255, speed 127 and red, and it stays the active
    // mode.
    EXPECT_EQ(Row(1).brightness, 255);
    EXPECT_EQ(Row(1).speed, 127);
    EXPECT_EQ(Row(1).colorValue, 0xFF);
    EXPECT_EQ(brightness->GetPosition(), 255);
    EXPECT_EQ(store().GetActiveLightMode(Profile()), 1);
}

TEST_F(LightingPageTest, AProfileSwitchShowsTheOtherProfilesEffectAndColour) {
    ChooseMode(1);
    Notify(175);  // 0x06FF00
    Settle();
    const int first = Profile();
    std::vector<ProfileRecord> profiles;
    store().LoadProfiles(profiles);
    ASSERT_GE(profiles.size(), 2u);
    // The second profile from LoadProfiles has never been changed, so once the selector (id 65)
    // switches to it, the page shows mode 0 with the colour edits hidden, and the mouse gets mode
    // 0.
    const int second = profiles[1].profile;
    ASSERT_NE(second, first);

    auto* selector = Get<MComboBox>(65);
    ASSERT_NE(selector, nullptr);
    selector->SelectData(second);
    Notify(65);
    Settle();
    ASSERT_EQ(Profile(), second);
    EXPECT_EQ(Get<MComboBox>(Page::kMode)->GetCurData(), 0);
    EXPECT_FALSE(Shown(Page::kRed));
    EXPECT_EQ(standIn->State().light.mode, 0);

    // Back on the first profile, its mode 1 and the 0x06FF00 colour return: green 255, blue 6, and
    // preset 175 is checked again.
    selector->SelectData(first);
    Notify(65);
    Settle();
    EXPECT_EQ(Get<MComboBox>(Page::kMode)->GetCurData(), 1);
    EXPECT_EQ(Get<MEdit>(Page::kGreen)->GetEditText(), L"255");
    EXPECT_EQ(Get<MEdit>(Page::kBlue)->GetEditText(), L"6");
    EXPECT_EQ(Get<CColorButton>(175)->GetCheck(), 1);
    EXPECT_EQ(standIn->State().light.mode, 1);
}

}  // namespace
}  // namespace vantrel
