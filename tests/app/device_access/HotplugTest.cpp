#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <linux/netlink.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "CatalogueRig.h"
#include "device_access/HidHotplugMonitor.h"
#include "device_access/HotplugPath.h"

namespace vantrel {
namespace {

using test::CatalogueRig;

DeviceInterfaceChange Arrival(std::string path) {
    return {kDeviceArrival, std::move(path)};
}
DeviceInterfaceChange Removal(std::string path) {
    return {kDeviceRemoveComplete, std::move(path)};
}
DeviceInterfaceChange Change(unsigned event, std::string path) {
    return {event, std::move(path)};
}

TEST(HotplugPath, UdevDevicesBecomeInterfacePathsWithTheirIdentifiers) {
    const std::string usb = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-4";
    const struct {
        const char* name;
        std::string devnode;
        std::string syspath;
        std::string path;
    } cases[] = {
        {"cable, vendor interface", "/dev/hidraw3", usb + "/1-4:1.2/0003:3A7C:5101.0007/hidraw/hidraw3",
         "/dev/hidraw3#VID_3A7C&PID_5101&MI_02"},
        {"receiver behind a hub, mouse interface", "/dev/hidraw4",
         usb + ".3/1-4.3:1.0/0003:3A7C:5102.0008/hidraw/hidraw4", "/dev/hidraw4#VID_3A7C&PID_5102&MI_00"},
        {"interface numbers past nine", "/dev/hidraw9", usb + "/1-4:1.12/0003:3A7C:5101.000A/hidraw/hidraw9",
         "/dev/hidraw9#VID_3A7C&PID_5101&MI_0C"},
        // One node carries all collections of a Bluetooth device, the vendor one among them.
        {"bluetooth", "/dev/hidraw5",
         "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-10/1-10:1.0/bluetooth/hci0/hci0:256/"
         "0005:3A7C:5103.0009/"
         "hidraw/hidraw5",
         "/dev/hidraw5#VID_3A7C&PID_5103&MI_02"},
        {"removal without a node", "", usb + "/1-4:1.2/0003:3A7C:5101.0007/hidraw/hidraw3",
         usb + "/1-4:1.2/0003:3A7C:5101.0007/hidraw/hidraw3#VID_3A7C&PID_5101&MI_02"},
        {"no HID device in the path", "/dev/hidraw1", "/sys/devices/virtual/misc/hidraw1", ""},
        {"almost a HID name", "/dev/hidraw1", usb + "/1-4:1.2/0003:3A7C:51G1.0007/hidraw/hidraw1", ""},
        {"empty", "", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(HotplugInterfacePath(c.devnode, c.syspath), c.path) << c.name;

    EXPECT_EQ(HotplugDevicePath("/dev/hidraw3#VID_3A7C&PID_5101&MI_02"), "/dev/hidraw3");
    EXPECT_EQ(HotplugDevicePath("stand-in/usb/VID_3A7C&PID_5101&MI_02"),
              "stand-in/usb/VID_3A7C&PID_5101&MI_02");
}

// Arrivals and removals reach the window through the one delivery path, whoever reports them, and
// become the arrival and removal tasks only for the vendor interface of a supported device.
TEST(Hotplug, ChangesBecomeTasksOnlyForTheVendorInterfaceOfSupportedDevices) {
    CatalogueRig rig(test::SourceDataFolder());
    rig.catalogue.LoadDeviceCatalogue();
    rig.standIn->SetPlugListener(rig.catalogue.Hotplug().MakePlugListener());

    // The stand-in's plugging: three interfaces arrive, the vendor one counts.
    rig.standIn->Plug(kConnectionReceiver);
    auto posted = rig.host.TakePosted();
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[2], Arrival(rig.standIn->InterfacePath(kConnectionReceiver)));
    for (const auto& change : posted) rig.catalogue.UpdateUSBDevice(change);
    EXPECT_EQ(rig.host.TakeTasks(), std::vector<int>{kTaskDeviceArrived});
    EXPECT_EQ(rig.host.State().lastChangedKind, kConnectionReceiver);

    // Before any rebuild found a device, a removal means nothing.
    rig.standIn->Unplug(kConnectionReceiver);
    rig.RunPosted();
    EXPECT_TRUE(rig.host.TakeTasks().empty());

    rig.standIn->Plug(kConnectionUsb);
    rig.RunPosted();
    EXPECT_EQ(rig.host.TakeTasks(), std::vector<int>{kTaskDeviceArrived});
    rig.Rebuild();
    ASSERT_TRUE(rig.catalogue.DevicePresent());
    rig.standIn->Unplug(kConnectionUsb);
    rig.RunPosted();
    EXPECT_EQ(rig.host.TakeTasks(), std::vector<int>{kTaskDeviceRemoved});
    EXPECT_EQ(rig.host.State().lastChangedKind, kConnectionUsb);

    // Injected as udev would report them; the device is still shown as present.
    rig.host.TakePosted();
    const struct {
        const char* name;
        DeviceInterfaceChange change;
        std::vector<int> tasks;
        int lastChangedKind;
    } cases[] = {
        {"unrelated device leaves", Removal("/dev/hidraw7#VID_046D&PID_C31C&MI_02"), {}, -2},
        {"unrelated device arrives", Arrival("/dev/hidraw7#VID_046D&PID_C31C&MI_02"), {}, -2},
        {"supported mouse interface leaves", Removal("/dev/hidraw2#VID_3A7C&PID_5101&MI_00"), {}, -2},
        {"other device-change code", Change(0x8001, "/dev/hidraw2#VID_3A7C&PID_5101&MI_02"), {}, -2},
        {"announcements were dropped", Change(kDeviceNodesChanged, ""), {kTaskDeviceArrived}, -2},
        {"vendor interface leaves, any case",
         Removal("/dev/hidraw2#vid_3a7c&pid_5103&mi_02"),
         {kTaskDeviceRemoved},
         kConnectionBluetooth},
        // Supported identifiers, but the interface is not there or not the vendor collection.
        {"vendor interface that cannot be read arrives",
         Arrival("/dev/hidraw2#VID_3A7C&PID_5102&MI_02"),
         {},
         kConnectionReceiver},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig.catalogue.Hotplug().Deliver(c.change);
        const auto posted = rig.host.TakePosted();
        ASSERT_EQ(posted, std::vector<DeviceInterfaceChange>{c.change});
        // Reset what the last case left, so each case shows its own effect.
        rig.host.SetLastChangedKind(-2);
        rig.catalogue.UpdateUSBDevice(posted[0]);
        EXPECT_EQ(rig.host.TakeTasks(), c.tasks);
        EXPECT_EQ(rig.host.State().lastChangedKind, c.lastChangedKind);
    }
}

TEST(Hotplug, NothingIsDeliveredOnceStopped) {
    std::atomic<int> delivered{0};
    HidHotplugMonitor::PlugListener listener;
    {
        HidHotplugMonitor monitor([&](const DeviceInterfaceChange&) { ++delivered; });
        listener = monitor.MakePlugListener();
        monitor.Deliver(Arrival("a#VID_3A7C&PID_5101&MI_02"));
        listener("b", true);
        EXPECT_EQ(delivered, 2);
        monitor.Stop();
        monitor.Deliver(Arrival("c"));
        listener("d", false);
        EXPECT_FALSE(monitor.Start());  // a stopped monitor stays stopped
        monitor.Stop();
    }
    listener("e", true);  // outlived the monitor
    EXPECT_EQ(delivered, 2);
}

// Where udev announces nothing (containers, CI) listening still starts; either way the thread ends
// promptly and cleanly while other threads keep delivering.
TEST(Hotplug, TheListeningThreadStopsCleanlyWhileChangesArrive) {
    for (int round = 0; round < 3; ++round) {
        std::atomic<int> delivered{0};
        auto monitor = std::make_unique<HidHotplugMonitor>([&](const DeviceInterfaceChange& change) {
            if (change.event == kDeviceArrival) ++delivered;
        });
        const bool listening = monitor->Start();
        EXPECT_EQ(monitor->IsListening(), listening);
        EXPECT_TRUE(monitor->Start() == listening);
        const auto listener = monitor->MakePlugListener();
        std::vector<std::thread> reporters;
        for (int t = 0; t < 3; ++t) {
            reporters.emplace_back([&] {
                for (int i = 0; i < 200; ++i) listener("stand-in/usb/VID_3A7C&PID_5101&MI_02", true);
            });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(round * 2));
        const auto start = std::chrono::steady_clock::now();
        monitor.reset();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        for (std::thread& t : reporters) t.join();
        EXPECT_LE(delivered, 600);
    }
}

// Announcements as udev's daemon sends them to its listeners, made in a network namespace of this
// test's own so that no other listener on the machine hears them.
class UdevAnnouncer {
public:
    UdevAnnouncer() : fd_(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT)) {
        sockaddr_nl self{};
        self.nl_family = AF_NETLINK;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&self), sizeof self) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~UdevAnnouncer() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool usable() const { return fd_ >= 0; }

