// The macro page over a stand-in mouse: recording from the window's own input, editing the event list,
// the macro list's upkeep, and what reaches the mouse.
#include <gtest/gtest.h>

#include <set>

#include "device_access/StoredMacros.h"
#include "orv/MEdit.h"
#include "orv/MPanel.h"
#include "orv/MacroList.h"
#include "orv/RecordList.h"
#include "protocol/MacroArea.h"
#include "support/PagesFixture.h"
#include "ui/ControlIds.h"
#include "ui/MacroEventEditor.h"
#include "ui/MacroPage.h"

namespace vantrel {
namespace {

using namespace Orv;
using P = MacroPage;
using E = MacroEventEditor;
using EventList = std::vector<std::pair<int, int>>;

// Adds a page clock that returns `now` to the shared page fixture, so every delay the recording
// measures is the difference between times the test sets.
class MacroPageTest : public test::PagesFixture {
protected:
    void SetUp() override {
        PagesFixture::SetUp();
        // A fatal failure in the base SetUp leaves no usable window, so nothing more is set up.
        if (HasFatalFailure()) return;
        // The user is on the macro page.
        Get<MPanel>(ids::kButtonPage)->SetVisible(0);
        Get<MPanel>(ids::kMacroPage)->SetVisible(1);
        // Input sets `now` before it posts each message, so the page reads exactly the time the
        // test chose.
        page().SetClock([this] { return now; });
    }

    MacroPage& page() { return window->Macros(); }
    MacroList* Macros() { return Get<MacroList>(P::kMacros); }
    CRecordList* Events() { return Get<CRecordList>(P::kEvents); }

    // Stores the events with consecutive indexes and the same delayTime, which the page reads as
    // the stamp; a stamp of 0 stands for events as an import leaves them. Returns the new macro's
    // id.
    int AddMacro(const std::wstring& name, const std::vector<std::pair<int, int>>& events = {},
                 int stamp = 0) {
        const int id = store().AddMacroNamed(name);
        std::vector<MacroEventRecord> rows;
        for (const auto& [type, value] : events)
            rows.push_back(
                {.macroId = id, .type = type, .index = int(rows.size()), .value = value, .delayTime = stamp});
        EXPECT_TRUE(store().AddMacroEvents(rows));
        return id;
    }
    void Reload() { window->RefreshPage(DevicePage::Macros); }
    // Reloads first so the macro list holds what the store has, then selects and asserts that the
    // selection took.
    void Open(int macroId) {
        Reload();
        page().SelectMacro(macroId);
        ASSERT_EQ(page().SelectedMacro(), macroId);
    }
    // Reads what the store holds; Shown reads the page's own list, and comparing the two checks
    // that they agree.
    std::vector<std::pair<int, int>> StoredEvents(int macroId) {
        std::vector<MacroEventRecord> rows;
        store().ListMacroEvents(macroId, rows);
        std::vector<std::pair<int, int>> events;
        for (const MacroEventRecord& row : rows) events.emplace_back(row.type, row.value);
        return events;
    }
    std::vector<std::pair<int, int>> Shown() {
        std::vector<std::pair<int, int>> events;
        for (const RecordItem& item : page().Events()) events.emplace_back(item.type, item.value);
        return events;
    }
    void ClickRow(int row) {
        // Sets the selection and then sends the click notification, which is what makes the page
        // load the row.
        Events()->SetCurSel(row);
        Notify(P::kEvents, NOTIFY_CLICK);
    }
    void Menu(unsigned message, unsigned item) {
        // The item id goes in lParam, and Drain runs the posted message before the caller checks
        // anything.
        window->PostMessageW(message, 0, LParam(item));
        OrvTest::Drain();
    }
    // Input the window receives at `at` ms on the page's clock.
    void Input(std::int64_t at, MessageId msg, WParam wParam, LParam lParam = 1) {
        now = at;
        window->PostMessageW(msg, wParam, lParam);
        OrvTest::Drain();
    }
    void Key(std::int64_t at, unsigned vk, bool down) { Input(at, down ? Msg::KeyDown : Msg::KeyUp, vk); }
    // A point the tests treat as lying off the record button.
    LParam Outside() const { return MakePointParam(230, 130); }
    LParam OnRecordButton() {
        // Five pixels inside the button's top-left corner, so the click lands on the button
        // itself.
        const CRect r = Get<MControl>(P::kRecord)->GetRect();
        return MakePointParam(r.left + 5, r.top + 5);
    }
    // Tells whether any question shown so far had this text id.
    bool Asked(int text) {
        for (const Question& q : asked)
            if (q.text == text) return true;
        return false;
    }

