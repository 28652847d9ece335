/*
 * Tests the device window as start-up builds it, headless, over the built program folder: which
 * controls each connection state shows, the tab column's layout, the settings page, profile
 * seeding, language switching and the boxes that disconnect and update notices raise. Each test
 * gets its window from Make, which creates it and drains the message loop so layout is done before
 * any check; TearDown destroys it and drains again. A box the window raises is answered by
 * AnswerTheBoxWith, which must be called before the message that raises the box, because it posts
 * a task that runs on a later pass of whatever loop is running and sends a key to the box once one
 * is active.
 */
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include <filesystem>
#include <string>

#include "orv/CheckButton.h"
#include "orv/DeviceState.h"
#include "orv/MComboBox.h"
#include "orv/MTabCtrl.h"
#include "orv/MessageLoop.h"
#include "orv/Messages.h"
#include "orv/platform/PlatformTestSupport.h"
#include "shell/AppSettings.h"
#include "shell/Autorun.h"
#include "shell/Folders.h"
#include "shell/LangText.h"
#include "shell/Language.h"
#include "shell/PointerValues.h"
#include "store/ConfigStore.h"
#include "support/FakePointerSettings.h"
#include "support/ProgramFolder.h"
#include "support/TempDir.h"
#include "support/UserEnvironment.h"
#include "ui/ControlIds.h"
#include "ui/DeviceMainDlg.h"
#include "ui/SettingsPage.h"

namespace vantrel {
namespace {

using namespace Orv;

// The window as start-up makes it, headless, over the built program folder (its skins and language
// files) and, where asked, a store of its own.
class MainWindowTest : public ::testing::Test {
protected:
    // Each test starts in English, so the language test's switch to Portuguese cannot leak into
    // the text comparisons of the tests after it.
    void SetUp() override {
        OrvTest::StartHeadlessVideo();
        SetLanguageId(kLanguageEnglish);
    }
    // The window is destroyed through its own DestroyWindow before the pointer is dropped, and the
    // final drain runs what the destruction queued so it does not spill into the next test.
    void TearDown() override {
        if (window) window->DestroyWindow();
        window.reset();
        OrvTest::Drain();
    }
    // Replaces any earlier window, so a second call destroys nothing explicitly; the fixture owns
    // the result and the returned reference lives until TearDown or the next Make.
    DeviceMainDlg& Make(ConfigStore* store = nullptr, DeviceMainDlg::Actions actions = {}) {
        window = std::make_unique<DeviceMainDlg>(store, std::move(actions));
        window->Create({}, L"Vell Mouse", 0x86000000, 0,
                       CRect(0, 0, DeviceMainDlg::kWidth, DeviceMainDlg::kHeight));
        OrvTest::Drain();
        return *window;
    }
    // A missing control counts as hidden, so an id absent from the skin reads as false rather than
    // crashing.
    bool Shown(unsigned id) {
        MControl* control = window->GetPaintManager().GetControl(id);
        return control && control->IsVisible();
    }
    // The placeholder text cannot equal any language text, so a missing connection line fails the
    // comparison instead of passing.
    CString ConnectionText() {
        auto* line = dynamic_cast<CDeviceState*>(window->GetPaintManager().GetControl(ids::kConnectionLine));
        return line ? line->GetTitle() : CString(L"<none>");
    }
    // -2 is returned when there is no tab control, so it differs from every index the tests
    // expect.
    int SelectedTab() {
        auto* tabs = dynamic_cast<MTabCtrl*>(window->GetPaintManager().GetControl(ids::kTabs));
        return tabs ? tabs->GetSelectItem() : -2;
    }

