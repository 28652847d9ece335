/*
 * Builds and runs the main device window: the frame, the page layouts, the tab strip and the home
 * page, plus the settings page filled from config.xml beside the executable. InitUI must run
 * first. It builds the frame, then the layouts, then the tabs, because each tab item is handed its
 * page control. UISize then places everything from the client rectangle. Outside code drives the
 * display through SetConnectionDisplay, ShowDeviceList, ShowBattery and RefreshPage, and hears
 * back through the Actions callbacks. Window messages and control notifications go to the tab
 * pages first, and the dialog handles only what no page claims.
 */
#include "ui/DeviceMainDlg.h"

#include <climits>
#include <filesystem>
#include <utility>

#include "orv/Area.h"
#include "orv/BatteryCtrl.h"
#include "orv/DeviceList.h"
#include "orv/DeviceState.h"
#include "orv/Format.h"
#include "orv/ImageButton.h"
#include "orv/MButton.h"
#include "orv/MComboBox.h"
#include "orv/MPicture.h"
#include "orv/MTabCtrl.h"
#include "orv/MText.h"
#include "orv/Notify.h"
#include "shell/Folders.h"
#include "shell/LangText.h"
#include "shell/PointerValues.h"
#include "store/ConfigStore.h"
#include "store/ProfileNames.h"
#include "text/Utf8.h"
#include "ui/ControlIds.h"
#include "ui/MessageBox.h"
#include "ui/PageControls.h"
#include "ui/WaitDlg.h"
#include "update/PackageNames.h"

