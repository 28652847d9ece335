/*
 * Simulates the mouse's USB, receiver and Bluetooth links and the HID interfaces each one exposes,
 * so the host's device code can enumerate, open, write and read as with real hardware. One mutex
 * guards all state. Host writes go to the MouseFirmware, and its answers and the mouse's own
 * notifications are queued on every open vendor interface of the link, ordered by when they fall
 * due. HostRead hands them out and drives the battery heartbeat. Plug changes bump a link
 * generation so handles opened before go dead, and plug notices reach the listener only after the
 * lock is released.
 */
#include "sim/StandIn.h"

#include <algorithm>
#include <cstdio>

namespace vantrel::sim {

namespace {

// Only interface 2 receives commands and reports; opens of the mouse and keyboard collections get
// none.
constexpr int kVendorInterface = 2;
// A hidraw reader that falls behind loses the oldest reports; the stand-in does the same.
constexpr std::size_t kMaxQueuedReports = 64;
constexpr std::size_t kShortAnswerLength = 4;

struct Collection {
    int interfaceNumber;
    std::uint16_t usagePage;
    std::uint16_t usage;
};
// Each plugged link exposes all three collections, under the same vendor ID and the link's own
// product ID.
constexpr Collection kCollections[] = {
    {0, 0x0001, 0x0002},  // mouse
    {1, 0x0001, 0x0006},  // keyboard: the extra buttons can send keys
    {kVendorInterface, 0xFF91, 0x0000},
};

const char* KindName(int kind) {
    switch (kind) {
        case kConnectionUsb:
            return "usb";
        case kConnectionReceiver:
            return "receiver";
        default:
            return "bluetooth";
    }
}

bool ValidKind(int kind) {
    return kind >= kConnectionUsb && kind <= kConnectionBluetooth;
}

}  // namespace

std::shared_ptr<StandIn> StandIn::Create(StandInOptions options) {
    return std::shared_ptr<StandIn>(new StandIn(std::move(options)));
}

StandIn::StandIn(StandInOptions options) : options_(std::move(options)) {}

StandIn::~StandIn() = default;

std::string StandIn::InterfacePath(ConnectionKind kind, int interfaceNumber) const {
    if (!ValidKind(kind)) return {};
    // The pattern the hotplug code looks for in device paths, so the stand-in's plugging can go the
    // same way as a real device's.
    char ids[40];
    std::snprintf(ids, sizeof ids, "VID_%04X&PID_%04X&MI_%02X", options_.vendorId, options_.productIds[kind],
                  interfaceNumber & 0xFF);
    return std::string("stand-in/") + KindName(kind) + "/" + ids;
}

std::vector<HidInterfaceInfo> StandIn::InterfacesLocked(int kind) const {
    std::vector<HidInterfaceInfo> interfaces;
    for (const Collection& c : kCollections) {
        interfaces.push_back(HidInterfaceInfo{
            InterfacePath(static_cast<ConnectionKind>(kind), c.interfaceNumber), options_.vendorId,
            options_.productIds[kind], options_.releaseNumber, c.usagePage, c.usage, c.interfaceNumber});
    }
    return interfaces;
}

StandIn::Notices StandIn::SetPluggedLocked(int kind, bool plugged) {
    Link& link = links_[kind];
    // Setting a link to the state it already has returns no notices, which is how Plug and Unplug
    // report that nothing changed.
    if (link.plugged == plugged) return {};
    link.plugged = plugged;
    // A new generation makes GoneLocked reject every handle opened before this change, even after
    // the link is plugged again.
    ++link.generation;
    // plugOrder only grows, so HostEnumerate can list links in the order they were last plugged.
    if (plugged) link.plugOrder = ++plugCounter_;
    // Wakes readers blocked in HostRead so they see the drop and return -1.
    changed_.notify_all();
    Notices notices;
    for (const HidInterfaceInfo& info : InterfacesLocked(kind)) notices.emplace_back(info.path, plugged);
    return notices;
}

void StandIn::Tell(const Notices& notices) {
    if (notices.empty()) return;
    // The listener is copied under the lock and called after it is released, so the listener runs
    // without the mutex held.
    PlugListener listener;
    {
        std::lock_guard lock(mutex_);
        listener = listener_;
    }
    if (!listener) return;
    for (const auto& [path, arrived] : notices) listener(path, arrived);
}

bool StandIn::Plug(ConnectionKind kind) {
    if (!ValidKind(kind)) return false;
    Notices notices;
    {
        std::lock_guard lock(mutex_);
        notices = SetPluggedLocked(kind, true);
    }
    Tell(notices);
    return !notices.empty();
}

bool StandIn::Unplug(ConnectionKind kind) {
    if (!ValidKind(kind)) return false;
    Notices notices;
    {
        std::lock_guard lock(mutex_);
        notices = SetPluggedLocked(kind, false);
    }
    Tell(notices);
    return !notices.empty();
}

bool StandIn::IsPlugged(ConnectionKind kind) const {
    std::lock_guard lock(mutex_);
    return ValidKind(kind) && links_[kind].plugged;
}

void StandIn::SetMouseOn(bool on) {
    std::lock_guard lock(mutex_);
    if (mouseOn_ == on) return;
    mouseOn_ = on;
    // Only the receiver reports the mouse turning on or off; with USB or Bluetooth alone the
    // change sends nothing.
    if (links_[kConnectionReceiver].plugged)
        DeliverLocked(kConnectionReceiver, firmware_.ReceiverLink(on), Clock::now());
}

bool StandIn::IsMouseOn() const {
    std::lock_guard lock(mutex_);
    return mouseOn_;
}

void StandIn::AddForeignInterface(const HidInterfaceInfo& info) {
    std::lock_guard lock(mutex_);
    foreign_.push_back(info);
}

void StandIn::SetPlugListener(PlugListener listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

void StandIn::SetAnswerMode(AnswerMode mode, std::chrono::milliseconds lateBy) {
    std::lock_guard lock(mutex_);
    answerMode_ = mode;
    lateBy_ = lateBy;
}

void StandIn::DisconnectOnCommand(int nth) {
    std::lock_guard lock(mutex_);
    // Zero or a negative value turns the drop off.
    disconnectCountdown_ = nth > 0 ? nth : 0;
}

int StandIn::ActiveLinkLocked() const {
    // Priority is USB, then the receiver while the mouse is on, then Bluetooth; the mouse's own
    // notifications go to this one link only.
    if (links_[kConnectionUsb].plugged) return kConnectionUsb;
    if (links_[kConnectionReceiver].plugged && mouseOn_) return kConnectionReceiver;
    if (links_[kConnectionBluetooth].plugged) return kConnectionBluetooth;
    return kConnectionNone;
}

bool StandIn::PressDpiButton() {
    std::lock_guard lock(mutex_);
    const int link = ActiveLinkLocked();
    if (link == kConnectionNone) return false;
    DeliverLocked(link, firmware_.PressDpiButton(), Clock::now());
    return true;
}

bool StandIn::SwitchReportRate() {
    std::lock_guard lock(mutex_);
    const int link = ActiveLinkLocked();
    if (link == kConnectionNone) return false;
    DeliverLocked(link, firmware_.SwitchReportRate(), Clock::now());
    return true;
}

bool StandIn::SetBattery(int level, bool charging) {
    std::lock_guard lock(mutex_);
    const int link = ActiveLinkLocked();
    if (link == kConnectionNone) return false;
    DeliverLocked(link, firmware_.SetBattery(level, charging), Clock::now());
    return true;
}

bool StandIn::SendInput(ConnectionKind kind, std::span<const std::uint8_t> report) {
    std::lock_guard lock(mutex_);
    if (!ValidKind(kind) || !links_[kind].plugged) return false;
    // The caller's bytes are queued as they are, without passing through the firmware.
    DeliverLocked(kind, report, Clock::now());
    return true;
}

MouseState StandIn::State() const {
    std::lock_guard lock(mutex_);
    return firmware_.state();
}

std::vector<ReceivedReport> StandIn::Received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

void StandIn::ClearReceived() {
    std::lock_guard lock(mutex_);
    received_.clear();
}

bool StandIn::WaitForReceived(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // The predicate is checked on every wake, so spurious wakes and reports that arrived before
    // the call are both handled.
    return changed_.wait_for(lock, timeout, [&] { return received_.size() >= count; });
}

std::vector<std::string> StandIn::Opened() const {
    std::lock_guard lock(mutex_);
    return opened_;
}

bool StandIn::GoneLocked(const OpenInterface& open) const {
    if (open.kind == kConnectionNone) return false;
    const Link& link = links_[open.kind];
    // A handle stays valid only while its link is plugged and has not been replugged since it was
    // opened.
    return !link.plugged || link.generation != open.generation;
}

void StandIn::DeliverLocked(int kind, std::span<const std::uint8_t> report, Clock::time_point due) {
    // Like hidraw, every reader of the interface gets its own copy.
    for (auto& [id, open] : open_) {
        if (open.kind != kind || !open.vendor || GoneLocked(open)) continue;
        // upper_bound places the report after any with the same due time, so reports due together
        // keep the order they were sent and a late answer lands behind earlier-due ones.
        const auto at = std::upper_bound(open.queue.begin(), open.queue.end(), due,
                                         [](Clock::time_point t, const Pending& p) { return t < p.due; });
        open.queue.insert(at, Pending{std::vector<std::uint8_t>(report.begin(), report.end()), due});
        // Past 64 queued reports the front one, the earliest due, is dropped.
        if (open.queue.size() > kMaxQueuedReports) open.queue.pop_front();
    }
    changed_.notify_all();
}

void StandIn::AnswerLocked(int kind, const HidReport& answer) {
    const Clock::time_point now = Clock::now();
    switch (answerMode_) {
        case AnswerMode::Normal:
            DeliverLocked(kind, answer, now);
            break;
        case AnswerMode::None:
            break;
        case AnswerMode::Late:
            // Queued with a future due time; HostRead holds it back until then, while reports due
            // sooner can still be read first.
            DeliverLocked(kind, answer, now + lateBy_);
            break;
        case AnswerMode::NotificationFirst: {
            const MouseState& state = firmware_.state();
            // A battery notification, with the charging flag in bit 7, is queued before the answer
            // at the same time, so the reader meets it first.
            DeliverLocked(kind,
                          firmware_.Notification(
                              kEventBattery,
                              static_cast<std::uint8_t>(state.batteryLevel | (state.charging ? 0x80 : 0))),
                          now);
            DeliverLocked(kind, answer, now);
            break;
        }
        case AnswerMode::Garbage: {
            HidReport noise{};
            for (std::uint8_t& byte : noise) {
                // noise_ carries over between calls, so successive garbage answers differ; each
                // byte takes bits 16 to 23 of one step.
                noise_ = noise_ * 1103515245u + 12345u;
                byte = static_cast<std::uint8_t>(noise_ >> 16);
            }
            // Noise, not a report of ours.
            if (noise[0] == kReportId) noise[0] = 0x5A;
            DeliverLocked(kind, noise, now);
            break;
        }
        case AnswerMode::Short:
            // Only the first 4 bytes go out: report ID, command, status and the first offset byte.
            DeliverLocked(kind, std::span(answer).first(kShortAnswerLength), now);
            break;
    }
}

void StandIn::HeartbeatLocked(Clock::time_point now) {
    // Only HostRead drives the heartbeat, so battery notifications flow only while someone reads;
    // a period of zero or less disables it.
    if (options_.heartbeat.count() <= 0 || now < nextHeartbeat_) return;
    nextHeartbeat_ = now + options_.heartbeat;
    const int link = ActiveLinkLocked();
    if (link == kConnectionNone) return;
    const MouseState& state = firmware_.state();
    // Re-sending the current level through SetBattery builds the battery notification without
    // changing the level.
    DeliverLocked(link, firmware_.SetBattery(state.batteryLevel, state.charging), now);
}

std::vector<HidInterfaceInfo> StandIn::HostEnumerate() const {
    std::lock_guard lock(mutex_);
    // Foreign interfaces come first, then the three collections of each plugged link.
    std::vector<HidInterfaceInfo> found = foreign_;
    std::array<int, 3> kinds = {kConnectionUsb, kConnectionReceiver, kConnectionBluetooth};
    // The system lists devices in the order they arrived.
    std::sort(kinds.begin(), kinds.end(),
              [&](int a, int b) { return links_[a].plugOrder < links_[b].plugOrder; });
    for (const int kind : kinds) {
        if (!links_[kind].plugged) continue;
        const auto interfaces = InterfacesLocked(kind);
        found.insert(found.end(), interfaces.begin(), interfaces.end());
    }
    return found;
}

int StandIn::HostOpen(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (faults_.ShouldFail(IoFaults::Call::Open)) return -1;
    OpenInterface open;
    // A foreign path opens without kind, vendor or generation being set from any link.
    bool found = std::any_of(foreign_.begin(), foreign_.end(), [&](const auto& f) { return f.path == path; });
    // The !found test ends the search after the link whose interfaces matched.
    for (int kind = kConnectionUsb; !found && kind <= kConnectionBluetooth; ++kind) {
        if (!links_[kind].plugged) continue;
        for (const HidInterfaceInfo& info : InterfacesLocked(kind)) {
            if (info.path != path) continue;
            found = true;
            open.kind = kind;
            open.vendor = info.interfaceNumber == kVendorInterface;
            // The generation at open time is what GoneLocked later compares against.
            open.generation = links_[kind].generation;
        }
    }
    if (!found) return -1;
    opened_.push_back(path);
    const int id = nextId_++;
    open_.emplace(id, std::move(open));
    return id;
}

void StandIn::HostClose(int id) {
    std::lock_guard lock(mutex_);
    open_.erase(id);
}

int StandIn::HostWrite(int id, std::span<const std::uint8_t> report) {
    Notices notices;
    int result = -1;
    {
        std::lock_guard lock(mutex_);
        const auto found = open_.find(id);
        // An empty or over-long report, a handle gone with its link, or one not on the vendor
        // interface fails with -1 before anything is recorded.
        if (faults_.ShouldFail(IoFaults::Call::Write) || found == open_.end() || GoneLocked(found->second) ||
            !found->second.vendor || report.empty() || report.size() > kHidReportLength)
            return -1;
        const int kind = found->second.kind;
        ReceivedReport received;
        received.kind = static_cast<ConnectionKind>(kind);
        std::copy(report.begin(), report.end(), received.bytes.begin());
        received.length = report.size();
        // The write counts as sent at full length even when the link then drops or the mouse is
        // off.
        result = static_cast<int>(report.size());
        // Example: after DisconnectOnCommand(2), the first write is handled and the second unplugs
        // the link instead of reaching the mouse.
        if (disconnectCountdown_ > 0 && --disconnectCountdown_ == 0) {
            // The link drops while the report travels: the host's write went out, nothing answers.
            notices = SetPluggedLocked(kind, false);
        } else if (kind != kConnectionReceiver || mouseOn_) {
            // With the mouse off, a write over the receiver is recorded but skips this call and
            // gets no answer.
            const CommandOutcome outcome = firmware_.Receive(report);
            received.reachedMouse = true;
            received.taken = outcome.taken;
            // Reports without the mouse's report ID change nothing and get no answer.
            if (outcome.isCommand) AnswerLocked(kind, outcome.answer);
        }
        received_.push_back(received);
        changed_.notify_all();
    }
    // Notices from a link dropped above go out after the lock is released.
    Tell(notices);
    return result;
}

int StandIn::HostRead(int id, std::span<std::uint8_t> buffer, int timeoutMs) {
    std::unique_lock lock(mutex_);
    if (faults_.ShouldFail(IoFaults::Call::Read)) return -1;
    // A blocking read still ends some day, and wakes at once when the link drops.
    const Clock::time_point deadline =
        Clock::now() + (timeoutMs < 0 ? std::chrono::hours(24) : std::chrono::milliseconds(timeoutMs));
    for (;;) {
        const auto found = open_.find(id);
        // Checked again after each wait, so an unplug or close while blocked ends the read with
        // -1.
        if (found == open_.end() || GoneLocked(found->second)) return -1;
        const Clock::time_point now = Clock::now();
        HeartbeatLocked(now);
        std::deque<Pending>& queue = found->second.queue;
        // The queue is ordered by due time, so if the front is not yet due, nothing behind it is.
        if (!queue.empty() && queue.front().due <= now) {
            const std::vector<std::uint8_t> report = std::move(queue.front().bytes);
            queue.pop_front();
            // Like hidraw, a buffer shorter than the report gets its beginning; the rest is lost.
            const std::size_t length = std::min(report.size(), buffer.size());
            std::copy_n(report.begin(), length, buffer.begin());
            return static_cast<int>(length);
        }
        // A read that times out with nothing due returns 0, which sets it apart from the -1 of a
        // failure.
        if (now >= deadline) return 0;
        Clock::time_point wake = deadline;
        if (!queue.empty()) wake = std::min(wake, queue.front().due);
        if (options_.heartbeat.count() > 0) wake = std::min(wake, nextHeartbeat_);
        // Sleeps until the deadline, the front report's due time or the next heartbeat, whichever
        // comes first, or until notified.
        changed_.wait_until(lock, wake);
    }
}

}  // namespace vantrel::sim
