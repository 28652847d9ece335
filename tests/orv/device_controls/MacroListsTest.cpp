// The macro list and the event list: renaming and editing in place, what a change to the rows does to an
// edit that is running, the right button, and indexes that name no row.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "orv/MEdit.h"
#include "orv/MacroList.h"
#include "orv/RecordList.h"
#include "orv/ResourceCache.h"
#include "orv/paint/PaintTestSupport.h"

namespace OrvPaintTest {
namespace {

// Id of every list made by Add; Field finds the list's edit box under an id built from it.
constexpr unsigned kListId = 40;

// Records lParam too: the edits tell the row they ended on there.
class ListDialog : public PaintDialog {
public:
    // Each message is recorded with its lParam before the base class handles it, so PaintDialog's
    // own notice handling still runs. The edit-end notices checked below put the row index in
    // lParam.
    LResult OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) override {
        notices.push_back({code, long(wParam), long(lParam)});
        return PaintDialog::OnMessage(id, code, wParam, lParam);
    }
    struct Notice {
        unsigned code;
        long wParam;
        long lParam;
        bool operator==(const Notice&) const = default;
    };
    // Notices from index from onward; from must not exceed the count, as the iterator arithmetic
    // assumes.
    std::vector<Notice> CodesSince(std::size_t from) const {
        return {notices.begin() + long(from), notices.end()};
    }
    bool Saw(unsigned code) const {
        for (const Notice& n : notices)
            if (n.code == code) return true;
        return false;
    }
    std::vector<Notice> notices;
};

// The paint manager gets the owning pointer and the test keeps the raw one. The default rect spans
// x 10 to 260 and y 10 to 250, so the clicks at (350, 280) fall outside it.
template <class List>
List* Add(ListDialog& dialog, CRect rect = CRect(10, 10, 260, 250)) {
    auto list = std::make_unique<List>(&dialog, kListId, rect);
    List* raw = list.get();
    dialog.GetPaintManager().AddControl(MadeControl{std::move(list), raw}, CONTROL_KIND_CONTROL);
    return raw;
}

// The edit box's id is the list id with all ones in the high 16 bits, 0xFFFF0028 for id 40. The
// cast gives nullptr if there is no such child or it is not an MEdit.
MEdit* Field(MControl& list) {
    return dynamic_cast<MEdit*>(list.GetControl(0xFFFF0000u | kListId));
}

std::vector<std::wstring> Names(const MacroList& list) {
    std::vector<std::wstring> names;
    for (int i = 0; i < list.GetItemCount(); ++i) names.push_back(list.GetItemText(i));
    return names;
}

using MacroListTest = PaintTest;

TEST_F(MacroListTest, ARenameIsTakenOverOnEnterAndOnlyWhenTheNameChanged) {
    ListDialog dialog;
    dialog.Make();
    MacroList* list = Add<MacroList>(dialog);
    for (const wchar_t* name : {L"Alpha", L"Beta", L"Gamma"})
        list->AddString(name, long(list->GetItemCount()), -1);

    // ShowEdit needs a selected row: with none it returns 0.
    EXPECT_EQ(list->ShowEdit(), 0) << "nothing is selected";
    list->SetCurSel(1);
    ASSERT_EQ(list->ShowEdit(), 1);
    ASSERT_NE(Field(*list), nullptr);
    EXPECT_EQ(Field(*list)->GetEditText(), L"Beta");
    // Enter with the name unchanged closes the edit without NOTIFY_EDIT_END.
    Key(dialog, Msg::KeyDown, Vk::Return);  // the same name: nothing to tell
    EXPECT_EQ(list->IsEditing(), 0);
    EXPECT_FALSE(dialog.Saw(NOTIFY_EDIT_END));

    ASSERT_EQ(list->ShowEdit(), 1);
    Field(*list)->SetEditText(L"Burst");
    Key(dialog, Msg::KeyDown, Vk::Return);
    EXPECT_EQ(Names(*list), (std::vector<std::wstring>{L"Alpha", L"Burst", L"Gamma"}));
    ASSERT_TRUE(dialog.Saw(NOTIFY_EDIT_END));
    // The end notice carries 0 in wParam and the renamed row, 1, in lParam.
    EXPECT_EQ(dialog.notices.back(), (ListDialog::Notice{NOTIFY_EDIT_END, 0, 1}));

    // Hiding the list ends the rename as losing the focus does, and the field goes with it.
    list->SetCurSel(2);
    ASSERT_EQ(list->ShowEdit(), 1);
    Field(*list)->SetEditText(L"Hidden");
    // Hiding the list takes over the typed name for row 2, sends the notice and hides the field.
    list->SetVisible(0);
    EXPECT_EQ(list->GetItemText(2), L"Hidden");
    EXPECT_EQ(dialog.notices.back(), (ListDialog::Notice{NOTIFY_EDIT_END, 0, 2}));
    EXPECT_FALSE(Field(*list)->IsVisible());
}

// The edit remembers a row index: after any change to the rows that index may name another macro, so the
// change cancels the edit and nothing typed lands anywhere.
TEST_F(MacroListTest, AnyChangeToTheRowsCancelsARename) {
    // Each change runs against its own dialog with the rename of row 1 open and "Typed" in the
    // field; names lists the rows the change alone should leave.
    struct Change {
        const char* what;
        std::function<void(MacroList&)> act;
        std::vector<std::wstring> names;
    };
    const Change changes[] = {
        {"insert above",
         [](MacroList& l) { l.InsertString(0, L"New", -1, 9); },
         {L"New", L"Alpha", L"Beta", L"Gamma"}},
        {"append", [](MacroList& l) { l.AddString(L"New", 9L, -1); }, {L"Alpha", L"Beta", L"Gamma", L"New"}},
        {"delete above", [](MacroList& l) { l.DeleteItem(0); }, {L"Beta", L"Gamma"}},
        {"swap", [](MacroList& l) { l.SwapItem(1, 2); }, {L"Alpha", L"Gamma", L"Beta"}},
        {"rewrite", [](MacroList& l) { l.ModifyItemString(1, L"Stored"); }, {L"Alpha", L"Stored", L"Gamma"}},
        {"new data", [](MacroList& l) { l.SetItemData(1, 77); }, {L"Alpha", L"Beta", L"Gamma"}},
        {"delete all", [](MacroList& l) { l.DeleteAllItems(); }, {}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        ListDialog dialog;
        dialog.Make();
        MacroList* list = Add<MacroList>(dialog);
        for (const wchar_t* name : {L"Alpha", L"Beta", L"Gamma"})
            list->AddString(name, long(list->GetItemCount()), -1);
        list->SetCurSel(1);
        ASSERT_EQ(list->ShowEdit(), 1);
        Field(*list)->SetEditText(L"Typed");
        change.act(*list);
        EXPECT_EQ(list->IsEditing(), 0);
        EXPECT_FALSE(Field(*list)->IsVisible());
        // What would have ended the rename now finds none running.
        list->HideEdit(1);
        Click(dialog, CPoint(350, 280));
        EXPECT_EQ(Names(*list), change.names);
        EXPECT_FALSE(dialog.Saw(NOTIFY_EDIT_END));
    }
}

TEST_F(MacroListTest, IndexesThatNameNoRowAreRefused) {
    MacroList list(nullptr, 1, CRect(0, 0, 200, 200));
    list.AddString(L"A", 1L, -1);
    list.AddString(L"B", 2L, -1);
    // With two rows, insert positions 3 and -2, swaps that reach index 2 or -1, and selecting row
    // 2 are all refused, and the rows stay A, B.
    EXPECT_EQ(list.InsertString(3, L"past the end", -1, 0), -1);
    EXPECT_EQ(list.InsertString(-2, L"before the start", -1, 0), -1);
    EXPECT_EQ(list.SwapItem(0, 2), 0);
    EXPECT_EQ(list.SwapItem(-1, 1), 0);
    EXPECT_EQ(list.SetCurSel(2), 0);
    EXPECT_EQ(list.GetItemText(2), L"");
    EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"A", L"B"}));
}

