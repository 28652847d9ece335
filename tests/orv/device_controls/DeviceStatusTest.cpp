// The device cards, the battery, the connection line and the report-rate choice: selection after the list
// is cleared, when the cards scroll, the battery's level-to-bar table and what it draws without its images.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "orv/BatteryCtrl.h"
#include "orv/ControlFactory.h"
#include "orv/DeviceList.h"
#include "orv/DeviceState.h"
#include "orv/ReporteCtrl.h"
#include "orv/core/ControlTestSupport.h"
#include "orv/paint/PaintTestSupport.h"

namespace OrvPaintTest {
namespace {

using DeviceListTest = PaintTest;

// The unique_ptr moves into the MadeControl handed to the paint manager, so the test keeps only
// the raw pointer and never deletes the list; id 50 is the id the click notice in the first test
// carries.
CDeviceList* AddDeviceList(PaintDialog& dialog, CRect rect) {
    auto list = std::make_unique<CDeviceList>(&dialog, 50, rect);
    CDeviceList* raw = list.get();
    dialog.GetPaintManager().AddControl(MadeControl{std::move(list), raw}, CONTROL_KIND_CONTROL);
    return raw;
}

// -120 × notches is cut to 16 bits and put in the high word of wParam, so 3 notches give -360,
// stored as 0xFE98. A positive count is therefore a negative wheel delta, which the scrolling test
// expects to raise the scroll position. The point is turned into screen coordinates, the form
// wheel messages carry, and Drain runs the injected message before the test reads the result.
void Wheel(PaintDialog& dialog, CPoint p, int notches) {
    Message m;
    m.window = dialog.GetSafeHwnd();
    m.id = Msg::MouseWheel;
    m.wParam = WParam(std::uint16_t(-120 * notches)) << 16;
    const CPoint screen = dialog.ClientToScreen(p);
    m.lParam = MakePointParam(screen.x, screen.y);
    MessageLoop::Current().InjectInput(m);
    OrvTest::Drain();
}

TEST_F(DeviceListTest, ClearingForgetsTheHoverAndSelectionSoNothingReadsPastTheEnd) {
    PaintDialog dialog;
    dialog.Make();
    CDeviceList* list = AddDeviceList(dialog, CRect(0, 0, 400, 300));
    ASSERT_EQ(list->SetCardSize(100, 120), 1);
    // A width of 1 << 30 and a height of 39 are both refused with 0.
    EXPECT_EQ(list->SetCardSize(1 << 30, 120), 0);
    EXPECT_EQ(list->SetCardSize(100, 39), 0);
    for (int type : {101, 102, 103}) list->AddDevice(L"Mouse " + std::to_wstring(type), type, L"");
    // Every device gets state 1 before the third card's rect is read; the assert below checks that
    // the card was laid out.
    list->SetAllDeviceState(1);
    const CRect third = list->GetCardRect(2);
    ASSERT_FALSE(third.IsRectEmpty());
    Click(dialog, third.CenterPoint());
    EXPECT_EQ(list->GetSelectDevice(), 103);
    EXPECT_EQ(list->GetHoverCard(), 2);
    EXPECT_EQ(dialog.notified.back(), (std::pair<unsigned, unsigned>{50, NOTIFY_CLICK}));

    // ClearList must reset the hover index, which was 2, and the selection along with the rows.
    // Afterwards the lone added device becomes the selection at index 0 without a click.
    list->ClearList();
    EXPECT_EQ(list->GetHoverCard(), -1);
    EXPECT_EQ(list->GetSelectDevice(), 0);
    list->AddDevice(L"Only one", 201, L"");
    EXPECT_EQ(list->GetSelectDevice(), 201);
    EXPECT_EQ(list->GetSelectIndex(), 0);
}

TEST(DeviceListOperations, SelectionAndStatesFollowTheirRules) {
    // Built with no parent, so only the list's own bookkeeping is checked.
    CDeviceList list(nullptr, 1, CRect(0, 0, 900, 600));
    EXPECT_EQ(list.GetSelectDevice(), 0);  // empty
    for (int type : {101, 102, 103}) list.AddDevice(L"M", type, L"/no/such/picture.png");
    list.SetAllDeviceState(0);
    list.SetDeviceState(102, 1, 1);
    // Arguments are type, kind and state: this call moves device 102 to kind 0, but its state is
    // still read as 1.
    list.SetDeviceState(102, 0, 5);  // the kind follows, the state stays the first online value
    EXPECT_EQ(list.GetDeviceState(102), 1);
    EXPECT_EQ(list.GetDevice(1)->kind, 0);
    EXPECT_EQ(list.GetDeviceState(999), 0);

    // Only 102 has state 1, so asking for the absent 103 selects 102.
    list.SetSelectDevice(103);  // not present: the first present device instead
    EXPECT_EQ(list.GetSelectDevice(), 102);
    list.SetAllDeviceState(0);
    // With no device present the index is -1, while GetSelectDevice still answers with the first
    // row's type, 101.
    list.SetSelectDevice(102);  // none present at all: no selection, read as the first device
    EXPECT_EQ(list.GetSelectIndex(), -1);
    EXPECT_EQ(list.GetSelectDevice(), 101);

    // Version text is the kind's label, a colon and the version in upper-case hex, so kind 1 with
    // 0x2A0 gives "Wireless: v2A0". Kind 2, version 0 and an index past the rows all give empty
    // text.
    list.SetVersionDesc(L"Wired", L"Wireless");
    const struct {
        int kind, version;
        const wchar_t* text;
    } versions[] = {{0, 0x105, L"Wired: v105"}, {1, 0x2A0, L"Wireless: v2A0"}, {2, 1, L""}, {0, 0, L""}};
    for (const auto& v : versions) {
        list.SetAllDeviceState(0);
        list.SetDeviceState(101, v.kind, 1);
        list.SetDeviceVersion(101, v.version);
        EXPECT_EQ(list.GetVersionText(0), v.text) << v.version;
    }
    EXPECT_EQ(list.GetVersionText(7), L"");
}

// Two cards of 300 in a list 500 wide do not fit, though two of the old count of 200 pixels would.
TEST_F(DeviceListTest, TheWheelScrollsOnlyWhenTheCardsDoNotFit) {
    PaintDialog dialog;
    dialog.Make();
    // 500 wide against cards of 300: one card fits, two do not.
    CDeviceList* list = AddDeviceList(dialog, CRect(0, 0, 500, 250));
    ASSERT_EQ(list->SetCardSize(300, 200), 1);
    list->AddDevice(L"A", 1, L"");
    list->AddDevice(L"B", 2, L"");
    list->SetDeviceState(1, 0, 1);
    Wheel(dialog, CPoint(250, 125), 3);
    EXPECT_EQ(list->GetScrollPos(), 0) << "one card fits";

    list->SetDeviceState(2, 1, 1);
    // Once both cards are present the scroll range is 320. The last check shows this is one card's
    // step: at 320 the second card's left edge is 100, where the first card stood unscrolled.
    EXPECT_EQ(list->GetScrollMax(), 320);
    Wheel(dialog, CPoint(250, 125), 3);
    EXPECT_EQ(list->GetScrollPos(), 3 * CDeviceList::kWheelStep);
    // Twenty notches would pass the end, so the position stops at the maximum of 320.
    Wheel(dialog, CPoint(250, 125), 20);
    EXPECT_EQ(list->GetScrollPos(), 320);
    EXPECT_EQ(list->GetCardRect(1).left, 100) << "the last card stands where the first did";
}

// GetImageRect scales the picture to fit the box whole and centres it. 100 x 50 in 200 x 200
// doubles to 200 x 100 with top 50; 50 x 100 in a 200 x 100 box keeps its size and centres at left
// 10 + 75 = 85. A picture or box with a zero side gives an empty rect.
TEST(DeviceListOperations, PicturesKeepTheirShapeAndPicturesOfNoSizeAreLeftOut) {
    const struct {
        int w, h;
        CRect box, fit;
    } cases[] = {
        {100, 50, CRect(0, 0, 200, 200), CRect(0, 50, 200, 150)},
        {50, 100, CRect(10, 10, 210, 110), CRect(85, 10, 135, 110)},
        {0, 0, CRect(0, 0, 200, 200), CRect()},
        {100, 0, CRect(0, 0, 200, 200), CRect()},
        {100, 100, CRect(0, 0, 0, 0), CRect()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDeviceList::GetImageRect(c.w, c.h, c.box), c.fit) << c.w << "x" << c.h;
}

// Bars step up at levels 1, 25, 50 and 75. Levels at or below 0 give none, and those above 100
// stay at 4. The loop checks that no single step in level adds more than one bar.
TEST(BatteryTable, BarsRiseWithTheLevelAndNeverSkip) {
    const std::pair<int, int> table[] = {{-5, 0}, {0, 0},  {1, 1},  {24, 1},  {25, 2}, {49, 2},
                                         {50, 3}, {74, 3}, {75, 4}, {100, 4}, {150, 4}};
    for (const auto& [level, bars] : table) EXPECT_EQ(BatteryBars(level), bars) << level;
    for (int level = -10; level < 200; ++level) {
        const int step = BatteryBars(level + 1) - BatteryBars(level);
        EXPECT_TRUE(step == 0 || step == 1) << level;
    }
}

// Images by name, so that the battery's three images differ and any of them can be missing.
class SkinHost : public Orv::ControlTest::FakeHost {
public:
    // A null name is looked up as the empty string. An absent entry or a null bitmap gives
    // nullptr, so the control sees that image as missing. The pointer returned stays valid while
    // the entry stays in the map.
    const Bitmap* LoadSkinImage(const wchar_t* file) override {
        const auto found = images.find(file ? file : L"");
        return found == images.end() || found->second.IsNull() ? nullptr : &found->second;
    }
    std::map<CString, Bitmap> images;
};

Bitmap Solid(int w, int h, Argb colour) {
    Bitmap b(w, h);
    b.Clear(colour);
    return b;
}

// No image is ever filled with kLow: the level-20 case expects the control itself to paint its one
// bar in that colour.
constexpr Argb kBar = 0xFF20C020, kCharge = 0xFFFFC000, kLow = 0xFFFF0000;

// The 34 x 18 empty battery is transparent, so each bar shows where it lies: bars 5 wide, 2 apart, inset 3.
TEST(BatteryDrawing, LevelsShowTheirBarsAndChargingShowsTheSymbolOnly) {
    SkinHost host;
    host.images[L"empty"] = Solid(34, 18, 0x00000000);
    host.images[L"bars"] = Solid(26, 12, kBar);
    host.images[L"charge"] = Solid(10, 14, kCharge);
    Orv::ControlTest::FakeDialog parent;
    const struct {
        int level, charging;
        Argb bars[4];
    } cases[] = {
        {0, 0, {0, 0, 0, 0}},
        {20, 0, {kLow, 0, 0, 0}},
        {50, 0, {kBar, kBar, kBar, 0}},
        {100, 0, {kBar, kBar, kBar, kBar}},
        {80, 1, {0, kCharge, kCharge, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // A new control for each case, so nothing from the previous level or charging state
        // carries over.
        BatteryCtrl battery(&parent, 1, CRect(0, 0, 34, 18));
        battery.SetManager(&host);
        ASSERT_EQ(battery.SetImage(L"empty", 1), 1);
        ASSERT_EQ(battery.SetBatteryIcon(L"bars", L"charge"), 1);
        battery.SetBatteryInfo(c.level, c.charging);
        Bitmap out(34, 18);
        Canvas canvas(out);
        battery.Draw(canvas, CRect(0, 0, 34, 18));
        // Bar k is probed at x = 3 + 7k + 2, the middle column of a 5-wide bar after an inset of 3
        // with 2 pixels between bars (k = 3 gives 26), at y = 9, halfway down. While charging,
        // only the probes of bars 1 and 2 (x 12 and 19) show the symbol's colour, and those at 5
        // and 26 stay empty, so no bar is drawn beside it.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(out.Pixel(3 + 7 * k + 2, 9), c.bars[k]) << "bar " << k;
    }
}

TEST(BatteryDrawing, MissingOrEmptyImagesAreReportedAndLeftOut) {
    SkinHost host;
    host.images[L"bars"] = Solid(26, 12, kBar);
    host.images[L"narrow"] = Solid(3, 12, kBar);
    Orv::ControlTest::FakeDialog parent;
    BatteryCtrl battery(&parent, 1, CRect(0, 0, 34, 18));
    battery.SetManager(&host);
    // Each setter returns 0 when any image it names is missing, and so does SetImage with a
    // missing background.
    EXPECT_EQ(battery.SetBatteryIcon(L"bars", L"missing"), 0);
    EXPECT_EQ(battery.SetBatteryIcon(L"missing", L"missing"), 0);
    EXPECT_EQ(battery.SetImage(L"missing", 1), 0);
    // Whatever these failed calls leave behind, a level of 60 must draw nothing, charging or not:
    // every pixel of the 40 x 24 output stays 0.
    for (const wchar_t* value : {L"missing", L"narrow"}) {
        battery.SetBatteryIcon(value, L"missing");
        for (int charging : {0, 1}) {
            battery.SetBatteryInfo(60, charging);
            Bitmap out(40, 24);
            Canvas canvas(out);
            battery.Draw(canvas, CRect(0, 0, 40, 24));
            for (int x = 0; x < 40; ++x)
                for (int y = 0; y < 24; ++y) ASSERT_EQ(out.Pixel(x, y), 0u) << x << "," << y;
        }
    }
}

TEST_F(DeviceListTest, ReportRateItemsAreChosenByValueOrByTheMouse) {
    PaintDialog dialog;
    dialog.Make();
    auto made = std::make_unique<ReporteCtrl>(&dialog, 60, CRect(0, 0, 500, 40));
    ReporteCtrl* rates = made.get();
    dialog.GetPaintManager().AddControl(MadeControl{std::move(made), rates}, CONTROL_KIND_CONTROL);
    // Items carry values 1 to 4 at indexes 0 to 3, labelled 125Hz to 500Hz.
    for (int value : {1, 2, 3, 4}) rates->AddItem(std::to_wstring(value * 125) + L"Hz", value, 0);
    rates->SetSelectItemValue(3);
    EXPECT_EQ(rates->GetSelectItem(), 2);
    // An unknown value (9) and an index past the items (7) both leave index 2 selected.
    rates->SetSelectItemValue(9);
    EXPECT_EQ(rates->GetSelectItem(), 2);
    rates->SetSelectItem(7);
    EXPECT_EQ(rates->GetSelectItem(), 2);
    EXPECT_EQ(rates->GetItemKeyValue(4), 0);
    EXPECT_EQ(rates->GetItemKeyName(-1), L"");
    EXPECT_EQ(rates->SetItemText(4, L"x"), 0);

    std::vector<WParam> indexes;
    // Records each notice's wParam; both the press and the click on item 3 must carry that index.
    dialog.onNotify = [&](unsigned, unsigned, WParam wParam) { indexes.push_back(wParam); };
    Click(dialog, rates->GetItemRect(3).CenterPoint());
    EXPECT_EQ(rates->GetSelectItem(), 3);
    EXPECT_EQ(dialog.notified,
              (std::vector<std::pair<unsigned, unsigned>>{{60, NOTIFY_BUTTONDOWN}, {60, NOTIFY_CLICK}}));
    EXPECT_EQ(indexes, (std::vector<WParam>{3, 3}));
}

// Each class name is tried in both factory scopes. Only the scopes listed make a control, its
// class name must round-trip, and with these args every class but CDeviceList comes out enabled.
TEST(DeviceStatusFactory, EachClassIsBuiltByNameWhereItsFactoryKnowsIt) {
    const struct {
        const wchar_t* name;
        unsigned scopes;
        bool alwaysEnabled;
    } classes[] = {
        {L"CDeviceState", FactoryScope::Dialog | FactoryScope::Panel, true},
        {L"BatteryCtrl", FactoryScope::Dialog, true},
        {L"MacroList", FactoryScope::Panel, true},
        {L"CRecordList", FactoryScope::Panel, true},
        {L"ReporteCtrl", FactoryScope::Panel, true},
        {L"CDeviceList", FactoryScope::Panel, false},
    };
    for (const auto& c : classes) {
        for (unsigned scope : {FactoryScope::Dialog, FactoryScope::Panel}) {
            const ControlArgs args{nullptr, 3, CRect(0, 0, 100, 40), L"Title", 1, 0};
            MadeControl made = ControlRegistry::Make(scope, c.name, args);
            ASSERT_EQ(made.control != nullptr, (c.scopes & scope) != 0) << ToUtf8(c.name) << " " << scope;
            if (!made.control) continue;
            EXPECT_EQ(CString(made.control->GetClassNameW()), c.name);
            EXPECT_EQ(made.control->IsEnabled(), c.alwaysEnabled ? 1 : 0) << ToUtf8(c.name);
        }
    }
    // Built with a title and a final argument of 1, the connection line keeps the title it was
    // given.
    MadeControl line =
        ControlRegistry::Make(FactoryScope::Dialog, L"CDeviceState",
                              ControlArgs{nullptr, 3, CRect(0, 0, 100, 40), L"Connected", 1, 1});
    EXPECT_EQ(dynamic_cast<CDeviceState*>(line.control)->GetTitle(), L"Connected");
}

}  // namespace
}  // namespace OrvPaintTest