namespace vantrel {

using namespace Orv;

namespace {

constexpr Argb kWhite = 0xFFFFFFFF;
// Window messages other processes and the program's parts send.
constexpr MessageId kDisconnectNotice = 1674;
// Acted on only when lParam is 610, and never passed on to the base dialog.
constexpr MessageId kEndRequest = 1691;
// wParam 1 offers a driver update and 2 a firmware update; any other wParam is swallowed.
constexpr MessageId kUpdateOffer = 1692;
// wParam 1: import a profile file into the active profile; 2: export profile lParam.
constexpr MessageId kProfileFile = 1705;
// Texts are reapplied, and the message still goes on to the base dialog.
constexpr MessageId kLanguageRefresh = 2022;
constexpr Argb kGreyText = 0xFF969696;
// Shown and hidden together by ShowDeviceBar. BuildFrame hides them, and they stay hidden until a
// tab other than home is chosen.
constexpr unsigned kDeviceBarControls[] = {ids::kDeviceBar,       ids::kBattery, ids::kConnectionLine,
                                           ids::kProfileSelector, ids::kImport,  ids::kExport};
// Hidden while the settings page covers the window, and shown again when it closes or a tab is
// clicked.
constexpr unsigned kSystemButtons[] = {ids::kClose, ids::kMinimise, ids::kSettings};

// itemId is the strip's item id, text a language text number, icon the tab image path, and page
// the layout control the item brings up.
struct TabItem {
    unsigned itemId;
    int text;
    const wchar_t* icon;
    unsigned page;
};
// On-screen order; the index in this table is the strip's index.
constexpr TabItem kTabItems[] = {
    {ids::kTabHome, 65, L"icon/tab_home.png", ids::kHomePage},
    {ids::kTabButtons, 66, L"icon/tab_key.png", ids::kButtonPage},
    {ids::kTabDpi, 67, L"icon/tab_dpi.png", ids::kDpiPage},
    {ids::kTabLighting, 69, L"icon/tab_light.png", ids::kLightingPage},
    {ids::kTabMacros, 68, L"icon/tab_macro.png", ids::kMacroPage},
    {ids::kTabPerformance, 70, L"icon/tab_set.png", ids::kPerformancePage},
};
// The page layouts in creation order, with the one shown at first.
constexpr std::pair<unsigned, bool> kPages[] = {
    {ids::kDpiPage, false},   {ids::kLightingPage, false},    {ids::kButtonPage, true},
    {ids::kMacroPage, false}, {ids::kPerformancePage, false}, {ids::kSettingsPage, false},
    {ids::kSparePage, false}, {ids::kHomePage, true},
};

CString PackedVersionText(LParam packed) {
    if (packed < 0 || packed > LParam(0xFFFFFFFF)) return {};
    const auto part = [packed](int shift) { return int((packed >> shift) & 0xFF); };
    return Format(L"%d.%d.%d.%d", part(24), part(16), part(8), part(0));
}

// dynamic_cast yields null for a missing control or one of another class, so every caller checks
// the result.
template <class T>
T* As(MControl* control) {
    return dynamic_cast<T*>(control);
}

// Returns null when the control is not an MText, so it can wrap a creation call directly and the
// caller tests once.
MText* Text(MControl* control, Argb colour, int hAlign, int size) {
    auto* text = As<MText>(control);
    if (!text) return nullptr;
    text->SetTextColor(colour);
    text->SetAlignment(hAlign);
    text->SetFontWidth(size);
    return text;
}

}  // namespace

// BuildPages pairs pages_[i] with kPageLayouts[i], so this order must match the order of pages_.
const std::array<unsigned, 5> DeviceMainDlg::kPageLayouts{ids::kButtonPage, ids::kDpiPage, ids::kLightingPage,
                                                          ids::kPerformancePage, ids::kMacroPage};

DeviceMainDlg::DeviceMainDlg(ConfigStore* store, Actions actions)
    : store_(store), actions_(std::move(actions)) {
    // The macro page's import and export buttons call back into this dialog, which owns the file
    // handling.
    macroPage_.SetFileActions(
        [this] { ImportMacroFile(); },
        [this](int macroId, const std::wstring& name) { ExportMacroFile(macroId, name); });
}

DeviceMainDlg::~DeviceMainDlg() = default;

// Null when no control has the id; Show and the layout helpers rely on that and skip it.
MControl* DeviceMainDlg::Control(unsigned id) {
    return GetPaintManager().GetControl(id);
}

void DeviceMainDlg::Show(unsigned id, bool show) {
    if (MControl* control = Control(id)) control->SetVisible(show ? 1 : 0);
}

// ---- Construction ----

void DeviceMainDlg::InitUI(CRect client) {
    // Order matters. BuildTabs inserts Control(item.page) for each tab, so the layouts from
    // BuildPages must exist first. BuildHomePage creates its controls inside the kHomePage layout.
    BuildFrame();
    BuildPages();
    BuildTabs();
    BuildHomePage();
    if (auto* settings = As<MPanel>(Control(ids::kSettingsPage))) {
        SoftwareLinks links;
        // The version read here is the one the version line shows.
        ReadSoftwareLinks(PathToBytes(GetExeFolder()) + "/config.xml", links);
        softwareVersion_ = links.version;
        settings_.Build(*settings, std::move(links));
    }
    // Runs after softwareVersion_ is set, so the line never shows an empty version.
    ShowVersionLine();
    UISize(client);
}

void DeviceMainDlg::BuildFrame() {
    // Both helpers create with an empty rectangle and leave the real placement to UISize.
    const auto area = [this](const wchar_t* cls, unsigned id, const wchar_t* text = L"") {
        return CreateArea(cls, id, CRect(), text, 1, 1);
    };
    const auto control = [this](const wchar_t* cls, unsigned id, const wchar_t* text = L"") {
        return CreateControl(cls, id, CRect(), text, 1, 1);
    };
    if (auto* background = As<MPicture>(area(L"MPicture", ids::kBackground))) {
        background->SetImage(L"main_bkg.png", 1);
        background->SetShowMode(SHOW_MODE_FRAME, 4);
    }
    if (auto* bar = As<MPicture>(area(L"MPicture", ids::kDeviceBar))) bar->SetImage(L"img_caption.png", 1);
    if (auto* band = As<CRoundArea>(area(L"CRoundArea", ids::kCaptionBand))) band->SetColor(0xFF505050);
    if (auto* bottom = As<MPicture>(area(L"MPicture", ids::kBottomBar)))
        bottom->SetImage(L"img_caption.png", 1);
    if (auto* logo = As<MPicture>(control(L"MPicture", ids::kLogo))) logo->SetImage(L"logo/logo.png", 1);
    if (auto* caption = As<MPicture>(area(L"MPicture", ids::kCaptionBackground)))
        caption->SetImage(L"caption_bkg.png", 1);
    // Kept so that OnTabSelected can restore the caption title.
    title_ = Text(area(L"MText", ids::kTitle, GetLangText(1).c_str()), kWhite, DT_CENTER, 20);
    Text(area(L"MText", ids::kBottomLine, GetLangText(2).c_str()), kGreyText, DT_CENTER, 14);
    // Left empty here; ShowVersionLine fills it.
    Text(area(L"MText", ids::kVersionLine), kGreyText, DT_LEFT, 14);

    const struct {
        unsigned id;
        const wchar_t* image;
        int tip;
    } buttons[] = {{ids::kClose, L"sysbtn_close.png", 10},
                   {ids::kMaximise, L"sysbtn_maximize.png", 12},
                   {ids::kMinimise, L"sysbtn_min.png", 11},
                   {ids::kSettings, L"sysbtn_setting.png", 16}};
    for (const auto& b : buttons) {
        if (auto* button = As<CImageButton>(control(L"CImageButton", b.id))) {
            button->SetImage(b.image, 4);
            // These tooltip numbers match those ApplyLanguageTexts uses, so a language switch
            // rewrites the same texts.
            button->SetTooltip(GetLangText(b.tip).c_str());
        }
    }

    if (auto* battery = As<BatteryCtrl>(control(L"BatteryCtrl", ids::kBattery))) {
        battery_ = battery;
        battery->SetImage(L"icon/icon_battery_bkg.png", 1);
        battery->SetBatteryIcon(L"icon/icon_batteryvalue.png", L"icon/icon_charge.png");
        battery->SetTextColor(kWhite);
        battery->SetBatteryInfo(0, 2);
    }
    // Starts with text 50, the same number SetConnectionDisplay restores when no device is
    // present.
    if (auto* line =
            As<CDeviceState>(control(L"CDeviceState", ids::kConnectionLine, GetLangText(50).c_str()))) {
        connectionLine_ = line;
        line->SetImage(L"img_area.png", 4);
        line->SetTextColor(kWhite);
    }
    for (const auto& [id, text] : {std::pair{ids::kImport, 30}, std::pair{ids::kExport, 31}}) {
        if (auto* button = As<MButton>(control(L"MButton", id, GetLangText(text).c_str()))) {
            button->SetImage(L"img_button.png", 4);
            button->SetTextColor(kWhite);
        }
    }
    // Each item's data is a profile id; LoadProfileList fills the list and SelectProfile reads it.
    if (auto* selector = As<MComboBox>(control(L"MComboBox", ids::kProfileSelector))) {
        profiles_ = selector;
        selector->SetImage(L"img_combobox.png", 4);
        selector->SetTextColor(kWhite);
        selector->SetFont(L"Open Sans", 14, 0);
        selector->SetAlignment(DT_CENTER);
    }
    // The bar stays hidden until OnTabSelected or a settings return brings it back.
    ShowDeviceBar(false);
}

void DeviceMainDlg::BuildPages() {
    // The fifth argument is the visibility, so only the button and home layouts start shown.
    for (const auto& [id, shown] : kPages) CreateControl(L"MTabLayout", id, CRect(), L"", shown ? 1 : 0, 1);
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (auto* layout = As<MPanel>(Control(kPageLayouts[i]))) pages_[i]->Build(*layout);
}

void DeviceMainDlg::SetPointerSettings(PointerSettings* pointer) {
    pointer_ = pointer;
    // pointer_ is also read by LoadProfileList to seed newly created profiles.
    performancePage_.ShowDesktopPointer();
}

void DeviceMainDlg::QueueTask(const DeviceTask& task) {
    // Without a queueTask action the task is dropped.
    if (actions_.queueTask) actions_.queueTask(task);
}

void DeviceMainDlg::QueueWaitedTask(int code) {
    // queueWaitedTask returns the ticket. The wait dialog then blocks here until CloseWait ends
    // it.
    if (actions_.queueWaitedTask) ShowWaitDialog(actions_.queueWaitedTask(code));
}

int DeviceMainDlg::Ask(int text, int caption, int type) {
    // An ask action, when set, answers in place of the message box.
    if (actions_.ask) return actions_.ask(text, caption, type);
    return ShowMessageBox(GetSafeHwnd(), GetLangText(text).c_str(), GetLangText(caption).c_str(), type);
}

void DeviceMainDlg::SetNavigationEnabled(bool enabled) {
    if (tabs_) tabs_->SetEnabled(enabled ? 1 : 0);
    for (unsigned id :
         {ids::kProfileSelector, ids::kModelSelector, ids::kImport, ids::kExport, ids::kSettings})
        if (MControl* control = Control(id)) control->SetEnabled(enabled ? 1 : 0);
}

// The line text is a format taking the reason. An ask action gets only the text numbers, so the
// reason is not passed on.
void DeviceMainDlg::TellExchangeFailure(int caption, int line, const std::wstring& reason) {
    if (actions_.ask) {
        actions_.ask(line, caption, CUIMessageBox::kOneButton);
        return;
    }
    const CString text = Format(GetLangText(line).c_str(), reason.c_str());
    ShowMessageBox(GetSafeHwnd(), text.c_str(), GetLangText(caption).c_str(), CUIMessageBox::kOneButton);
}

void DeviceMainDlg::BuildTabs() {
    if (auto* background =
            As<MPicture>(CreateControl(L"MPicture", ids::kTabBackground, CRect(), L"", 1, 1))) {
        background->SetImage(L"img_tab_bkg.png", 1);
        background->SetShowMode(SHOW_MODE_FRAME, 12);
    }
    tabs_ = As<MTabCtrl>(CreateControl(L"MTabCtrl", ids::kTabs, CRect(), L"", 1, 1));
    if (!tabs_) return;
    // The tabs stand in a column at the window's left, so the strip is laid out downwards.
    tabs_->SetVertical(1);
    tabs_->SetTabCtrlWidth(190);
    tabs_->SetTabCtrlHeight(60);
    tabs_->SetLeftRightPading(0, 190);
    tabs_->SetTopBottomPading(0, 300);
    // The strip's indexes follow kTabItems, so lighting comes before macros on screen even though
    // its item id is larger.
    for (const TabItem& item : kTabItems)
        tabs_->InsertItem(item.itemId, GetLangText(item.text).c_str(), item.icon, Control(item.page), 4, 0);
    tabs_->SetItemWidth(190, 190, 1);
    tabs_->SetItemHeight(60, 60, 1);
    // The window opens on the home tab with the column hidden; SetConnectionDisplay shows it when
    // a mouse connects.
    tabs_->SetSelectItem(kHomeTab);
    ShowTabColumn(false);
}

void DeviceMainDlg::BuildHomePage() {
    auto* home = As<MPanel>(Control(ids::kHomePage));
    if (!home) return;
    if (auto* picture =
            As<MPicture>(home->CreateControl(L"MPicture", ids::kDevicePicture, CRect(), L"", 1, 1))) {
        picture->SetImage(L"device/img_mouse.png", 1);
        picture->SetShowMode(SHOW_MODE_STRETCH, 4);
    }
    if (auto* models =
            As<MComboBox>(home->CreateControl(L"MComboBox", ids::kModelSelector, CRect(), L"", 1, 1))) {
        models_ = models;
        models->SetImage(L"img_combobox_device.png", 4);
        models->SetTextColorEx(kWhite, kWhite);
        models->SetAlignment(DT_CENTER);
        // A single placeholder item with data 101 until ShowModelChoice replaces the list.
        models->AddItem(L"Vell Mouse", 101);
        models->SetCurSel(0);
    }
    if (auto* list =
            As<CDeviceList>(home->CreateControl(L"CDeviceList", ids::kDeviceList, CRect(), L"", 0, 1))) {
        deviceList_ = list;
        list->SetImage(L"area_device.png", 1);
        list->SetBatteryIcon(L"icon/icon_batteryvalue.png", L"icon/icon_charge.png");
        list->SetDevModeImage(L"icon/dev_mode.png");
        list->SetVersionDesc(GetLangText(590), GetLangText(591));
    }
    if (auto* panel =
            As<MPicture>(home->CreateControl(L"MPicture", ids::kNoDevicePanel, CRect(), L"", 1, 1))) {
        panel->SetImage(L"img_area2.png", 1);
        panel->SetShowMode(SHOW_MODE_FRAME, 10);
    }
    // Wrapped: the message is longer than one line of the panel in some languages.
    if (MText* message =
            Text(home->CreateControl(L"MText", ids::kNoDeviceText, CRect(), GetLangText(55).c_str(), 1, 0),
                 kWhite, DT_CENTER, 20)) {
        message->EnableMultiLine(1);
        message->SetVAlignment(DT_VCENTER);
    }
}

// ---- Layout ----

void DeviceMainDlg::UISize(CRect client) {
    // Before BuildFrame there are no controls to place.
    if (!Control(ids::kLogo)) return;
    const int c = client.right;
    const int d = client.bottom;
    // h serves as the horizontal centre; it assumes client.left is 0. For a 1000-wide client, h is
    // 500, and the profile selector spans 420 to 580.
    const int h = (client.right - client.left) / 2;
    const auto place = [this](unsigned id, CRect rect) {
        if (MControl* control = Control(id)) control->SetRect(rect);
    };
    place(ids::kBackground, client);
    place(ids::kCaptionBand, CRect(1, 1, c - 1, 51));
    place(ids::kCaptionBackground, CRect(1, 1, c - 1, 51));
    place(ids::kDeviceBar, CRect(1, 50, c - 1, 100));
    place(ids::kBottomBar, CRect(1, d - 40, c - 1, d - 5));
    place(ids::kBottomLine, CRect(h - 200, d - 35, h + 200, d - 5));
    place(ids::kVersionLine, CRect(10, d - 35, 210, d - 5));
    place(ids::kClose, CRect(c - 43, 10, c - 13, 40));
    place(ids::kMinimise, CRect(c - 83, 10, c - 53, 40));
    place(ids::kSettings, CRect(c - 123, 10, c - 93, 40));
    // Centres a 400-wide title; for a 1000-wide client it spans 300 to 700.
    const int titleLeft = (client.right - client.left - 400) / 2;
    place(ids::kTitle, CRect(titleLeft, 10, titleLeft + 400, 40));
    place(ids::kBattery, CRect(20, 60, 110, 90));
    place(ids::kConnectionLine, CRect(140, 60, 300, 90));
    place(ids::kLogo, CRect(20, 5, 283, 45));
    place(ids::kProfileSelector, CRect(h - 80, 60, h + 80, 90));
    place(ids::kImport, CRect(750, 60, 840, 90));
    place(ids::kExport, CRect(850, 60, 940, 90));
    place(ids::kTabBackground, CRect(1, 100, 201, d - 50));
    place(ids::kTabs, CRect(1, 110, 191, 470));
    // Every tab page shares one rectangle to the right of the 200-wide tab column.
    for (const TabItem& item : kTabItems) place(item.page, CRect(205, 110, c - 1, d - 30));
    place(ids::kSettingsPage, CRect(1, 50, c - 1, d - 40));
    // The home page fills the window below the caption: its device list and no-device panel are placed
    // in window coordinates as the frame is.
    place(ids::kHomePage, CRect(1, 50, c - 1, d - 40));
    // The picture keeps its drawing's proportions (360 x 560) below the no-device panel.
    const int pictureTop = 260;
    // For a client 700 high, the picture is 380 high and 380 * 360 / 560 / 2 = 122 half-wide, so
    // it is 244 wide.
    const int pictureHeight = d - 60 - pictureTop;
    const int pictureHalfWidth = pictureHeight * 360 / 560 / 2;
    place(ids::kDevicePicture,
          CRect(h - pictureHalfWidth, pictureTop, h + pictureHalfWidth, pictureTop + pictureHeight));
    place(ids::kModelSelector, CRect(h - 150, 60, h + 150, 100));
    place(ids::kDeviceList, CRect(60, 160, c - 60, d - 100));
    // Centres the 500-wide no-device panel; its text is inset 20 on each side.
    const int panelLeft = (client.right - client.left - 500) / 2;
    place(ids::kNoDevicePanel, CRect(panelLeft, 160, panelLeft + 500, 240));
    place(ids::kNoDeviceText, CRect(panelLeft + 20, 160, panelLeft + 480, 240));
    // The settings page and each tab page place their own controls inside the rectangles given
    // here.
    settings_.Layout(CRect(1, 50, c - 1, d - 40));
    for (DeviceTabPage* page : pages_) page->Layout(CRect(205, 110, c - 1, d - 30));
}

// ---- Display states ----

void DeviceMainDlg::ShowDeviceBar(bool show) {
    for (unsigned id : kDeviceBarControls) Show(id, show);
}

void DeviceMainDlg::ShowTabColumn(bool show) {
    Show(ids::kTabBackground, show);
    Show(ids::kTabs, show);
}

void DeviceMainDlg::ShowSystemButtons(bool show) {
    for (unsigned id : kSystemButtons) Show(id, show);
}

void DeviceMainDlg::SelectTab(int index) {
    if (tabs_) tabs_->SetSelectItem(index);
}

void DeviceMainDlg::SetConnectionDisplay(const ConnectionView& view) {
    // Stored so that a later update offer can pick the firmware caption that matches the
    // connection.
    wirelessMode_ = view.wirelessMode;
    devicePresent_ = view.devicePresent;
    // Kept by number, so that a language switch says the same in the other language.
    if (view.captionText > 0) connectionText_ = view.captionText;
    if (!view.devicePresent) {
        // The battery action hears -1 once, on the change from connected to absent, and not on
        // every repeat.
        if (deviceConnected_ && actions_.batteryChanged) actions_.batteryChanged(-1, false);
        deviceConnected_ = false;
        connectionText_ = 50;
    }
    if (connectionLine_) connectionLine_->SetTitle(GetLangText(connectionText_).c_str());
    // With no device, the window falls back to home: the tab column is hidden, and the panel,
    // message and model picture are shown.
    if (!view.devicePresent) {
        ShowTabColumn(false);
        SelectTab(kHomeTab);
        ShowDeviceBar(false);
        Show(ids::kHomePage, true);
        Show(ids::kNoDevicePanel, true);
        Show(ids::kNoDeviceText, true);
        Show(ids::kDevicePicture, true);
        Show(ids::kDeviceList, false);
        return;
    }
    // The device cards carry their own pictures, in the place of the model's.
    Show(ids::kNoDevicePanel, false);
    Show(ids::kNoDeviceText, false);
    Show(ids::kDevicePicture, false);
    Show(ids::kDeviceList, true);
    // A device that is present but not connected shows the list and stops there.
    if (!view.deviceConnected) return;
    const bool wasConnected = deviceConnected_;
    deviceConnected_ = true;
    // An explicit kind wins; otherwise wireless counts as 1 and wired as 0.
    const int kind = view.connectionKind >= 0 ? view.connectionKind : (view.wirelessMode ? 1 : 0);
    if (deviceList_) deviceList_->SetDeviceState(currentDeviceType_, kind, 1);
    // The pages come forward when the mouse arrives, not every time its state is shown again.
    if (wasConnected) return;
    ShowTabColumn(true);
    // The button page comes forward only on the first connected view after a disconnect.
    SelectTab(kButtonsTab);
}

void DeviceMainDlg::ShowDeviceList(const std::vector<DeviceListRow>& rows, int selected) {
    if (!deviceList_) return;
    // The list is rebuilt from scratch on each call.
    deviceList_->ClearList();
    for (const DeviceListRow& row : rows) {
        deviceList_->AddDevice(row.name.c_str(), row.deviceType, row.picture.c_str());
        deviceList_->SetDeviceState(row.deviceType, row.connectionKind, row.state ? 1 : 0);
        deviceList_->SetDeviceVersion(row.deviceType, row.version);
    }
    // An index outside the rows selects nothing.
    if (selected >= 0 && selected < int(rows.size()))
        deviceList_->SetSelectDevice(rows[std::size_t(selected)].deviceType);
}

void DeviceMainDlg::ShowModelChoice(const std::vector<ModelChoice>& items, int current, bool visible) {
    if (!models_) return;
    models_->DelAllItems();
    for (const ModelChoice& item : items) models_->AddItem(item.name.c_str(), item.deviceType);
    // Selects by item data, which is the device type, not by position.
    models_->SelectData(current);
    models_->SetVisible(visible ? 1 : 0);
}

void DeviceMainDlg::ShowBattery(int level, bool charging) {
    if (battery_) battery_->SetBatteryInfo(level, charging ? 1 : 0);
    // The action hears every level shown, not only changes.
    if (actions_.batteryChanged) actions_.batteryChanged(level, charging);
}

void DeviceMainDlg::RefreshPage(DevicePage page) {
    switch (page) {
        case DevicePage::Profiles:
            LoadProfileList();
            break;
        case DevicePage::Buttons:
            buttonPage_.Load();
            break;
        case DevicePage::DpiPerformance:
            dpiPage_.Load();
            performancePage_.Load();
            // Marks that the DPI and performance pages have been loaded from the store.
            pagesLoaded_ = true;
            break;
        case DevicePage::Lighting:
            lightingPage_.Load();
            break;
        case DevicePage::Macros:
            macroPage_.Load();
            break;
    }
}

void DeviceMainDlg::CheckStore(const std::string& file) {
    // Only a file that is there was refused; without one the store simply has nowhere to keep profiles.
    if (!store_ || store_->IsDatabaseOpen() || file.empty() || !std::filesystem::is_regular_file(file))
        return;
    // Each file path is asked about once per run; insert reports a repeat as false.
    if (!toldRefused_.insert(file).second) return;
    const CString text = Format(GetLangText(596).c_str(), PathFromBytes(file).c_str());
    const int answer =
        ShowMessageBox(GetSafeHwnd(), text.c_str(), GetLangText(595).c_str(), CUIMessageBox::kTwoButtons);
    // Only the first button (answer 1) sets the file aside for the current device type.
    if (answer == 1 && actions_.setStoreAside) actions_.setStoreAside(file, currentDeviceType_);
}

void DeviceMainDlg::CloseWait(WaitTicket ticket) {
    // The dialog ends only when waits_ reports this ticket closed and a dialog is showing.
    if (waits_.Close(ticket) && waitDialog_) waitDialog_->DoOK();
}

void DeviceMainDlg::ShowWaitDialog(WaitTicket ticket) {
    // The dialog is modal over this window, so a second one cannot be asked for while one shows.
    if (waitDialog_ || !waits_.Show(ticket)) return;
    WaitDlg dialog;
    // Points at the local dialog only while Run's modal loop runs, so CloseWait never reaches a
    // destroyed dialog.
    waitDialog_ = &dialog;
    dialog.Run(GetSafeHwnd());
    waitDialog_ = nullptr;
}

void DeviceMainDlg::SetOfferedVersions(CString driver, CString firmware) {
    driverVersion_ = std::move(driver);
    firmwareVersion_ = std::move(firmware);
}

LResult DeviceMainDlg::OnWindowMessage(MessageId msg, WParam wParam, LParam lParam) {
    // A page that claims the message ends it here with 1.
    for (DeviceTabPage* page : pages_)
        if (page->OnWindowMessage(msg, wParam, lParam)) return 1;
    switch (msg) {
        case kDisconnectNotice: {
            // wParam 1, 2 or 3 clears the display to no device, and only 1 also shows box 581/582.
            // wParam 100 shows a box without changing the display.
            if (wParam == 1 || wParam == 2 || wParam == 3) {
                SetConnectionDisplay(ConnectionView{});
                if (wParam == 1)
                    ShowMessageBox(GetSafeHwnd(), GetLangText(581).c_str(), GetLangText(582).c_str(),
                                   CUIMessageBox::kOneButton);
            } else if (wParam == 100) {
                ShowMessageBox(GetSafeHwnd(), GetLangText(583).c_str(), GetLangText(584).c_str(),
                               CUIMessageBox::kOneButton);
            }
            return 1;
        }
        case kEndRequest:
            if (lParam == 610 && actions_.endRequested) actions_.endRequested();
            return 0;
        case kUpdateOffer: {
            if (wParam != 1 && wParam != 2) return 1;
            const bool firmware = wParam == 2;
            // The offering program may name the version in lParam, a byte a part from the highest
            // ("1.2.0.3" is 0x01020003); otherwise the one the window holds is offered.
            if (lParam != 0) (firmware ? firmwareVersion_ : driverVersion_) = PackedVersionText(lParam);
            const std::string version = text::ToUtf8(firmware ? firmwareVersion_ : driverVersion_);
            // The version becomes a file name and an address: anything but digits and dots is no offer,
            // and neither is one made while an update runs.
            if (!update::IsVersionText(version) || (actions_.updateRunning && actions_.updateRunning()))
                return 1;
            // The offer's own words: "Version: v<version>, Do you want to update now?" under "Driver
            // update", or under the firmware caption of the connection in use. The texts the classic
            // offer borrowed (the settings page's "Feedback" and "When closing the window") read as
            // nonsense there.
            const CString text =
                Format(L"%s: v%s, %s", GetLangText(21).c_str(),
                       (firmware ? firmwareVersion_ : driverVersion_).c_str(), GetLangText(114).c_str());
            // A firmware offer takes 591 on a wireless connection and 590 on a wired one; a driver
            // offer takes 108.
            const CString caption = GetLangText(firmware ? (wirelessMode_ ? 591 : 590) : 108);
            // An offer made while the window waits in the tray is asked over the window, not alone on
            // the desktop.
            if (!IsWindowVisible() || IsIconic()) ComeForward();
            // Only a real yes counts: a box closed by Esc or the window manager answers no.
            if (ShowMessageBox(GetSafeHwnd(), text.c_str(), caption.c_str(), CUIMessageBox::kTwoButtons) ==
                    1 &&
                actions_.updateConfirmed)
                actions_.updateConfirmed(firmware, version);
            return 1;
        }
        case kProfileFile:
            // wParam 1 imports into the active profile; the message is consumed whatever wParam
            // says.
            if (wParam == 1) exchange_.ChooseAndImportProfile();
            // Anything but a profile id names no profile, never the active one by accident.
            if (wParam == 2)
                exchange_.ChooseAndExportProfile(lParam >= 1 && lParam <= INT_MAX ? int(lParam) : -1);
            return 1;
        case kLanguageRefresh:
            // Breaks instead of returning, so the base dialog still sees the message.
            ApplyLanguageTexts();
            break;
        default:
            break;
    }
    return MDialog::OnWindowMessage(msg, wParam, lParam);
}

// ---- Tabs and the settings page ----

void DeviceMainDlg::OnTabSelected(int index) {
    // A tab click closes an open settings page and brings the system buttons back.
    if (MControl* settings = Control(ids::kSettingsPage); settings && settings->IsVisible()) {
        settings->SetVisible(0);
        ShowSystemButtons(true);
    }
    // Item id 0 means no strip, and then currentTabItem_ keeps its old value.
    const unsigned itemId = tabs_ ? tabs_->GetItemID(index) : 0;
    if (title_) title_->SetTitle(GetLangText(1).c_str());
    if (itemId == ids::kTabHome) {
        ShowTabColumn(false);
        ShowDeviceBar(false);
    } else if (index != kHomeTab) {
        ShowDeviceBar(true);
    }
    // HideSettingsPage reads this to choose where to return.
    if (itemId != 0) currentTabItem_ = int(itemId);
}

void DeviceMainDlg::ComeForward() {
    // Restore first brings a minimised window back; Show then covers a window hidden in the tray.
    ShowWindow(ShowCommand::Restore);
    ShowWindow(ShowCommand::Show);
    BringToTop();
}

void DeviceMainDlg::ShowSettingsPage() {
    ShowTabColumn(false);
    // Hides the whole strip control as well as the column, and HideSettingsPage undoes both.
    if (tabs_) tabs_->SetTabCtrlVisible(0);
    ShowSystemButtons(false);
    ShowDeviceBar(false);
    Show(ids::kSettingsPage, true);
}

void DeviceMainDlg::HideSettingsPage() {
    Show(ids::kSettingsPage, false);
    ShowSystemButtons(true);
    if (tabs_) tabs_->SetTabCtrlVisible(1);
    // Back to the pages of a connected mouse (the button page), else to the home page.
    if (deviceConnected_ && currentTabItem_ != int(ids::kTabHome)) {
        ShowTabColumn(true);
        ShowDeviceBar(true);
        SelectTab(kButtonsTab);
    } else {
        SelectTab(kHomeTab);
    }
}

void DeviceMainDlg::SetDescription(const DeviceDescription& description) {
    description_ = description;
    // Without a lighting value in the description, the tabs stay as they are.
    if (!tabs_ || !description.lighting) return;
    const bool lighting = *description.lighting;
    // Moves off the lighting tab before hiding it, so no hidden tab stays selected.
    if (!lighting && tabs_->GetSelectItem() == kLightingTab) SelectTab(kButtonsTab);
    tabs_->SetItemVisible(kLightingTab, lighting ? 1 : 0);
}

void DeviceMainDlg::ApplyLanguageTexts() {
    const auto title = [this](unsigned id, int text) {
        if (auto* control = As<MControlFont>(Control(id))) control->SetTitle(GetLangText(text).c_str());
    };
    const auto tip = [this](unsigned id, int text) {
        if (MControl* control = Control(id)) control->SetTooltip(GetLangText(text).c_str());
    };
    title(ids::kTitle, 1);
    title(ids::kBottomLine, 2);
    tip(ids::kClose, 10);
    tip(ids::kMaximise, 12);
    tip(ids::kMinimise, 11);
    tip(ids::kSettings, 16);
    title(ids::kImport, 30);
    title(ids::kExport, 31);
    // connectionText_ is a text number, so the connection line takes on the new language.
    title(ids::kConnectionLine, connectionText_);
    ShowVersionLine();
    title(ids::kNoDeviceText, 55);
    if (tabs_)
        for (int i = 0; i < tabs_->GetItemCount() && i < int(std::size(kTabItems)); ++i)
            tabs_->SetItemText(i, GetLangText(kTabItems[std::size_t(i)].text));
    if (deviceList_) deviceList_->SetVersionDesc(GetLangText(590), GetLangText(591));
    settings_.ApplyTexts();
    for (DeviceTabPage* page : pages_) page->ApplyTexts();
    // The list is refilled because display names are built with text 60, which changes with the
    // language.
    LoadProfileList();
}

CString DeviceMainDlg::VersionLine(const CString& word, const CString& version) {
    // A word "Version" and version "1.0.2" give "Version: v1.0.2".
    return Format(L"%s: v%s", word.c_str(), version.c_str());
}

void DeviceMainDlg::ShowVersionLine() {
    if (auto* version = As<MControlFont>(Control(ids::kVersionLine)))
        version->SetTitle(VersionLine(GetLangText(21), softwareVersion_).c_str());
}

// ---- Profiles ----

void DeviceMainDlg::LoadProfileList() {
    if (!store_ || !profiles_) return;
    const CString word = GetLangText(60);
    std::vector<ProfileRecord> list;
    store_->LoadProfiles(list);
    // Defaults are made only for an empty store, and pointer values are seeded only when that
    // creation succeeds.
    if (list.empty() && store_->CreateDefaultProfiles(word)) {
        store_->LoadProfiles(list);
        // New profiles start with the desktop's pointer settings, so loading one leaves the desktop as
        // the user had it rather than at the program's defaults.
        if (pointer_) {
            // The desktop's pointer values, read once and written into every new profile.
            const PointerProfileTexts texts = ProfileTextsFromPointerValues(pointer_->Read());
            for (const ProfileRecord& profile : list) {
                store_->SetConfigValue(profile.profile, kMouseSpeedKey, texts.speed);
                store_->SetConfigValue(profile.profile, kMouseSensitivityKey, texts.sensitivity);
                store_->SetConfigValue(profile.profile, kWheelScrollFlagKey, texts.scrollFlag);
                store_->SetConfigValue(profile.profile, kWheelScrollLinesKey, texts.scrollLines);
                store_->SetConfigValue(profile.profile, kDoubleClickTimeKey, texts.doubleClick);
            }
        }
    }
    profiles_->DelAllItems();
    for (const ProfileRecord& profile : list)
        profiles_->AddItem(ProfileDisplayName(profile.name, word).c_str(), profile.profile);
    int active = store_->GetActiveProfile();
    // With no active profile (below 1), the first listed profile becomes active and is read back
    // from the store.
    if (active < 1 && !list.empty()) {
        store_->SetActiveProfile(list.front().profile);
        active = store_->GetActiveProfile();
    }
    currentProfile_ = active;
    profiles_->SelectData(active);
}

void DeviceMainDlg::SelectProfile() {
    if (!profiles_) return;
    const int chosen = int(profiles_->GetCurData());
    // Item data below 1 names no profile and is ignored.
    if (chosen < 1) return;
    currentProfile_ = chosen;
    if (store_) store_->SetActiveProfile(chosen);
    if (actions_.profileChosen) actions_.profileChosen(chosen);
}

// ---- Notifications ----

LResult DeviceMainDlg::OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) {
    if (id == ids::kTabs) {
        // Any tab-strip notification is consumed, but only a click changes the tab.
        if (code == NOTIFY_CLICK) OnTabSelected(int(wParam));
        return 1;
    }
    for (DeviceTabPage* page : pages_)
        if (page->OnNotify(id, code, wParam, lParam)) return 1;
    if (code != NOTIFY_CLICK) return 0;
    if (id == SettingsPage::kReturn) {
        HideSettingsPage();
        return 1;
    }
    bool handled = false;
    // A nonzero result means the settings page changed the language, so every text is rewritten.
    // handled says whether the click was the settings page's own.
    if (settings_.OnClick(id, handled) != 0) ApplyLanguageTexts();
    if (handled) return 1;
    switch (id) {
        case ids::kLogo:
            return 1;
        case ids::kClose:
            if (actions_.closeRequested) actions_.closeRequested();
            return 1;
        case ids::kMinimise:
            OnMinimize();
            return 1;
        case ids::kMaximise:
            OnMaximize();
            return 1;
        case ids::kSettings:
            ShowSettingsPage();
            return 1;
        case ids::kModelSelector:
            if (models_ && actions_.chooseModel) actions_.chooseModel(int(models_->GetCurData()), true);
            return 1;
        case ids::kDeviceList: {
            const int type = deviceList_ ? deviceList_->GetSelectDevice() : 0;
            // The model action runs only for a different device type. The tab column and button
            // tab come up either way.
            if (type != currentDeviceType_ && actions_.chooseModel) actions_.chooseModel(type, false);
            ShowTabColumn(true);
            SelectTab(kButtonsTab);
            return 1;
        }
        case ids::kProfileSelector:
            SelectProfile();
            return 1;
        case ids::kImport:
            exchange_.ChooseAndImportProfile();
            return 1;
        case ids::kExport:
            // Export always names the profile currently selected.
            exchange_.ChooseAndExportProfile(currentProfile_);
            return 1;
        default:
            return 0;
    }
}

}  // namespace vantrel
