#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// What one copy of the program may ask the running copy over its single-instance socket. Each request
// is one line of ASCII:
//   "activate\n"                          come forward (a second copy was started)
//   "message <msg> <wParam> <lParam>\n"   a window message for the main window, decimal numbers
// Only the window messages that the main window takes from any sender are accepted.
struct InstanceMessage {
    enum class Kind { Activate, WindowMessage };
    Kind kind = Kind::Activate;
    std::uint32_t message = 0;
    std::int64_t wParam = 0;
    std::int64_t lParam = 0;

    static InstanceMessage Activate() { return {}; }
    static InstanceMessage Window(std::uint32_t msg, std::int64_t wParam, std::int64_t lParam) {
        return {Kind::WindowMessage, msg, wParam, lParam};
    }
    bool operator==(const InstanceMessage&) const = default;
};

// Window messages the running copy accepts from other processes: the tray callback, the external exit
// request and the others the main window takes from any sender.
bool IsAcceptedFromOutside(std::uint32_t message);

// The external request that ends the running program.
constexpr std::uint32_t kExitRequestMessage = 1691;
constexpr std::int64_t kExitRequestCode = 610;

std::string EncodeInstanceMessage(const InstanceMessage& message);
// One line without its line break; nullopt for anything malformed or not accepted.
std::optional<InstanceMessage> ParseInstanceMessage(std::string_view line);

constexpr std::size_t kMaxInstanceLineLength = 80;

}  // namespace vantrel
