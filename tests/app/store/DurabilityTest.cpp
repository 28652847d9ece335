#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include <chrono>
#include <random>

#include "StoreTestSupport.h"
#include "store/ConfigDefaults.h"

namespace vantrel {
namespace {

using test::RawDb;
using test::StoreFolder;

constexpr int kProfiles = 5;
constexpr int kSlots = kProfiles * 10;
constexpr int kMacroEvery = 7;

// Write number n goes to one of fifty values (a DPI stage of a profile); every seventh also replaces a
// macro's events by 1 + n % 50 events that all carry n.
int SlotProfile(int n) {
    return 1 + n % kProfiles;
}
std::wstring SlotKey(int n) {
    return L"dpi_group" + std::to_wstring(n / kProfiles % 10) + L"_value";
}
int Slot(int n) {
    return n % kSlots;
}
int EventCount(int n) {
    return 1 + n % 50;
}

bool Write(ConfigStore& store, int n) {
    if (!store.SetConfigValue(SlotProfile(n), SlotKey(n), std::to_wstring(n))) return false;
    if (n % kMacroEvery != 0) return true;
    std::vector<MacroEventRecord> events;
    for (int i = 0; i < EventCount(n); ++i) events.push_back({0, 1, 1, i, n, 5, std::to_wstring(n)});
    return store.ReplaceMacroEvents(1, events);
}

// The newest write to a slot at or before `last`; 0 when none.
int LatestFor(int slot, int last) {
    for (int n = last; n >= 1; --n) {
        if (Slot(n) == slot) return n;
    }
    return 0;
}

// What the file holds after the writer died having reported every write up to `reported`: each value
// and the macro are those of the last reported write, or of the one after it (committed, then killed
// before it could report). Empty when that is so.
std::string CheckFile(const StoreFolder& data, int reported) {
    std::string problems;
    ConfigStore store;
    if (!store.OpenDatabase(data.folder(), L"M1")) return "the file does not open";
    for (int slot = 0; slot < kSlots; ++slot) {
        std::wstring value;
        const int n = LatestFor(slot, reported);
        // Slot s is written by numbers congruent to s, so its profile and key are those of s itself.
        if (!store.GetConfigValue(SlotProfile(slot), SlotKey(slot), value)) return "a value is gone";
        const int stored = ConfigValueToInt(value);
        if (stored != n && !(stored == reported + 1 && Slot(reported + 1) == slot))
            problems += "slot " + std::to_string(slot) + " holds " + std::to_string(stored) + ", expected " +
                        std::to_string(n) + "; ";
    }
    std::vector<MacroEventRecord> events;
    store.ListMacroEvents(1, events);
    const int macroWrite = events.empty() ? 0 : ConfigValueToInt(events[0].text);
    const int expected = reported / kMacroEvery * kMacroEvery;
    const int next = (reported + 1) % kMacroEvery == 0 ? reported + 1 : expected;
    if (macroWrite != expected && macroWrite != next)
        problems += "macro from write " + std::to_string(macroWrite) + "; ";
    if (static_cast<int>(events.size()) != (macroWrite == 0 ? 0 : EventCount(macroWrite)))
        problems += "macro with " + std::to_string(events.size()) + " events; ";
    for (const auto& event : events) {
        if (ConfigValueToInt(event.text) != macroWrite) problems += "events of two writes mixed; ";
    }
    store.CloseDatabase();
    const std::string integrity = RawDb(data.File(L"M1")).One("PRAGMA integrity_check");
    if (integrity != "ok") problems += "integrity: " + integrity;
    return problems;
}

// A writer process is killed at random moments while it writes; it reports each committed write
// through a pipe. After every kill the file opens, is sound, and holds every reported write.
TEST(Durability, KillingTheWriterLosesNoReportedWriteAndNeverDamagesTheFile) {
    StoreFolder data;
    {
        ConfigStore store;
        ASSERT_TRUE(store.OpenDatabase(data.folder(), L"M1"));
        ASSERT_TRUE(store.CreateDefaultProfiles(L"P"));
        for (int n = 1; n <= kSlots; ++n) ASSERT_TRUE(store.SetConfigValue(SlotProfile(n), SlotKey(n), L"0"));
        ASSERT_EQ(store.AddMacroNamed(L"m"), 1);
    }
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMs(2, 80);
    int reported = 0;
    // A slow machine (ThreadSanitizer, both cores busy) writes less in each round: the rounds go on until
    // every slot was written, so the count checked below does not depend on the machine's speed.
    for (int round = 0; round < 15 || (reported <= kSlots && round < 100); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            ConfigStore store;
            if (!store.OpenDatabase(data.folder(), L"M1")) ::_exit(2);
            for (int n = reported + 1;; ++n) {
                if (!Write(store, n)) ::_exit(3);
                if (::write(fds[1], &n, sizeof n) != sizeof n) ::_exit(4);
            }
        }
        ::close(fds[1]);
        const int delay = delayMs(random);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay);
        auto drain = [&](int timeoutMs) {
            pollfd readable{fds[0], POLLIN, 0};
            while (::poll(&readable, 1, timeoutMs) > 0) {
                int n = 0;
                if (::read(fds[0], &n, sizeof n) != sizeof n) return;
                reported = n;
            }
        };
        while (std::chrono::steady_clock::now() < deadline) drain(1);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        drain(0);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
        EXPECT_EQ(CheckFile(data, reported), "")
            << "killed after " << delay << " ms, " << reported << " writes";
    }
    EXPECT_GT(reported, kSlots);  // the rounds did write, so the checks above checked something
}

}  // namespace
}  // namespace vantrel
