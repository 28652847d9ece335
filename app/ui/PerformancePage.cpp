/*
 * Builds, lays out, loads and answers the controls of the performance page on a panel it does not
 * own. Every setting is kept in the config store under a key of the active profile. A user change
 * is stored first, and then a worker task is queued to send it to the mouse. The nested pointer
 * panel sits on the same panel and receives every notification whose id is not listed here. Build
 * must run first: until it sets page_, Load returns at once and every lookup finds no control, so
 * the other methods do nothing.
 */
#include "ui/PerformancePage.h"

#include <algorithm>
#include <string>
#include <vector>

#include "orv/CheckButton.h"
#include "orv/Format.h"
#include "orv/MButton.h"
#include "orv/MComboBox.h"
#include "orv/MPanel.h"
#include "orv/Notify.h"
#include "shell/LangText.h"
#include "store/ConfigDefaults.h"
#include "store/ConfigStore.h"
#include "ui/DpiPage.h"
#include "ui/PageContext.h"
#include "ui/PageControls.h"

namespace vantrel {

using namespace Orv;

namespace {

// Ids of the page's controls on the shared panel. OnNotify switches on these ids, so an id here
// that matched one of the pointer panel's controls would never reach that panel.
constexpr unsigned kBackground = 190;
constexpr unsigned kHeading = 191;
constexpr unsigned kLiftoffSection = 192;
constexpr unsigned kLiftoffHeading = 193;
constexpr unsigned kLiftoffHelp = 194;
constexpr unsigned kLiftoff[3] = {195, 196, 197};
constexpr unsigned kSensorSection = 198;
constexpr unsigned kSensorHeading = 199;
constexpr unsigned kSensorHelp = 200;
constexpr unsigned kAngleSnapping = 201;
constexpr unsigned kRippleControl = 202;
constexpr unsigned kPowerSaving = 203;
constexpr unsigned kMotionSync = 204;
constexpr unsigned kGameSection = 205;
constexpr unsigned kGameHeading = 206;
constexpr unsigned kGameHelp = 207;
constexpr unsigned kGameMode[3] = {208, 209, 210};
constexpr unsigned kSleepSection = 214;
constexpr unsigned kSleepHeading = 215;
constexpr unsigned kSleep = 217;
constexpr unsigned kResetSection = 218;
constexpr unsigned kResetHeading = 219;
constexpr unsigned kFactoryReset = 220;
constexpr unsigned kLightSection = 221;
constexpr unsigned kLightHeading = 222;
constexpr unsigned kLightMode = 223;

// kAskTwoButtons is the message box's two-button type. kFastestRate is the report-rate code at
// which power saving is withheld. kConstructionLightMode is the light mode shown before anything
// is loaded, and the last fallback of ShowLightMode.
constexpr int kAskTwoButtons = 4;
constexpr int kFastestRate = 4;
constexpr int kConstructionLightMode = 1;

// The sensor options and their bits of sensor_flag.
struct SensorOption {
    unsigned id;
    int bit;
    int text;
};
// Each option's `bit` is its flag in sensor_flag, and kSensorBits is the union of all four.
// OnSensorOptions keeps every bit outside that mask.
constexpr SensorOption kSensorOptions[] = {
    {kAngleSnapping, 2, 515}, {kRippleControl, 1, 516}, {kPowerSaving, 4, 517}, {kMotionSync, 8, 518}};
constexpr int kSensorBits = 1 | 2 | 4 | 8;

// The sleep items: the unit text and the stored value (units of 30 s; 0 = never).
struct SleepItem {
    int number;
    int unitText;
    int value;
};
// For example, {5, 545, 10} shows "5" followed by text 545 and stores 10, i.e. 10 × 30 s = 300 s.
// {30, 544, 1} stores 1, i.e. 30 s.
constexpr SleepItem kSleepItems[] = {{0, 546, 0},  {30, 544, 1},  {1, 545, 2},   {2, 545, 4},   {3, 545, 6},
                                     {5, 545, 10}, {10, 545, 20}, {30, 545, 60}, {60, 545, 120}};

// The combo's item data is the position in this array, so a stored light mode is an index into it.
constexpr int kLightModeTexts[] = {311, 312, 313, 314, 315};

CString SleepText(const SleepItem& item) {
    // The first item is a word of its own ("Never"); the others a number and a unit.
    if (item.number == 0) return GetLangText(item.unitText);
    // The number and the unit text are joined without a space.
    return Format(L"%d%s", item.number, GetLangText(item.unitText).c_str());
}

}  // namespace

// Reads from the active profile on every call, so a profile switch followed by Load shows the new
// profile's values. A missing store or key gives `fallback`.
int PerformancePage::ReadInt(const wchar_t* key, int fallback) {
    ConfigStore* store = context_.Store();
    std::wstring text;
    if (!store || !store->GetConfigValue(context_.Profile(), key, text)) return fallback;
    return ConfigValueToInt(text);
}

// Without a store the value is dropped, but callers still queue their task.
void PerformancePage::StoreInt(const wchar_t* key, int value) {
    if (ConfigStore* store = context_.Store())
        store->SetConfigValue(context_.Profile(), key, ConfigValueFromInt(value));
}

// ---- Construction ----

void PerformancePage::Build(MPanel& page) {
    // Set first: CheckOne, Find and ApplyTexts all reach the controls through page_.
    page_ = &page;
    page::MakeSection(page, kBackground);
    page::MakeText(page, kHeading, 18);

    const auto radios = [&page](const unsigned(&ids)[3], const wchar_t* group) {
        for (unsigned id : ids) page::MakeRadio(page, id, group);
    };

    page::MakeSection(page, kLiftoffSection);
    page::MakeText(page, kLiftoffHeading, 16);
    page::MakeHelp(page, kLiftoffHelp);
    radios(kLiftoff, L"IDC_PER_STC_LOD");
    // The distances are fixed titles, not language texts, so ApplyTexts leaves them alone. A
    // radio's position (0, 1 or 2) is what gets stored as liftoff_height.
    const wchar_t* distances[] = {L"1.0mm", L"2.0mm", L"3.0mm"};
    for (int i = 0; i < 3; ++i)
        if (auto* radio = page::Find<CRadioButton>(page_, kLiftoff[i])) radio->SetTitle(distances[i]);
    CheckOne(kLiftoff, 0);

    page::MakeSection(page, kSensorSection);
    page::MakeText(page, kSensorHeading, 16);
    page::MakeHelp(page, kSensorHelp);
    for (const SensorOption& option : kSensorOptions) {
        // The check boxes are created here because PageControls has no maker for them.
        auto* box =
            dynamic_cast<CCheckButton*>(page.CreateControl(L"CCheckButton", option.id, CRect(), L"", 1, 1));
        if (!box) continue;
        box->SetImage(L"btn_checkbox.png", 8);
        box->SetTextColor(page::kWhite);
        box->SetFontWidth(14);
    }
    // Initial state before Load: power saving and motion sync are checked. Rate 0 is not
    // kFastestRate, so power saving starts enabled.
    ShowSensorOptions(4 | 8, 0);

    page::MakeSection(page, kGameSection);
    page::MakeText(page, kGameHeading, 16);
    page::MakeHelp(page, kGameHelp);
    radios(kGameMode, L"IDC_SYS_STC_GAMEMODE");
    CheckOne(kGameMode, 0);

    page::MakeSection(page, kSleepSection);
    page::MakeText(page, kSleepHeading, 16);
    if (MComboBox* sleep = page::MakeCombo(page, kSleep)) {
        // Each item's data is the stored sleep_light value, which is what Load looks up and
        // OnNotify stores. SetCurSel(-1) leaves no item shown until Load.
        for (const SleepItem& item : kSleepItems) sleep->AddItem(SleepText(item).c_str(), item.value);
        sleep->SetCurSel(-1);
    }

    page::MakeSection(page, kResetSection);
    page::MakeText(page, kResetHeading, 16);
    page::MakeButton(page, kFactoryReset);

    page::MakeSection(page, kLightSection);
    page::MakeText(page, kLightHeading, 16);
    if (MComboBox* light = page::MakeCombo(page, kLightMode)) {
        for (int i = 0; i < int(std::size(kLightModeTexts)); ++i)
            light->AddItem(GetLangText(kLightModeTexts[i]).c_str(), i);
        light->SelectData(kConstructionLightMode);
    }

    // The pointer panel creates its controls on the same panel. ApplyTexts comes last so that
    // every control, including the pointer panel's, already exists.
    pointer_.Build(page);
    ApplyTexts();
}

void PerformancePage::Layout(CRect p) {
    const auto place = [this](unsigned id, CRect rect) { page::Place(page_, id, rect); };
    place(kBackground, p);
    place(kHeading, CRect(p.left + 24, p.top + 12, p.right - 24, p.top + 44));

    // Two columns: the mouse's own settings at the left, the desktop's pointer and the reset at the right.
    const int gap = 12;
    const int left = p.left + 20;
    // The page's horizontal middle. Each column stays half a gap away from it.
    const int split = p.left + (p.right - p.left) / 2;
    const int right = p.right - 20;
    // Places a framed section and returns the top of the next one. With help 0 there is no "?"
    // mark, and the heading extends 32 pixels further right.
    const auto section = [&](unsigned background, unsigned heading, unsigned help, int x0, int x1, int top,
                             int height) {
        place(background, CRect(x0, top, x1, top + height));
        place(heading, CRect(x0 + 24, top + 14, x1 - (help ? 56 : 24), top + 44));
        if (help) place(help, CRect(x1 - 44, top + 19, x1 - 24, top + 39));
        return top + height + gap;
    };
    // Splits a section's inner width into three radio slots. For example, x0 20 and x1 494 give
    // width (474 - 48) / 3 = 142, so the radios start at x = 44, 186 and 328, each 134 wide.
    const auto row = [&](const unsigned(&ids)[3], int x0, int x1, int y) {
        const int width = (x1 - x0 - 48) / 3;
        for (int i = 0; i < 3; ++i)
            place(ids[i], CRect(x0 + 24 + i * width, y, x0 + 24 + (i + 1) * width - 8, y + 28));
    };

    // The sections share out the page's height; the rows inside keep their places from the top.
    const int spare = std::max(0, (p.bottom - 20) - (p.top + 56) - (514 + 4 * gap)) / 5;
    // In the spare above, 514 is the five left sections' base heights (108 + 150 + 108 + 74 + 74)
    // plus four 12-pixel gaps. A page with top 0 and bottom 700 gives (680 - 56 - 562) / 5 = 12
    // extra pixels for each section. A page shorter than that gives 0, and the sections keep their
    // base heights.
    int y = p.top + 56;
    const int x1 = split - gap / 2;
    // Rows are placed from the section's top before section() moves y past it.
    row(kLiftoff, left, x1, y + 58);
    y = section(kLiftoffSection, kLiftoffHeading, kLiftoffHelp, left, x1, y, 108 + spare);

    // The second column is the wider one: its longest option reads "Sincronização de movimento".
    const int second = left + 240;
    place(kAngleSnapping, CRect(left + 24, y + 58, second - 8, y + 86));
    place(kRippleControl, CRect(second, y + 58, x1 - 12, y + 86));
    place(kPowerSaving, CRect(left + 24, y + 100, second - 8, y + 128));
    place(kMotionSync, CRect(second, y + 100, x1 - 12, y + 128));
    y = section(kSensorSection, kSensorHeading, kSensorHelp, left, x1, y, 150 + spare);

    row(kGameMode, left, x1, y + 58);
    y = section(kGameSection, kGameHeading, kGameHelp, left, x1, y, 108 + spare);

    // One-line sections: the heading at the left, the selector at the right.
    const int lineHeight = 74 + spare;
    const auto lineSection = [&](unsigned background, unsigned heading, unsigned control, int top) {
        const int middle = top + lineHeight / 2;
        place(background, CRect(left, top, x1, top + lineHeight));
        place(heading, CRect(left + 24, middle - 15, x1 - 232, middle + 15));
        place(control, CRect(x1 - 224, middle - 16, x1 - 24, middle + 16));
        return top + lineHeight + gap;
    };
    y = lineSection(kSleepSection, kSleepHeading, kSleep, y);
    y = lineSection(kLightSection, kLightHeading, kLightMode, y);
    // The bottom edge of the light section, the last one in the left column.
    const int bottom = y - gap;

    const int x0 = split + gap / 2;
    // The reset section is as tall as the one-line sections and lines up with the bottom of the
    // light section. The pointer panel takes the rest of the right column above it.
    const int resetTop = bottom - lineHeight;
    const int resetMiddle = resetTop + lineHeight / 2;
    pointer_.Layout(CRect(x0, p.top + 56, right, resetTop - gap));
    place(kResetSection, CRect(x0, resetTop, right, bottom));
    place(kResetHeading, CRect(x0 + 24, resetMiddle - 15, right - 184, resetMiddle + 15));
    place(kFactoryReset, CRect(right - 164, resetMiddle - 17, right - 24, resetMiddle + 17));
}

// Sets every language text again. The combo items are renamed in place by index, in the same order
// Build added them.
void PerformancePage::ApplyTexts() {
    page::SetTextOf(page_, kHeading, 500);
    page::SetTextOf(page_, kLiftoffHeading, 501);
    page::SetTextOf(page_, kLiftoffHelp, 502);
    page::SetTextOf(page_, kSensorHeading, 503);
    for (const SensorOption& option : kSensorOptions) page::SetTextOf(page_, option.id, option.text);
    if (auto* help = page::Find<MControlFont>(page_, kSensorHelp)) {
        const auto t = [](int text) { return GetLangText(text); };
        // The sensor help bubble's title is made of nine language texts, grouped by blank lines.
        // The first is the section heading's text 503.
        help->SetTitle(Format(L"%s\n%s\n%s\n%s\n\n%s\n%s\n\n%s\n%s\n%s", t(503).c_str(), t(505).c_str(),
                              t(506).c_str(), t(509).c_str(), t(507).c_str(), t(508).c_str(), t(511).c_str(),
                              t(512).c_str(), t(510).c_str())
                           .c_str());
    }
    page::SetTextOf(page_, kGameHeading, 700);
    for (int i = 0; i < 3; ++i) page::SetTextOf(page_, kGameMode[i], 701 + i);
    if (auto* help = page::Find<MControlFont>(page_, kGameHelp))
        help->SetTitle(Format(L"%s\n%s", GetLangText(705).c_str(), GetLangText(706).c_str()).c_str());
    page::SetTextOf(page_, kSleepHeading, 543);
    if (auto* sleep = page::Find<MComboBox>(page_, kSleep))
        for (int i = 0; i < int(std::size(kSleepItems)); ++i)
            sleep->SetItemText(i, SleepText(kSleepItems[i]));
    page::SetTextOf(page_, kResetHeading, 558);
    page::SetTextOf(page_, kFactoryReset, 559);
    page::SetTextOf(page_, kLightHeading, 300);
    if (auto* light = page::Find<MComboBox>(page_, kLightMode))
        for (int i = 0; i < int(std::size(kLightModeTexts)); ++i)
            light->SetItemText(i, GetLangText(kLightModeTexts[i]));
    pointer_.ApplyTexts();
}

// ---- Loading ----

void PerformancePage::Load() {
    // Before Build there are no controls to fill.
    if (!page_) return;
    // Read as the mouse is sent them: a game mode or lift-off out of range shows as the nearer end / the
    // first distance.
    CheckOne(kGameMode, std::clamp(ReadInt(L"e-sports_flag"), 0, 2));
    // Only 1 and 2 are kept. Any other value, including a missing key (0), shows the first
    // distance.
    const int liftoff = ReadInt(L"liftoff_height");
    CheckOne(kLiftoff, liftoff == 2 ? 2 : liftoff == 1 ? 1 : 0);
    // The report rate is DpiPage's stored one, so power saving is offered as it will be at that
    // rate.
    ShowSensorOptions(ReadInt(L"sensor_flag"), DpiPage::StoredReportRate(context_));
    if (auto* sleep = page::Find<MComboBox>(page_, kSleep))
        sleep->SetCurSel(sleep->FindData(ReadInt(L"sleep_light")));
    ShowLightMode();
    // Per the header, this also applies the profile's pointer settings to the desktop.
    pointer_.LoadProfile();
}

void PerformancePage::ShowDesktopPointer() {
    pointer_.ShowDesktop();
}

void PerformancePage::ShowReportRate(int rate) {
    // The flags are read again, so every box returns to its stored state while power saving is
    // re-evaluated for `rate`.
    ShowSensorOptions(ReadInt(L"sensor_flag"), rate);
}

// An index outside 0..2 leaves all three radios unchecked.
void PerformancePage::CheckOne(const unsigned (&ids)[3], int index) {
    for (int i = 0; i < 3; ++i)
        if (auto* radio = page::Find<CRadioButton>(page_, ids[i])) radio->SetControlCheck(i == index ? 1 : 0);
}

// With no radio checked the result is 0, the first choice.
int PerformancePage::CheckedIndex(const unsigned (&ids)[3]) {
    for (int i = 0; i < 3; ++i)
        if (auto* radio = page::Find<CRadioButton>(page_, ids[i]); radio && radio->GetCheck()) return i;
    return 0;
}

void PerformancePage::ShowSensorOptions(int flags, int rate) {
    for (const SensorOption& option : kSensorOptions)
        if (auto* box = page::Find<CCheckButton>(page_, option.id))
            box->SetControlCheck((flags & option.bit) != 0 ? 1 : 0);
    // At 1000 Hz power saving is not offered: shown off and out of reach, while the profile keeps the
    // user's choice for the slower rates.
    if (auto* powerSaving = page::Find<CCheckButton>(page_, kPowerSaving)) {
        // Unchecking power saving changes only the display. OnSensorOptions reads a disabled box
        // from the store, not from its check state.
        const bool offered = rate != kFastestRate;
        if (!offered) powerSaving->SetControlCheck(0);
        powerSaving->SetEnabled(offered ? 1 : 0);
    }
}

void PerformancePage::ShowLightMode() {
    auto* light = page::Find<MComboBox>(page_, kLightMode);
    if (!light) return;
    // The profile's active lighting row is the mode in force; without rows (or none active) the mode
    // last chosen here, else the construction choice.
    std::vector<int> candidates;
    // Candidates in order of preference: the mode of each active lighting row (status 1) in
    // ListLights order, then the stored light_mode if it is not empty, then
    // kConstructionLightMode. The first one present in the combo is shown.
    if (ConfigStore* store = context_.Store()) {
        std::vector<LightRecord> lights;
        store->ListLights(context_.Profile(), lights);
        for (const LightRecord& record : lights)
            if (record.status == 1) candidates.push_back(record.mode);
        std::wstring stored;
        if (store->GetConfigValue(context_.Profile(), L"light_mode", stored) && !stored.empty())
            candidates.push_back(ConfigValueToInt(stored));
    }
    candidates.push_back(kConstructionLightMode);
    for (int mode : candidates) {
        const int index = light->FindData(mode);
        // A mode with no combo item, such as an out-of-range stored value, is skipped. If no
        // candidate matches, the selection stays as it was.
        if (index < 0) continue;
        light->SetCurSel(index);
        return;
    }
}

// ---- Notifications ----

bool PerformancePage::OnNotify(unsigned id, unsigned code, WParam, LParam) {
    // Only a click or the check key counts as a change. Every other code for these ids is still
    // reported as handled.
    const bool changed = code == NOTIFY_CLICK || code == NOTIFY_CHECK_KEY;
    switch (id) {
        case kLiftoff[0]:
        case kLiftoff[1]:
        case kLiftoff[2]:
            if (!changed) return true;
            // The new value is written to the store before the task is queued.
            StoreInt(L"liftoff_height", CheckedIndex(kLiftoff));
            context_.QueueTask(kTaskPerformance14);
            return true;
        case kAngleSnapping:
        case kRippleControl:
        case kPowerSaving:
        case kMotionSync:
            if (changed) OnSensorOptions();
            return true;
        case kGameMode[0]:
        case kGameMode[1]:
        case kGameMode[2]:
            if (!changed) return true;
            StoreInt(L"e-sports_flag", CheckedIndex(kGameMode));
            context_.QueueTask(kTaskPerformance14);
            return true;
        case kSleep:
            // Only a click on the selector stores a value. A negative current selection means no
            // item is chosen, and nothing is stored.
            if (code != NOTIFY_CLICK) return true;
            if (auto* sleep = page::Find<MComboBox>(page_, kSleep); sleep && sleep->GetCurSel() >= 0) {
                StoreInt(L"sleep_light", int(sleep->GetCurData()));
                context_.QueueTask(kTaskPerformance15);
            }
            return true;
        case kLightMode:
            if (code == NOTIFY_CLICK) OnLightMode();
            return true;
        case kFactoryReset:
            if (code == NOTIFY_CLICK) OnFactoryReset();
            return true;
        // Static parts of the page are consumed here so that they never reach the pointer panel.
        case kBackground:
        case kHeading:
        case kLiftoffSection:
        case kLiftoffHeading:
        case kLiftoffHelp:
        case kSensorSection:
        case kSensorHeading:
        case kSensorHelp:
        case kGameSection:
        case kGameHeading:
        case kGameHelp:
        case kSleepSection:
        case kSleepHeading:
        case kResetSection:
        case kResetHeading:
        case kLightSection:
        case kLightHeading:
            return true;
        default:
            // Ids not handled above belong to the pointer panel, which decides whether they are
            // handled.
            return pointer_.OnNotify(id, code);
    }
}

void PerformancePage::OnSensorOptions() {
    const int stored = ReadInt(L"sensor_flag");
    // Bits the page has no box for stay as they are.
    int flags = stored & ~kSensorBits;
    for (const SensorOption& option : kSensorOptions) {
        auto* box = page::Find<CCheckButton>(page_, option.id);
        if (!box) continue;
        // A box out of reach (power saving at 1000 Hz) keeps the profile's choice.
        const bool on = box->IsEnabled() ? box->GetCheck() != 0 : (stored & option.bit) != 0;
        if (on) flags |= option.bit;
    }
    StoreInt(L"sensor_flag", flags);
    // One task covers all four options and the lift-off and game mode settings as well.
    context_.QueueTask(kTaskPerformance14);
}

void PerformancePage::OnLightMode() {
    auto* light = page::Find<MComboBox>(page_, kLightMode);
    // With nothing selected, nothing is stored or sent.
    if (!light || light->GetCurSel() < 0) return;
    const int mode = int(light->GetCurData());
    StoreInt(L"light_mode", mode);
    // The mode sent is the profile's active lighting row, so that row follows the choice, and the lighting
    // page shows it.
    if (ConfigStore* store = context_.Store(); store && store->CountLights(context_.Profile()) > 0) {
        // Runs only when the profile has lighting rows. The lighting page is then reloaded so it
        // shows the changed active row.
        store->SetActiveLightMode(context_.Profile(), mode);
        context_.ReloadPage(DevicePage::Lighting);
    }
    // Queued even without a store or lighting rows.
    context_.QueueTask(kTaskLightMode);
}

void PerformancePage::OnFactoryReset() {
    // Only the first button returns 1. Esc, the window manager's close or the second button leave
    // the mouse untouched.
    if (context_.Ask(571, 570, kAskTwoButtons) != 1) return;
    // The wait dialog stays up until the reset task ends.
    context_.QueueWaitedTask(kTaskFactoryReset);
}

}  // namespace vantrel
