/*
 * Checks how the program turns a variable's text into a request for simulated links, and when it
 * builds a StandIn instead of calling the system backend factory. The first test runs a table of
 * inputs through ParseStandInRequest. The second counts factory calls to show that the factory
 * runs only when no known kind is named.
 */
#include <gtest/gtest.h>

#include "sim/ProgramBackend.h"

namespace vantrel::sim {
namespace {

TEST(ProgramBackend, ReadsTheKindsTheVariableNames) {
    struct Case {
        const char* value;
        std::vector<ConnectionKind> kinds;
        std::vector<std::string> unknown;
        bool slow = false;
    };
    // Names are trimmed and matched regardless of case, repeats and empty items drop out, unknown
    // names are kept in input order, and "slow" sets the flag instead of naming a kind.
    const Case cases[] = {
        {"usb", {kConnectionUsb}, {}},
        {"receiver", {kConnectionReceiver}, {}},
        {"bluetooth", {kConnectionBluetooth}, {}},
        {"usb,receiver", {kConnectionUsb, kConnectionReceiver}, {}},
        {" Receiver , USB ,bluetooth", {kConnectionReceiver, kConnectionUsb, kConnectionBluetooth}, {}},
        {"usb,usb", {kConnectionUsb}, {}},
        {"usb,,", {kConnectionUsb}, {}},
        {"usb,cable,2.4g", {kConnectionUsb}, {"cable", "2.4g"}},
        {"", {}, {}},
        {"0", {}, {"0"}},
        {"receiver, Slow", {kConnectionReceiver}, {}, true},
    };
    for (const Case& c : cases) {
        const StandInRequest request = ParseStandInRequest(c.value);
        EXPECT_EQ(request.kinds, c.kinds) << c.value;
        EXPECT_EQ(request.unknown, c.unknown) << c.value;
        EXPECT_EQ(request.slow, c.slow) << c.value;
    }
}

// Stands for the system's HID library, which tests never reach.
class NoDevices final : public HidBackend {
public:
    std::vector<HidInterfaceInfo> Enumerate() override { return {}; }
    std::unique_ptr<HidHandle> Open(const std::string&) override { return nullptr; }
};

TEST(ProgramBackend, UsesTheStandInOnlyWhenKindsAreNamed) {
    int systemBackends = 0;
    const auto system = [&] {
        ++systemBackends;
        return std::make_unique<NoDevices>();
    };
    // A null pointer plays an unset variable. Null, empty and unknown-only values all fall back to
    // the factory, so it runs three times.
    for (const char* value : {static_cast<const char*>(nullptr), "", "mouse"}) {
        const ProgramBackend chosen = MakeProgramBackend(value, system);
        EXPECT_TRUE(chosen.backend);
        EXPECT_FALSE(chosen.standIn) << (value ? value : "unset");
    }
    EXPECT_EQ(systemBackends, 3);

    const ProgramBackend chosen = MakeProgramBackend("usb,bluetooth,mouse", system);
    EXPECT_EQ(systemBackends, 3);
    ASSERT_TRUE(chosen.standIn);
    EXPECT_EQ(chosen.unknownKinds, std::vector<std::string>{"mouse"});
    EXPECT_TRUE(chosen.standIn->IsPlugged(kConnectionUsb));
    EXPECT_FALSE(chosen.standIn->IsPlugged(kConnectionReceiver));
    EXPECT_TRUE(chosen.standIn->IsPlugged(kConnectionBluetooth));
    // Two plugged links with three collections each give six interfaces.
    EXPECT_EQ(chosen.backend->Enumerate().size(), 6u);
}

}  // namespace
}  // namespace vantrel::sim
