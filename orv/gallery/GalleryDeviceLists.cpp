// The macro and device status page of the gallery: the macro list and a recorded macro, the device cards
// of the three connection kinds, the connection line in each state, the battery at several levels and
// the report-rate choice, on the program's own skins.
#include <memory>

#include "GalleryPage.h"
#include "orv/BatteryCtrl.h"
#include "orv/DeviceList.h"
#include "orv/DeviceState.h"
#include "orv/MButton.h"
#include "orv/MText.h"
#include "orv/MacroList.h"
#include "orv/RecordList.h"
#include "orv/ReporteCtrl.h"
#include "orv/ResourceCache.h"
#include "orv/TextButton.h"

namespace OrvGallery {

using namespace Orv;

namespace {

constexpr Argb kText = 0xFFE8EAF0;
constexpr Argb kCaption = 0xFF8A90A0;

// One gallery page built from five cards. It overrides only the skin choice and InitUI. Each
// control is handed to the page either through Adopt, whose returned pointer is used for setup, or
// through Make, whose result is downcast and skipped when null.
class GalleryDeviceLists : public GalleryPage {
public:
    using GalleryPage::GalleryPage;

    // Answers true, so this page is drawn on the program's own skins, and the image names below
    // are names from those skins.
    bool UsesProgramSkins() const override { return true; }

    // The top row at y 68 to 372 holds three cards with 8-pixel gaps (300 to 308, 664 to 672), and
    // the bottom row at 380 to 624 holds two (478 to 486). The client rectangle goes unused; every
    // card lies within x 16 to 984.
    void InitUI(CRect) override {
        Header(L"MACROS AND DEVICE STATUS",
               L"Macro lists, device cards, connection line, battery and report rate");
        Macros(CRect(16, 68, 300, 372));
        Events(CRect(308, 68, 664, 372));
        Status(CRect(672, 68, 984, 372));
        Devices(CRect(16, 380, 478, 624));
        Rates(CRect(486, 380, 984, 624));
    }

private:
    // The list starts 22 pixels below the inner top, under the 16-pixel caption, and runs to the
    // inner bottom.
    void Macros(CRect card) {
        Card(card, L"MACROS", L"MacroList");
        const CRect in = Inner(card);
        Caption(CRect(in.left, in.top, in.right, in.top + 16), L"Eight macros, the third selected");
        auto* list = Adopt(
            std::make_unique<MacroList>(this, NextId(), CRect(in.left, in.top + 22, in.right, in.bottom)));
        list->SetImage(L"img_list_bkg.png", 2);
        list->SetEditImage(L"btn_more.png", 4);
        list->SetFont(L"Open Sans", 13, 0);
        list->SetTextColor(kText);
        const wchar_t* names[] = {L"Burst fire",     L"Quick build",   L"Reload cancel", L"Jump crouch",
                                  L"Copy and paste", L"Grenade throw", L"Sprint toggle", L"Ping enemy"};
        // Identifiers run 1 to 8 in list order, so "Burst fire" gets 1 and "Ping enemy" gets 8.
        // Index 2 given to SetCurSel is the third row, "Reload cancel", as the caption says.
        long id = 1;
        for (const wchar_t* name : names) list->AddString(name, id++, -1);
        list->SetCurSel(2);
    }

