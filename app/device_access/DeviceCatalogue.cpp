#include "device_access/DeviceCatalogue.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>

#include "orv/Trace.h"
#include "shell/AppSettings.h"
#include "shell/Folders.h"
#include "shell/LangText.h"
#include "text/Utf8.h"

namespace vantrel {

namespace {

// Only the interface that carries the vendor collection tells that a device came or went.
constexpr int kVendorInterfaceNumber = 2;

std::wstring DeviceFolderFile(std::wstring_view name) {
    return GetModuleFolder() + L"device/" + std::wstring(name);
}

// The device list as its control keeps it: a card's state is set by the first report after a reset,
// its connection kind by every report.
void SetDeviceState(std::vector<DeviceListRow>& rows, int deviceType, int kind, int online) {
    const auto row =
        std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.deviceType == deviceType; });
    if (row == rows.end()) return;
    row->connectionKind = kind;
    if (row->state == 0) row->state = online;
}

void SetDeviceVersion(std::vector<DeviceListRow>& rows, int deviceType, int version) {
    const auto row =
        std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.deviceType == deviceType; });
    if (row != rows.end()) row->version = version;
}

// The first present card of the type, else the first present card, else none.
int SelectDevice(const std::vector<DeviceListRow>& rows, int deviceType) {
    for (const bool anyType : {false, true}) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].state > 0 && (anyType || rows[i].deviceType == deviceType))
                return static_cast<int>(i);
        }
    }
    return -1;
}

// The model of the selected card; with none (no mouse at all) the model the user chose stays, unless the
// catalogue does not know it, and then the first one is taken.
int SelectedType(const std::vector<DeviceListRow>& rows, int selected, int wanted) {
    if (rows.empty()) return 0;
    if (selected >= 0) return rows[selected].deviceType;
    const bool known =
        std::any_of(rows.begin(), rows.end(), [&](const DeviceListRow& r) { return r.deviceType == wanted; });
    return known ? wanted : rows.front().deviceType;
}

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string InterfacePattern(const DeviceModelRecord& mode) {
    char pattern[40];
    std::snprintf(pattern, sizeof pattern, "VID_%04X&PID_%04X&MI_%02X", mode.vendorId & 0xFFFF,
                  mode.productId & 0xFFFF, kVendorInterfaceNumber);
    return pattern;
}

}  // namespace

DeviceCatalogue::DeviceCatalogue(DeviceHost& host, HidDeviceManager& transport, ConfigStore& store,
                                 VendorInterfaceProbe probe)
    : host_(host),
      transport_(transport),
      store_(store),
      probe_(std::move(probe)),
      hotplug_([&host](const DeviceInterfaceChange& change) { host.PostDeviceChange(change); }) {}

DeviceCatalogue::~DeviceCatalogue() {
    hotplug_.Stop();
}

void DeviceCatalogue::LoadDeviceCatalogue() {
    {
        std::lock_guard lock(operationMutex_);
        transport_.ClearDeviceIds();
        ReadDeviceList(text::PathToBytes(GetExeFolder()) + "/config.xml", list_);
        rows_.clear();
        for (const DeviceModelRecord& model : list_.models)
            rows_.push_back(DeviceListRow{model.name, model.deviceType, DeviceFolderFile(model.image)});
        for (const DeviceModelRecord& mode : list_.modes)
            transport_.AddDeviceId(mode.vendorId, mode.productId, mode.devId, mode.deviceType,
                                   mode.connectionKind);
        host_.ShowDeviceList(rows_, rows_.empty() ? -1 : 0);

        std::vector<ModelChoice> choices;
        for (const DeviceModelRecord& model : list_.models) choices.push_back({model.name, model.deviceType});
        const int stored = ReadDeviceType();
        int current = choices.empty() ? -1 : 0;
        const auto match = std::find_if(choices.begin(), choices.end(),
                                        [&](const ModelChoice& c) { return c.deviceType == stored; });
        if (match != choices.end()) current = static_cast<int>(match - choices.begin());
        host_.ShowModelChoice(choices, current, choices.size() != 1);

        const int selected = current < 0 ? 0 : choices[current].deviceType;
        transport_.SelectDeviceType(selected);
        selectedType_ = selected;
        // The description and the database follow the stored model: when the stored one is unknown
        // (the first start), store the model the box shows, or the window would work with one model
        // and the store with a database of none.
        if (current >= 0 && selected != stored) WriteDeviceType(selected);
        LoadDescriptionLocked();
    }
    RegisterHidNotification();
}

void DeviceCatalogue::LoadDeviceDescription() {
    std::lock_guard lock(operationMutex_);
    LoadDescriptionLocked();
}

