/*
 * These tests drive HidapiBackend against FakeHidapi, an in-memory table of hidapi calls that logs
 * every library call and answers each write with one queued report. They check that enumeration
 * copies and frees the list and that a failed init leaves the library unused. They check that
 * reports stay within 65 bytes and that the library is exited only after every handle closes.
 * Faults injected through IoFaults must turn into the transport's failure results. Calls touching
 * the library's shared state must never overlap across backends, and IoFaults must count calls per
 * kind.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <list>
#include <string>
#include <thread>
#include <vector>

#include "device_access/HidDeviceManager.h"
#include "device_access/HidapiBackend.h"

namespace vantrel {
namespace {

// Model id that each manager test registers with AddDeviceId and then selects with
// SelectDeviceType.
constexpr int kModel = 101;

// hidapi in memory: a fixed enumeration, devices that answer every write with one report, and a record
// of every call, so the backend runs without any real device.
class FakeHidapi {
public:
    // One fake interface: input queues the replies its reads return, and longestRead keeps the
    // largest buffer length any read was handed.
    struct Device {
        std::string path;
        std::deque<std::vector<std::uint8_t>> input;
        int writes = 0;
        int reads = 0;
        std::size_t longestRead = 0;
    };

    // Builds the enumeration list first and links the next pointers last, because each push_back
    // may move the records.
    FakeHidapi() {
        Add("/dev/hidraw0", 0x3A7C, 0x5101, 0x0001, 0x0002, 0);  // the cable's mouse collection
        Add("/dev/hidraw1", 0x3A7C, 0x5101, 0xFF91, 0x0000, 2);  // and its vendor collection
        Add("/dev/hidraw2", 0x3A7C, 0x5103, 0xFF91, 0x0000, 2);  // Bluetooth
        // Enumerate must skip this value-initialised record, since its path is null; the
        // enumeration test expects only the three records above it.
        records_.push_back(hid_device_info{});                   // a record without a path
        // Stopping at i + 1 leaves the last record's next null from value-initialisation, which
        // ends the list.
        for (std::size_t i = 0; i + 1 < records_.size(); ++i) records_[i].next = &records_[i + 1];
    }

    // The lambdas capture this, so the fake must outlive every backend built from these calls.
    HidapiCalls Calls() {
        HidapiCalls calls;
        calls.init = [this] {
            log.push_back("init");
            return initResult;
        };
        calls.exit = [this] {
            log.push_back("exit");
            return 0;
        };
        // Returns the same list whatever ids are asked for; the log keeps the ids, and the
        // enumeration test expects "enumerate 0 0".
        calls.enumerate = [this](unsigned short vendorId, unsigned short productId) {
            log.push_back("enumerate " + std::to_string(vendorId) + " " + std::to_string(productId));
            return records_.data();
        };
        // Logs whether the backend freed exactly the list enumerate handed it.
        calls.freeEnumeration = [this](hid_device_info* list) {
            log.push_back(list == records_.data() ? "free" : "free of something else");
        };
        // The handle is the Device's own address, which stays valid because devices_ is a
        // std::list; an unknown path gives nullptr.
        calls.openPath = [this](const char* path) -> hid_device* {
            for (Device& device : devices_) {
                if (device.path == path) {
                    log.push_back("open " + device.path);
                    return reinterpret_cast<hid_device*>(&device);
                }
            }
            return nullptr;
        };
        // Queues the three-byte reply 0x0C, data[1], 0x00 and claims the whole length was written;
        // it reads data[1], so it needs at least two bytes.
        calls.write = [](hid_device* handle, const unsigned char* data, std::size_t length) {
            Device& device = *reinterpret_cast<Device*>(handle);
            ++device.writes;
            device.input.push_back({0x0C, data[1], 0x00});
            return static_cast<int>(length);
        };
        // Ignores the timeout; an empty queue returns 0, and a reply longer than the buffer is cut
        // to length.
        calls.readTimeout = [](hid_device* handle, unsigned char* data, std::size_t length, int) {
            Device& device = *reinterpret_cast<Device*>(handle);
            ++device.reads;
            device.longestRead = std::max(device.longestRead, length);
            if (device.input.empty()) return 0;
            const auto report = device.input.front();
            device.input.pop_front();
            const std::size_t n = std::min(report.size(), length);
            std::copy_n(report.begin(), n, data);
            return static_cast<int>(n);
        };
        // The logged path lets the lifetime test check the order in which handles close.
        calls.close = [this](hid_device* handle) {
            log.push_back("close " + reinterpret_cast<Device*>(handle)->path);
        };
        return calls;
    }

    // An unknown path falls back to the first device, never failing.
    Device& device(const std::string& path) {
        for (Device& d : devices_) {
            if (d.path == path) return d;
        }
        return devices_.front();
    }

    // Read by the init call, so a test can make the library fail to start.
    int initResult = 0;
    std::vector<std::string> log;

private:
    // paths_ is a std::list, so each record's path pointer stays valid as later paths are added;
    // every record gets release 0x0105.
    void Add(const char* path, unsigned short vendorId, unsigned short productId, unsigned short usagePage,
             unsigned short usage, int interfaceNumber) {
        hid_device_info record{};
        paths_.push_back(path);
        record.path = paths_.back().data();
        record.vendor_id = vendorId;
        record.product_id = productId;
        record.release_number = 0x0105;
        record.usage_page = usagePage;
        record.usage = usage;
        record.interface_number = interfaceNumber;
        records_.push_back(record);
        devices_.push_back(Device{path, {}, 0, 0, 0});
    }

    std::list<std::string> paths_;
    std::vector<hid_device_info> records_;
    std::list<Device> devices_;
};

// Expects one init, one enumerate, one free of the same list, and no exit while the backend lives.
TEST(HidapiBackend, EnumerationCopiesEveryRecordWithAPathAndFreesTheList) {
    FakeHidapi hidapi;
    HidapiBackend backend(hidapi.Calls());
    const std::vector<HidInterfaceInfo> expected = {
        {"/dev/hidraw0", 0x3A7C, 0x5101, 0x0105, 0x0001, 0x0002, 0},
        {"/dev/hidraw1", 0x3A7C, 0x5101, 0x0105, 0xFF91, 0x0000, 2},
        {"/dev/hidraw2", 0x3A7C, 0x5103, 0x0105, 0xFF91, 0x0000, 2},
    };
    EXPECT_EQ(backend.Enumerate(), expected);
    EXPECT_EQ(hidapi.log, (std::vector<std::string>{"init", "enumerate 0 0", "free"}));
}

// With init at -1, the log must hold only "init": no enumerate or open, and no exit for a library
// that never started.
TEST(HidapiBackend, ALibraryThatCannotStartFindsNothing) {
    FakeHidapi hidapi;
    hidapi.initResult = -1;
    {
        HidDeviceManager manager(std::make_unique<HidapiBackend>(hidapi.Calls()));
        manager.AddDeviceId(0x3A7C, 0x5101, L"", kModel, kConnectionUsb);
        manager.EnumerateDevice();
        manager.SelectDeviceType(kModel);
        HidReport report{};
        EXPECT_FALSE(manager.SendReport(report));
        EXPECT_EQ(manager.ReadNotification(report), 2);
    }
    EXPECT_EQ(hidapi.log, std::vector<std::string>{"init"}) << "nothing is called, nor released";
}

// A 100-byte write and an empty write both return -1 before reaching the library, while 65 bytes
// pass. The read gets the 3-byte reply 0x0C, 0x0C, 0x00 into a 100-byte buffer, yet the library is
// handed at most 65 bytes.
TEST(HidapiBackend, ReadsAndWritesStayWithinOneReport) {
    FakeHidapi hidapi;
    HidapiBackend backend(hidapi.Calls());
    auto handle = backend.Open("/dev/hidraw1");
    ASSERT_TRUE(handle);
    std::vector<std::uint8_t> large(100, 0x0C);
    EXPECT_EQ(handle->Write(large), -1);
    EXPECT_EQ(handle->Write(std::span<const std::uint8_t>()), -1);
    EXPECT_EQ(hidapi.device("/dev/hidraw1").writes, 0);
    EXPECT_EQ(handle->Write(std::span(large).first(65)), 65);
    EXPECT_EQ(handle->Read(large, 30), 3);
    EXPECT_EQ(hidapi.device("/dev/hidraw1").longestRead, 65u);
    EXPECT_FALSE(backend.Open("/dev/hidraw9"));
}

// Whichever goes first, every handle is closed before the library is released, and it is released once.
TEST(HidapiBackend, TheLibraryOutlivesEveryHandle) {
    // On the backendFirst pass the backend is reset while both handles still live, so exit must
    // wait for the last close; the later reset does nothing.
    for (const bool backendFirst : {true, false}) {
        FakeHidapi hidapi;
        auto backend = std::make_unique<HidapiBackend>(hidapi.Calls());
        auto first = backend->Open("/dev/hidraw1");
        auto second = backend->Open("/dev/hidraw2");
        if (backendFirst) backend.reset();
        first.reset();
        second.reset();
        backend.reset();
        EXPECT_EQ(hidapi.log, (std::vector<std::string>{"init", "open /dev/hidraw1", "open /dev/hidraw2",
                                                        "close /dev/hidraw1", "close /dev/hidraw2", "exit"}))
            << (backendFirst ? "backend first" : "handles first");
    }
}

// The fault seam makes the Nth open, write or read fail at the library, as an unplugged or broken
// device would; the transport must give its failure result at once each time.
TEST(HidapiBackend, FailuresAtTheSeamGiveTheTransportsFailureResults) {
    using Call = IoFaults::Call;
    struct Case {
        const char* what;
        Call call;
        int nth;
        bool persistent;
        std::vector<bool> sent;  // three commands in a row
        int polled;              // then one notification read
        int writesThrough;       // writes that reached the library
        int readsThrough;        // reads that reached the library
    };
    // Worked trace for the first case: the first command does one empty read, then its write
    // fails. The next two each do a read, a write and an answer read, and the notification poll
    // reads once, giving 2 writes and 1 + 2 + 2 + 1 = 6 reads.
    const Case cases[] = {
        // Each command first reads what waits without waiting (here nothing); a failed write is not
        // followed by a read for its answer.
        {"the first write fails", Call::Write, 1, false, {false, true, true}, 0, 2, 6},
        {"the second write fails", Call::Write, 2, false, {true, false, true}, 0, 2, 6},
        // A failed read ends the command before it is written: the device is gone, asking again
        // changes nothing.
        {"the first read fails", Call::Read, 1, false, {false, true, true}, 0, 2, 5},
        {"every read fails", Call::Read, 1, true, {false, false, false}, 0, 0, 0},
        {"every write fails", Call::Write, 1, true, {false, false, false}, 0, 0, 4},
        {"the interface cannot be opened", Call::Open, 1, false, {false, false, false}, 2, 0, 0},
    };
    // Each case starts from a fresh fake and manager, and the fault is armed before enumeration,
    // so an Open fault can hit the first open.
    for (const Case& c : cases) {
        FakeHidapi hidapi;
        auto faults = std::make_shared<IoFaults>();
        HidDeviceManager manager(std::make_unique<HidapiBackend>(hidapi.Calls(), faults));
        manager.AddDeviceId(0x3A7C, 0x5101, L"", kModel, kConnectionUsb);
        faults->FailNth(c.call, c.nth, c.persistent);
        manager.EnumerateDevice();
        manager.SelectDeviceType(kModel);

        std::vector<bool> sent;
        for (int i = 0; i < 3; ++i) {
            HidReport report{0x0C, 0x21, 0x0B};
            const HidReport request = report;
            sent.push_back(manager.SendReport(report));
            // A send that failed must leave the caller's report unchanged.
            if (!sent.back()) {
                EXPECT_EQ(report, request) << c.what;
            }
        }
        HidReport buffer{};
        EXPECT_EQ(sent, c.sent) << c.what;
        EXPECT_EQ(manager.ReadNotification(buffer), c.polled) << c.what;
        const auto& device = hidapi.device("/dev/hidraw1");
        EXPECT_EQ(device.writes, c.writesThrough) << c.what;
        EXPECT_EQ(device.reads, c.readsThrough) << c.what;
    }
}

// The hotplug probe enumerates on the window thread while the worker enumerates and opens: hidapi's
// shared error text must never be freed by two threads at once, whichever backend makes the call.
TEST(HidapiBackend, CallsThatTouchTheLibrarysSharedStateNeverOverlap) {
    // inside counts calls in progress; a second entry sets overlapped, and the sleep widens the
    // window for a collision.
    std::atomic<int> inside = 0;
    std::atomic<bool> overlapped = false;
    const auto exclusive = [&] {
        if (++inside > 1) overlapped = true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        --inside;
    };
    FakeHidapi probeLibrary, workerLibrary;
    // Wraps init, exit, enumerate, open and close, but not write or read. The two fakes share
    // nothing, so only exclusion shared between backends can keep these calls apart.
    const auto guarded = [&](FakeHidapi& fake) {
        HidapiCalls calls = fake.Calls();
        calls.init = [exclusive] { return exclusive(), 0; };
        calls.exit = [exclusive] { return exclusive(), 0; };
        const auto enumerate = calls.enumerate;
        calls.enumerate = [exclusive, enumerate](unsigned short v, unsigned short p) {
            exclusive();
            return enumerate(v, p);
        };
        const auto open = calls.openPath;
        calls.openPath = [exclusive, open](const char* path) {
            exclusive();
            return open(path);
        };
        calls.close = [exclusive](hid_device*) { exclusive(); };
        return calls;
    };
    std::atomic<bool> stop = false;
    // Each pass builds and destroys a backend, so init, enumerate, free and exit all run on this
    // thread too.
    std::thread window([&] {
        while (!stop) HidapiBackend(guarded(probeLibrary)).Enumerate();
    });
    HidapiBackend worker(guarded(workerLibrary));
    for (int i = 0; i < 200; ++i) {
        worker.Enumerate();
        // The returned handle is discarded at once, so each iteration also runs a guarded close.
        worker.Open("/dev/hidraw1");
    }
    stop = true;
    window.join();
    EXPECT_FALSE(overlapped);
}

// nth counts from 1 and 0 never fails; persistent fails every call from nth on. Calls counts
// failed calls too, and Clear disarms the fault and restarts the count, so the next call is number
// 1.
TEST(IoFaults, FailsTheNthCallOnceOrForGood) {
    struct Case {
        int nth;
        bool persistent;
        std::vector<bool> fails;  // six calls
    };
    const Case cases[] = {
        {0, false, {false, false, false, false, false, false}},
        {1, false, {true, false, false, false, false, false}},
        {3, false, {false, false, true, false, false, false}},
        {3, true, {false, false, true, true, true, true}},
    };
    for (const Case& c : cases) {
        IoFaults faults;
        faults.FailNth(IoFaults::Call::Read, c.nth, c.persistent);
        std::vector<bool> fails;
        for (int i = 0; i < 6; ++i) {
            fails.push_back(faults.ShouldFail(IoFaults::Call::Read));
            EXPECT_FALSE(faults.ShouldFail(IoFaults::Call::Write)) << "other calls are counted apart";
        }
        EXPECT_EQ(fails, c.fails) << c.nth << (c.persistent ? " for good" : " once");
        EXPECT_EQ(faults.Calls(IoFaults::Call::Read), 6);
        faults.Clear();
        EXPECT_FALSE(faults.ShouldFail(IoFaults::Call::Read));
        EXPECT_EQ(faults.Calls(IoFaults::Call::Read), 1);
    }
}

}  // namespace
}  // namespace vantrel
