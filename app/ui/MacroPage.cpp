/*
 * Builds the macro page's controls and lays them out in three columns: the macros, the selected
 * macro's events, and the recording and play settings with an event editor below them. It keeps
 * those controls in step with the config store. Choosing a macro loads its settings and events
 * from the store. Edits to the event list or settings are written back and queued for upload
 * through Upload, and MacrosChanged reloads the button page when macros are added, removed or
 * renamed. macroId_ names the macro shown (0 for none) and nextStamp_ is the next free stamp.
 * While recorder_ runs, window key and mouse messages become events, the other controls are
 * disabled, and leaving the window or page ends the recording.
 */
#include "ui/MacroPage.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "device_access/DeviceTask.h"
#include "device_access/StoredMacros.h"
#include "exchange/MacroFile.h"
#include "orv/Area.h"
#include "orv/CheckButton.h"
#include "orv/Format.h"
#include "orv/MButton.h"
#include "orv/MEdit.h"
#include "orv/MPanel.h"
#include "orv/MPicture.h"
#include "orv/MText.h"
#include "orv/MacroList.h"
#include "orv/MenuWnd.h"
#include "orv/Notify.h"
#include "orv/RecordList.h"
#include "orv/TextButton.h"
#include "protocol/ButtonMap.h"
#include "protocol/MacroArea.h"
#include "shell/LangText.h"
#include "store/ConfigStore.h"
#include "ui/ButtonFunctions.h"
#include "ui/MacroEventEditor.h"
#include "ui/MessageBox.h"
#include "ui/PageContext.h"
#include "ui/PageControls.h"

namespace vantrel {

using namespace Orv;
using namespace protocol;
using page::Find;

namespace {

// The delay radios, indexed by MacroRecord::delayType: 0 no delay, 1 real delay, 2 fixed delay.
// CheckDelayMode, DelayModeChecked and DelayModeChosen all convert between index and radio through
// this table.
constexpr unsigned kDelayRadios[3] = {MacroPage::kNoDelay, MacroPage::kRealDelay, MacroPage::kFixedDelay};
// Play types 1, 2, 3 and 0, in the order they are shown.
struct PlayRadio {
    // The radio's control id.
    unsigned id;
    // The value stored in MacroRecord::playType when this radio is checked.
    int playType;
    // The language text id given to page::SetTextOf for the radio's label.
    int text;
};
// Layout stacks the radios in this order, and SaveMacroSettings walks it the same way. kPlayCount
// is the only radio with an edit beside it, so it is also the one Layout narrows.
constexpr PlayRadio kPlayRadios[4] = {{MacroPage::kWhileHeld, 1, 365},
                                      {MacroPage::kUntilPressed, 2, 366},
                                      {MacroPage::kUntilOther, 3, 380},
                                      {MacroPage::kPlayCount, 0, 367}};
// Upper bound for the fixed-delay edit, in the milliseconds its unit text shows; the lower bound
// everywhere is 1.
constexpr int kMaxFixedDelay = 10000;
// Device types below this allow up to 999 plays, and this type and above allow 255. For example,
// type 150 gives 999 and type 201 gives 255.
constexpr int kFirstNewDeviceType = 201;
// Device types up to and including this one get the Delay item in the insert menu, which then has
// 7 rows instead of 6.
constexpr int kLastDelayMenuType = 199;

// Menu items of the three menus.
constexpr unsigned kItemDuplicate = 101;
constexpr unsigned kItemDelete = 102;
constexpr unsigned kItemRename = 103;
// These values overlap the macro menu's and each other's across menus (101 appears three times).
// OnWindowMessage tells them apart by the menu's message id, never by the value alone.
constexpr unsigned kInsertKey = 101;
constexpr unsigned kInsertClick = 102;
constexpr unsigned kInsertDelay = 103;
constexpr unsigned kInsertLeft = 106;
constexpr unsigned kInsertRight = 107;
constexpr unsigned kInsertUp = 108;
constexpr unsigned kInsertDown = 109;
constexpr unsigned kInsertXY = 110;
constexpr unsigned kMoveTop = 100;
constexpr unsigned kMoveUp = 101;
constexpr unsigned kMoveDown = 102;
constexpr unsigned kMoveBottom = 103;
// kClearAll is not on the event menu; the Delete All button passes it straight to MoveEvent.
constexpr unsigned kClearAll = 104;

// Texts of the page's own that were added later.
constexpr int kTooManyMacrosText = 415;
constexpr int kNoRoomText = 416;
constexpr int kRenameText = 417;

// The controls a recording leaves alone: everything else on the page waits until it ends.
bool StaysEnabledWhileRecording(unsigned id) {
    // Only the record button stays usable, so the click that stops a recording can reach it.
    // EnableForRecording asks this for every id it walks.
    return id == MacroPage::kRecord;
}

// Shows a one-button box; `caption` is a language text id like `text`, and the box's answer is
// ignored.
void ShowPageMessage(PageContext& context, int text, int caption) {
    context.Ask(text, caption, CUIMessageBox::kOneButton);
}

// A monotonic millisecond clock for the recorder's delays, so a change of the system clock cannot
// give a negative or huge pause.
std::int64_t SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One list row as a store record. The row's stamp travels in delayTime, and LoadMacroEditor reads
// it back from there as the stamp.
MacroEventRecord ToRecord(int macroId, int index, const RecordItem& item) {
    MacroEventRecord record;
    record.macroId = macroId;
    record.type = item.type;
    record.index = index;
    record.value = item.value;
    record.delayTime = item.stamp;
    record.text = item.text;
    return record;
}

// Indexes follow the list order from 0, so the store keeps the events in the order shown.
std::vector<MacroEventRecord> ToRecords(int macroId, const std::vector<RecordItem>& items) {
    std::vector<MacroEventRecord> records;
    records.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) records.push_back(ToRecord(macroId, int(i), items[i]));
    return records;
}

}  // namespace

// clock_ is SteadyMilliseconds unless replaced; the editor is built with a reference back to this
// page.
MacroPage::MacroPage(PageContext& context)
    : DeviceTabPage(context),
      editor_(std::make_unique<MacroEventEditor>(*this)),
      clock_(SteadyMilliseconds) {}

