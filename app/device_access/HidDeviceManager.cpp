#include "device_access/HidDeviceManager.h"

#include <algorithm>

#include "device_access/HidapiBackend.h"
#include "protocol/NotificationParser.h"

namespace vantrel {

namespace {

constexpr std::uint16_t kVendorUsagePage = 0xFF91;
constexpr std::uint16_t kVendorUsage = 0;
constexpr int kAnswerReads = 5;
constexpr int kAnswerReadTimeoutMs = 30;
constexpr std::size_t kNotificationLength = 33;
// The system keeps what the mouse sends until it is read, so a poll takes only what is there: a wait here
// would hold up the command the user has just given.
constexpr int kNotificationTimeoutMs = 0;
constexpr int kReceiverPollTimeoutMs = 10;
// Notifications carry state, not events to count: when nobody polls for a while, the oldest go.
constexpr std::size_t kMaxKeptNotifications = 16;
// What may wait at an interface before a command: more than this is a device flooding the line, and the
// command goes ahead rather than waiting for it to stop.
constexpr int kMaxDrainedReports = 64;

std::mutex gInstanceMutex;
std::unique_ptr<HidBackend> gConfiguredBackend;
bool gInstanceCreated = false;

std::unique_ptr<HidBackend> TakeInstanceBackend() {
    std::lock_guard lock(gInstanceMutex);
    gInstanceCreated = true;
    return gConfiguredBackend ? std::move(gConfiguredBackend) : MakeHidapiBackend();
}

}  // namespace

HidDeviceManager::HidDeviceManager(std::unique_ptr<HidBackend> backend) : backend_(std::move(backend)) {}

HidDeviceManager::~HidDeviceManager() {
    CloseAll();
}

HidDeviceManager& HidDeviceManager::Instance() {
    static HidDeviceManager manager(TakeInstanceBackend());
    return manager;
}

bool HidDeviceManager::ConfigureInstance(std::unique_ptr<HidBackend> backend) {
    std::lock_guard lock(gInstanceMutex);
    if (gInstanceCreated) return false;
    gConfiguredBackend = std::move(backend);
    return true;
}

void HidDeviceManager::AddDeviceId(int vendorId, int productId, const std::wstring& devId, int deviceType,
                                   int connectionKind) {
    std::lock_guard lock(stateMutex_);
    ids_.push_back(DeviceIdEntry{vendorId, productId, deviceType, connectionKind, devId});
}

void HidDeviceManager::ClearDeviceIds() {
    std::lock_guard lock(stateMutex_);
    ids_.clear();
}

const DeviceIdEntry* HidDeviceManager::FindIdLocked(int vendorId, int productId) const {
    const auto found = std::find_if(ids_.begin(), ids_.end(), [&](const DeviceIdEntry& id) {
        return id.vendorId == vendorId && id.productId == productId;
    });
    return found == ids_.end() ? nullptr : &*found;
}

void HidDeviceManager::CloseAll() {
    std::lock_guard io(ioMutex_);
    std::vector<Interface> closing;
    {
        std::lock_guard lock(stateMutex_);
        closing.swap(interfaces_);
        opened_ = false;
        currentEntry_ = -1;
        currentKind_ = kConnectionNone;
        keptNotifications_.clear();
    }
    // The handles close here, outside the state lock, so queries are not held up by the system.
}

void HidDeviceManager::EnumerateDevice() {
    std::lock_guard io(ioMutex_);
    const std::vector<HidInterfaceInfo> found =
        backend_ ? backend_->Enumerate() : std::vector<HidInterfaceInfo>{};
    for (const HidInterfaceInfo& info : found) {
        DeviceIdEntry id;
        {
            std::lock_guard lock(stateMutex_);
            const DeviceIdEntry* match = FindIdLocked(info.vendorId, info.productId);
            if (!match) continue;
            id = *match;
        }
        // Enumeration already tells the collection, so the mouse and keyboard collections are never
        // opened: the seat's access rules need not cover them.
        if (info.usagePage != kVendorUsagePage || info.usage != kVendorUsage) continue;
        std::unique_ptr<HidHandle> handle = backend_->Open(info.path);
        if (!handle) continue;
        std::lock_guard lock(stateMutex_);
        HidInterfaceEntry entry;
        entry.index = static_cast<int>(interfaces_.size());
        entry.vendorId = info.vendorId;
        entry.productId = info.productId;
        entry.releaseNumber = info.releaseNumber;
        entry.deviceType = id.deviceType;
        entry.connectionKind = id.connectionKind;
        entry.online = id.connectionKind == kConnectionReceiver ? 0 : 1;
        entry.path = info.path;
        interfaces_.push_back(Interface{std::move(entry), std::move(handle)});
    }
    std::lock_guard lock(stateMutex_);
    opened_ = true;
}

bool HidDeviceManager::IsOpened() const {
    std::lock_guard lock(stateMutex_);
    return opened_;
}

bool HidDeviceManager::CollectInterfaces(std::vector<HidInterfaceEntry>& out) const {
    std::lock_guard lock(stateMutex_);
    if (interfaces_.empty()) return false;
    out.clear();
    for (const Interface& i : interfaces_) {
        if (selectedType_ == 0 || i.entry.deviceType == selectedType_) out.push_back(i.entry);
    }
    return true;
}

void HidDeviceManager::SelectDeviceType(int deviceType) {
    std::lock_guard lock(stateMutex_);
    selectedType_ = deviceType;
    currentEntry_ = -1;
    currentKind_ = kConnectionNone;
    // What the previous model said does not belong to the one chosen now.
    keptNotifications_.clear();
}

int HidDeviceManager::SelectedDeviceType() const {
    std::lock_guard lock(stateMutex_);
    return selectedType_;
}

int HidDeviceManager::ChooseLocked() {
    if (currentEntry_ >= 0) return currentEntry_;
    const auto first = [&](int kind, bool mustBeOnline) {
        for (const Interface& i : interfaces_) {
            if (i.entry.deviceType == selectedType_ && i.entry.connectionKind == kind &&
                (!mustBeOnline || i.entry.online))
                return i.entry.index;
        }
        return -1;
    };
    for (const auto& [kind, mustBeOnline] :
         {std::pair{kConnectionUsb, false}, std::pair{kConnectionReceiver, true},
          std::pair{kConnectionBluetooth, true}}) {
        const int index = first(kind, mustBeOnline);
        if (index < 0) continue;
        currentEntry_ = index;
        currentKind_ = kind;
        return index;
    }
    return -1;
}

int HidDeviceManager::GetCurrentInterface() {
    std::lock_guard lock(stateMutex_);
    return ChooseLocked();
}

int HidDeviceManager::GetConnectionKind() {
    // What is shown is where commands go; a receiver whose mouse is off is not a connection.
    std::lock_guard lock(stateMutex_);
    return ChooseLocked() < 0 ? kConnectionNone : currentKind_;
}

int HidDeviceManager::Choose(HidHandle*& handle) {
    std::lock_guard lock(stateMutex_);
    const int index = ChooseLocked();
    handle = index < 0 ? nullptr : interfaces_[index].handle.get();
    return index;
}

void HidDeviceManager::Heard(int index) {
    std::lock_guard lock(stateMutex_);
    if (index >= 0 && index < static_cast<int>(interfaces_.size())) interfaces_[index].entry.online = 1;
}

void HidDeviceManager::KeepNotification(const HidReport& report) {
    std::lock_guard lock(stateMutex_);
    if (keptNotifications_.size() == kMaxKeptNotifications) keptNotifications_.pop_front();
    keptNotifications_.push_back(report);
}

bool HidDeviceManager::TakeNotification(HidReport& buffer) {
    std::lock_guard lock(stateMutex_);
    if (keptNotifications_.empty()) return false;
    // Handed over as a poll would have read it.
    std::copy_n(keptNotifications_.front().begin(), kNotificationLength, buffer.begin());
    keptNotifications_.pop_front();
    return true;
}

bool HidDeviceManager::SendReport(HidReport& report) {
    std::lock_guard io(ioMutex_);
    HidHandle* handle = nullptr;
    const int index = Choose(handle);
    if (index < 0) return false;
    // Whatever waits at the interface arrived before this command, so none of it can be its answer.
    // A receiver that already said its mouse is gone is not asked.
    if (Drain(*handle, index) != Drained::Nothing) return false;
    HidReport work = report;
    if (handle->Write(work) < 1) return false;
    for (int attempt = 0; attempt < kAnswerReads; ++attempt) {
        work = report;
        const int read = handle->Read(work, kAnswerReadTimeoutMs);
        // A vanished device fails every read at once; asking again would change nothing.
        if (read < 0) return false;
        if (read == 0) continue;
        std::fill(work.begin() + std::min<std::size_t>(read, work.size()), work.end(), 0);
        const std::span<const std::uint8_t> received(work.data(), static_cast<std::size_t>(read));
        if (protocol::IsNotification(received)) {
            // The poll shows what it says; it answers nothing, and the mouse may have dropped the command
            // meanwhile. A receiver whose mouse went away has nobody to answer.
            KeepNotification(work);
            if (protocol::IsReceiverLinkDown(received)) return false;
            continue;
        }
        Heard(index);
        report = work;
        return true;
    }
    return false;
}

HidDeviceManager::Drained HidDeviceManager::Drain(HidHandle& handle, int index) {
    Drained state = Drained::Nothing;
    for (int i = 0; i < kMaxDrainedReports; ++i) {
        HidReport waiting{};
        const int read = handle.Read(waiting, 0);
        if (read < 0) return Drained::Vanished;
        if (read == 0) break;
        const std::span<const std::uint8_t> received(waiting.data(), static_cast<std::size_t>(read));
        // A late answer of an earlier command is dropped; only notifications carry news.
        if (!protocol::IsNotification(received)) continue;
        KeepNotification(waiting);
        if (protocol::IsReceiverLinkDown(received)) {
            state = Drained::LinkDown;
        } else {
            // Anything else the mouse sends, a link-up among them, says it is there again.
            Heard(index);
            state = Drained::Nothing;
        }
    }
    return state;
}

int HidDeviceManager::ReadNotification(HidReport& buffer) {
    std::lock_guard io(ioMutex_);
    buffer.fill(0);
    if (TakeNotification(buffer)) return 1;
    const std::span<std::uint8_t> notification(buffer.data(), kNotificationLength);
    HidHandle* handle = nullptr;
    const int index = Choose(handle);
    if (index >= 0) {
        const int read = handle->Read(notification, kNotificationTimeoutMs);
        if (read <= 0) {
            buffer.fill(0);
            return 0;
        }
        Heard(index);
        return 1;
    }
    // No interface takes commands: listen to the receivers, whose mice may have been switched on.
    std::vector<std::pair<int, HidHandle*>> receivers;
    {
        std::lock_guard lock(stateMutex_);
        for (const Interface& i : interfaces_) {
            if (i.entry.deviceType == selectedType_ && i.entry.connectionKind == kConnectionReceiver &&
                i.handle)
                receivers.emplace_back(i.entry.index, i.handle.get());
        }
    }
    for (const auto& [receiver, receiverHandle] : receivers) {
        if (receiverHandle->Read(notification, kReceiverPollTimeoutMs) > 0) {
            Heard(receiver);
            return 1;
        }
        buffer.fill(0);
    }
    return 2;
}

}  // namespace vantrel
