#pragma once

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "device_access/DeviceHost.h"
#include "device_access/WaitDialogTickets.h"
#include "device_access/WorkerHost.h"
#include "orv/MDialog.h"
#include "ui/ButtonPage.h"
#include "ui/DpiPage.h"
#include "ui/LightingPage.h"
#include "ui/MacroPage.h"
#include "ui/PageContext.h"
#include "ui/PerformancePage.h"
#include "ui/SettingsPage.h"
#include "ui/WindowExchange.h"

namespace Orv {
class BatteryCtrl;
class CDeviceList;
class CDeviceState;
class MComboBox;
class MTabCtrl;
class MText;
}  // namespace Orv

namespace vantrel {

class ConfigStore;

// The program's only top-level window: the frame (caption, device bar, tab column, bottom bar), the home
// page with the device list, and the page layouts the tabs show. Every control is built once in InitUI and
// kept; pages are shown and hidden, never rebuilt.
//
// Threads: the window and everything it calls belong to the user-interface thread. The device side hands
// its news over as posted closures (see the host interfaces it implements elsewhere).
class DeviceMainDlg : public Orv::MDialog, private PageContext {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 780;
    // Tab items in on-screen order, as indexes of the tab strip.
    static constexpr int kHomeTab = 0;
    static constexpr int kButtonsTab = 1;
    static constexpr int kLightingTab = 3;

    // What the window's actions end in. Unset members do nothing: a window built without a device side
    // (tests, the screenshots) still navigates.
    struct Actions {
        // A task for the device worker.
        std::function<void(const DeviceTask& task)> queueTask;
        // A task the user waits for: its wait dialog's ticket.
        std::function<WaitTicket(int code)> queueWaitedTask;
        // The user chose a model in the model selector or the device list.
        std::function<void(int deviceType, bool fromSelector)> chooseModel;
        // The user chose a profile (already marked active in the store).
        std::function<void(int profile)> profileChosen;
        // Close with the window kept in the tray, or the end of the process.
        std::function<void()> closeRequested;
        // The end of the process, asked for from outside (message 1691).
        std::function<void()> endRequested;
        // The user confirmed an update offer (the driver, or the mouse's firmware) of `version`.
        std::function<void(bool firmware, const std::string& version)> updateConfirmed;
        // An update is being fetched or started: a second offer is not made.
        std::function<bool()> updateRunning;
        // The battery level shown changed; -1 when no mouse is connected any more.
        std::function<void(int level, bool charging)> batteryChanged;
        // Answers the pages' questions in place of the message box (tests); unset: the box asks the user.
        std::function<int(int text, int caption, int type)> ask;
        // The user agreed to set a refused profile file aside and start the model afresh.
        std::function<void(const std::string& file, int deviceType)> setStoreAside;
    };

    explicit DeviceMainDlg(ConfigStore* store = nullptr, Actions actions = {});
    ~DeviceMainDlg() override;

    // The device side is made after the window (it reports to it); it hands its actions over then.
    void SetActions(Actions actions) { actions_ = std::move(actions); }
    const Actions& GetActions() const { return actions_; }
    void SetStore(ConfigStore* store) { store_ = store; }
    // The desktop's pointer settings, shown on the performance page; null where there are none.
    void SetPointerSettings(PointerSettings* pointer);

    void InitUI(Orv::CRect client) override;
    void UISize(Orv::CRect client) override;
    Orv::LResult OnMessage(unsigned id, unsigned code, Orv::WParam wParam, Orv::LParam lParam) override;
    // The window messages other programs and the program's own parts send: the disconnect notice (1674),
    // the external end (1691), the update offer (1692), the profile file import and export (1705) and the
    // language refresh (2022).
    Orv::LResult OnWindowMessage(Orv::MessageId msg, Orv::WParam wParam, Orv::LParam lParam) override;
    int OnNcActivate(int) override { return 0; }

    // The display states: no device, devices but none connected, a wired or a receiver mouse connected.
    void SetConnectionDisplay(const ConnectionView& view);
    void ShowDeviceList(const std::vector<DeviceListRow>& rows, int selected);
    void ShowModelChoice(const std::vector<ModelChoice>& items, int current, bool visible);
    void ShowBattery(int level, bool charging);
    // The model's description, kept for the pages that show its buttons and lighting. A model without
    // lighting has no lighting tab.
    void SetDescription(const DeviceDescription& description);
    const std::optional<DeviceDescription>& GetDescription() const { return description_; }
    void SetLastChangedKind(int kind) { lastChangedKind_ = kind; }
    // The store was switched to a model's file (`file`): when it refused the file, the user hears so once
    // and may have it set aside.
    void CheckStore(const std::string& file);
    // The worker changed what a page shows; the page reads the store again.
    void RefreshPage(DevicePage page);
    // The task the wait dialog `ticket` was shown for has ended.
    void CloseWait(WaitTicket ticket);
    // Shows the wait dialog of a queued task modally until its task ends; nothing when the task has
    // ended already (it may be quicker than the window).
    void ShowWaitDialog(WaitTicket ticket);
    bool IsWaiting() const { return waitDialog_ != nullptr; }
    // The versions the update offer names, unless the offer brings its own.
    void SetOfferedVersions(Orv::CString driver, Orv::CString firmware);