    std::int64_t now = 0;
};

TEST_F(MacroPageTest, RecordsTheWindowsOwnKeysAndClicksWithTheirDelaysAndUploadsThem) {
    const int id = AddMacro(L"Combo");
    Open(id);
    // Recording starts at 1000, the same time as the first key, so the macro does not open with a
    // delay.
    now = 1000;
    Notify(P::kRecord);
    ASSERT_TRUE(page().IsRecording());
    Key(1000, 'A', true);
    Input(1050, Msg::KeyDown, 'A', 1 | KeyParam::Repeated);  // held: no new press
    Key(1120, 'A', false);
    Input(1200, Msg::LButtonDown, MouseKey::Left, Outside());
    Input(1250, Msg::LButtonUp, 0, Outside());
    Input(1250, Msg::XButtonDown, WParam(1) << 16, Outside());
    Input(1250, Msg::XButtonUp, WParam(1) << 16, Outside());
    Input(50000, Msg::MouseWheel, WParam(120) << 16, Outside());
    // The click that stops the recording is not part of it.
    Input(50100, Msg::LButtonDown, MouseKey::Left, OnRecordButton());
    Input(50150, Msg::LButtonUp, 0, OnRecordButton());
    ASSERT_FALSE(page().IsRecording()) << "the click on the record button ended the recording";

    // Traced: A goes down at 1000 and up at 1120, which gives delay 120. The left press follows at
    // 1200 (80) and its release at 1250 (50). The side button events come at the same 1250, so
    // they get no delay between them. The 48750 ms gap before the wheel is stored as 31000, and a
    // positive wheel delta gives {6, 1}.
    const EventList expected{{2, 'A'}, {1, 120}, {3, 'A'}, {1, 80},    {4, 1}, {1, 50},
                             {5, 1},   {4, 8},   {5, 8},   {1, 31000}, {6, 1}};
    EXPECT_EQ(StoredEvents(id), expected);
    EXPECT_EQ(Shown(), expected);
    // Every recorded event has a stamp of its own.
    std::set<int> stamps;
    for (const RecordItem& item : page().Events()) stamps.insert(item.stamp);
    EXPECT_EQ(stamps.size(), expected.size());

    Settle();
    const auto area = standIn->State().macros;
    EXPECT_TRUE(area.complete);
    // Eleven events less four delays leaves seven.
    EXPECT_EQ(area.Entry(0).eventCount, 7) << "the delays ride on the events after them";
}

TEST_F(MacroPageTest, RecordingEndsWhenTheWindowIsLeftAndKeepsPressesWhole) {
    const int id = AddMacro(L"Combo");
    Open(id);
    // A clock fixed at 0 gives no delays, so the stored events are the presses alone.
    page().SetClock([] { return 0; });
    for (const auto& [what, leave] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"focus lost", [&] { window->SendMessageW(Msg::Activate, 0); }},
             {"window hidden", [&] { window->SendMessageW(Msg::ShowWindow, 0); }},
             {"page reloaded", [&] { Reload(); }}}) {
        SCOPED_TRACE(what);
        // Empties the macro each round, so every way of leaving must give the same two events.
        Notify(P::kDeleteAll);
        Notify(P::kRecord);
        Key(0, 'B', true);
        leave();
        // Runs anything the leaving posted before the state is checked.
        OrvTest::Drain();
        EXPECT_FALSE(page().IsRecording());
        // Typed in another program now: never seen.
        Key(0, 'C', true);
        Key(0, 'C', false);
        // B was only pressed; its release is added when the recording ends.
        EXPECT_EQ(StoredEvents(id), (EventList{{2, 'B'}, {3, 'B'}}))
            << "the held key is released in the macro";
    }
}