// Below the last row: the macro list clears its selection and tells it (-1); the event list says nothing.
TEST_F(MacroListTest, ARightClickBelowTheRows) {
    ListDialog dialog;
    dialog.Make();
    // The macro list spans x 10 to 190 with one row and the event list x 200 to 390, so both
    // points at y 200 lie below their list's only row.
    MacroList* macros = Add<MacroList>(dialog, CRect(10, 10, 190, 250));
    CRecordList* events = Add<CRecordList>(dialog, CRect(200, 10, 390, 250));
    macros->AddString(L"A", 1L, -1);
    macros->SetCurSel(0);
    events->AddString(L"x", 2, 65, 1);
    events->SetCurSel(0);
    for (CPoint p : {CPoint(100, 200), CPoint(300, 200)}) {
        // Each point gets a move first, then a right press and release.
        Input(dialog, Msg::MouseMove, p);
        Input(dialog, Msg::RButtonDown, p, MouseKey::Right);
        Input(dialog, Msg::RButtonUp, p);
    }
    EXPECT_EQ(dialog.notices, (std::vector<ListDialog::Notice>{{NOTIFY_ITEM_RCLICK, -1, 0}}));
    EXPECT_EQ(macros->GetCurSel(), -1);
    EXPECT_EQ(events->GetCurSel(), 0);
}