MacroPage::~MacroPage() = default;

// ---- Construction ----

void MacroPage::Build(MPanel& page) {
    page_ = &page;
    // Creates a control by class name and id. Callers dynamic_cast the result, and a failed
    // creation or cast leaves the member null, which the methods check before use.
    const auto make = [&page](const wchar_t* cls, unsigned id) {
        return page.CreateControl(cls, id, CRect(), L"", 1, 1);
    };
    const auto listBack = [&](unsigned id) {
        if (auto* back = dynamic_cast<MPicture*>(make(L"MPicture", id))) {
            back->SetImage(L"img_area2.png", 1);
            back->SetShowMode(SHOW_MODE_FRAME, 12);
        }
    };
    const auto radios = [&](const unsigned* ids, std::size_t count, const wchar_t* group) {
        for (std::size_t i = 0; i < count; ++i) page::MakeRadio(page, ids[i], group);
    };

    page::MakeSection(page, kBackground);
    page::MakeText(page, kHeading, 18);

    page::MakeSection(page, kListSection);
    page::MakeText(page, kListHeading, 16);
    listBack(kListBack);
    // If this fails macros_ stays null, and LoadMacroList, ApplyTexts and the menus then do
    // nothing for the list.
    if ((macros_ = dynamic_cast<MacroList*>(make(L"MacroList", kMacros)))) {
        macros_->SetImage(L"img_list_bkg.png", 2);
        macros_->SetEditImage(L"btn_more.png", 4);
        macros_->SetTextColor(page::kWhite);
        macros_->SetFontWidth(14);
    }
    for (unsigned id : {kNew, kImport, kExport}) page::MakeButton(page, id);

    page::MakeSection(page, kEventSection);
    page::MakeText(page, kEventHeading, 16);
    listBack(kEventBack);
    page::MakeRoundArea(page, kColumnBand, 0xC81C1B21);
    for (unsigned id : {kColumnType, kColumnEvent, kColumnOptions})
        page::MakeText(page, id, 13, page::kMutedText);
    if (auto* options = Find<MText>(page_, kColumnOptions)) options->SetAlignment(DT_RIGHT);
    if ((events_ = dynamic_cast<CRecordList*>(make(L"CRecordList", kEvents)))) {
        events_->SetImage(L"icon/icon_list.png", CRecordList::kIconFrames);
        events_->SetItemImage(L"img_list_bkg.png", 2);
        events_->SetMoreImage(L"btn_more.png", 4);
        events_->SetTextColor(page::kWhite);
        events_->SetFontWidth(14);
    }
    for (unsigned id : {kInsert, kDelete, kDeleteAll}) page::MakeButton(page, id);

    page::MakeSection(page, kSettingsSection);
    // EnableForRecording later swaps this button's icon and title between record and stop.
    if (auto* record = dynamic_cast<CIconButton*>(make(L"CIconButton", kRecord))) {
        record->SetImage(L"img_button.png", 4);
        record->SetIconImage(L"icon/icon_rec.png", 1);
        record->SetTextButtonColor(page::kWhite, page::kWhite, page::kWhite, page::kMutedText);
        record->SetFontWidth(14);
    }
    page::MakeText(page, kDelayHeading, 16);
    radios(kDelayRadios, 3, L"IDC_MACRO_STC_DELAYSET");
    const auto edit = [&](unsigned id, const wchar_t* title) {
        if (MEdit* field = page::MakeEdit(page, id)) {
            field->SetNumberOnly(1);
            field->SetTitle(title);
        }
    };
    // 10 ms is the first fixed delay shown, and DelayModeChosen puts it back when the edit is
    // found empty.
    edit(kDelayEdit, L"10");
    page::MakeText(page, kDelayUnit, 14, page::kMutedText);
    if (auto* unit = Find<MText>(page_, kDelayUnit)) unit->SetTitle(L"ms");
    page::MakeText(page, kPlayHeading, 16);
    const unsigned playIds[4] = {kWhileHeld, kUntilPressed, kUntilOther, kPlayCount};
    radios(playIds, 4, L"IDC_MACRO_RADIO_LOOP1");
    edit(kPlayTimes, L"1");
    // Defaults until a macro is loaded: real delay (index 1), which disables the fixed-delay edit,
    // and play type 0, which checks kPlayCount and enables kPlayTimes.
    CheckDelayMode(1);
    CheckPlayMode(0);

    editor_->Build(page);
    ApplyTexts();
    // With id 0 the event list is emptied and macroId_ becomes 0.
    LoadMacroEditor(0);
}

