#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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
        {"other device-change code", {0x8001, "/dev/hidraw2#VID_3A7C&PID_5101&MI_02"}, {}, -2},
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