void DeviceCatalogue::LoadDescriptionLocked() {
    const int stored = ReadDeviceType();
    const auto model = std::find_if(list_.models.begin(), list_.models.end(),
                                    [&](const DeviceModelRecord& m) { return m.deviceType == stored; });
    const std::wstring modelKey = model == list_.models.end() ? std::wstring() : model->modelKey;
    // A store that cannot switch (no user data folder) leaves no database open; the window still
    // shows the model, and every store operation fails softly.
    store_.SwitchModel(GetUserDataFolder(), modelKey);
    host_.SetModel(stored, modelKey);

    DeviceDescription description;
    if (!ReadDeviceDescription(text::PathToBytes(DeviceFolderFile(modelKey + L".xml")), description)) return;
    if (description.image && !description.image->empty())
        description.image = DeviceFolderFile(*description.image);
    if (description.lighting) lighting_ = *description.lighting;
    if (description.buttons) {
        for (ButtonLayoutItem& item : description.buttons->items)
            item.caption = GetLangText(item.captionText);
    }
    host_.ShowDescription(description);
}

void DeviceCatalogue::UpdateDeviceList() {
    std::lock_guard lock(operationMutex_);
    const int wanted = ReadDeviceType();

    transport_.CloseAll();
    transport_.EnumerateDevice();
    transport_.SelectDeviceType(0);
    std::vector<HidInterfaceEntry> interfaces;
    transport_.CollectInterfaces(interfaces);
    transport_.SelectDeviceType(wanted);

    for (DeviceListRow& row : rows_) row.state = 0;
    for (const HidInterfaceEntry& entry : interfaces) {
        SetDeviceState(rows_, entry.deviceType, entry.connectionKind, entry.online);
        SetDeviceVersion(rows_, entry.deviceType, entry.releaseNumber);
    }
    const int selected = SelectDevice(rows_, wanted);
    const int current = SelectedType(rows_, selected, wanted);

    transport_.SelectDeviceType(current);
    selectedType_ = current;
    WriteDeviceType(current);
    LoadDescriptionLocked();

    ShowConnectionLocked(!interfaces.empty(), current, selected);
}

void DeviceCatalogue::UpdateConnection() {
    std::lock_guard lock(operationMutex_);
    if (!devicePresent_) return;
    const int current = selectedType_;
    ShowConnectionLocked(true, current, -1);
}

void DeviceCatalogue::ShowConnectionLocked(bool present, int current, int selected) {
    ConnectionView view;
    view.captionText = kCaptionNotConnected;
    view.devicePresent = present;
    if (present) {
        // What is shown is where commands go: a receiver whose mouse has not been heard is present
        // but connects nothing, and a Bluetooth link is shown like the others.
        view.connectionKind = transport_.GetConnectionKind();
        switch (view.connectionKind) {
            case kConnectionUsb:
                Orv::M_Trace(L"UpdateDeviceList, USB");
                view.captionText = kCaptionUsb;
                break;
            case kConnectionReceiver:
                Orv::M_Trace(L"UpdateDeviceList, 2.4G");
                view.captionText = kCaptionReceiver;
                view.wirelessMode = true;
                break;
            case kConnectionBluetooth:
                view.captionText = kCaptionBluetooth;
                break;
            default:
                view.connectionKind = kConnectionNone;
                break;
        }
        view.deviceConnected = view.connectionKind != kConnectionNone;
        if (view.deviceConnected) SetDeviceState(rows_, current, view.connectionKind, 1);
    }
    if (selected < 0) selected = SelectDevice(rows_, current);
    devicePresent_ = view.devicePresent;
    deviceConnected_ = view.deviceConnected;
    host_.ShowDeviceList(rows_, selected);
    host_.ShowConnection(view);
}

void DeviceCatalogue::UpdateUSBDevice(const DeviceInterfaceChange& change) {
    if (change.event == kDeviceNodesChanged) {
        // Arrivals and removals may both have been missed; the arrival task rebuilds the list whole and
        // sends what a mouse found there is owed.
        host_.QueueTask(kTaskDeviceArrived);
        return;
    }
    const bool arrival = change.event == kDeviceArrival;
    if (!arrival && change.event != kDeviceRemoveComplete) return;
    // Removals matter only while something is shown as present.
    if (!arrival && !devicePresent_) return;
    const std::string path = Upper(change.path);
    for (const DeviceModelRecord& mode : list_.modes) {
        if (path.find(InterfacePattern(mode)) == std::string::npos) continue;
        host_.SetLastChangedKind(mode.connectionKind);
        if (!arrival) {
            host_.QueueTask(kTaskDeviceRemoved);
        } else if (probe_ && probe_(change.path)) {
            host_.QueueTask(kTaskDeviceArrived);
        }
        return;
    }
}

bool DeviceCatalogue::RegisterHidNotification() {
    return hotplug_.Start();
}

bool DeviceCatalogue::SelectModel(int deviceType) {
    std::lock_guard lock(operationMutex_);
    if (deviceType == selectedType_) return false;
    WriteDeviceType(deviceType);
    transport_.SelectDeviceType(deviceType);
    selectedType_ = deviceType;
    LoadDescriptionLocked();
    host_.QueueTask(kTaskModelChosen);
    return true;
}

}  // namespace vantrel