void MacroPage::Layout(CRect p) {
    const auto place = [this](unsigned id, CRect rect) { page::Place(page_, id, rect); };
    place(kBackground, p);
    place(kHeading, CRect(p.left + 24, p.top + 12, p.right - 24, p.top + 44));

    // Three columns: the macros, the selected macro's events, and its recording and play settings with
    // the event editor below them.
    const int gap = 12;
    const int top = p.top + 56;
    const int bottom = p.bottom - 20;
    const int x0 = p.left + 20;
    const int x3 = p.right - 20;
    // Worked example for p.left 0 and p.right 1200: x0 is 20 and x3 is 1180, a span of 1160. The
    // settings width is max(360, 464) = 464 and the list width is max(230, 278) = 278. That gives
    // x1 = 298, x2 = 716, and the event column runs from 310 to 704.
    const int settingsWidth = std::max(360, (x3 - x0) * 40 / 100);
    const int listWidth = std::max(230, (x3 - x0) * 24 / 100);
    const int x1 = x0 + listWidth;
    const int x2 = x3 - settingsWidth;

    // Macro list: heading, the list, and its three buttons.
    place(kListSection, CRect(x0, top, x1, bottom));
    place(kListHeading, CRect(x0 + 20, top + 14, x1 - 20, top + 44));
    // Leaves room at the bottom for two 34-pixel button rows, 8 pixels apart with a 20-pixel
    // margin: New takes the first row, and Import and Export share the second.
    const int buttonsTop = bottom - 20 - 2 * 34 - 8;
    place(kListBack, CRect(x0 + 16, top + 52, x1 - 16, buttonsTop - 12));
    place(kMacros, CRect(x0 + 20, top + 56, x1 - 20, buttonsTop - 16));
    place(kNew, CRect(x0 + 20, buttonsTop, x1 - 20, buttonsTop + 34));
    // Import and Export split the list's inner width, less two 20-pixel margins and an 8-pixel
    // gap. A list width of 278 gives (278 - 48) / 2 = 115 each.
    const int half = (x1 - x0 - 48) / 2;
    place(kImport, CRect(x0 + 20, buttonsTop + 42, x0 + 20 + half, buttonsTop + 76));
    place(kExport, CRect(x1 - 20 - half, buttonsTop + 42, x1 - 20, buttonsTop + 76));

    // Event list.
    const int e0 = x1 + gap;
    const int e1 = x2 - gap;
    place(kEventSection, CRect(e0, top, e1, bottom));
    place(kEventHeading, CRect(e0 + 20, top + 14, e1 - 20, top + 44));
    const int eventButtons = bottom - 20 - 34;
    place(kEventBack, CRect(e0 + 16, top + 52, e1 - 16, eventButtons - 12));
    place(kColumnBand, CRect(e0 + 20, top + 56, e1 - 20, top + 84));
    place(kColumnType, CRect(e0 + 28, top + 56, e0 + 90, top + 84));
    place(kColumnEvent, CRect(e0 + 70, top + 56, e1 - 100, top + 84));
    place(kColumnOptions, CRect(e1 - 120, top + 56, e1 - 28, top + 84));
    place(kEvents, CRect(e0 + 20, top + 88, e1 - 20, eventButtons - 16));
    // Three buttons over the inner width with two 8-pixel gaps. A column of 394 gives (394 - 56) /
    // 3 = 112.
    const int third = (e1 - e0 - 40 - 16) / 3;
    for (int i = 0; i < 3; ++i) {
        const int left = e0 + 20 + i * (third + 8);
        // Places kInsert, kInsert + 1 and kInsert + 2, so this relies on kDelete and kDeleteAll
        // following kInsert in id order.
        place(kInsert + unsigned(i), CRect(left, eventButtons, left + third, eventButtons + 34));
    }

    // Recording and play settings, then the event editor.
    const int s0 = x2;
    const int s1 = x3;
    // The settings block has a fixed height of 362; the event editor gets everything below it down
    // to `bottom`.
    const int settingsBottom = top + 362;
    place(kSettingsSection, CRect(s0, top, s1, settingsBottom));
    place(kRecord, CRect(s0 + 20, top + 18, s1 - 20, top + 56));
    if (auto* record = Find<CIconButton>(page_, kRecord)) {
        const int width = s1 - s0 - 40;
        // Both rectangles are relative to the button: the text after x 40 and the icon from 20 to
        // 36, over its full 38-pixel height.
        record->SetTextRect(CRect(40, 0, width - 16, 38), CRect(20, 0, 36, 38));
    }
    int y = top + 68;
    place(kDelayHeading, CRect(s0 + 20, y, s1 - 20, y + 28));
    y += 30;
    for (unsigned id : kDelayRadios) {
        place(id, CRect(s0 + 20, y, s1 - 20, y + 28));
        y += 30;
    }
    // The fixed delay sits on its radio's row, at the right.
    place(kDelayEdit, CRect(s1 - 20 - 120, y - 34, s1 - 50, y - 2));
    place(kDelayUnit, CRect(s1 - 46, y - 34, s1 - 20, y - 2));
    if (auto* fixed = Find<CRadioButton>(page_, kFixedDelay))
        fixed->SetRect(CRect(s0 + 20, y - 30, s1 - 150, y - 2));
    y += 6;
    place(kPlayHeading, CRect(s0 + 20, y, s1 - 20, y + 28));
    y += 30;
    for (const PlayRadio& radio : kPlayRadios) {
        // Like the fixed-delay radio, the play-count radio stops 150 pixels short of the right
        // edge to leave room for kPlayTimes.
        place(radio.id, CRect(s0 + 20, y, radio.id == kPlayCount ? s1 - 150 : s1 - 20, y + 28));
        y += 30;
    }
    place(kPlayTimes, CRect(s1 - 20 - 120, y - 34, s1 - 50, y - 2));

    editor_->Layout(CRect(s0, settingsBottom + gap, s1, bottom));
}

// Sets every language-dependent text of the page. The record button's text follows IsRecording, so
// this can run during a recording without showing the wrong label.
void MacroPage::ApplyTexts() {
    const struct {
        unsigned id;
        int text;
    } texts[] = {{kHeading, 350},       {kListHeading, 352},  {kNew, 353},        {kImport, 30},
                 {kExport, 31},         {kEventHeading, 355}, {kColumnType, 388}, {kColumnEvent, 389},
                 {kColumnOptions, 390}, {kInsert, 42},        {kDelete, 34},      {kDeleteAll, 404},
                 {kDelayHeading, 360},  {kNoDelay, 361},      {kRealDelay, 362},  {kFixedDelay, 363},
                 {kPlayHeading, 364}};
    for (const auto& [id, text] : texts) page::SetTextOf(page_, id, text);
    for (const PlayRadio& radio : kPlayRadios) page::SetTextOf(page_, radio.id, radio.text);
    page::SetTextOf(page_, kRecord, IsRecording() ? 359 : 358);
    // The names a language shows for macros named by the program.
    if (macros_ && context_.Store()) {
        for (int row = 0; row < macros_->GetItemCount(); ++row) {
            MacroRecord record;
            // Each row's item data is the macro id set by LoadMacroList. A row whose macro the
            // store no longer has keeps its current text.
            if (context_.Store()->GetMacro(int(macros_->GetItemData(row)), record))
                macros_->ModifyItemString(row, MacroDisplayName(record.name).c_str());
        }
    }
    editor_->ApplyTexts();
}

// ---- Macro list ----

void MacroPage::Load() {
    // A reload shows what the store holds; a recording running meanwhile is stored first.
    if (IsRecording()) StopRecording(false);
    LoadMacroList(macroId_);
}