    // Declared before window, so it is destroyed after it: the program folder stays in place while
    // the window is torn down.
    test::ScopedProgramFolder folder{test::BuiltProgramFolder()};
    std::unique_ptr<DeviceMainDlg> window;
};

TEST_F(MainWindowTest, EachDisplayStateShowsExactlyItsControls) {
    DeviceMainDlg& w = Make();
    // At start: the home page with the no-device panel; no tabs, no device bar.
    EXPECT_TRUE(Shown(ids::kHomePage));
    EXPECT_TRUE(Shown(ids::kNoDevicePanel));
    EXPECT_FALSE(Shown(ids::kTabs));
    EXPECT_FALSE(Shown(ids::kConnectionLine));

    struct Step {
        const char* what;
        ConnectionView view;
        bool tabs, home, noDevice, list;
        int tab;
        int text;
    };
    // Rows run in order and each starts from the state the row before left, so the last row checks
    // going back from a connected receiver mouse to no device; for the wired row, text 51 must
    // appear on the connection line and tab 1 be selected.
    const Step steps[] = {
        {"devices, none connected", {.devicePresent = true}, false, true, false, true, 0, 50},
        {"wired mouse", {true, true, false, 0, 51}, true, false, false, true, 1, 51},
        {"receiver mouse", {true, true, true, 1, 52}, true, false, false, true, 1, 52},
        {"no device", {}, false, true, true, false, 0, 50},
    };
    for (const Step& s : steps) {
        w.SetConnectionDisplay(s.view);
        OrvTest::Drain();
        EXPECT_EQ(Shown(ids::kTabs), s.tabs) << s.what;
        EXPECT_EQ(Shown(ids::kTabBackground), s.tabs) << s.what;
        EXPECT_EQ(Shown(ids::kHomePage), s.home) << s.what;
        EXPECT_EQ(Shown(ids::kNoDevicePanel), s.noDevice) << s.what;
        EXPECT_EQ(Shown(ids::kDeviceList), s.list) << s.what;
        EXPECT_EQ(SelectedTab(), s.tab) << s.what;
        EXPECT_EQ(ConnectionText(), GetLangText(s.text)) << s.what;
        // DeviceConnected follows the view's deviceConnected field, true only in the two mouse
        // rows.
        EXPECT_EQ(w.DeviceConnected(), s.view.deviceConnected) << s.what;
    }
}

// Tab i spans y 110+60i to 170+60i at x 1 to 191: tab 0 covers 110 to 170 and tab 5 covers 410 to
// 470, with no gap between tabs.
TEST_F(MainWindowTest, TheTabColumnStandsAtTheLeftAndTheHomeTabHidesIt) {
    DeviceMainDlg& w = Make();
    w.SetConnectionDisplay({true, true, false, 0, 51});
    auto* tabs = dynamic_cast<MTabCtrl*>(w.GetPaintManager().GetControl(ids::kTabs));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetItemCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(tabs->GetItemInfo(i)->rect, CRect(1, 110 + 60 * i, 191, 170 + 60 * i)) << i;
    EXPECT_TRUE(Shown(ids::kButtonPage));
    EXPECT_TRUE(Shown(ids::kProfileSelector));

    tabs->SetSelectItem(2);  // DPI
    OrvTest::Drain();
    EXPECT_TRUE(Shown(ids::kDpiPage));
    EXPECT_FALSE(Shown(ids::kButtonPage));
    // GetCurrentTabItem answers with the tab's control id, not its index 2.
    EXPECT_EQ(w.GetCurrentTabItem(), int(ids::kTabDpi));

    tabs->SetSelectItem(0);  // home hides the column and the device bar
    OrvTest::Drain();
    EXPECT_TRUE(Shown(ids::kHomePage));
    EXPECT_FALSE(Shown(ids::kTabs));
    EXPECT_FALSE(Shown(ids::kProfileSelector));
}

// A model whose description has no lighting has no lighting tab; the tabs below move up.
TEST_F(MainWindowTest, AModelWithoutLightingHasNoLightingTab) {
    DeviceMainDlg& w = Make();
    // The wired-mouse view is set first because the tab column is hidden while no device is shown.
    w.SetConnectionDisplay({true, true, false, 0, 51});
    auto* tabs = dynamic_cast<MTabCtrl*>(w.GetPaintManager().GetControl(ids::kTabs));
    ASSERT_NE(tabs, nullptr);
    tabs->SetSelectItem(DeviceMainDlg::kLightingTab);
    OrvTest::Drain();
    ASSERT_TRUE(Shown(ids::kLightingPage));

    DeviceDescription description;
    description.lighting = false;
    // Hiding the lighting tab while it is selected moves the display to the button page rather
    // than leaving an empty page.
    w.SetDescription(description);
    OrvTest::Drain();
    EXPECT_FALSE(tabs->GetItemVisible(DeviceMainDlg::kLightingTab));
    EXPECT_FALSE(Shown(ids::kLightingPage));
    EXPECT_TRUE(Shown(ids::kButtonPage));
    // Index 4 normally starts at 110 + 60 × 4 = 350; with lighting hidden it takes the slot above,
    // 290 = 110 + 60 × 3.
    EXPECT_EQ(tabs->GetItemInfo(4)->rect, CRect(1, 290, 191, 350)) << "the macro tab moves up";

    description.lighting = true;
    w.SetDescription(description);
    // No drain is needed here: SetDescription changes the item's visibility at once.
    EXPECT_TRUE(tabs->GetItemVisible(DeviceMainDlg::kLightingTab));
    // A description that does not say keeps the tab as it is.
    w.SetDescription(DeviceDescription{});
    EXPECT_TRUE(tabs->GetItemVisible(DeviceMainDlg::kLightingTab));
}

TEST_F(MainWindowTest, TheSettingsPageTakesTheWindowAndItsReturnGivesItBack) {
    DeviceMainDlg& w = Make();
    // The settings page is opened over a connected view, so returning must bring back the tabs and
    // the button page of tab 1.
    w.SetConnectionDisplay({true, true, false, 0, 51});
    w.ShowSettingsPage();
    EXPECT_TRUE(Shown(ids::kSettingsPage));
    for (unsigned id : {ids::kTabs, ids::kClose, ids::kMinimise, ids::kSettings, ids::kProfileSelector})
        EXPECT_FALSE(Shown(id)) << id;
    w.HideSettingsPage();
    EXPECT_FALSE(Shown(ids::kSettingsPage));
    for (unsigned id : {ids::kTabs, ids::kClose, ids::kMinimise, ids::kSettings, ids::kProfileSelector})
        EXPECT_TRUE(Shown(id)) << id;
    EXPECT_TRUE(Shown(ids::kButtonPage));
}

TEST_F(MainWindowTest, AnEmptyStoreGetsFiveProfilesAndTheActiveOneIsSelected) {
    vantrel::test::TempDir dir;
    // The store gets a fresh data folder of its own, so it starts with no profiles.
    const std::wstring data = Orv::FromUtf8(dir / "data/");
    std::filesystem::create_directories(dir / "data");
    ConfigStore store;
    ASSERT_TRUE(store.OpenDatabase(data, L"M1"));
    int chosen = 0;
    DeviceMainDlg::Actions actions;
    actions.profileChosen = [&chosen](int profile) { chosen = profile; };
    DeviceMainDlg& w = Make(&store, actions);
    // The new profiles start with the desktop's pointer settings, so loading one changes nothing there.
    FakePointerSettings desktop({14, false, {WheelMode::Screen, 3}, 410});
    w.SetPointerSettings(&desktop);
    w.LoadProfileList();
    // The fake lives on this test's stack while the window lives until TearDown, so the window's
    // pointer to it is cleared right after the list is loaded.
    w.SetPointerSettings(nullptr);
    auto* selector = dynamic_cast<MComboBox*>(w.GetPaintManager().GetControl(ids::kProfileSelector));
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(selector->GetCount(), 5);
    for (int i = 0; i < 5; ++i) {
        const int profile = int(selector->GetItemData(i));
        PointerProfileTexts stored;
        // Each profile's five pointer keys are read back as stored texts and turned into values to
        // compare with what the fake desktop reported.
        store.GetConfigValue(profile, kMouseSpeedKey, stored.speed);
        store.GetConfigValue(profile, kMouseSensitivityKey, stored.sensitivity);
        store.GetConfigValue(profile, kWheelScrollFlagKey, stored.scrollFlag);
        store.GetConfigValue(profile, kWheelScrollLinesKey, stored.scrollLines);
        store.GetConfigValue(profile, kDoubleClickTimeKey, stored.doubleClick);
        EXPECT_EQ(PointerValuesFromProfile(stored), desktop.current) << profile;
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(selector->GetItemText(i), GetLangText(60) + L" " + std::to_wstring(i + 1)) << i;
    EXPECT_EQ(selector->GetCurData(), 1);
    EXPECT_EQ(w.GetCurrentProfile(), 1);

    selector->SetCurSel(3);
    // Code 2 is the one these tests send for every control change; the window reads the new
    // selection from the combo box, hands its profile to profileChosen and makes it the store's
    // active profile.
    w.OnMessage(ids::kProfileSelector, 2, 3, 0);
    EXPECT_EQ(chosen, int(selector->GetItemData(3)));
    EXPECT_EQ(store.GetActiveProfile(), chosen);
}

// Every text the window shows now, by control and language text: after a switch each must be the new
// language's text, none left over from the old one.
void ExpectTextsOf(DeviceMainDlg& w, const char* language) {
    PaintManager& controls = w.GetPaintManager();
    const struct {
        unsigned id;
        int text;
    } titled[] = {{ids::kTitle, 1},
                  {ids::kBottomLine, 2},
                  {ids::kImport, 30},
                  {ids::kExport, 31},
                  {ids::kNoDeviceText, 55},
                  {247, 100},
                  {249, 101},
                  {250, 102},
                  {251, 103},
                  {254, 109},
                  {255, 110},
                  {256, 111},
                  {258, 3},
                  {259, 112},
                  {260, 113}};
    for (const auto& t : titled) {
        auto* control = dynamic_cast<MControlFont*>(controls.GetControl(t.id));
        ASSERT_NE(control, nullptr) << t.id;
        EXPECT_EQ(control->GetTitle(), GetLangText(t.text)) << language << " control " << t.id;
        // Both sides of the comparison above would be empty for a language file lacking that text,
        // so emptiness is checked on its own.
        EXPECT_FALSE(control->GetTitle().empty()) << language << " control " << t.id;
    }
    EXPECT_EQ(controls.GetControl(ids::kClose)->GetTooltip(), GetLangText(10)) << language;
    auto* version = dynamic_cast<MControlFont*>(controls.GetControl(ids::kVersionLine));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->GetTitle(), GetLangText(21) + L": v1.0.0") << language;
    auto* line = dynamic_cast<MControlFont*>(controls.GetControl(ids::kConnectionLine));
    ASSERT_NE(line, nullptr);
    // After the receiver-mouse view is set, text 52 must survive the switch rather than fall back
    // to 50.
    EXPECT_EQ(line->GetTitle(), GetLangText(w.DeviceConnected() ? 52 : 50)) << language;
    auto* tabs = dynamic_cast<MTabCtrl*>(controls.GetControl(ids::kTabs));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->GetItemInfo(1)->text, GetLangText(66)) << language;
    auto* profiles = dynamic_cast<MComboBox*>(controls.GetControl(ids::kProfileSelector));
    ASSERT_NE(profiles, nullptr);
    EXPECT_EQ(profiles->GetItemText(0), GetLangText(60) + L" 1") << language;
}

TEST_F(MainWindowTest, TheLanguageSwitchRewritesEveryTextBothWays) {
    // A user environment with a settings folder lets the chosen language be written and read back
    // by ReadLanguageId.
    test::UserEnvironment user;
    std::filesystem::create_directories(GetSettingsFolder());
    vantrel::test::TempDir dir;
    std::filesystem::create_directories(dir / "data");
    ConfigStore store;
    ASSERT_TRUE(store.OpenDatabase(Orv::FromUtf8(dir / "data/"), L"M1"));
    DeviceMainDlg& w = Make(&store);
    w.LoadProfileList();
    ExpectTextsOf(w, "English");
    // A connected mouse's line is said again in the new language, not reset to "not connected".
    w.SetConnectionDisplay({true, true, true, 1, 52});
    w.ShowSettingsPage();

    auto* language = dynamic_cast<MComboBox*>(w.GetPaintManager().GetControl(SettingsPage::kLanguage));
    ASSERT_NE(language, nullptr);
    language->SelectData(kLanguagePortuguese);
    // Selecting the item alone changes nothing; only the change message makes the window switch
    // language and rewrite its texts.
    w.OnMessage(SettingsPage::kLanguage, 2, 0, 0);
    EXPECT_EQ(GetLanguageId(), kLanguagePortuguese);
    EXPECT_EQ(ReadLanguageId(), kLanguagePortuguese);
    EXPECT_NE(GetLangText(1), L"");
    ExpectTextsOf(w, "Portuguese");

    language->SelectData(kLanguageEnglish);
    w.OnMessage(SettingsPage::kLanguage, 2, 0, 0);
    ExpectTextsOf(w, "English again");
}

TEST_F(MainWindowTest, TheSettingsPageWritesWhatTheUserChanges) {
    test::UserEnvironment user;
    std::filesystem::create_directories(GetSettingsFolder());
    DeviceMainDlg& w = Make();
    PaintManager& controls = w.GetPaintManager();
    auto* autorun = dynamic_cast<CCheckButton*>(controls.GetControl(SettingsPage::kAutorun));
    auto* minimised = dynamic_cast<CCheckButton*>(controls.GetControl(SettingsPage::kStartMinimised));
    auto* hide = dynamic_cast<CRadioButton*>(controls.GetControl(SettingsPage::kHideOnClose));
    ASSERT_TRUE(autorun && minimised && hide);
    EXPECT_FALSE(minimised->IsEnabled());  // off until the program starts with the session

    autorun->SetCheck(1);
    w.OnMessage(SettingsPage::kAutorun, 2, 0, 0);
    // Turning autorun on enables the start-minimised box that was disabled before.
    EXPECT_TRUE(IsAutorunOn());
    EXPECT_TRUE(minimised->IsEnabled());
    minimised->SetCheck(1);
    w.OnMessage(SettingsPage::kStartMinimised, 2, 0, 0);
    EXPECT_EQ(GetRegistryInt(L"autorun_minimize"), 1);

    autorun->SetCheck(0);
    w.OnMessage(SettingsPage::kAutorun, 2, 0, 0);
    EXPECT_FALSE(IsAutorunOn());
    EXPECT_FALSE(minimised->IsEnabled());
    // Turning autorun off also clears the start-minimised box and writes 0 for it, so no stale
    // minimised start remains.
    EXPECT_EQ(minimised->GetCheck(), 0);
    EXPECT_EQ(GetRegistryInt(L"autorun_minimize"), 0);

    hide->SetCheck(1);
    w.OnMessage(SettingsPage::kHideOnClose, 2, 0, 0);
    // Hide-on-close is stored as exit mode 1.
    EXPECT_EQ(GetRegistryInt(L"exit_mode"), 1);

    // Returning with no device attached shows the home page, not the last tab.
    w.ShowSettingsPage();
    w.OnMessage(SettingsPage::kReturn, 2, 0, 0);
    EXPECT_FALSE(Shown(ids::kSettingsPage));
    EXPECT_TRUE(Shown(ids::kHomePage));
    EXPECT_FALSE(Shown(ids::kTabs));
}

// Once a box is up over the window (the active window is no longer the window), answers it with a key;
// until then it looks again on the next pass of whatever loop runs, for `patience` when given (a box
// that must not come is then not waited for past it).
void AnswerTheBoxWith(WindowHandle window, unsigned vk, bool* answered,
                      std::optional<std::chrono::milliseconds> patience = std::nullopt) {
    // The deadline is fixed once, here; each re-posted attempt gets only the time still left.
    const auto until = patience ? std::optional(std::chrono::steady_clock::now() + *patience) : std::nullopt;
    MessageLoop::Current().PostTask([window, vk, answered, until] {
        const WindowHandle active = WindowHandle::GetActive();
        // No active window, or the test window itself, means no box is up yet, so the task posts
        // itself again and looks on the next loop pass.
        if (active.IsNull() || active == window) {
            // Past the deadline it stops posting and leaves answered false, which is what the
            // tests that expect no box check.
            if (until && std::chrono::steady_clock::now() > *until) return;
            AnswerTheBoxWith(window, vk, answered,
                             until ? std::optional(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         *until - std::chrono::steady_clock::now()))
                                   : std::nullopt);
            return;
        }
        Message m;
        m.window = active;
        m.id = Msg::KeyDown;
        m.wParam = vk;
        m.lParam = 1;
        MessageLoop::Current().InjectInput(m);
        *answered = true;
    });
}