TEST_F(MacroPageTest, ARecordingBelongsToTheMacroItStartedOn) {
    const int first = AddMacro(L"First");
    const int second = AddMacro(L"Second", {{2, 'X'}, {3, 'X'}});
    Open(first);
    Notify(P::kRecord);
    Key(0, 'A', true);
    Key(0, 'A', false);
    // A language switch and a reload that opens another macro come while it records.
    window->ApplyLanguageTexts();
    // The macro being recorded is deleted from the store before the reload, so the reload opens
    // the other one.
    store().DeleteMacro(first);
    Reload();
    EXPECT_FALSE(page().IsRecording());
    EXPECT_EQ(StoredEvents(second), (EventList{{2, 'X'}, {3, 'X'}}));
    EXPECT_TRUE(StoredEvents(first).empty()) << "no events are left for a macro that has gone";
    EXPECT_EQ(page().SelectedMacro(), second);
}

TEST_F(MacroPageTest, TheLimitIsCheckedWhenRecordingStartsAndAfterEveryEvent) {
    // Another macro takes nearly all of the mouse's macro memory: eight slots are left.
    EventList big;
    // Fills all but eight of the mouse's macro slots, with one delay event per slot.
    for (int i = 0; i < int(protocol::kMacroSlotsLimit) - 8; ++i) big.push_back({6, 1});
    AddMacro(L"Big", big);
    const int id = AddMacro(L"Small");
    ASSERT_EQ(MacroRoom(store(), id), 8);
    Open(id);
    Notify(P::kRecord);
    // Each round adds a down and an up; the loop stops as soon as the page ends the recording, and
    // after ten rounds at the latest.
    for (int i = 0; i < 10 && page().IsRecording(); ++i) {
        Key(0, 'A' + unsigned(i), true);
        Key(0, 'A' + unsigned(i), false);
    }
    EXPECT_FALSE(page().IsRecording());
    EXPECT_TRUE(Asked(386));
    const EventList stored = StoredEvents(id);
    EXPECT_LE(stored.size(), 8u);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.back().first, 3) << "the last press is whole";

    // Full already: a new recording does not start.
    asked.clear();
    // Each insert of item 103 adds one event, a 10 ms delay in another test, until the macro holds
    // eight.
    for (int i = int(stored.size()); i < 8; ++i) {
        Menu(P::kInsertMenu, 103);
    }
    Notify(P::kRecord);
    EXPECT_FALSE(page().IsRecording());
    EXPECT_TRUE(Asked(386));
}

TEST_F(MacroPageTest, EveryEventGetsItsOwnStampSoEditsTouchOnlyTheirPress) {
    // As an import leaves them: every stamp 0.
    const int id = AddMacro(L"Imported", {{2, 'A'}, {3, 'A'}, {1, 10}, {2, 'B'}, {3, 'B'}}, 0);
    Open(id);
    // After renumbering, the press of B has one stamp, so deleting its down row (row 3) removes
    // its up row as well.
    ClickRow(3);
    Notify(P::kDelete);
    EXPECT_EQ(StoredEvents(id), (EventList{{2, 'A'}, {3, 'A'}, {1, 10}}));

    // The editor's key applies to the press it opened, down and up together.
    ClickRow(0);
    // Between the edit's begin and end notifications, the key the window receives becomes the
    // press's new key.
    Notify(E::kValue, NOTIFY_EDIT_BEGIN);
    Key(0, 'Q', true);
    Notify(E::kValue, NOTIFY_EDIT_END);
    EXPECT_EQ(StoredEvents(id), (EventList{{2, 'Q'}, {3, 'Q'}, {1, 10}}));
}