// Rebuilds both lists from the store and selects the macro `keep` again. If `keep` is 0 or no
// longer listed, the first row is selected. With no macros at all, nothing is selected and the
// editor shows no macro.
void MacroPage::LoadMacroList(int keep) {
    if (!macros_ || !events_) return;
    macros_->DeleteAllItems();
    events_->DeleteAllItems();
    std::vector<MacroRecord> records;
    if (ConfigStore* store = context_.Store()) store->ListMacros(records);
    for (const MacroRecord& record : records)
        macros_->AddString(MacroDisplayName(record.name).c_str(), long(record.macroId), -1);
    int row = keep ? macros_->FindItemData(long(keep)) : -1;
    if (row < 0 && macros_->GetItemCount() > 0) row = 0;
    macros_->SetCurSel(row);
    LoadMacroEditor(row >= 0 ? int(macros_->GetItemData(row)) : 0);
}

void MacroPage::SelectMacro(int macroId) {
    // Ignored while recording, so the macro being recorded into stays shown; an id not in the list
    // changes nothing.
    if (IsRecording() || !macros_) return;
    const int row = macros_->FindItemData(long(macroId));
    if (row < 0) return;
    macros_->SetCurSel(row);
    LoadMacroEditor(macroId);
}

// Loads one macro's settings and events into the controls. An id of 0, or one the store cannot
// find, resets macroId_ to 0 and restores the default modes over an empty list.
void MacroPage::LoadMacroEditor(int macroId) {
    editor_->Hide();
    if (!events_) return;
    events_->DeleteAllItems();
    MacroRecord record;
    ConfigStore* store = context_.Store();
    if (!macroId || !store || !store->GetMacro(macroId, record)) {
        macroId_ = 0;
        CheckDelayMode(1);
        CheckPlayMode(0);
        return;
    }
    macroId_ = macroId;
    CheckDelayMode(record.delayType);
    // The fixed-delay edit is only rewritten for a fixed-delay macro; otherwise it keeps its last
    // text while disabled.
    if (record.delayType == 2)
        if (auto* edit = Find<MEdit>(page_, kDelayEdit))
            edit->SetTitle(std::to_wstring(record.delayTime).c_str());
    CheckPlayMode(record.playType);
    if (record.playType == 0)
        if (auto* edit = Find<MEdit>(page_, kPlayTimes))
            edit->SetTitle(std::to_wstring(record.playTimes).c_str());

    std::vector<MacroEventRecord> stored;
    store->ListMacroEvents(macroId, stored);
    std::vector<RecordItem> items;
    items.reserve(stored.size());
    for (const MacroEventRecord& event : stored)
        items.push_back({event.text.empty() ? macro::EventText(event.type, event.value) : event.text,
                         event.type, event.value, event.delayTime});
    // Stamps are renumbered from 1, so the list's stamps never depend on what the store held.
    // nextStamp_ becomes the first unused stamp, for example 3 after a delay and a move stamped 1
    // and 2.
    nextStamp_ = macro::RenumberStamps(items, 1);
    for (const RecordItem& item : items) events_->AddString(item.text, item.type, item.value, item.stamp);
}

std::vector<RecordItem> MacroPage::Events() const {
    // Returns the rows by value, or an empty vector when the list was never created.
    return events_ ? events_->GetRecordItems() : std::vector<RecordItem>{};
}

// Compares the count ListMacros returns with kMaxMacros. At the limit it tells the user and
// returns false; without a store it returns false with no message.
bool MacroPage::MacroSlotFree() {
    std::vector<MacroRecord> records;
    ConfigStore* store = context_.Store();
    if (!store) return false;
    if (store->ListMacros(records) < kMaxMacros) return true;
    ShowPageMessage(context_, kTooManyMacrosText, 351);
    return false;
}

// 0 without a store or a shown macro, so every count check against it fails. Otherwise it is the
// smaller of the per-macro cap and MacroRoom: a room of 500 gives 500, a room of 2000 gives 990.
int MacroPage::EventLimit() {
    ConfigStore* store = context_.Store();
    if (!store || !macroId_) return 0;
    return std::min(macro::kEventLimit, MacroRoom(*store, macroId_));
}

void MacroPage::NewMacro() {
    ConfigStore* store = context_.Store();
    if (!store || !macros_ || !MacroSlotFree()) return;
    // The number comes from the row count, not from existing names: with three macros listed the
    // new one ends in 4.
    const std::wstring name = Format(L"%s %d", GetLangText(351).c_str(), macros_->GetItemCount() + 1);
    const int id = store->AddMacroNamed(name);
    if (!id) return;
    LoadMacroList(id);
    // Appended last, it moves no other macro's place in the mouse's memory.
    Upload(true, false);
    MacrosChanged();
}

void MacroPage::DuplicateMacro() {
    ConfigStore* store = context_.Store();
    MacroRecord record;
    // The copy keeps the original's delay and play settings from `record`.
    if (!store || !macroId_ || !store->GetMacro(macroId_, record) || !MacroSlotFree()) return;
    std::vector<MacroEventRecord> events;
    store->ListMacroEvents(macroId_, events);
    // The copy's events must fit what MacroRoom gives for id 0; otherwise the user is told and
    // nothing is added.
    if (int(events.size()) > MacroRoom(*store, 0)) {
        ShowPageMessage(context_, kNoRoomText, 351);
        return;
    }
    record.name = MacroDisplayName(record.name) + L" " + GetLangText(35);
    const int id = store->AddMacroWithEvents(record, events, kMaxMacros);
    if (!id) return;
    LoadMacroList(id);
    // Like a new macro, the copy is added without a button-map upload.
    Upload(true, false);
    MacrosChanged();
}