TEST_F(MainWindowTest, TheDisconnectNoticeChangesTheDisplayAndTellsTheUserOnlyWhenAsked) {
    DeviceMainDlg& w = Make();
    struct Case {
        WParam kind;
        bool box;
        bool display;
    };
    // Kind 1 gives a box and a no-device display, kinds 2 and 3 the display without a box, kind
    // 100 a box without changing the display, kind 7 neither; each is handled with result 1.
    for (const Case c : {Case{1, true, true}, Case{2, false, true}, Case{3, false, true},
                         Case{100, true, false}, Case{7, false, false}}) {
        SCOPED_TRACE(c.kind);
        // Each case starts connected, so a display change is seen as the no-device panel
        // appearing.
        w.SetConnectionDisplay({true, true, false, 0, 51});
        bool answered = false;
        if (c.box) AnswerTheBoxWith(w.GetSafeHwnd(), Vk::Escape, &answered);
        EXPECT_EQ(w.OnWindowMessage(1674, c.kind, 0), 1);
        EXPECT_EQ(answered, c.box);
        EXPECT_EQ(w.DeviceConnected(), !c.display);
        EXPECT_EQ(Shown(ids::kNoDevicePanel), c.display);
        // Drains before the next case so a re-posted task of this one cannot answer the next
        // case's box.
        OrvTest::Drain();
    }
}

