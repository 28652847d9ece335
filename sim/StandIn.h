#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "device_access/ConnectionKind.h"
#include "device_access/HidBackend.h"
#include "device_access/IoFaults.h"
#include "sim/MouseFirmware.h"

namespace vantrel::sim {

struct StandInOptions {
    // The identifiers of config.xml.
    std::uint16_t vendorId = 0x3A7C;
    // Indexed by connection kind: cable, receiver, Bluetooth.
    std::array<std::uint16_t, 3> productIds = {0x5101, 0x5102, 0x5103};
    std::uint16_t releaseNumber = 0x0105;
    // When set, the mouse reports its battery this often on its active link, the first time as soon as
    // the host listens, as a real mouse tells a host that it is there. Off by default: tests send
    // notifications on cue.
    std::chrono::milliseconds heartbeat{0};
};

// How the mouse answers commands.
enum class AnswerMode {
    Normal,
    // The command is taken but never answered.
    None,
    // The answer arrives `lateBy` after the command.
    Late,
    // A battery notification arrives first, the answer right after it.
    NotificationFirst,
    // A full report of noise arrives instead of the answer.
    Garbage,
    // Only the first four bytes of the answer arrive.
    Short,
};

// One output report that reached the stand-in, zero-padded to the report length.
struct ReceivedReport {
    ConnectionKind kind = kConnectionUsb;
    HidReport bytes{};
    std::size_t length = 0;
    // False when it went no further than the receiver (mouse off) or the link dropped while it travelled.
    bool reachedMouse = false;
    // The mouse took it as a well-formed command.
    bool taken = false;
};

class StandInBackend;
class StandInHandle;

// The mouse and its receiver, played in memory. Each connection kind is a link that can be plugged and
// unplugged; a plugged link shows a mouse collection, a keyboard collection and the vendor collection
// (interfaces 0, 1 and 2) with the identifiers of that kind. The host reaches it through MakeBackend();
// tests and the program's try-out mode drive it through the rest. Every call is safe from any thread:
// the device worker may be inside a read while a test plugs, unplugs or presses buttons.
class StandIn : public std::enable_shared_from_this<StandIn> {
public:
    // Called after a link was plugged or unplugged, once per interface, on the thread that caused it.
    using PlugListener = std::function<void(const std::string& path, bool arrived)>;

    // Nothing plugged; the mouse behind the receiver is on.
    static std::shared_ptr<StandIn> Create(StandInOptions options = {});
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    // A backend for the transport; it and its handles keep the stand-in alive.
    std::unique_ptr<HidBackend> MakeBackend();

    // False when the link already was in that state. Unplugging makes every handle of the link fail at
    // once, for good; plugging again gives new interfaces.
    bool Plug(ConnectionKind kind);
    bool Unplug(ConnectionKind kind);
    bool IsPlugged(ConnectionKind kind) const;
    // The mouse behind the receiver. While it is off the receiver takes reports and answers nothing; a
    // change is told to the host as a receiver-link notification.
    void SetMouseOn(bool on);
    bool IsMouseOn() const;
    std::string InterfacePath(ConnectionKind kind, int interfaceNumber = 2) const;
    // Another device's collection, present from now on; it never answers.
    void AddForeignInterface(const HidInterfaceInfo& info);
    void SetPlugListener(PlugListener listener);

    // Misbehaviour on demand. The answer mode holds until changed.
    void SetAnswerMode(AnswerMode mode, std::chrono::milliseconds lateBy = std::chrono::milliseconds(100));
    // The link that carries the nth command from now drops before the mouse takes it (0 = never).
    void DisconnectOnCommand(int nth);
    // Failures of the nth open, write or read on the host side, as at the system's HID library.
    IoFaults& faults() { return faults_; }

    // The mouse's own controls. Each sends its notification on the active link (the cable, else the
    // receiver when the mouse is on, else Bluetooth); false, and nothing changes, when there is none.
    bool PressDpiButton();
    bool SwitchReportRate();
    bool SetBattery(int level, bool charging);
    // Any input report on the vendor interface of a link, e.g. noise; false when the link is unplugged.
    bool SendInput(ConnectionKind kind, std::span<const std::uint8_t> report);

    MouseState State() const;
    std::vector<ReceivedReport> Received() const;
    void ClearReceived();
    // Waits until at least `count` reports have been received; false on timeout.
    bool WaitForReceived(std::size_t count, std::chrono::milliseconds timeout) const;
    // Paths the host opened, in order.
    std::vector<std::string> Opened() const;

private:
    friend class StandInBackend;
    friend class StandInHandle;
    using Clock = std::chrono::steady_clock;
    struct Pending {
        std::vector<std::uint8_t> bytes;
        Clock::time_point due;
    };
    struct Link {
        bool plugged = false;
        std::uint64_t generation = 0;
        std::uint64_t plugOrder = 0;
    };
    struct OpenInterface {
        int kind = kConnectionNone;  // none for a foreign interface
        bool vendor = false;
        std::uint64_t generation = 0;
        std::deque<Pending> queue;
    };
    using Notices = std::vector<std::pair<std::string, bool>>;

    explicit StandIn(StandInOptions options);

    // The host side, used by the backend and its handles.
    std::vector<HidInterfaceInfo> HostEnumerate() const;
    int HostOpen(const std::string& path);
    int HostWrite(int id, std::span<const std::uint8_t> report);
    int HostRead(int id, std::span<std::uint8_t> buffer, int timeoutMs);
    void HostClose(int id);

    std::vector<HidInterfaceInfo> InterfacesLocked(int kind) const;
    bool GoneLocked(const OpenInterface& open) const;
    int ActiveLinkLocked() const;
    void DeliverLocked(int kind, std::span<const std::uint8_t> report, Clock::time_point due);
    void AnswerLocked(int kind, const HidReport& answer);
    void HeartbeatLocked(Clock::time_point now);
    Notices SetPluggedLocked(int kind, bool plugged);
    void Tell(const Notices& notices);

    const StandInOptions options_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::array<Link, 3> links_{};
    std::uint64_t plugCounter_ = 0;
    std::vector<HidInterfaceInfo> foreign_;
    std::map<int, OpenInterface> open_;
    int nextId_ = 1;
    MouseFirmware firmware_;
    bool mouseOn_ = true;
    AnswerMode answerMode_ = AnswerMode::Normal;
    std::chrono::milliseconds lateBy_{100};
    int disconnectCountdown_ = 0;
    std::uint32_t noise_ = 0x2545F491;
    Clock::time_point nextHeartbeat_ = Clock::time_point::min();
    std::vector<ReceivedReport> received_;
    std::vector<std::string> opened_;
    PlugListener listener_;
    IoFaults faults_;
};

}  // namespace vantrel::sim