void MacroPage::DeleteMacro() {
    ConfigStore* store = context_.Store();
    if (!store || !macros_ || !macroId_) return;
    const int row = macros_->FindItemData(long(macroId_));
    // The row is looked up while macroId_ is still valid, and the list row is removed only after
    // the store has deleted the macro.
    if (!store->DeleteMacro(macroId_)) return;
    macros_->DeleteItem(row);
    // The next macro takes the deleted one's place, with its own events.
    const int next = std::min(row, macros_->GetItemCount() - 1);
    // Worked example with rows 0 to 2: deleting row 2 gives min(2, 1) = 1. Deleting the only macro
    // gives -1, so nothing is selected and the editor shows no macro.
    macros_->SetCurSel(next);
    LoadMacroEditor(next >= 0 ? int(macros_->GetItemData(next)) : 0);
    // The macros after it move up a place in the mouse's memory, and the buttons that play them with it.
    Upload(true, true);
    MacrosChanged();
}

// Runs when the in-place edit of `row` ends. The edited text is trimmed, and an empty result or a
// refused rename puts the stored name back on the row.
void MacroPage::RenameMacro(int row) {
    ConfigStore* store = context_.Store();
    if (!store || !macros_ || row < 0 || row >= macros_->GetItemCount()) return;
    const int id = int(macros_->GetItemData(row));
    MacroRecord record;
    if (!store->GetMacro(id, record)) return;
    std::wstring name = macros_->GetItemText(row);
    // Trims spaces and tabs at both ends. For "  Jump \t" the first kept index is 2 and the last
    // is 5, so substr(2, 4) gives "Jump".
    const auto first = name.find_first_not_of(L" \t");
    name = first == std::wstring::npos ? std::wstring()
                                       : name.substr(first, name.find_last_not_of(L" \t") - first + 1);
    if (name.empty() || !store->RenameMacro(id, name)) {
        macros_->ModifyItemString(row, MacroDisplayName(record.name).c_str());
        return;
    }
    macros_->ModifyItemString(row, name.c_str());
    // The buttons that play the macro show its name, in every profile of the model.
    std::vector<ProfileRecord> profiles;
    // Renaming changes only the store and the shown names; no upload is queued.
    store->LoadProfiles(profiles);
    std::vector<KeyAssignmentRecord> rows;
    for (const ProfileRecord& profile : profiles) {
        store->ListKeyAssignments(profile.profile, rows);
        for (const KeyAssignmentRecord& key : rows)
            if (key.macroType == kButtonMacro && key.macroValue == id)
                store->SetKeyMacroText(profile.profile, key.keyCode, name);
    }
    MacrosChanged();
}

// Called after a macro is added, duplicated, deleted or renamed.
void MacroPage::MacrosChanged() {
    // The button page offers the macros by name as button functions.
    context_.ReloadPage(DevicePage::Buttons);
}

// ---- Settings ----

void MacroPage::CheckDelayMode(int delayType) {
    // Clamps a stored delay type into the three radios: 5 checks fixed delay, -1 checks no delay.
    // The fixed-delay edit is enabled only for index 2.
    const int index = std::clamp(delayType, 0, 2);
    for (int i = 0; i < 3; ++i)
        if (auto* radio = Find<CRadioButton>(page_, kDelayRadios[i]))
            radio->SetControlCheck(i == index ? 1 : 0);
    if (auto* edit = Find<MEdit>(page_, kDelayEdit)) edit->SetEnabled(index == 2 ? 1 : 0);
}

// A play type matching no radio, such as 7, leaves every radio unchecked and disables the count
// edit.
void MacroPage::CheckPlayMode(int playType) {
    for (const PlayRadio& radio : kPlayRadios)
        if (auto* button = Find<CRadioButton>(page_, radio.id))
            button->SetControlCheck(radio.playType == playType ? 1 : 0);
    if (auto* edit = Find<MEdit>(page_, kPlayTimes)) edit->SetEnabled(playType == 0 ? 1 : 0);
}

// Returns the index of the first checked delay radio, or 1 (real delay) when none is checked.
int MacroPage::DelayModeChecked() const {
    for (int i = 0; i < 3; ++i)
        if (auto* radio = Find<CRadioButton>(page_, kDelayRadios[i]); radio && radio->GetCheck()) return i;
    return 1;
}

// The edit's text is rewritten only when ClampNumberText sets `rewrite`; otherwise the user's text
// is left as typed.
void MacroPage::ClampSettingsEdit(unsigned id, int high) {
    if (auto* edit = Find<MEdit>(page_, id)) {
        const page::ClampedNumber number = page::ClampNumberText(edit->GetTitle(), 1, high);
        if (number.rewrite) edit->SetTitle(std::to_wstring(number.value).c_str());
    }
}

// Rereads the stored macro and overwrites only its delay and play fields from the controls. The
// edits are clamped first, so the text shown matches the value stored.
void MacroPage::SaveMacroSettings() {
    ConfigStore* store = context_.Store();
    MacroRecord record;
    if (!store || !macroId_ || !store->GetMacro(macroId_, record)) return;
    const int playHigh = context_.DeviceType() < kFirstNewDeviceType ? 999 : 255;
    ClampSettingsEdit(kDelayEdit, kMaxFixedDelay);
    ClampSettingsEdit(kPlayTimes, playHigh);
    record.delayType = DelayModeChecked();
    if (record.delayType == 2)
        if (auto* edit = Find<MEdit>(page_, kDelayEdit))
            record.delayTime = page::ClampNumberText(edit->GetTitle(), 1, kMaxFixedDelay).value;
    // Play type 0 is kept if no radio is checked; when several are, the last one in kPlayRadios
    // order wins.
    record.playType = 0;
    for (const PlayRadio& radio : kPlayRadios)
        if (auto* button = Find<CRadioButton>(page_, radio.id); button && button->GetCheck())
            record.playType = radio.playType;
    // The play count is reset to 1 for every mode except counted play.
    record.playTimes = 1;
    if (record.playType == 0)
        if (auto* edit = Find<MEdit>(page_, kPlayTimes))
            record.playTimes = page::ClampNumberText(edit->GetTitle(), 1, playHigh).value;
    if (!store->UpdateMacro(record)) return;
    // The fixed delay is in the macro's slots; how it plays is in the button map.
    Upload(true, true);
}