// A release on a row's icon is the secondary use (NOTIFY_SELECT), anywhere else on the row a click; the row
// is selected before either is told.
TEST_F(MacroListTest, AReleaseOnARowsIconSelectsItThenNotifiesTheIconUse) {
    // The icon images are read from the program folder named by this environment variable, and the
    // test is skipped without it. A trailing slash is added before the folder is set.
    const char* folder = std::getenv("VANTREL_PROGRAM_DIR");
    if (!folder || !*folder) GTEST_SKIP() << "VANTREL_PROGRAM_DIR is not set";
    SetProgramFolderForTesting(PathFromBytes(std::string(folder) + "/"));
    ListDialog dialog;
    dialog.Make();
    MacroList* macros = Add<MacroList>(dialog, CRect(10, 10, 190, 250));
    auto made = std::make_unique<CRecordList>(&dialog, kListId + 1, CRect(200, 10, 390, 250));
    CRecordList* events = made.get();
    dialog.GetPaintManager().AddControl(MadeControl{std::move(made), events}, CONTROL_KIND_CONTROL);
    // Both images must load, or the rows would have no icon rect to click.
    ASSERT_EQ(macros->SetEditImage(L"btn_more.png", 4), 1);
    ASSERT_EQ(events->SetMoreImage(L"btn_more.png", 4), 1);
    for (int i = 0; i < 3; ++i) {
        macros->AddString((L"M" + std::to_wstring(i)).c_str(), long(i), -1);
        events->AddString(L"E" + std::to_wstring(i), 2, 65 + i, i);
    }
    std::vector<std::pair<unsigned, int>> seen;  // code and the list's selection when it was told
    // Reading the selection inside the notice shows the row was already selected when the code
    // reached the dialog.
    dialog.onNotify = [&](unsigned id, unsigned code, WParam) {
        seen.push_back({code, id == kListId ? macros->GetCurSel() : events->GetCurSel()});
    };
    // The plain clicks rely on rows 36 pixels tall. y = 10 + 36 + 18 = 64 is the middle of the
    // macro list's row 1, and y = 10 + 18 = 28 the middle of the event list's row 0. The icon
    // clicks use the controls' own icon rects.
    const struct {
        MControl* list;
        CPoint at;
        unsigned code;
        int row;
    } clicks[] = {
        {macros, CPoint(40, 10 + 36 + 18), NOTIFY_CLICK, 1},
        {macros, macros->GetIconRect(2).CenterPoint(), NOTIFY_SELECT, 2},
        {events, CPoint(230, 10 + 18), NOTIFY_CLICK, 0},
        {events, events->GetMoreRect(1).CenterPoint(), NOTIFY_SELECT, 1},
    };
    for (const auto& c : clicks) {
        seen.clear();
        Click(dialog, c.at);
        ASSERT_FALSE(seen.empty()) << c.at.x << "," << c.at.y;
        // Every click opens with NOTIFY_BUTTONDOWN. Its last notice is the expected code, with the
        // row already selected.
        EXPECT_EQ(seen.front().first, unsigned(NOTIFY_BUTTONDOWN));
        EXPECT_EQ(seen.back(), (std::pair<unsigned, int>{c.code, c.row})) << c.at.x << "," << c.at.y;
    }
    // Clears the folder so later tests don't read images from it.
    SetProgramFolderForTesting(L"");
}

