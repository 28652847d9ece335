/*
 * Builds and runs a section of a page with controls for pointer speed, enhanced precision, wheel
 * scrolling and double-click time. Build creates the controls by id, Layout places them in a given
 * rectangle, and ApplyTexts sets their language texts. Values reach the controls through Show and
 * its per-setting helpers, either from the desktop (ShowDesktop) or from the active profile
 * (LoadProfile). OnNotify routes each control's notification to a handler that shows the new
 * value, stores it in the profile through Store and queues it for the desktop through Apply. Build
 * must run first, since every other method finds its controls through page_.
 */
#include "ui/PointerPanel.h"

#include <algorithm>
#include <string>

#include "orv/CheckButton.h"
#include "orv/Format.h"
#include "orv/MPanel.h"
#include "orv/MSlider.h"
#include "orv/MText.h"
#include "orv/Notify.h"
#include "orv/NumberEdit.h"
#include "shell/LangText.h"
#include "shell/PointerValues.h"
#include "store/ConfigStore.h"
#include "ui/PageContext.h"
#include "ui/PageControls.h"

namespace vantrel {

using namespace Orv;

namespace {

constexpr unsigned kSection = 224;
constexpr unsigned kHeading = 225;
constexpr unsigned kSpeedHeading = 226;
constexpr unsigned kHelp = 227;
constexpr unsigned kSpeed = 228;
// Given to both scale-end texts of the speed slider, so those two are reached through slowEnd_ and
// fastEnd_ and never found by id.
constexpr unsigned kSpeedEnds = 229;
constexpr unsigned kSpeedValue = 231;
constexpr unsigned kPrecision = 232;
constexpr unsigned kWheelHeading = 233;
constexpr unsigned kWheelLines = 234;
constexpr unsigned kWheelLow = 235;
constexpr unsigned kWheelHigh = 236;
constexpr unsigned kWheelEdit = 237;
constexpr unsigned kScreenMode = 238;
constexpr unsigned kLinesMode = 239;
constexpr unsigned kDoubleClickHeading = 240;
constexpr unsigned kDoubleClick = 241;
constexpr unsigned kDoubleClickSlow = 242;
constexpr unsigned kDoubleClickFast = 243;
constexpr unsigned kDoubleClickValue = 244;

// The double-click slider runs from 0 to this value, which gives 11 positions.
constexpr int kDoubleClickPositions = 10;
// Height of every slider's rectangle in Layout.
constexpr int kSliderHeight = 24;
// The wheel modes exclude each other, so they look like the page's other radio buttons.
constexpr const wchar_t* kRadioImage = L"btn_radiobox.png";

// Decimal text of a value, used for every number the panel shows or stores; for example, 10
// becomes "10".
std::wstring Number(int value) {
    return std::to_wstring(value);
}

// Creates a slider with the bar and thumb images over [minimum, maximum]. It returns null when the
// created control is not an MSlider, and each caller either checks or ignores the result.
MSlider* MakeSlider(MPanel& page, unsigned id, int minimum, int maximum) {
    auto* slider = dynamic_cast<MSlider*>(page.CreateControl(L"MSlider", id, CRect(), L"", 1, 1));
    if (!slider) return nullptr;
    slider->SetImage(L"img_slider_bar.png", 1);
    slider->SetThumbImage(L"img_slider_thumb.png");
    slider->SetRange(minimum, maximum);
    return slider;
}

// Creates a check or radio button. `cls` must name a class whose control is a `Button`; otherwise
// the cast fails and null is returned with nothing styled.
template <class Button>
Button* MakeCheck(MPanel& page, const wchar_t* cls, unsigned id, const wchar_t* image) {
    auto* button = dynamic_cast<Button*>(page.CreateControl(cls, id, CRect(), L"", 1, 1));
    if (!button) return nullptr;
    button->SetImage(image, 8);
    button->SetTextColor(page::kWhite);
    button->SetFontWidth(14);
    return button;
}

// A click or the check key counts as the user changing a button; a button's other notification
// codes are ignored.
bool Changed(unsigned code) {
    return code == NOTIFY_CLICK || code == NOTIFY_CHECK_KEY;
}

}  // namespace

// ---- Construction ----

void PointerPanel::Build(MPanel& page) {
    // Set first because every helper below, and every later call, finds controls through this
    // pointer.
    page_ = &page;
    page::MakeSection(page, kSection);
    page::MakeText(page, kHeading, 16);
    page::MakeHelp(page, kHelp);

    page::MakeText(page, kSpeedHeading, 16);
    if (MText* value = page::MakeText(page, kSpeedValue, 16)) value->SetAlignment(DT_RIGHT);
    // The range is in slider positions, converted from the lowest and highest speeds, so positions
    // and speeds map only through SpeedSliderPosition and SpeedFromSliderPosition.
    MakeSlider(page, kSpeed, SpeedSliderPosition(kMinPointerSpeed), SpeedSliderPosition(kMaxPointerSpeed));
    // Both end texts share kSpeedEnds, so their pointers are kept for Layout and ApplyTexts.
    slowEnd_ = page::MakeText(page, kSpeedEnds, 12, page::kMutedText);
    if ((fastEnd_ = page::MakeText(page, kSpeedEnds, 12, page::kMutedText))) fastEnd_->SetAlignment(DT_RIGHT);
    MakeCheck<CCheckButton>(page, L"CCheckButton", kPrecision, L"btn_checkbox.png");

    page::MakeText(page, kWheelHeading, 16);
    // Lines mode starts checked, and both wheel radios are given the same group name.
    if (auto* lines = MakeCheck<CRadioButton>(page, L"CRadioButton", kLinesMode, kRadioImage)) {
        lines->SetGroupName(L"IDC_PER_WHEELMODE");
        lines->SetCheck(1);
    }
    if (auto* screen = MakeCheck<CRadioButton>(page, L"CRadioButton", kScreenMode, kRadioImage))
        screen->SetGroupName(L"IDC_PER_WHEELMODE");
    if (MSlider* lines = MakeSlider(page, kWheelLines, kMinWheelLines, kMaxWheelLines))
        lines->SetProgress(kDefaultWheelLines);
    if (MText* low = page::MakeText(page, kWheelLow, 12, page::kMutedText)) low->SetTitle(L"1");
    if (MText* high = page::MakeText(page, kWheelHigh, 12, page::kMutedText)) {
        high->SetTitle(Number(kMaxWheelLines).c_str());
        high->SetAlignment(DT_RIGHT);
    }
    // The edit for typed line counts starts at the default, matching the slider set just above.
    if (auto* edit =
            dynamic_cast<NumberEdit2*>(page.CreateControl(L"NumberEdit2", kWheelEdit, CRect(), L"", 1, 1))) {
        edit->SetImage(L"img_edit.png", 4);
        edit->SetTextColor(page::kWhite);
        edit->SetEditText(Number(kDefaultWheelLines).c_str());
    }

    page::MakeText(page, kDoubleClickHeading, 16);
    if (MText* value = page::MakeText(page, kDoubleClickValue, 16)) value->SetAlignment(DT_RIGHT);
    MakeSlider(page, kDoubleClick, 0, kDoubleClickPositions);
    page::MakeText(page, kDoubleClickSlow, 12, page::kMutedText);
    if (MText* fast = page::MakeText(page, kDoubleClickFast, 12, page::kMutedText))
        fast->SetAlignment(DT_RIGHT);

    // Runs after all controls exist so that Show can find them; these defaults stand until
    // ShowDesktop or LoadProfile puts other values in.
    Show(PointerSettingValues{});
    ApplyTexts();
}

void PointerPanel::Layout(CRect a) {
    // Places one control by id; the speed end texts share an id, so they are placed by pointer
    // instead.
    const auto place = [this](unsigned id, CRect rect) { page::Place(page_, id, rect); };
    const int left = a.left + 24;
    const int right = a.right - 24;
    place(kSection, a);
    place(kHeading, CRect(left, a.top + 16, right - 32, a.top + 46));
    place(kHelp, CRect(right - 20, a.top + 21, right, a.top + 41));

    // The blocks share out any height beyond what they need.
    const int spare = std::max(0, a.Height() - 452) / 4;
    // For example, an area 532 high leaves 80 spare, so each of the three gaps below grows by 20
    // and the last quarter stays below the double-click block; an area 452 high or less gets no
    // extra.
    int y = a.top + 66;
    place(kSpeedHeading, CRect(left, y, right - 70, y + 24));
    place(kSpeedValue, CRect(right - 70, y, right, y + 24));
    place(kSpeed, CRect(left, y + 32, right, y + 32 + kSliderHeight));
    if (slowEnd_) slowEnd_->SetRect(CRect(left, y + 58, left + 200, y + 76));
    if (fastEnd_) fastEnd_->SetRect(CRect(right - 200, y + 58, right, y + 76));

    y += 92 + spare;
    place(kPrecision, CRect(left, y, right, y + 28));

    y += 52 + spare;
    // The two wheel-mode radios split the width at this point, with a 16-pixel gap between them.
    const int middle = (left + right) / 2;
    place(kWheelHeading, CRect(left, y, right, y + 24));
    place(kLinesMode, CRect(left, y + 34, middle - 8, y + 62));
    place(kScreenMode, CRect(middle + 8, y + 34, right, y + 62));
    // The slider stops 110 short of the right edge to leave room for the edit at right - 90, and
    // its high-end text ends where the slider ends.
    place(kWheelLines, CRect(left, y + 80, right - 110, y + 80 + kSliderHeight));
    place(kWheelEdit, CRect(right - 90, y + 74, right, y + 110));
    place(kWheelLow, CRect(left, y + 106, left + 60, y + 124));
    place(kWheelHigh, CRect(right - 170, y + 106, right - 110, y + 124));

    y += 150 + spare;
    place(kDoubleClickHeading, CRect(left, y, right - 70, y + 24));
    place(kDoubleClickValue, CRect(right - 70, y, right, y + 24));
    place(kDoubleClick, CRect(left, y + 32, right, y + 32 + kSliderHeight));
    place(kDoubleClickSlow, CRect(left, y + 58, left + 200, y + 76));
    place(kDoubleClickFast, CRect(right - 200, y + 58, right, y + 76));
}

// Rewrites every text of the section from the language texts; the speed slider's end texts are set
// by pointer because they share an id.
void PointerPanel::ApplyTexts() {
    page::SetTextOf(page_, kHeading, 530);
    page::SetTextOf(page_, kSpeedHeading, 531);
    if (slowEnd_) slowEnd_->SetTitle(GetLangText(532).c_str());
    if (fastEnd_) fastEnd_->SetTitle(GetLangText(533).c_str());
    page::SetTextOf(page_, kPrecision, 534);
    page::SetTextOf(page_, kWheelHeading, 535);
    page::SetTextOf(page_, kLinesMode, 536);
    page::SetTextOf(page_, kScreenMode, 537);
    page::SetTextOf(page_, kDoubleClickHeading, 538);
    // The double-click ends reuse the same language texts as the speed ends.
    page::SetTextOf(page_, kDoubleClickSlow, 532);
    page::SetTextOf(page_, kDoubleClickFast, 533);
    // The help text is two language texts joined by a line break.
    if (auto* help = page::Find<MControlFont>(page_, kHelp))
        help->SetTitle(Format(L"%s\n%s", GetLangText(539).c_str(), GetLangText(540).c_str()).c_str());
}

// ---- Showing values ----

void PointerPanel::ShowDesktop() {
    // Without a pointer-settings source nothing on screen changes; with one, its current values
    // are shown but neither stored nor applied.
    if (PointerSettings* pointer = context_.Pointer()) Show(pointer->Read());
}

void PointerPanel::LoadProfile() {
    PointerProfileTexts texts;
    // Becomes true once any one of the five keys could be read, so a profile holding only some
    // keys still loads.
    bool read = false;
    if (ConfigStore* store = context_.Store()) {
        const int profile = context_.Profile();
        read |= store->GetConfigValue(profile, kMouseSpeedKey, texts.speed);
        read |= store->GetConfigValue(profile, kMouseSensitivityKey, texts.sensitivity);
        read |= store->GetConfigValue(profile, kWheelScrollFlagKey, texts.scrollFlag);
        read |= store->GetConfigValue(profile, kWheelScrollLinesKey, texts.scrollLines);
        read |= store->GetConfigValue(profile, kDoubleClickTimeKey, texts.doubleClick);
    }
    // A profile the store cannot give (none open, or no such profile) asks nothing of the desktop: its
    // missing texts would otherwise read as values and overwrite the user's settings.
    if (!read) {
        ShowDesktop();
        return;
    }
    // The stored texts are converted into values, and the whole set is then shown and applied in a
    // single task carrying every setting at once.
    const PointerSettingValues values = PointerValuesFromProfile(texts);
    Show(values);
    Apply(PointerSettingChanges{values.speed, values.enhancedPrecision, values.wheel, values.doubleClickMs});
}

// Puts a full set of values into the controls without storing or applying them.
void PointerPanel::Show(const PointerSettingValues& values) {
    ShowSpeed(values.speed);
    if (auto* precision = page::Find<CCheckButton>(page_, kPrecision))
        precision->SetControlCheck(values.enhancedPrecision ? 1 : 0);
    ShowWheel(values.wheel);
    ShowDoubleClick(values.doubleClickMs);
}

void PointerPanel::ShowSpeed(int speed) {
    // The slider holds a position converted from the speed, while the text shows the speed itself.
    if (auto* slider = page::Find<MSlider>(page_, kSpeed)) slider->SetProgress(SpeedSliderPosition(speed));
    if (auto* value = page::Find<MText>(page_, kSpeedValue)) value->SetTitle(Number(speed).c_str());
}

void PointerPanel::ShowWheel(const WheelScrolling& wheel) {
    const bool lines = wheel.mode == WheelMode::Lines;
    // Remembered so that OnWheelMode can tell a click on the mode already chosen from a real
    // change.
    shownMode_ = wheel.mode;
    if (auto* radio = page::Find<CRadioButton>(page_, kLinesMode)) radio->SetControlCheck(lines ? 1 : 0);
    if (auto* radio = page::Find<CRadioButton>(page_, kScreenMode)) radio->SetControlCheck(lines ? 0 : 1);
    // One screen at a time has no line count: the count's controls rest until lines are chosen again.
    if (auto* slider = page::Find<MSlider>(page_, kWheelLines)) {
        // The slider keeps the count even in screen mode, while the edit shows 0 there.
        slider->SetProgress(wheel.lines);
        slider->SetEnabled(lines ? 1 : 0);
    }
    if (auto* edit = page::Find<NumberEdit2>(page_, kWheelEdit)) {
        edit->SetEditText(lines ? Number(wheel.lines).c_str() : L"0");
        edit->SetEnabled(lines ? 1 : 0);
    }
}

void PointerPanel::ShowDoubleClick(int milliseconds) {
    if (auto* slider = page::Find<MSlider>(page_, kDoubleClick))
        slider->SetProgress(DoubleClickPositionFromTime(milliseconds, true));
    if (auto* value = page::Find<MText>(page_, kDoubleClickValue))
        value->SetTitle(Number(milliseconds).c_str());
}

// Writes one text under `key` in the active profile; without a store the change is only shown and
// applied.
void PointerPanel::Store(std::wstring_view key, std::wstring_view value) {
    if (ConfigStore* store = context_.Store()) store->SetConfigValue(context_.Profile(), key, value);
}

// The task carries only what the caller filled in `changes`. Handlers fill just the setting that
// moved, while LoadProfile fills all of them.
void PointerPanel::Apply(const PointerSettingChanges& changes) {
    DeviceTask task;
    task.code = kTaskPointer;
    task.pointer = changes;
    context_.QueueTask(task);
}

// A missing slider counts as not dragging, so its handler applies at once; otherwise only thumb
// state 2 counts as a drag.
bool PointerPanel::Dragging(unsigned id) {
    auto* slider = page::Find<MSlider>(page_, id);
    return slider && slider->GetThumbState() == 2;
}

// ---- Notifications ----

bool PointerPanel::OnNotify(unsigned id, unsigned code) {
    // A handled id returns true even when its code is ignored. Display-only controls are listed so
    // their notifications stop here too, and any other id returns false so the caller can route it
    // elsewhere.
    switch (id) {
        case kSpeed:
            OnSpeed(code);
            return true;
        case kPrecision:
            if (Changed(code)) OnPrecision();
            return true;
        case kLinesMode:
        case kScreenMode:
            if (Changed(code)) OnWheelMode();
            return true;
        case kWheelLines:
            OnWheelSlider(code);
            return true;
        case kWheelEdit:
            // Typed lines count when the edit ends (Enter or the focus leaving); a step button at once.
            if (code == NOTIFY_EDIT_END || code == NOTIFY_CLICK) OnWheelEdit();
            return true;
        case kDoubleClick:
            OnDoubleClick(code);
            return true;
        case kSection:
        case kHeading:
        case kSpeedHeading:
        case kHelp:
        case kSpeedEnds:
        case kSpeedValue:
        case kWheelHeading:
        case kWheelLow:
        case kWheelHigh:
        case kDoubleClickHeading:
        case kDoubleClickSlow:
        case kDoubleClickFast:
        case kDoubleClickValue:
            return true;
        default:
            return false;
    }
}

// A slider's moves are shown and stored as they come; the desktop gets the value at the release, or at
// once when the move came from the keyboard (which has no release).

void PointerPanel::OnSpeed(unsigned code) {
    auto* slider = page::Find<MSlider>(page_, kSpeed);
    // Only position changes and clicks matter; other codes from the slider are dropped.
    if (!slider || (code != NOTIFY_POSITION && code != NOTIFY_CLICK)) return;
    const int speed = SpeedFromSliderPosition(slider->GetProgress());
    ShowSpeed(speed);
    Store(kMouseSpeedKey, Number(speed));
    // For example, a drag through three positions stores three speeds but queues one task, sent
    // once a position arrives while the thumb is no longer dragged.
    if (code == NOTIFY_CLICK || !Dragging(kSpeed)) Apply(PointerSettingChanges{.speed = speed});
}

void PointerPanel::OnPrecision() {
    auto* precision = page::Find<CCheckButton>(page_, kPrecision);
    if (!precision) return;
    // Any nonzero check state counts as on and is stored as "1"; off is stored as "0".
    const bool on = precision->GetCheck() != 0;
    Store(kMouseSensitivityKey, on ? L"1" : L"0");
    Apply(PointerSettingChanges{.enhancedPrecision = on});
}

void PointerPanel::OnWheelMode() {
    auto* lines = page::Find<CRadioButton>(page_, kLinesMode);
    if (!lines) return;
    // The mode comes from the lines radio alone; if it is unchecked, the mode is screen.
    const WheelMode mode = lines->GetCheck() ? WheelMode::Lines : WheelMode::Screen;
    // A click on the mode already chosen keeps the line count the user set.
    if (mode == shownMode_) return;
    // Back to lines always starts at the default count.
    const WheelScrolling wheel{mode, kDefaultWheelLines};
    ShowWheel(wheel);
    // The flag and line-count texts come from a value set holding only the new wheel setting, and
    // only those two texts are stored.
    const PointerProfileTexts texts = ProfileTextsFromPointerValues(PointerSettingValues{.wheel = wheel});
    Store(kWheelScrollFlagKey, texts.scrollFlag);
    Store(kWheelScrollLinesKey, texts.scrollLines);
    Apply(PointerSettingChanges{.wheel = wheel});
}

void PointerPanel::OnWheelSlider(unsigned code) {
    auto* slider = page::Find<MSlider>(page_, kWheelLines);
    auto* lines = page::Find<CRadioButton>(page_, kLinesMode);
    // Moves are ignored in screen mode, where the slider is disabled, and for codes other than
    // position and click.
    if (!slider || !lines || !lines->GetCheck() || (code != NOTIFY_POSITION && code != NOTIFY_CLICK)) return;
    // The position is clamped to the allowed line range before it is used.
    const WheelScrolling wheel{WheelMode::Lines, ClampWheelLines(slider->GetProgress())};
    // The edit follows the slider so both show the same count.
    if (auto* edit = page::Find<NumberEdit2>(page_, kWheelEdit))
        edit->SetEditText(Number(wheel.lines).c_str());
    Store(kWheelScrollLinesKey, Number(wheel.lines));
    if (code == NOTIFY_CLICK || !Dragging(kWheelLines)) Apply(PointerSettingChanges{.wheel = wheel});
}

void PointerPanel::OnWheelEdit() {
    auto* edit = page::Find<NumberEdit2>(page_, kWheelEdit);
    auto* lines = page::Find<CRadioButton>(page_, kLinesMode);
    if (!edit || !lines || !lines->GetCheck()) return;
    const WheelLinesText typed = CheckWheelLinesText(edit->GetEditText());
    // When `rewrite` is set, the edit is rewritten to show the count that will actually be used.
    if (typed.rewrite) edit->SetEditText(Number(typed.lines).c_str());
    if (auto* slider = page::Find<MSlider>(page_, kWheelLines)) slider->SetProgress(typed.lines);
    Store(kWheelScrollLinesKey, Number(typed.lines));
    // Unlike the sliders, the edit applies at once, because it only reports at the end of an edit
    // or on a step click.
    Apply(PointerSettingChanges{.wheel = WheelScrolling{WheelMode::Lines, typed.lines}});
}

void PointerPanel::OnDoubleClick(unsigned code) {
    auto* slider = page::Find<MSlider>(page_, kDoubleClick);
    if (!slider || (code != NOTIFY_POSITION && code != NOTIFY_CLICK)) return;
    // Slider positions 0 to 10 map to times through DoubleClickTimeFromPosition, and the text
    // shows that time in milliseconds.
    const int milliseconds = DoubleClickTimeFromPosition(slider->GetProgress());
    ShowDoubleClick(milliseconds);
    Store(kDoubleClickTimeKey, Number(milliseconds));
    if (code == NOTIFY_CLICK || !Dragging(kDoubleClick))
        Apply(PointerSettingChanges{.doubleClickMs = milliseconds});
}

}  // namespace vantrel