void MacroPage::DelayModeChosen(unsigned id) {
    const int index =
        int(std::find(std::begin(kDelayRadios), std::end(kDelayRadios), id) - std::begin(kDelayRadios));
    CheckDelayMode(index);
    // An empty fixed-delay edit gets 10 before the save, so the stored delay and the text agree.
    if (index == 2)
        if (auto* edit = Find<MEdit>(page_, kDelayEdit); edit && edit->GetTitle().empty())
            edit->SetTitle(L"10");
    SaveMacroSettings();
}

void MacroPage::PlayModeChosen(unsigned id) {
    for (const PlayRadio& radio : kPlayRadios)
        if (radio.id == id) CheckPlayMode(radio.playType);
    // An empty count edit gets 1 before the save, matching the lowest count allowed.
    if (id == kPlayCount)
        if (auto* edit = Find<MEdit>(page_, kPlayTimes); edit && edit->GetTitle().empty())
            edit->SetTitle(L"1");
    SaveMacroSettings();
}

// ---- Events ----

bool MacroPage::SaveMacroEvents() {
    ConfigStore* store = context_.Store();
    if (!store || !macroId_ || !events_) return false;
    if (!store->ReplaceMacroEvents(macroId_, ToRecords(macroId_, events_->GetRecordItems()))) {
        // The list shows what the mouse will get, never an edit the store did not take.
        LoadMacroEditor(macroId_);
        return false;
    }
    Upload(true, false);
    return true;
}

// Builds the new rows under one stamp. Key and click inserts are a down row and an up row sharing
// that stamp, so they stay together as a press. The others are a single row: key A, left button, a
// 10 ms delay, a move of 1, or an XY move of 1 and 1 with neither flag set.
bool MacroPage::InsertEvent(unsigned item) {
    if (!events_ || !macroId_ || IsRecording()) return false;
    std::vector<RecordItem> rows;
    const int stamp = nextStamp_;
    const auto pair = [&](int down, int value, const std::wstring& name) {
        // The up type is taken as the down type plus one.
        rows.push_back({macro::EventText(down, value, name), down, value, stamp});
        rows.push_back({macro::EventText(down + 1, value, name), down + 1, value, stamp});
    };
    const auto one = [&](int type, int value) {
        rows.push_back({macro::EventText(type, value), type, value, stamp});
    };
    switch (item) {
        case kInsertKey:
            pair(kMacroKeyDown, 'A', macro::KeyName('A'));
            break;
        case kInsertClick:
            pair(kMacroButtonDown, macro::kLeftButton, macro::ButtonName(macro::kLeftButton));
            break;
        case kInsertDelay:
            one(kMacroDelay, 10);
            break;
        case kInsertLeft:
            one(kMacroMoveLeft, 1);
            break;
        case kInsertRight:
            one(kMacroMoveRight, 1);
            break;
        case kInsertUp:
            one(kMacroMoveUp, 1);
            break;
        case kInsertDown:
            one(kMacroMoveDown, 1);
            break;
        case kInsertXY:
            one(kMacroMoveXY, macro::MoveValue(1, false, 1, false));
            break;
        default:
            return false;
    }
    // Checked before nextStamp_ advances, so a refused insert uses no stamp. With 989 rows and a
    // limit of 990, a key pair is refused but a delay fits.
    if (events_->GetItemCount() + int(rows.size()) > EventLimit()) {
        ShowPageMessage(context_, 386, 368);
        return false;
    }
    ++nextStamp_;
    // After the selected event and its partner, so a press is never split; at the top without one.
    int at = 0;
    // Worked example with stamps 4, 4, 5 and row 0 selected: `at` starts at 1, and row 1 shares
    // stamp 4, so it moves to 2. The new rows go in at 2 (and 3 for a pair), and the last of them
    // is selected.
    if (const int selected = events_->GetCurSel(); selected >= 0) {
        const int selectedStamp = events_->GetRecrodTimeStamp(selected);
        at = selected + 1;
        while (at < events_->GetItemCount() && events_->GetRecrodTimeStamp(at) == selectedStamp) ++at;
    }
    for (const RecordItem& row : rows) events_->InsertString(at++, row.text, row.type, row.value, row.stamp);
    events_->SetCurSel(at - 1);
    return SaveMacroEvents();
}

bool MacroPage::DeleteSelectedEvent() {
    if (!events_ || IsRecording()) return false;
    const int selected = events_->GetCurSel();
    if (selected < 0 || selected >= events_->GetItemCount()) return false;
    editor_->Hide();
    // Deletes every row with the selected row's stamp, so both halves of a press go together. If
    // nothing is removed, nothing is saved.
    if (events_->DeleteTimeStamp(events_->GetRecrodTimeStamp(selected)) == 0) return false;
    return SaveMacroEvents();
}

bool MacroPage::MoveEvent(unsigned item) {
    if (!events_ || IsRecording()) return false;
    const int count = events_->GetItemCount();
    // Clear all empties the list and saves it, unless it is already empty.
    if (item == kClearAll) {
        if (count == 0) return false;
        editor_->Hide();
        events_->DeleteAllItems();
        return SaveMacroEvents();
    }
    const int selected = events_->GetCurSel();
    if (selected < 0 || selected >= count) return false;
    // Up and Down swap the selected row with its neighbour. A move past either end does nothing,
    // and `done` must be nonzero before anything is saved.
    int done = 0;
    switch (item) {
        case kMoveTop:
            done = selected > 0 ? events_->MoveTop(selected) : 0;
            break;
        case kMoveUp:
            done = selected > 0 ? events_->SwapItem(selected, selected - 1) : 0;
            break;
        case kMoveDown:
            done = selected + 1 < count ? events_->SwapItem(selected, selected + 1) : 0;
            break;
        case kMoveBottom:
            done = selected + 1 < count ? events_->MoveBottom(selected) : 0;
            break;
        default:
            return false;
    }
    return done && SaveMacroEvents();
}

// Queues device tasks: `events` for the macro data and `buttons` for the button map. When both are
// asked for, the macros are queued first.
void MacroPage::Upload(bool events, bool buttons) {
    if (events) context_.QueueTask(kTaskMacros);
    if (buttons) context_.QueueTask(kTaskButtons);
}

// ---- Menus ----

