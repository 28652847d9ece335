/*
 * Shows and edits the active profile's DPI stages and report rate through three custom controls
 * kept as pointers from Build, reading and writing the store by string keys for the profile the
 * context names. Build must run before Layout, Load or ApplyTexts can use page_, and Load is what
 * fills the controls from the store. Each user change is written to the store first and then a
 * device task is queued through the context. Each rate the page comes to show is also handed to
 * the rateShown_ callback.
 */
#include "ui/DpiPage.h"

#include <algorithm>
#include <array>
#include <string>

#include "orv/Area.h"
#include "orv/DPIControl.h"
#include "orv/DPISlider.h"
#include "orv/MComboBox.h"
#include "orv/MPanel.h"
#include "orv/MText.h"
#include "orv/Notify.h"
#include "orv/ReporteCtrl.h"
#include "store/ConfigDefaults.h"
#include "store/ConfigStore.h"
#include "ui/PageContext.h"
#include "ui/PageControls.h"

namespace vantrel {

using namespace Orv;

namespace {

// Control ids on the page's layout. OnNotify claims all of them, so an id shared with another page
// would be taken by whichever page the window asks first.
constexpr unsigned kBackground = 91;
constexpr unsigned kHeading = 92;
constexpr unsigned kStageSection = 93;
constexpr unsigned kStageHeading = 94;
constexpr unsigned kStageHelp = 95;
constexpr unsigned kResetStages = 96;
constexpr unsigned kStages = 97;
constexpr unsigned kSlider = 98;
constexpr unsigned kApply = 99;
constexpr unsigned kCountLabel = 100;
constexpr unsigned kCount = 101;
constexpr unsigned kRateSection = 102;
constexpr unsigned kRateHeading = 103;
constexpr unsigned kRateHelp = 104;
constexpr unsigned kResetRate = 105;
constexpr unsigned kRates = 106;

// The number of stages the mouse always gets; Load, the reset and the count selector's upper bound
// all use it.
constexpr int kStageCount = 6;
// A slider position p is p x 50 DPI.
constexpr int kDpiStep = 50;
// Passed to the context's Ask; both resets go on only when Ask returns 1.
constexpr int kAskTwoButtons = 4;

struct Stage {
    int dpi;
    int colour;
};
// What a freshly built page shows until Load replaces it with the store's stages; the reset uses
// kResetDpi for values and leaves the stored colours as they are.
constexpr std::array<Stage, kStageCount> kConstructionStages = {
    {{800, 0xF1}, {1600, 0xFF00}, {2400, 0xFF0000}, {3200, 0xFFFF}, {6400, 0xFF00FF}, {12800, 0x20FFFF}}};
constexpr std::array<int, kStageCount> kResetDpi = {800, 1600, 2400, 3200, 6400, 12800};

struct Rate {
    const wchar_t* text;
    int value;
    int colour;
};
// Each item holds its display text, the rate code stored and sent (1 to 4, the range
// StoredReportRate clamps to) and its colour.
constexpr Rate kRateItems[] = {
    {L"125Hz", 1, 0x0108F1}, {L"250Hz", 2, 0xED6B00}, {L"500Hz", 3, 0x4DF600}, {L"1000Hz", 4, 0x20A3FF}};

// The store key of one stage's field: stage 2 with "rgb" gives L"dpi_group2_rgb". Stages count
// from 0.
std::wstring StageKey(int stage, const wchar_t* what) {
    return L"dpi_group" + std::to_wstring(stage) + L"_" + what;
}

}  // namespace

// Static, so another page can read the rate without a DpiPage. The key follows the connection the
// context reports; without a store the answer is 0, the only result outside 1 to 4.
int DpiPage::StoredReportRate(PageContext& context) {
    ConfigStore* store = context.Store();
    if (!store) return 0;
    std::wstring text;
    store->GetConfigValue(context.Profile(),
                          context.WirelessMode() ? L"report_rate_wireless" : L"report_rate", text);
    // The rate the mouse is sent: a stored value outside 1-4 (a fresh profile's "0") reaches it clamped,
    // so that is the rate shown.
    return std::clamp(ConfigValueToInt(text), 1, 4);
}

// A missing store and a key the store does not return both give `fallback`, 0 by default.
int DpiPage::ReadInt(const wchar_t* key, int fallback) {
    ConfigStore* store = context_.Store();
    std::wstring text;
    if (!store || !store->GetConfigValue(context_.Profile(), key, text)) return fallback;
    return ConfigValueToInt(text);
}

// Nothing is written when the context has no store.
void DpiPage::StoreInt(const std::wstring& key, int value) {
    if (ConfigStore* store = context_.Store())
        store->SetConfigValue(context_.Profile(), key, ConfigValueFromInt(value));
}

// ---- Construction ----

void DpiPage::Build(MPanel& page) {
    // Kept for the page:: helpers, which find and place controls by id; every later method reaches
    // controls through it.
    page_ = &page;
    page::MakeRoundArea(page, kBackground, 0xC8191919);
    page::MakeText(page, kHeading, 18);
    page::MakeSection(page, kStageSection);
    page::MakeText(page, kStageHeading, 16);
    page::MakeHelp(page, kStageHelp);
    page::MakeReset(page, kResetStages);

    // Created by class name and cast; a failed creation leaves the pointer null, and every method
    // that checks it then skips that control.
    stages_ = dynamic_cast<DPIControl*>(page.CreateControl(L"DPIControl", kStages, CRect(), L"", 1, 1));
    if (stages_) {
        stages_->SetFont(page::kFontName, 15, FONT_STYLE_BOLD);
        for (const Stage& stage : kConstructionStages) stages_->AddItem(stage.dpi, stage.colour);
    }
    slider_ = dynamic_cast<DPISlider*>(page.CreateControl(L"DPISlider", kSlider, CRect(), L"", 1, 1));
    if (slider_) {
        slider_->SetFont(page::kFontName, 12, 0);
        slider_->SetTextColor(page::kWhite);
        slider_->SetImage(L"img_dpi_bar.png", 1);
        slider_->SetBkgImage(L"img_area2.png");
        // 800 / 50 = 16, so the ruler starts on the first construction stage.
        slider_->SetProgress(kConstructionStages[0].dpi / kDpiStep);
    }
    page::MakeButton(page, kApply);

    if (MText* label = page::MakeText(page, kCountLabel, 16)) label->SetAlignment(DT_RIGHT);
    if (MComboBox* count = page::MakeCombo(page, kCount)) {
        for (int n = 1; n <= kStageCount; ++n) count->AddItem(std::to_wstring(n).c_str(), n);
        // Load selects six again and disables the selector.
        count->SelectData(5);
    }

    page::MakeSection(page, kRateSection);
    page::MakeText(page, kRateHeading, 16);
    page::MakeHelp(page, kRateHelp);
    page::MakeReset(page, kResetRate);
    rates_ = dynamic_cast<ReporteCtrl*>(page.CreateControl(L"ReporteCtrl", kRates, CRect(), L"", 1, 1));
    if (rates_) {
        rates_->SetTextColor(page::kWhite);
        rates_->SetFont(page::kFontName, 14, 0);
    }
    // Texts come last, so every control they name already exists.
    ApplyTexts();
}

void DpiPage::Layout(CRect p) {
    const int width = p.right - p.left;
    const auto place = [this](unsigned id, CRect rect) { page::Place(page_, id, rect); };
    place(kBackground, p);
    place(kHeading, CRect(p.left + 24, p.top + 12, p.right - 24, p.top + 44));

    // The stages: heading row, the cards, the ruler and the apply button.
    const int stageTop = p.top + 56;
    place(kStageSection, CRect(p.left + 20, stageTop, p.right - 20, stageTop + 380));
    place(kStageHeading, CRect(p.left + 44, stageTop + 16, p.left + 420, stageTop + 46));
    place(kCountLabel, CRect(p.right - 480, stageTop + 16, p.right - 262, stageTop + 46));
    place(kCount, CRect(p.right - 250, stageTop + 15, p.right - 130, stageTop + 47));
    place(kStageHelp, CRect(p.right - 112, stageTop + 21, p.right - 92, stageTop + 41));
    place(kResetStages, CRect(p.right - 80, stageTop + 19, p.right - 56, stageTop + 43));
    // The strip is five card pitches plus one card (plus 2) wide and centred: a page 1000 wide
    // with a strip 700 wide puts it 150 from the left edge.
    const int cardsWidth = DPIControl::kCardPitch * (kStageCount - 1) + DPIControl::kCardWidth + 2;
    const int cardsLeft = p.left + (width - cardsWidth) / 2;
    place(kStages, CRect(cardsLeft, stageTop + 72, cardsLeft + cardsWidth, stageTop + 154));
    // The ruler reaches 100 beyond the slider's track end and is centred the same way.
    const int rulerWidth = DPISlider::kTrackRight + 100;
    const int rulerLeft = p.left + (width - rulerWidth) / 2;
    place(kSlider, CRect(rulerLeft, stageTop + 174, rulerLeft + rulerWidth, stageTop + 274));
    place(kApply, CRect(p.right - 184, stageTop + 318, p.right - 44, stageTop + 352));

    // The report rate.
    const int rateTop = stageTop + 396;
    place(kRateSection, CRect(p.left + 20, rateTop, p.right - 20, rateTop + 168));
    place(kRateHeading, CRect(p.left + 44, rateTop + 16, p.right - 130, rateTop + 46));
    place(kRateHelp, CRect(p.right - 112, rateTop + 21, p.right - 92, rateTop + 41));
    place(kResetRate, CRect(p.right - 80, rateTop + 19, p.right - 56, rateTop + 43));
    // Four rate items: the first item's offset, three pitches and one item width.
    const int ratesWidth = ReporteCtrl::kItemLeft + ReporteCtrl::kItemPitch * 3 + ReporteCtrl::kItemWidth + 2;
    const int ratesLeft = p.left + (width - ratesWidth) / 2;
    place(kRates, CRect(ratesLeft, rateTop + 78, ratesLeft + ratesWidth, rateTop + 122));
}

void DpiPage::ApplyTexts() {
    page::SetTextOf(page_, kHeading, 250);
    page::SetTextOf(page_, kStageHeading, 251);
    page::SetTextOf(page_, kStageHelp, 252);
    page::SetTipOf(page_, kResetStages, 253);
    page::SetTextOf(page_, kApply, 41);
    page::SetTextOf(page_, kCountLabel, 260);
    page::SetTextOf(page_, kRateHeading, 255);
    page::SetTextOf(page_, kRateHelp, 256);
    page::SetTipOf(page_, kResetRate, 257);
}

// ---- Loading ----

void DpiPage::Load() {
    // Nothing can be filled before Build.
    if (!page_) return;
    // The rate is shown first, so rateShown_ hears the new profile's rate before the stages
    // change.
    FillReportRates(StoredReportRate(context_));
    if (stages_) {
        for (int i = 0; i < kStageCount; ++i) stages_->SetDPIValue(i, ReadInt(StageKey(i, L"value").c_str()));
        for (int i = 0; i < kStageCount; ++i)
            stages_->SetDPIColorValue(i, ReadInt(StageKey(i, L"rgb").c_str()));
    }
    // The mouse always gets six stages, whatever count the profile stores, so six are shown.
    if (auto* count = page::Find<MComboBox>(page_, kCount)) {
        count->SelectData(kStageCount);
        count->SetEnabled(0);
    }
    // Clears and refills the cards from the store, then selects the stored stage and moves the
    // slider to it.
    RebuildStages(kStageCount);
}

void DpiPage::FillReportRates(int rate) {
    if (!rates_) return;
    // Emptied and refilled on each load, so ShowRate always chooses among a fresh set of the four
    // items.
    rates_->DeleteAllItems();
    for (const Rate& item : kRateItems) rates_->AddItem(item.text, item.value, item.colour);
    ShowRate(rate);
}

void DpiPage::ShowRate(int rate) {
    if (!rates_) return;
    // A code the selector does not have shows no choice rather than the previous profile's.
    rates_->SetSelectItem(-1);
    rates_->SetSelectItemValue(rate);
    // Fires for every rate shown: from the store on load, from a reset, and from the mouse through
    // ShowReportRate.
    if (rateShown_) rateShown_(rate);
}

void DpiPage::RebuildStages(int count) {
    if (!stages_) return;
    stages_->ClearList();
    for (int i = 0; i < count; ++i)
        stages_->AddItem(ReadInt(StageKey(i, L"value").c_str()), ReadInt(StageKey(i, L"rgb").c_str()));
    // A missing dpi_index reads as 0, the first stage.
    SelectStage(ReadInt(L"dpi_index"));
}

void DpiPage::SelectStage(int stage) {
    if (!stages_ || stages_->GetItemCount() == 0) return;
    // The mouse is sent an out-of-range index as the nearer end, so that is the stage to show.
    stage = std::clamp(stage, 0, stages_->GetItemCount() - 1);
    stages_->SetSelectItem(stage);
    ShowSliderFor(stages_->GetDPIValue(stage));
}

void DpiPage::ShowSliderFor(int dpi) {
    if (!slider_) return;
    // 1600 DPI is position 32, held inside the slider's range.
    slider_->SetProgress(std::clamp(dpi / kDpiStep, slider_->GetMinimum(), slider_->GetMaximum()));
}

void DpiPage::ShowStage(int stage) {
    // Unlike SelectStage, an index from the mouse outside the list is ignored, not clamped.
    if (stages_ && stage >= 0 && stage < stages_->GetItemCount()) SelectStage(stage);
}

void DpiPage::ShowReportRate(int rate) {
    ShowRate(rate);
}

// ---- Notifications ----

bool DpiPage::OnNotify(unsigned id, unsigned code, WParam, LParam) {
    // True for every control of the page, static ones too, so the window stops handing the
    // notification on; only ids of other pages give false.
    switch (id) {
        case kStages:
            // A click and a selection both store the chosen stage and send the table.
            if (code == NOTIFY_CLICK || code == NOTIFY_SELECT) OnStageChosen();
            if (code == NOTIFY_EDIT_END) OnStagesTyped();
            return true;
        case kSlider:
            // Moves only change the selected card and the store; the table is sent on release.
            if (code == NOTIFY_POSITION) OnSliderMoved();
            // The release sends what the moves stored.
            if (code == NOTIFY_CLICK) context_.QueueTask(kTaskDpiTable);
            return true;
        case kApply:
            if (code == NOTIFY_CLICK) context_.QueueTask(kTaskDpiTable);
            return true;
        case kCount:
            if (code == NOTIFY_CLICK) OnStageCount();
            return true;
        case kResetStages:
            if (code == NOTIFY_CLICK) OnResetStages();
            return true;
        case kRates:
            if (code == NOTIFY_CLICK) OnReportRate();
            return true;
        case kResetRate:
            if (code == NOTIFY_CLICK) OnResetReportRate();
            return true;
        case kBackground:
        case kHeading:
        case kStageSection:
        case kStageHeading:
        case kStageHelp:
        case kCountLabel:
        case kRateSection:
        case kRateHeading:
        case kRateHelp:
            return true;
        default:
            return false;
    }
}

void DpiPage::OnStageChosen() {
    const int stage = stages_ ? stages_->GetSelectItem() : -1;
    if (stage < 0) return;
    // The stage is stored before the table is queued, so the task finds the new index.
    StoreInt(L"dpi_index", stage);
    ShowSliderFor(stages_->GetDPIValue(stage));
    context_.QueueTask(kTaskDpiTable);
}

void DpiPage::OnSliderMoved() {
    const int stage = stages_ ? stages_->GetSelectItem() : -1;
    if (!slider_ || stage < 0) return;
    // The value comes from the slider's own position: the release (code 2) carries none.
    const int dpi = (slider_->GetPosition() + slider_->GetMinimum()) * kDpiStep;
    stages_->SetDPIValue(stage, dpi);
    StoreInt(StageKey(stage, L"value"), dpi);
}

void DpiPage::OnStagesTyped() {
    if (!stages_ || !slider_) return;
    // A value typed into a card is held to what the slider can show, in its steps; the card that was
    // edited is the one whose value no longer matches the store.
    const int low = slider_->GetMinimum() * kDpiStep;
    const int high = slider_->GetMaximum() * kDpiStep;
    bool changed = false;
    for (int i = 0; i < stages_->GetItemCount(); ++i) {
        const int shown = stages_->GetDPIValue(i);
        // Rounds to the nearest 50, halves up, then clamps: 1630 becomes 1655 / 50 x 50 = 1650,
        // and 1624 becomes 1600.
        const int dpi = std::clamp((shown + kDpiStep / 2) / kDpiStep * kDpiStep, low, high);
        if (dpi != shown) stages_->SetDPIValue(i, dpi);
        // Cards that already equal the store are not written, so only edited cards set `changed`.
        if (dpi == ReadInt(StageKey(i, L"value").c_str())) continue;
        StoreInt(StageKey(i, L"value"), dpi);
        changed = true;
    }
    // Nothing is queued when every card already matched the store.
    if (!changed) return;
    const int stage = stages_->GetSelectItem();
    if (stage >= 0) ShowSliderFor(stages_->GetDPIValue(stage));
    context_.QueueTask(kTaskDpiTable);
}

void DpiPage::OnStageCount() {
    auto* selector = page::Find<MComboBox>(page_, kCount);
    // A missing selector gives 0, which the range test refuses.
    const int count = selector ? int(selector->GetCurData()) : 0;
    if (count < 1 || count > kStageCount) return;
    StoreInt(L"dpi_count", count);
    const int index = ReadInt(L"dpi_index");
    // Keeps the stored stage inside the new count: with 3 stages an index of 5 becomes 2.
    if (index > count - 1) StoreInt(L"dpi_index", count - 1);
    RebuildStages(count);
    context_.QueueTask(kTaskDpiTable);
}

void DpiPage::OnResetStages() {
    if (context_.Ask(258, 253, kAskTwoButtons) != 1) return;
    StoreInt(L"dpi_count", kStageCount);
    // Position kStageCount - 1 is the sixth item, the count six.
    if (auto* selector = page::Find<MComboBox>(page_, kCount)) selector->SetCurSel(kStageCount - 1);
    for (int i = 0; i < kStageCount; ++i) StoreInt(StageKey(i, L"value"), kResetDpi[std::size_t(i)]);
    // The second stage, 1600 in kResetDpi, becomes the selected one.
    StoreInt(L"dpi_index", 1);
    // The stored colours stay, so the cards keep showing them.
    RebuildStages(kStageCount);
    context_.QueueTask(kTaskDpiTable);
}

void DpiPage::OnReportRate() {
    if (!rates_) return;
    // The item values run 1 to 4, so 0 means no item gave a value and nothing is stored.
    const int value = rates_->GetItemKeyValue(rates_->GetSelectItem());
    if (value == 0) return;
    // Both connection keys take the choice, whichever one StoredReportRate reads later.
    StoreInt(L"report_rate", value);
    StoreInt(L"report_rate_wireless", value);
    if (rateShown_) rateShown_(value);
    context_.QueueTask(kTaskPerformance13);
}

void DpiPage::OnResetReportRate() {
    if (context_.Ask(259, 257, kAskTwoButtons) != 1) return;
    // Device types below 201 reset to code 2 (250 Hz in kRateItems), all others to code 3 (500
    // Hz).
    const int rate = context_.DeviceType() < 201 ? 2 : 3;
    // Both connections and the selector follow, so what is shown, stored and sent stay one value.
    StoreInt(L"report_rate", rate);
    StoreInt(L"report_rate_wireless", rate);
    ShowRate(rate);
    context_.QueueTask(kTaskPerformance13);
}

}  // namespace vantrel