    // A hidraw device arriving, in the daemon's format: a header its listeners filter on in the kernel,
    // then the device's properties.
    bool Add(const std::string& devpath, const std::string& devnode) {
        std::string properties;
        for (const std::string& p :
             {std::string("ACTION=add"), "DEVPATH=" + devpath, std::string("SUBSYSTEM=hidraw"),
              "DEVNAME=" + devnode, std::string("SEQNUM=") + std::to_string(++seqnum_)})
            properties += p + '\0';
        struct Header {
            char prefix[8] = "libudev";
            std::uint32_t magic = htonl(0xFEEDCAFE);
            std::uint32_t headerSize = sizeof(Header);
            std::uint32_t propertiesOffset = sizeof(Header);
            std::uint32_t propertiesLength = 0;
            std::uint32_t subsystemHash = htonl(MurmurHash2("hidraw"));
            std::uint32_t devtypeHash = 0;
            std::uint32_t tagBloomHigh = 0;
            std::uint32_t tagBloomLow = 0;
        } header;
        header.propertiesLength = static_cast<std::uint32_t>(properties.size());
        std::string message(reinterpret_cast<const char*>(&header), sizeof header);
        return Send(message + properties);
    }
    // A burst the listener's buffer cannot hold while nobody reads it: the kernel drops the rest.
    bool Flood() {
        const std::string noise(6000, 'x');
        for (int i = 0; i < 64; ++i) {
            if (!Send(noise)) return false;
        }
        return true;
    }

private:
    bool Send(const std::string& message) {
        sockaddr_nl udevGroup{};
        udevGroup.nl_family = AF_NETLINK;
        udevGroup.nl_groups = 2;
        return ::sendto(fd_, message.data(), message.size(), 0, reinterpret_cast<sockaddr*>(&udevGroup),
                        sizeof udevGroup) >= 0;
    }
    // The hash udev's listeners match the subsystem with.
    static std::uint32_t MurmurHash2(std::string_view key) {
        constexpr std::uint32_t m = 0x5bd1e995;
        std::uint32_t h = static_cast<std::uint32_t>(key.size());
        std::size_t i = 0;
        for (; i + 4 <= key.size(); i += 4) {
            std::uint32_t k;
            std::memcpy(&k, key.data() + i, 4);
            k *= m;
            k ^= k >> 24;
            k *= m;
            h = h * m ^ k;
        }
        switch (key.size() - i) {
            case 3:
                h ^= static_cast<std::uint8_t>(key[i + 2]) << 16;
                [[fallthrough]];
            case 2:
                h ^= static_cast<std::uint8_t>(key[i + 1]) << 8;
                [[fallthrough]];
            case 1:
                h ^= static_cast<std::uint8_t>(key[i]);
                h *= m;
        }
        h ^= h >> 13;
        h *= m;
        h ^= h >> 15;
        return h;
    }