namespace {

// Opens a language-text menu at a point in page client coordinates, which is converted to screen
// coordinates. A chosen item comes back as `message`, with the item id in lParam. The menu is
// deleted here only when Create fails; after success this function keeps no pointer to it.
void OpenMenu(PageContext& context, MPanel* page, CPoint clientPoint, unsigned message, int width,
              std::initializer_list<std::pair<unsigned, int>> items) {
    if (!page) return;
    auto* menu = new MenuWnd(page);
    const WindowHandle owner = context.Window();
    if (menu->Create(owner, owner.ClientToScreen(clientPoint), message, width).IsNull()) {
        delete menu;
        return;
    }
    for (const auto& [id, text] : items) menu->AddMenu(GetLangText(text).c_str(), id, CString(), 0, 0);
}

}  // namespace

void MacroPage::OpenMacroMenu() {
    if (!macros_ || macros_->GetCurSel() < 0) return;
    // Anchored 2 pixels below the more icon of the selected macro's row.
    const CRect icon = macros_->GetIconRect(macros_->GetCurSel());
    OpenMenu(context_, page_, CPoint(icon.left, icon.bottom + 2), kMacroMenu, 160,
             {{kItemRename, kRenameText}, {kItemDuplicate, 35}, {kItemDelete, 34}});
}

void MacroPage::OpenInsertMenu() {
    // With no macro shown there is nothing to insert into, so the user is told instead.
    if (!events_ || !macroId_) {
        ShowPageMessage(context_, 387, 355);
        return;
    }
    if (events_->GetItemCount() >= EventLimit()) {
        ShowPageMessage(context_, 386, 368);
        return;
    }
    MControl* button = page_ ? page_->GetControl(kInsert) : nullptr;
    if (!button) return;
    const CRect r = button->GetRect();
    const bool delays = context_.DeviceType() <= kLastDelayMenuType;
    const int rows = delays ? 7 : 6;
    // Opens above the Insert button: the menu's rows times the item height, plus 16 pixels, above
    // its top edge.
    const CPoint at(r.left, r.top - rows * MenuWnd::kItemHeight - 16);
    if (delays)
        OpenMenu(context_, page_, at, kInsertMenu, 240,
                 {{kInsertClick, 396},
                  {kInsertKey, 397},
                  {kInsertDelay, 398},
                  {kInsertLeft, 406},
                  {kInsertRight, 407},
                  {kInsertUp, 408},
                  {kInsertDown, 409}});
    else
        OpenMenu(context_, page_, at, kInsertMenu, 240,
                 {{kInsertClick, 396},
                  {kInsertKey, 397},
                  {kInsertLeft, 406},
                  {kInsertRight, 407},
                  {kInsertUp, 408},
                  {kInsertDown, 409}});
}

void MacroPage::OpenEventMenu() {
    if (!events_ || events_->GetCurSel() < 0) return;
    const CRect row = events_->GetMoreRect(events_->GetCurSel());
    // Holds only the move items; clearing the list is done by the Delete All button.
    OpenMenu(context_, page_, CPoint(row.left, row.bottom + 2), kEventMenu, 180,
             {{kMoveTop, 400}, {kMoveUp, 401}, {kMoveDown, 402}, {kMoveBottom, 403}});
}

// ---- Recording ----

void MacroPage::ToggleRecording() {
    if (IsRecording())
        StopRecording(false);
    else
        StartRecording();
}

void MacroPage::StartRecording() {
    if (!macroId_ || !events_) {
        ShowPageMessage(context_, 387, 358);
        return;
    }
    // The fixed delay is read even when another mode is checked. The recorder gets the event
    // limit, the current row count and nextStamp_, so recorded rows follow the existing ones with
    // new stamps.
    const int mode = DelayModeChecked();
    int fixed = 10;
    if (auto* edit = Find<MEdit>(page_, kDelayEdit))
        fixed = page::ClampNumberText(edit->GetTitle(), 1, kMaxFixedDelay).value;
    if (!recorder_.Start(macroId_, MacroRecorder::DelayMode(mode), fixed, EventLimit(),
                         events_->GetItemCount(), nextStamp_)) {
        // A recorder that will not start gets the same message as a full list.
        ShowPageMessage(context_, 386, 355);
        return;
    }
    editor_->Hide();
    // No row stays selected, since recorded rows are appended at the end.
    events_->SetCurSel(-1);
    EnableForRecording(true);
}

void MacroPage::StopRecording(bool full) {
    if (!IsRecording()) return;
    const int macroId = recorder_.MacroId();
    std::vector<RecordItem> ups;
    // Any rows Finish hands back are appended before the list is saved.
    recorder_.Finish(ups);
    if (events_)
        for (const RecordItem& row : ups) events_->AddString(row.text, row.type, row.value, row.stamp);
    EnableForRecording(false);
    // What was recorded belongs to the macro the recording started on.
    if (macroId == macroId_) {
        // Saving and reloading renumbers the stamps from the store, which also resets nextStamp_.
        SaveMacroEvents();
        LoadMacroEditor(macroId_);
    }
    // A full list is reported only after what was recorded has been stored.
    if (full) ShowPageMessage(context_, 386, 355);
}

void MacroPage::RecordInput(MessageId msg, WParam wParam, LParam lParam) {
    const macro::Input input = macro::DecodeWindowInput(msg, wParam, lParam);
    // Messages the decoder does not take (type 0) are dropped before any other check.
    if (input.type == 0 || !events_) return;
    // The click that ends the recording is not part of it.
    const bool button = msg != Msg::MouseWheel && IsMouseMessage(msg);
    if (button)
        if (MControl* record = page_ ? page_->GetControl(kRecord) : nullptr;
            record && record->GetRect().PtInRect(CPoint(ParamX(lParam), ParamY(lParam))))
            return;
    std::vector<RecordItem> rows;
    // clock_() gives the time the recorder measures pauses with. Full ends the recording with a
    // message, and Ignored adds nothing.
    switch (recorder_.Record(input, clock_(), rows)) {
        case MacroRecorder::Outcome::Recorded:
            for (const RecordItem& row : rows) events_->AddString(row.text, row.type, row.value, row.stamp);
            events_->EnsureVisible(events_->GetItemCount() - 1);
            break;
        case MacroRecorder::Outcome::Full:
            StopRecording(true);
            break;
        case MacroRecorder::Outcome::Ignored:
            break;
    }
}