// Stamps pair a press with its release: both A rows have 10 and both LB rows 12, while the 40 ms
// row has 11 of its own.
std::vector<RecordItem> Recorded() {
    return {{L"down A", 2, 65, 10},
            {L"40 ms", 1, 40, 11},
            {L"up A", 3, 65, 10},
            {L"down LB", 4, 1, 12},
            {L"up LB", 5, 1, 12}};
}

CRecordList* Fill(CRecordList& list, const std::vector<RecordItem>& rows) {
    for (const RecordItem& r : rows) list.AddString(r.text, r.type, r.value, r.stamp);
    return &list;
}

// Five rows with row 1 selected. Each index below names none of them, so every call must fail and
// leave the out-arguments, the rows and the selection as they were; the three -7s still sum to
// -21.
TEST(RecordListOperations, IndexesThatNameNoRowChangeNothing) {
    CRecordList list(nullptr, 1, CRect(0, 0, 200, 200));
    Fill(list, Recorded());
    list.SetCurSel(1);
    const std::vector<RecordItem> before = list.GetRecordItems();
    for (int index : {-2, -1, 5, 6, 1 << 30}) {
        SCOPED_TRACE(index);
        CString text = L"kept";
        int type = -7, value = -7, stamp = -7;
        EXPECT_EQ(list.GetRecordInfo(index, text, type, value, stamp), 0);
        EXPECT_EQ(text, L"kept");
        EXPECT_EQ(type + value + stamp, -21);
        EXPECT_EQ(list.SetRecordInfo(index, L"x", 2, 1, 1), 0);
        EXPECT_EQ(list.DeleteItem(index), 0);
        EXPECT_EQ(list.MoveTop(index), 0);
        EXPECT_EQ(list.MoveBottom(index), 0);
        EXPECT_EQ(list.SwapItem(index, 0), 0);
        EXPECT_EQ(list.SwapItem(0, index), 0);
        EXPECT_EQ(list.GetRecrodTimeStamp(index), 0);
        if (index != -1) {
            EXPECT_EQ(list.SetCurSel(index), 0);
        }
        // 5 is one past the last row, so like -1 it is not asserted to fail as an insert position.
        if (index != -1 && index != 5) {
            EXPECT_EQ(list.InsertString(index, L"x", 2, 1, 1), -1);
        }
    }
    EXPECT_EQ(list.GetRecordItems(), before);
    EXPECT_EQ(list.GetCurSel(), 1);

    // On an empty list there is no delay to update and no row to swap, and an insert at 0 appends,
    // returning index 0.
    CRecordList empty(nullptr, 2, CRect(0, 0, 200, 200));
    EXPECT_FALSE(empty.UpdateDelayTime(5));
    EXPECT_EQ(empty.SwapItem(0, 0), 0);
    EXPECT_EQ(empty.InsertString(0, L"first", 1, 5, 1), 0);  // an empty list appends
}

TEST(RecordListOperations, RowsOfOneStampGoAndChangeTogether) {
    CRecordList list(nullptr, 1, CRect(0, 0, 200, 200));
    Fill(list, Recorded());
    // Five rows, one of them the 40 ms delay, give an event count of 4.
    EXPECT_EQ(list.GetEventCount(), 4);

    // This overload finds the row by stamp 12 and type 4 and rewrites its text and value, leaving
    // the release of stamp 12 as it was.
    EXPECT_EQ(list.SetRecordInfo(12, 4, L"down RB", 2), 1);  // the press only, not its release
    std::vector<RecordItem> rows = list.GetRecordItems();
    EXPECT_EQ(rows[3], (RecordItem{L"down RB", 4, 2, 12}));
    EXPECT_EQ(rows[4], (RecordItem{L"up LB", 5, 1, 12}));

    list.SetCurSel(2);
    // Both rows of stamp 10 go, the count 2 is returned, and the selection at row 2 drops to -1.
    EXPECT_EQ(list.DeleteTimeStamp(10), 2);
    rows = list.GetRecordItems();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].text, L"40 ms");
    EXPECT_EQ(list.GetCurSel(), -1);

    // A release found from the end takes the new stamp, and so does its press.
    list.AddString(L"down B", 2, 66, 20);
    list.AddString(L"up B", 3, 66, 21);
    // Looking from the end for type 3 with value 66 finds up B. It and its press, stamped 20, both
    // become 30.
    list.UpdateTimeStamp(3, 66, 30);
    rows = list.GetRecordItems();
    EXPECT_EQ(rows[3].stamp, 30);
    EXPECT_EQ(rows[4].stamp, 30);
    // With rows present this returns true, and the last row's stamp reads 31 afterwards.
    EXPECT_TRUE(list.UpdateDelayTime(31));
    EXPECT_EQ(list.GetRecrodTimeStamp(4), 31);

    // MoveTop(4) brings the last row to the top, and MoveBottom(0) sends it back.
    EXPECT_EQ(list.MoveTop(4), 1);
    EXPECT_EQ(list.GetRecordItems()[0].text, L"up B");
    EXPECT_EQ(list.MoveBottom(0), 1);
    EXPECT_EQ(list.GetRecordItems()[4].text, L"up B");
}