TEST_F(MacroPageTest, NothingSelectedOrOutOfBoundsChangesNothing) {
    // With no macros stored, nothing is selected; the record, delete and menu commands that follow
    // must do nothing.
    Reload();
    EXPECT_EQ(page().SelectedMacro(), 0) << "an empty list selects nothing";
    Notify(P::kRecord);
    EXPECT_FALSE(page().IsRecording());
    EXPECT_TRUE(Asked(387));
    Notify(P::kDelete);
    Menu(P::kEventMenu, 101);

    const int id = AddMacro(L"M", {{2, 'A'}, {3, 'A'}, {1, 10}}, 0);
    Open(id);
    // Every command from here up to the menu item 999 is out of bounds or unknown, and the check
    // below shows that none of them changed the store.
    Events()->SetCurSel(-1);
    Notify(P::kDelete);  // with no event selected
    Events()->SetCurSel(0);
    Menu(P::kEventMenu, 101);  // up from the top
    Events()->SetCurSel(2);
    Menu(P::kEventMenu, 102);  // down from the bottom
    Menu(P::kEventMenu, 999);
    EXPECT_EQ(StoredEvents(id), (EventList{{2, 'A'}, {3, 'A'}, {1, 10}}));
    Menu(P::kEventMenu, 100);  // the delay to the top
    EXPECT_EQ(StoredEvents(id), (EventList{{1, 10}, {2, 'A'}, {3, 'A'}}));
}

TEST_F(MacroPageTest, DeletingAMacroOpensTheNextWithItsOwnEvents) {
    AddMacro(L"One", {{2, 'A'}, {3, 'A'}});
    const int two = AddMacro(L"Two", {{2, 'B'}, {3, 'B'}});
    const int three = AddMacro(L"Three", {{2, 'C'}, {3, 'C'}});
    // The left button plays the macro: once the macro goes, it clicks left again.
    store().SaveKeyAssignment(
        {.profile = Profile(), .keyCode = 1, .macroType = 4, .macroValue = two, .macroText = L"Two"});
    Open(two);
    // Item 102 of the macro menu deletes the opened macro, together with the assignment of button
    // 1 that played it.
    Menu(P::kMacroMenu, 102);
    KeyAssignmentRecord left;
    EXPECT_FALSE(store().GetKeyAssignment(Profile(), 1, left));
    // The dereferenced temporary is only an output record for GetMacro; the result alone is
    // checked.
    EXPECT_FALSE(store().GetMacro(two, *std::make_unique<MacroRecord>()));
    EXPECT_EQ(page().SelectedMacro(), three);
    EXPECT_EQ(Shown(), (EventList{{2, 'C'}, {3, 'C'}}));
    // An insert now adds to the opened macro's events; it does not replace them.
    Events()->SetCurSel(1);
    Menu(P::kInsertMenu, 103);
    EXPECT_EQ(StoredEvents(three), (EventList{{2, 'C'}, {3, 'C'}, {1, 10}}));
}

TEST_F(MacroPageTest, InsertedPressesShareAStampAndGoAfterTheSelectedPress) {
    // A stamp of 7 on both rows makes them one press, so an insert after row 0 goes after row 1.
    const int id = AddMacro(L"M", {{2, 'A'}, {3, 'A'}}, 7);
    Open(id);
    ClickRow(0);
    Menu(P::kInsertMenu, 102);
    EXPECT_EQ(StoredEvents(id), (EventList{{2, 'A'}, {3, 'A'}, {4, 1}, {5, 1}}));
    // The inserted down and up share one stamp, so deleting row 3 removes both of them.
    ClickRow(3);
    Notify(P::kDelete);
    EXPECT_EQ(StoredEvents(id), (EventList{{2, 'A'}, {3, 'A'}}));
}

TEST_F(MacroPageTest, TheEditorClampsToWhatTheMousesSlotHolds) {
    const int id = AddMacro(L"M", {{1, 10}, {9, 3}, {12, protocol::kMacroMoveXY}});
    Open(id);
    struct Case {
        int row;
        unsigned edit;
        const wchar_t* typed;
        int stored;
        const wchar_t* shown;
    };
    // A delay of 70000 becomes 65535, 0 and an empty edit become 1, a type 9 value of 200 becomes
    // 15, and a move's X of 99 becomes 15.
    for (const Case& c : {Case{0, E::kValue, L"70000", 65535, L"65535"}, Case{0, E::kValue, L"0", 1, L"1"},
                          Case{0, E::kValue, L"", 1, L"1"}, Case{1, E::kValue, L"200", 15, L"15"},
                          Case{2, E::kX, L"99", 15, L"15"}}) {
        SCOPED_TRACE(c.typed);
        ClickRow(c.row);
        Get<MEdit>(c.edit)->SetTitle(c.typed);
        Notify(c.edit, NOTIFY_EDIT_END);
        EXPECT_EQ(Get<MEdit>(c.edit)->GetTitle(), c.shown);
        const int value = StoredEvents(id)[std::size_t(c.row)].second;
        // For the X edit, only the low seven bits of the stored value are compared.
        EXPECT_EQ(c.edit == E::kX ? (value & 0x7F) : value, c.stored);
    }
}