    // The list stops 42 pixels above the inner bottom, leaving a 10-pixel gap over the 32-pixel
    // button row placed at in.bottom - 32.
    void Events(CRect card) {
        Card(card, L"RECORDED EVENTS", L"CRecordList");
        const CRect in = Inner(card);
        Caption(CRect(in.left, in.top, in.right, in.top + 16),
                L"Twelve events; the two halves of C selected");
        auto* list = Adopt(std::make_unique<CRecordList>(
            this, NextId(), CRect(in.left, in.top + 22, in.right, in.bottom - 42)));
        list->SetImage(L"icon/icon_list.png", 8);
        list->SetItemImage(L"img_list_bkg.png", 2);
        list->SetMoreImage(L"btn_more.png", 4);
        list->SetFont(L"Open Sans", 13, 0);
        list->SetTextColor(kText);
        // Each row holds the shown text plus three numbers that are passed to AddString as they
        // stand.
        struct Event {
            const wchar_t* text;
            int type, value, stamp;
        };
        // A key's press and release share a stamp (Ctrl 1, C 3, LB 6), while each delay has its
        // own. The caption expects selecting row 2, the press of C, to mark its release at row 4
        // as well. The last row's 0x040C holds 4 in its upper byte and 12 in its lower, the two
        // numbers its text shows.
        const Event events[] = {
            {L"\u2193  Ctrl", 2, 162, 1}, {L" -   40 ms", 1, 40, 2},
            {L"\u2193  C", 2, 67, 3},     {L" -   65 ms", 1, 65, 4},
            {L"\u2191  C", 3, 67, 3},     {L"\u2191  Ctrl", 3, 162, 1},
            {L" -   120 ms", 1, 120, 5},  {L"\u2193  LB", 4, 1, 6},
            {L" -   80 ms", 1, 80, 7},    {L"\u2191  LB", 5, 1, 6},
            {L"Scroll Up", 6, 1, 8},      {L"\u2192  12, \u2193  4", 12, 0x040C, 9},
        };
        for (const Event& e : events) list->AddString(e.text, e.type, e.value, e.stamp);
        list->SetCurSel(2);

        // Places the 32-pixel buttons flush with the inner bottom.
        const int y = in.bottom - 32;
        auto* record = Adopt(std::make_unique<CIconButton>(
            this, NextId(), CRect(in.left, y, in.left + 120, y + 32), L"Record"));
        record->SetImage(L"img_button.png", 4);
        record->SetIconImage(L"icon/icon_rec.png", 1);
        record->SetFont(L"Open Sans", 13, 0);
        record->SetTextColor(kText);
        // Both icon buttons get identical inner rectangles, relative to the button, so their icons
        // and labels line up.
        record->SetTextRect(CRect(34, 0, 112, 32), CRect(12, 0, 28, 32));
        auto* stop = Adopt(std::make_unique<CIconButton>(
            this, NextId(), CRect(in.left + 128, y, in.left + 248, y + 32), L"Stop"));
        stop->SetImage(L"img_button.png", 4);
        stop->SetIconImage(L"icon/icon_stop_rec.png", 1);
        stop->SetFont(L"Open Sans", 13, 0);
        stop->SetTextColor(kText);
        stop->SetTextRect(CRect(34, 0, 112, 32), CRect(12, 0, 28, 32));
        // Stop is shown in its disabled state.
        stop->SetEnabled(0);
        // The two 32-pixel arrow buttons sit against the right edge with an 8-pixel gap between
        // them.
        auto* up =
            Adopt(std::make_unique<MButton>(this, NextId(), CRect(in.right - 72, y, in.right - 40, y + 32)));
        up->SetImage(L"img_recorditem_up.png", 4);
        auto* down =
            Adopt(std::make_unique<MButton>(this, NextId(), CRect(in.right - 32, y, in.right, y + 32)));
        down->SetImage(L"img_recorditem_down.png", 4);
    }

    // These controls come from Make by class name; a null result skips only that one line or
    // battery, while its label is still made.
    void Status(CRect card) {
        Card(card, L"CONNECTION", L"CDeviceState  BatteryCtrl");
        const CRect in = Inner(card);
        Caption(CRect(in.left, in.top, in.right, in.top + 16), L"The connection line in each state");
        const wchar_t* states[] = {L"No device", L"Wired mouse connected", L"Receiver connected",
                                   L"Bluetooth connected"};
        for (int i = 0; i < 4; ++i) {
            // Rows step 36 pixels for 30-pixel lines, so the fourth ends at in.top + 160, clear of
            // the battery caption at in.top + 176.
            const int top = in.top + 22 + i * 36;
            auto* line = dynamic_cast<CDeviceState*>(
                Make(L"CDeviceState", CRect(in.left, top, in.right, top + 30), states[i]));
            if (!line) continue;
            line->SetImage(L"img_area.png", 4);
            line->SetFont(L"Open Sans", 13, 0);
            // Only the "No device" line takes the dimmer caption colour.
            line->SetTextColor(i == 0 ? kCaption : kText);
        }
        const int y = in.top + 176;
        Caption(CRect(in.left, y, in.right, y + 16), L"Battery: 0, 20, 50, 80, 100 % and charging");
        const int levels[] = {0, 20, 50, 80, 100, 60};
        const wchar_t* labels[] = {L"0 %", L"20 %", L"50 %", L"80 %", L"100 %", L"Charging"};
        // The inner width is split into six equal columns, and each 34-pixel battery is centred in
        // its column. With a 288-pixel width, pitch is 48, and each icon starts (48 - 34) / 2 = 7
        // pixels into its column.
        const int pitch = in.Width() / 6;
        for (int i = 0; i < 6; ++i) {
            const int x = in.left + i * pitch + (pitch - 34) / 2;
            auto* battery =
                dynamic_cast<BatteryCtrl*>(Make(L"BatteryCtrl", CRect(x, y + 28, x + 34, y + 46)));
            if (!battery) continue;
            battery->SetImage(L"icon/icon_battery_bkg.png", 1);
            battery->SetBatteryIcon(L"icon/icon_batteryvalue.png", L"icon/icon_charge.png");
            battery->SetTextColor(0xFFFFFFFF);
            // The sixth battery gets level 60 with the second argument 1, the charging case its
            // label names; the other five pass 0.
            battery->SetBatteryInfo(levels[i], i == 5 ? 1 : 0);
            Label(CRect(in.left + i * pitch, y + 52, in.left + (i + 1) * pitch, y + 68), labels[i], 11, 0,
                  kCaption, DT_CENTER);
        }
    }