void MacroPage::EnableForRecording(bool recording) {
    if (!page_) return;
    // Walks every id from kBackground to kPlayTimes, the same range OnNotify treats as the page's
    // own, so the page's ids are expected to sit in that range.
    for (unsigned id = kBackground; id <= kPlayTimes; ++id) {
        if (StaysEnabledWhileRecording(id)) continue;
        if (MControl* control = page_->GetControl(id)) control->SetEnabled(recording ? 0 : 1);
    }
    editor_->SetEnabled(!recording);
    if (!recording) {
        // The edits follow their radios again.
        CheckDelayMode(DelayModeChecked());
        int playType = 0;
        for (const PlayRadio& radio : kPlayRadios)
            if (auto* button = Find<CRadioButton>(page_, radio.id); button && button->GetCheck())
                playType = radio.playType;
        CheckPlayMode(playType);
    }
    if (auto* record = Find<CIconButton>(page_, kRecord)) {
        record->SetTitle(GetLangText(recording ? 359 : 358).c_str());
        record->SetIconImage(recording ? L"icon/icon_stop_rec.png" : L"icon/icon_rec.png", 1);
    }
    // Turns the window's navigation off while recording, so the page cannot be left mid-recording
    // from there.
    context_.SetNavigationEnabled(!recording);
}

// ---- Messages ----

bool MacroPage::OnWindowMessage(MessageId msg, WParam wParam, LParam lParam) {
    // The menus report their choices as these messages, with the item id in lParam. They are
    // handled even during a recording.
    if (msg == kMacroMenu || msg == kInsertMenu || msg == kEventMenu) {
        const unsigned item = unsigned(lParam);
        if (msg == kMacroMenu) {
            if (item == kItemDelete) DeleteMacro();
            if (item == kItemDuplicate) DuplicateMacro();
            if (item == kItemRename && macros_) macros_->ShowEdit();
        } else if (msg == kInsertMenu) {
            InsertEvent(item);
        } else {
            MoveEvent(item);
        }
        return true;
    }
    // The event editor sees each remaining message before recording does.
    if (editor_->OnWindowMessage(msg, wParam, lParam)) return true;
    if (!IsRecording()) return false;
    switch (msg) {
        case Msg::Activate:
        case Msg::ShowWindow:
            // Once the window is not the one the user types into, nothing more is ours to record.
            if (wParam == 0) StopRecording(false);
            return false;
        case Msg::KillFocus:
            StopRecording(false);
            return false;
        default:
            break;
    }
    // A hidden page, for example after another page is shown, ends the recording before the
    // message is recorded.
    if (!page_ || !page_->IsVisible()) {
        StopRecording(false);
        return false;
    }
    if (IsKeyMessage(msg)) {
        RecordInput(msg, wParam, lParam);
        // Keys typed while recording belong to the macro, not to the page's controls.
        return true;
    }
    // Character and IME messages are swallowed so typing cannot reach the page's edits. The events
    // themselves come from the key messages.
    if (msg == Msg::Char || msg == Msg::ImeComposition) return true;
    // Mouse messages are recorded but still passed on (false is returned), so the record button
    // can receive the click that stops the recording.
    if (IsMouseMessage(msg)) RecordInput(msg, wParam, lParam);
    return false;
}

// The editor gets each notification first. Ids outside the page's range return false; those inside
// always return true, even when nothing is done.
bool MacroPage::OnNotify(unsigned id, unsigned code, WParam wParam, LParam lParam) {
    if (editor_->OnNotify(id, code, wParam, lParam)) return true;
    if (id < kBackground || id > kPlayTimes) return false;
    switch (id) {
        case kMacros:
            if (code == NOTIFY_CLICK && macros_ && macros_->GetCurSel() >= 0) {
                const int chosen = int(macros_->GetItemData(macros_->GetCurSel()));
                // Clicking the macro already shown does not reload it, so the event list and
                // editor keep their state.
                if (chosen != macroId_) LoadMacroEditor(chosen);
            }
            if (code == NOTIFY_SELECT) OpenMacroMenu();
            // lParam carries the row whose in-place edit ended.
            if (code == NOTIFY_EDIT_END) RenameMacro(int(lParam));
            break;
        case kNew:
            if (code == NOTIFY_CLICK) NewMacro();
            break;
        case kImport:
            if (code == NOTIFY_CLICK && importFile_) importFile_();
            break;
        case kExport:
            if (code == NOTIFY_CLICK && exportFile_ && macroId_ && macros_ && macros_->GetCurSel() >= 0)
                exportFile_(macroId_, macros_->GetItemText(macros_->GetCurSel()));
            break;
        case kEvents:
            if (code == NOTIFY_CLICK && events_) editor_->Show(events_->GetCurSel());
            // A right click or the row's more button opens the move menu for the selected event.
            if ((code == NOTIFY_ITEM_RCLICK || code == NOTIFY_SELECT)) OpenEventMenu();
            break;
        case kInsert:
            if (code == NOTIFY_CLICK) OpenInsertMenu();
            break;
        case kDelete:
            if (code == NOTIFY_CLICK) DeleteSelectedEvent();
            break;
        case kDeleteAll:
            if (code == NOTIFY_CLICK) MoveEvent(kClearAll);
            break;
        case kRecord:
            if (code == NOTIFY_CLICK) ToggleRecording();
            break;
        case kNoDelay:
        case kRealDelay:
        case kFixedDelay:
            if (code == NOTIFY_CLICK) DelayModeChosen(id);
            break;
        case kWhileHeld:
        case kUntilPressed:
        case kUntilOther:
        case kPlayCount:
            if (code == NOTIFY_CLICK) PlayModeChosen(id);
            break;
        case kDelayEdit:
        case kPlayTimes:
            // The edits are saved when editing ends, not on each keystroke; SaveMacroSettings
            // clamps their text first.
            if (code == NOTIFY_EDIT_END) SaveMacroSettings();
            break;
        default:
            break;
    }
    return true;
}

}  // namespace vantrel
