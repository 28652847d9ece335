#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "device_access/ConnectionKind.h"
#include "device_access/HidBackend.h"
#include "sim/StandIn.h"

namespace vantrel::sim {

// The environment variable that lets anyone try the program without the mouse.
inline constexpr const char* kStandInVariable = "VANTREL_STAND_IN";

// When set, the program writes what the stand-in mouse holds into this file as it ends.
inline constexpr const char* kStandInReportVariable = "VANTREL_STAND_IN_REPORT";

// What a value of the variable asks for: "usb", "receiver", "bluetooth", or a comma list of them
// (blanks and case ignored, repeats once); "slow" among them makes the mouse answer late, as one far
// from its receiver does.
struct StandInRequest {
    std::vector<ConnectionKind> kinds;
    bool slow = false;
    // Names that are none of these, for the program to tell the user.
    std::vector<std::string> unknown;
};
StandInRequest ParseStandInRequest(std::string_view value);

struct ProgramBackend {
    std::unique_ptr<HidBackend> backend;
    // The stand-in behind the backend, null for the real devices; hotplug wiring listens to it.
    std::shared_ptr<StandIn> standIn;
    std::vector<std::string> unknownKinds;
};

// How late a slow stand-in answers.
inline constexpr std::chrono::milliseconds kSlowAnswer{20};

// The backend the program uses: the stand-in with the kinds the value names plugged in (its mouse on
// and reporting its battery now and then), or, when it names none, the system's devices through
// `systemBackend` (hidapi unless given).
ProgramBackend MakeProgramBackend(const char* standInValue,
                                  const std::function<std::unique_ptr<HidBackend>()>& systemBackend = {});
// The same, from the process environment.
ProgramBackend MakeProgramBackend();

}  // namespace vantrel::sim