    // The tab strip told us its selection (an index of the strip).
    void OnTabSelected(int index);
    void ShowSettingsPage();
    // Brings the window out of the tray or the task bar, on top.
    void ComeForward();
    // The settings page's return: the frame as it was.
    void HideSettingsPage();
    // Rewrites every text of every control built so far in the current language.
    void ApplyLanguageTexts();
    // Fills the profile selector from the store (making the five profiles when there are none) and
    // selects the active profile.
    void LoadProfileList();

    // The desktop's file chooser for the profile and macro files (not owned); null: none can be shown.
    void SetFileChooser(FileChooser* chooser) { exchange_.SetFileChooser(chooser); }
    // The profile and macro files of this window's store.
    WindowExchange& Exchange() { return exchange_; }

    // The device pages, for the tests and the tour.
    ButtonPage& Buttons() { return buttonPage_; }
    DpiPage& Dpi() { return dpiPage_; }
    LightingPage& Lighting() { return lightingPage_; }
    MacroPage& Macros() { return macroPage_; }
    PerformancePage& Performance() { return performancePage_; }

    bool DeviceConnected() const { return deviceConnected_; }
    // The device pages have shown a profile's values at least once.
    bool PagesLoaded() const { return pagesLoaded_; }
    // A supported mouse, receiver or link was found by the last scan.
    bool DevicePresent() const { return devicePresent_; }
    int GetCurrentTabItem() const { return currentTabItem_; }
    int GetCurrentProfile() const { return currentProfile_; }
    int GetCurrentDeviceType() const { return currentDeviceType_; }
    void SetCurrentDeviceType(int deviceType) { currentDeviceType_ = deviceType; }

    // The profile name as the selector shows it: the stored name, but a stored English word "Profile"
    // (or the same word in the other languages the names were once written in) becomes the current
    // language's word.
    // The bottom line's "Version: v1.0.0", in the current language's word.
    static Orv::CString VersionLine(const Orv::CString& word, const Orv::CString& version);

private:
    // PageContext: what the device pages use of the window.
    ConfigStore* Store() override { return store_; }
    int Profile() const override { return currentProfile_; }
    int DeviceType() const override { return currentDeviceType_; }
    bool WirelessMode() const override { return wirelessMode_; }
    const DeviceDescription* Description() const override { return description_ ? &*description_ : nullptr; }
    PointerSettings* Pointer() override { return pointer_; }
    void QueueTask(const DeviceTask& task) override;
    void QueueWaitedTask(int code) override;
    void ReloadPage(DevicePage page) override { RefreshPage(page); }
    void LightModeChanged() override { performancePage_.ShowLightMode(); }
    int Ask(int text, int caption, int type) override;
    Orv::WindowHandle Window() override { return GetSafeHwnd(); }
    void SetNavigationEnabled(bool enabled) override;
    void ImportMacroFile() override { exchange_.ChooseAndImportMacro(); }
    void ExportMacroFile(int macroId, const std::wstring& name) override {
        exchange_.ChooseAndExportMacro(macroId, name);
    }
    void TellExchangeFailure(int caption, int line, const std::wstring& reason);

    void BuildFrame();
    void BuildPages();
    void BuildHomePage();
    void BuildTabs();
    void ShowDeviceBar(bool show);
    void ShowTabColumn(bool show);
    void ShowSystemButtons(bool show);
    void SelectTab(int index);
    void SelectProfile();
    void Show(unsigned id, bool show);
    Orv::MControl* Control(unsigned id);

    ConfigStore* store_;
    PointerSettings* pointer_ = nullptr;
    Actions actions_;
    SettingsPage settings_;
    ButtonPage buttonPage_{*this};
    DpiPage dpiPage_{*this, [this](int rate) { performancePage_.ShowReportRate(rate); }};
    LightingPage lightingPage_{*this};
    PerformancePage performancePage_{*this};
    MacroPage macroPage_{*this};
    WindowExchange exchange_{*this, [this](int caption, int line, const std::wstring& reason) {
                                 TellExchangeFailure(caption, line, reason);
                             }};
    // In build order, as they take notifications.
    const std::array<DeviceTabPage*, 5> pages_{&buttonPage_, &dpiPage_, &lightingPage_, &performancePage_,
                                               &macroPage_};
    // The layout each of pages_ is built on.
    static const std::array<unsigned, 5> kPageLayouts;
    // The language text the connection line shows, so a language switch can say it again.
    int connectionText_ = 50;
    // Refused profile files the user has been told of.
    std::set<std::string> toldRefused_;
    Orv::CString driverVersion_;
    Orv::CString firmwareVersion_ = L"2.0.3.0";
    void ShowVersionLine();

    std::optional<DeviceDescription> description_;
    // config.xml's software version, for the version line.
    Orv::CString softwareVersion_;
    int lastChangedKind_ = 0;
    WaitDialogTickets waits_;
    // The wait dialog on show, null when none; it is modal over this window and closes by DoOK.
    Orv::MDialog* waitDialog_ = nullptr;
    bool deviceConnected_ = false;
    bool pagesLoaded_ = false;
    bool devicePresent_ = false;
    bool wirelessMode_ = false;
    int currentTabItem_ = 1;
    int currentDeviceType_ = 0;
    int currentProfile_ = 1;
    Orv::MTabCtrl* tabs_ = nullptr;
    Orv::CDeviceList* deviceList_ = nullptr;
    Orv::CDeviceState* connectionLine_ = nullptr;
    Orv::BatteryCtrl* battery_ = nullptr;
    Orv::MComboBox* profiles_ = nullptr;
    Orv::MComboBox* models_ = nullptr;
    Orv::MText* title_ = nullptr;
};

}  // namespace vantrel