TEST_F(MainWindowTest, AnUpdateOfferClosedWithoutAnAnswerQueuesNothing) {
    int confirmed = 0;
    DeviceMainDlg::Actions actions;
    actions.updateConfirmed = [&confirmed](bool, const std::string&) { ++confirmed; };
    DeviceMainDlg& w = Make(nullptr, actions);
    for (WParam kind : {WParam(1), WParam(2)}) {
        bool answered = false;
        AnswerTheBoxWith(w.GetSafeHwnd(), Vk::Escape, &answered);
        // Escape closes each offer without an answer, so updateConfirmed must not run for either
        // kind.
        EXPECT_EQ(w.OnWindowMessage(1692, kind, 0x01020000), 1);
        EXPECT_TRUE(answered);
    }
    EXPECT_EQ(confirmed, 0);
    EXPECT_EQ(w.OnWindowMessage(1692, 5, 0), 1);  // an offer of nothing shows nothing
}

TEST_F(MainWindowTest, AnUpdateOfferWhileTheWindowWaitsInTheTrayBringsTheWindowBack) {
    std::string offered;
    DeviceMainDlg::Actions actions;
    actions.updateConfirmed = [&offered](bool, const std::string& version) { offered = version; };
    DeviceMainDlg& w = Make(nullptr, actions);
    // A hidden window stands for one waiting in the tray; the offer must show it again for its
    // box.
    w.ShowWindow(ShowCommand::Hide);
    OrvTest::Drain();
    ASSERT_FALSE(w.IsWindowVisible());
    bool answered = false;
    AnswerTheBoxWith(w.GetSafeHwnd(), Vk::Escape, &answered);
    EXPECT_EQ(w.OnWindowMessage(1692, 2, 0x02000301), 1);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(w.IsWindowVisible());
    EXPECT_TRUE(offered.empty()) << "a box closed without an answer is no yes";
}