TEST_F(MacroListTest, AnEventEditEndsOnItsRowOrIsCancelledByAChange) {
    ListDialog dialog;
    dialog.Make();
    CRecordList* list = Add<CRecordList>(dialog);
    Fill(*list, Recorded());
    list->SetCurSel(2);
    // ShowEdit on the selected row 2 sends NOTIFY_EDIT_BEGIN. HideEdit(1) ends it with row 2 in
    // lParam, leaving the text readable and the rows untouched.
    ASSERT_EQ(list->ShowEdit(), 1);
    EXPECT_EQ(dialog.notices.back().code, unsigned(NOTIFY_EDIT_BEGIN));
    list->SetEditText(L"B");
    list->HideEdit(1);
    EXPECT_EQ(dialog.notices.back(), (ListDialog::Notice{NOTIFY_EDIT_END, 0, 2}));
    EXPECT_EQ(list->GetEditText(), L"B");
    EXPECT_EQ(list->GetRecordItems(), Recorded()) << "the owner decides what the text does";

    ASSERT_EQ(list->ShowEdit(), 1);
    const std::size_t before = dialog.notices.size();
    // Deleting a row while the second edit is open cancels it, so the later click outside sends no
    // end notice.
    list->DeleteItem(0);
    EXPECT_EQ(list->IsEditing(), 0);
    Click(dialog, CPoint(350, 280));
    for (const ListDialog::Notice& n : dialog.CodesSince(before))
        EXPECT_NE(n.code, unsigned(NOTIFY_EDIT_END));
}

// The worker reads the events while the user-interface thread changes them: every read is a whole copy.
TEST(RecordListThreads, GetRecordItemsCopiesUnderTheLockWhileRowsChange) {
    CRecordList list(nullptr, 1, CRect(0, 0, 200, 200));
    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::atomic<bool> torn{false};
    // Every writer below keeps a row's text equal to its value in decimal: AddString, the inserts
    // at +1000 and the "7" rewrite. A row whose text and value disagree was copied mid-change.
    std::thread reader([&] {
        while (!done.load()) {
            for (const RecordItem& row : list.GetRecordItems())
                if (row.text != std::to_wstring(row.value)) torn = true;
            ++reads;
        }
    });
    for (int round = 0; round < 300; ++round) {
        list.AddString(std::to_wstring(round), 2, round, round);
        list.InsertString(0, std::to_wstring(round + 1000), 3, round + 1000, round);
        if (round % 3 == 0) list.SwapItem(0, list.GetItemCount() - 1);
        if (round % 5 == 0) list.DeleteTimeStamp(round);
        if (round % 7 == 0) list.SetRecordInfo(0, L"7", 2, 7, 7);
        // The list is emptied every 50 rounds, so copies are also taken while rows vanish.
        if (round % 50 == 49) list.DeleteAllItems();
    }
    while (reads.load() < 3) std::this_thread::yield();
    // The loop above waits for at least three whole reads, so the reader is known to have run
    // before it is told to stop.
    done = true;
    reader.join();
    EXPECT_FALSE(torn.load());
}

}  // namespace
}  // namespace OrvPaintTest