TEST_F(MacroPageTest, SettingsAreClampedStoredAndSentToTheMouse) {
    const int id = AddMacro(L"M", {{2, 'A'}, {3, 'A'}});
    Open(id);
    // Fixed delay is chosen first, so the delay edit's value is stored; 20000 is stored and shown
    // as 10000.
    Notify(P::kFixedDelay);
    Get<MEdit>(P::kDelayEdit)->SetTitle(L"20000");
    Notify(P::kDelayEdit, NOTIFY_EDIT_END);
    Get<MEdit>(P::kPlayTimes)->SetTitle(L"500");
    Notify(P::kPlayTimes, NOTIFY_EDIT_END);
    MacroRecord record;
    ASSERT_TRUE(store().GetMacro(id, record));
    EXPECT_EQ(record.delayType, 2);
    EXPECT_EQ(record.delayTime, 10000);
    EXPECT_EQ(Get<MEdit>(P::kDelayEdit)->GetTitle(), L"10000");
    // The highest play count depends on the device type: 999 below 201, otherwise 255.
    const int high = window->GetCurrentDeviceType() < 201 ? 999 : 255;
    EXPECT_EQ(record.playTimes, std::min(500, high));
    Settle();
    EXPECT_TRUE(standIn->State().macros.complete);
}

TEST_F(MacroPageTest, AThirtyThirdMacroIsRefused) {
    // Fills the list to 32 macros, so both the new command and duplicate must be refused and the
    // count must stay 32.
    for (int i = 0; i < 32; ++i) AddMacro(L"M" + std::to_wstring(i));
    Reload();
    Notify(P::kNew);
    EXPECT_TRUE(Asked(415));
    asked.clear();
    Menu(P::kMacroMenu, 101);  // duplicate
    EXPECT_TRUE(Asked(415));
    std::vector<MacroRecord> all;
    EXPECT_EQ(store().ListMacros(all), 32);
}

TEST_F(MacroPageTest, NewDuplicateAndRenameKeepTheButtonsThatPlayTheMacro) {
    Reload();
    Notify(P::kNew);
    const int id = page().SelectedMacro();
    ASSERT_NE(id, 0);
    // Gives the new macro events, so the duplicate checked at the end has something to copy.
    Menu(P::kInsertMenu, 101);
    store().SaveKeyAssignment(
        {.profile = Profile(), .keyCode = 4, .macroType = 4, .macroValue = id, .macroText = L"Macro 1"});
    // The list took the new name in place and tells so.
    const int row = Macros()->FindItemData(id);
    Macros()->ModifyItemString(row, L"  Jump  ");
    // The row is passed with the edit-end notification; the spaces around the new name are trimmed
    // before it is stored.
    Notify(P::kMacros, NOTIFY_EDIT_END, 0, row);
    MacroRecord record;
    ASSERT_TRUE(store().GetMacro(id, record));
    EXPECT_EQ(record.name, L"Jump");
    KeyAssignmentRecord button;
    ASSERT_TRUE(store().GetKeyAssignment(Profile(), 4, button));
    // The button's stored text follows the rename.
    EXPECT_EQ(button.macroText, L"Jump");

    Menu(P::kMacroMenu, 101);
    const int copy = page().SelectedMacro();
    ASSERT_NE(copy, id);
    EXPECT_EQ(StoredEvents(copy), StoredEvents(id));
}

}  // namespace
}  // namespace vantrel