// The offered version becomes a file name: without one, or with a second update running, no box shows.
TEST_F(MainWindowTest, AnUpdateOfferWithoutAVersionOrDuringAnUpdateIsNoOffer) {
    std::string offered;
    bool running = false;
    DeviceMainDlg::Actions actions;
    actions.updateConfirmed = [&offered](bool, const std::string& version) { offered = version; };
    actions.updateRunning = [&running] { return running; };
    DeviceMainDlg& w = Make(nullptr, actions);
    // The driver has no version until an offer brings one; -1 brings none either.
    for (LParam lParam : {LParam(0), LParam(-1), LParam(0x1FFFFFFFF)}) {
        bool answered = false;
        AnswerTheBoxWith(w.GetSafeHwnd(), Vk::Escape, &answered, std::chrono::milliseconds(600));
        EXPECT_EQ(w.OnWindowMessage(1692, 1, lParam), 1);
        // Sleeping past the 600 ms patience and draining lets the poll run out before answered is
        // checked.
        std::this_thread::sleep_for(std::chrono::milliseconds(650));
        OrvTest::Drain();
        EXPECT_FALSE(answered) << lParam;
    }
    // A version in the offer is one: the box asks.
    bool answered = false;
    AnswerTheBoxWith(w.GetSafeHwnd(), Vk::Escape, &answered);
    w.OnWindowMessage(1692, 1, 0x0102000A);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(offered.empty());
    // With updateRunning reporting true, a second offer must not raise a box.
    running = true;
    answered = false;
    AnswerTheBoxWith(w.GetSafeHwnd(), Vk::Escape, &answered, std::chrono::milliseconds(600));
    w.OnWindowMessage(1692, 2, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(650));
    OrvTest::Drain();
    EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace vantrel