    void Devices(CRect card) {
        Card(card, L"DEVICES", L"CDeviceList");
        const CRect in = Inner(card);
        Caption(CRect(in.left, in.top, in.right, in.top + 16),
                L"Cable, receiver and Bluetooth; the receiver selected");
        auto* list = Adopt(
            std::make_unique<CDeviceList>(this, NextId(), CRect(in.left, in.top + 20, in.right, in.bottom)));
        list->SetImage(L"area_device.png", 1);
        list->SetDevModeImage(L"icon/dev_mode.png");
        list->SetBatteryIcon(L"icon/icon_batteryvalue.png", L"icon/icon_charge.png");
        list->SetVersionDesc(L"Wired", L"Wireless");
        list->SetFont(L"Open Sans", 13, 0);
        // Cards are 128 wide and as tall as the list, which starts 20 pixels below the inner top.
        list->SetCardSize(128, in.Height() - 20);
        // The model's own picture from the program folder's device descriptions, not a skin.
        const CString picture = GetProgramFolder() + L"device/" + L"vell_strix_v8" + L".png";
        // All four models share one picture path. 102 never gets a state call, which the comment
        // below marks as leaving it without a card.
        list->AddDevice(L"Strix V8", 101, picture);
        list->AddDevice(L"Strix V8 Pro", 102, picture);  // not attached: no card
        list->AddDevice(L"Strix Air", 103, picture);
        list->AddDevice(L"Strix BT", 104, picture);
        // The second argument follows the caption's order: 0 cable, 1 receiver, 2 Bluetooth. So
        // 103, selected below, is the receiver. The version numbers are passed as they stand.
        list->SetDeviceState(101, 0, 1);
        list->SetDeviceState(103, 1, 1);
        list->SetDeviceState(104, 2, 1);
        list->SetDeviceVersion(101, 0x105);
        list->SetDeviceVersion(103, 0x203);
        list->SetDeviceVersion(104, 0x110);
        list->SetSelectDevice(103);
    }

    // Three rows step 62 pixels; each is a 16-pixel caption over a 34-pixel control that starts 20
    // pixels below it.
    void Rates(CRect card) {
        Card(card, L"REPORT RATE", L"ReporteCtrl");
        const CRect in = Inner(card);
        const struct {
            const wchar_t* caption;
            int selected;
        } rows[] = {{L"Cable: 1000 Hz", 4}, {L"Receiver: 500 Hz", 3}, {L"Not yet read: nothing selected", 0}};
        for (int r = 0; r < 3; ++r) {
            const int top = in.top + r * 62;
            Caption(CRect(in.left, top, in.right, top + 16), rows[r].caption);
            auto* rate = Adopt(std::make_unique<ReporteCtrl>(
                this, NextId(), CRect(in.left - 11, top + 20, in.right, top + 54)));
            rate->SetFont(L"Open Sans", 13, 0);
            rate->SetTextColor(kText);
            // Every row's control gets the same four items with values 1 to 4; the third argument
            // is passed unchanged.
            rate->AddItem(L"125Hz", 1, 0x0108F1);
            rate->AddItem(L"250Hz", 2, 0xED6B00);
            rate->AddItem(L"500Hz", 3, 0x4DF600);
            rate->AddItem(L"1000Hz", 4, 0x20A3FF);
            // The third row asks for value 0, which no item carries, giving the nothing-selected
            // state its caption describes.
            rate->SetSelectItemValue(rows[r].selected);
        }
    }
};

}  // namespace

// Names this page "device-lists" for GALLERY_PAGE.
GALLERY_PAGE("device-lists", GalleryDeviceLists);

}  // namespace OrvGallery
