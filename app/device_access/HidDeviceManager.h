#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "device_access/ConnectionKind.h"
#include "device_access/HidBackend.h"

namespace vantrel {

// One row of the supported-identifier table, one per connection kind of each model in config.xml.
struct DeviceIdEntry {
    int vendorId = 0;
    int productId = 0;
    int deviceType = 0;
    int connectionKind = kConnectionUsb;
    // Kept from config.xml; identifiers are matched by vendor and product alone.
    std::wstring devId;
};

// What the transport tells about one open vendor interface. The handle itself stays inside the
// manager, so no caller can keep it past a rebuild.
struct HidInterfaceEntry {
    // Number of entries that existed when this one was added.
    int index = 0;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::wstring name;  // always empty
    int releaseNumber = 0;
    // From the first matching row of the supported-identifier table.
    int deviceType = 0;
    int connectionKind = kConnectionUsb;
    // A receiver is online once its mouse has been heard; cable and Bluetooth interfaces exist only
    // while the mouse is there, so they are online from the start.
    int online = 0;
    std::string path;
};

// The HID transport: finds the vendor interfaces of the supported mice, keeps them open, chooses the
// one that commands go to, and carries out command transactions and notification reads.
//
// Device I/O (EnumerateDevice, CloseAll, SendReport, ReadNotification) is meant for the worker thread
// and runs one call at a time; the selection, the identifier table and the queries may be used from
// any thread meanwhile. A selection change made during a transaction takes effect with the next one.
class HidDeviceManager {
public:
    // A null backend behaves like a HID library that cannot be loaded: nothing is ever found.
    explicit HidDeviceManager(std::unique_ptr<HidBackend> backend);
    ~HidDeviceManager();
    HidDeviceManager(const HidDeviceManager&) = delete;
    HidDeviceManager& operator=(const HidDeviceManager&) = delete;

    // The process-wide manager, created on first use with the backend given to ConfigureInstance
    // before, else with hidapi's.
    static HidDeviceManager& Instance();
    // False (and the backend is dropped) when the process-wide manager exists already.
    static bool ConfigureInstance(std::unique_ptr<HidBackend> backend);

    // Duplicates are kept; lookups take the first row with the identifiers.
    void AddDeviceId(int vendorId, int productId, const std::wstring& devId, int deviceType,
                     int connectionKind);
    void ClearDeviceIds();

    // Closes every interface and forgets everything learnt since the last enumeration: the list, the
    // cached choice and any notification kept for the next poll.
    void CloseAll();
    // Opens the vendor interface of every supported device present and appends it to the list; the
    // caller closes the old list first. Marks the manager opened.
    void EnumerateDevice();
    bool IsOpened() const;

    // False when the list is empty; otherwise every entry of the selected type (all of them when the
    // selected type is 0).
    bool CollectInterfaces(std::vector<HidInterfaceEntry>& out) const;
    // Forgets the cached choice, so the next command chooses again.
    void SelectDeviceType(int deviceType);
    int SelectedDeviceType() const;

    // The connection of the interface that commands go to: kConnectionUsb, kConnectionReceiver,
    // kConnectionBluetooth, or kConnectionNone when no interface of the selected type can take them.
    int GetConnectionKind();
    // The index of the entry commands go to, -1 when none. Cable first, then a receiver whose mouse has
    // been heard, then Bluetooth; the choice is kept until the next rebuild or selection.
    int GetCurrentInterface();

    // One command: drops what waits at the interface, writes the report, then waits for the answer, at
    // most five reads of 30 ms. The answer is any input report that is not a notification: true when
    // one came; the report then holds it (zero past what was read). False when there is no interface,
    // the write fails, the device vanishes, the receiver says its mouse is gone, or no answer came; the
    // report is then unchanged. Notifications read meanwhile are kept for the next ReadNotification.
    bool SendReport(HidReport& report);

    // One poll for an unsolicited report; the buffer is zeroed first and gets at most 33 bytes.
    // 1: a report (a kept notification first, else one read from the interface commands go to, or when
    // there is none, from a receiver of the selected type); 0: the interface gave nothing; 2: there is
    // no interface for commands and no receiver gave anything.
    int ReadNotification(HidReport& buffer);

private:
    struct Interface {
        HidInterfaceEntry entry;
        std::unique_ptr<HidHandle> handle;
    };

    const DeviceIdEntry* FindIdLocked(int vendorId, int productId) const;
    int ChooseLocked();
    // The chosen interface's index and handle, valid while ioMutex_ is held.
    int Choose(HidHandle*& handle);
    void Heard(int index);
    void KeepNotification(const HidReport& report);
    enum class Drained { Nothing, LinkDown, Vanished };
    // Reads what arrived before a command without waiting: notifications are kept, the rest dropped.
    // LinkDown when the last link news read says the receiver's mouse is gone.
    Drained Drain(HidHandle& handle, int index);
    bool TakeNotification(HidReport& buffer);

    std::unique_ptr<HidBackend> backend_;

    // Held through every device I/O call; the list only changes while it is held, so a handle taken
    // under it stays valid until it is released.
    std::mutex ioMutex_;
    // Guards everything below; never held while waiting for the device.
    mutable std::mutex stateMutex_;
    std::vector<DeviceIdEntry> ids_;
    std::vector<Interface> interfaces_;
    bool opened_ = false;
    int selectedType_ = 0;
    int currentEntry_ = -1;
    int currentKind_ = kConnectionNone;
    std::deque<HidReport> keptNotifications_;
};

}  // namespace vantrel
