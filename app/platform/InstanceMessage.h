#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel {

// What one copy of the program may ask the running copy over its single-instance socket. Each request
// is one line of ASCII:
//   "activate\n"                          come forward (a second copy was started)
//   "message <msg> <wParam> <lParam>\n"   a window message for the main window, decimal numbers
//   "exchange <verb> <hex> [<hex>]\n"     a file operation of the command line (a lower-case verb and
//                                         one or two arguments, each its bytes in hexadecimal, so a
//                                         path may hold spaces and any byte but NUL); answered with
//                                         one line, "ok" or "error <sentence>", once performed
// Only the window messages that the main window takes from any sender are accepted.
struct InstanceMessage {
    enum class Kind { Activate, WindowMessage, Exchange };
    Kind kind = Kind::Activate;
    std::uint32_t message = 0;
    std::int64_t wParam = 0;
    std::int64_t lParam = 0;
    // Exchange: what to do and with what (paths absolute: the running copy has a working folder of its
    // own).
    std::string verb{};
    std::vector<std::string> arguments{};

    static InstanceMessage Activate() { return {}; }
    static InstanceMessage Window(std::uint32_t msg, std::int64_t wParam, std::int64_t lParam) {
        return {Kind::WindowMessage, msg, wParam, lParam};
    }
    static InstanceMessage Exchange(std::string verb, std::vector<std::string> arguments) {
        return {Kind::Exchange, 0, 0, 0, std::move(verb), std::move(arguments)};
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
// An exchange request carries up to two arguments of a path's length, each byte as two digits.
constexpr std::size_t kMaxExchangeArgumentBytes = 4096;
constexpr std::size_t kMaxExchangeLineLength = 64 + 2 * (2 * kMaxExchangeArgumentBytes + 1);
// Whether a whole line is meant as an exchange request.
bool IsExchangeLine(std::string_view line);
// The longest line a request of this kind may take: `start` is what has arrived of it so far.
std::size_t MaxInstanceLineLength(std::string_view start);

// The answer line to an exchange request: "ok", or "error " and the reason on one line.
std::string EncodeInstanceReply(bool ok, std::string_view reason);
struct InstanceReplyLine {
    bool ok = false;
    std::string reason;
};
// A reply line without its line break; anything but "ok" counts as an error.
InstanceReplyLine ParseInstanceReply(std::string_view line);

}  // namespace vantrel