    int fd_;
    int seqnum_ = 0;
};

// The udev sockets of this process: the monitor keeps its own to itself, so it is found among the
// process's descriptors.
std::vector<int> UdevSockets() {
    std::vector<int> sockets;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::atoi(entry.path().filename().c_str());
        int domain = 0, protocol = 0;
        socklen_t length = sizeof domain;
        if (::getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &length) != 0 || domain != AF_NETLINK) continue;
        length = sizeof protocol;
        if (::getsockopt(fd, SOL_SOCKET, SO_PROTOCOL, &protocol, &length) == 0 &&
            protocol == NETLINK_KOBJECT_UEVENT)
            sockets.push_back(fd);
    }
    return sockets;
}

// Until a flagged socket's queue has been read empty, the kernel drops every announcement without a new
// flag; the next burst waits for that, and a little longer, since the read that empties the queue lifts
// the state only as it returns.
bool WaitUntilRead(const std::vector<int>& sockets) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (const int fd : sockets) {
        for (pollfd p{fd, POLLIN, 0}; ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN); p.revents = 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return true;
}

// A burst of announcements larger than the socket can queue makes the kernel drop some and flag the
// socket. Listening must go on, and the loss must be told, since arrivals or removals may be among it.
TEST(Hotplug, ListeningGoesOnAfterTheSystemDroppedAnnouncements) {
    constexpr int kCannotRun = 77;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNET) != 0) ::_exit(kCannotRun);
        UdevAnnouncer udev;
        if (!udev.usable()) ::_exit(kCannotRun);
        // The sink holds the listening thread on each arrival until the test lets it go, so the burst
        // meets a socket nobody reads.
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<unsigned> events;
        bool hold = true;
        HidHotplugMonitor monitor([&](const DeviceInterfaceChange& change) {
            std::unique_lock lock(mutex);
            events.push_back(change.event);
            changed.notify_all();
            changed.wait(lock, [&] { return !hold || change.event != kDeviceArrival; });
        });
        if (!monitor.Start()) ::_exit(kCannotRun);
        // udev's library asks for a very large receive buffer; a small one lets a short burst overflow it.
        const std::vector<int> sockets = UdevSockets();
        for (const int fd : sockets) {
            const int size = 4096;
            ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        }
        const auto seen = [&](std::size_t count) {
            std::unique_lock lock(mutex);
            return changed.wait_for(lock, std::chrono::seconds(10), [&] { return events.size() >= count; });
        };
        const std::string devpath = "/devices/pci0000:00/0000:00:14.0/usb1/1-4/1-4:1.2/0003:3A7C:5101.0007";
        for (int burst = 0; burst < 2; ++burst) {
            if (!udev.Add(devpath + "/hidraw/hidraw3", "/dev/hidraw3")) ::_exit(kCannotRun);
            if (!seen(2 * burst + 1)) ::_exit(10 + burst);  // the arrival never came
            if (!udev.Flood()) ::_exit(kCannotRun);
            {
                std::lock_guard lock(mutex);
                hold = false;
                changed.notify_all();
            }
            if (!seen(2 * burst + 2)) ::_exit(20 + burst);  // the loss went untold
            {
                std::lock_guard lock(mutex);
                for (int i = 0; i <= burst; ++i) {
                    if (events[2 * i] != kDeviceArrival || events[2 * i + 1] != kDeviceNodesChanged)
                        ::_exit(30 + i);
                }
                if (!monitor.IsListening()) ::_exit(40 + burst);
                hold = true;
            }
            if (!WaitUntilRead(sockets)) ::_exit(50 + burst);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kCannotRun) GTEST_SKIP() << "no network namespace or udev socket of our own";
    // 1x: the arrival of burst x never came; 2x: its loss went untold; 3x: other changes came; 4x: the
    // monitor stopped listening; 5x: the monitor never read its queue empty.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The worker rebuilds while the window's thread follows hotplug and the user picks the model.
TEST(Hotplug, RebuildsOnTheWorkerRunBesideHotplugOnTheWindowThread) {
    CatalogueRig rig(test::SourceDataFolder());
    rig.catalogue.LoadDeviceCatalogue();
    rig.standIn->SetPlugListener(rig.catalogue.Hotplug().MakePlugListener());
    std::atomic<bool> done{false};
    std::thread worker([&] {
        while (!done) {
            rig.catalogue.UpdateDeviceList();
            HidReport buffer{};
            rig.transport.ReadNotification(buffer);
        }
    });
    for (int i = 0; i < 20; ++i) {
        const auto kind = static_cast<ConnectionKind>(i % 3);
        rig.standIn->Plug(kind);
        rig.RunPosted();
        rig.catalogue.SelectModel(i % 2 ? 101 : 0);
        rig.standIn->Unplug(kind);
        rig.RunPosted();
        (void)rig.catalogue.DevicePresent();
    }
    done = true;
    worker.join();
    rig.standIn->Plug(kConnectionUsb);
    rig.catalogue.UpdateDeviceList();
    EXPECT_EQ(rig.host.State().connection->connectionKind, kConnectionUsb);
}

}  // namespace
}  // namespace vantrel
