/*
 * Turns single-instance requests and their replies into text lines and back. Encoders write
 * activate, message or exchange lines. ParseInstanceMessage first caps the length by how the line
 * starts, then hands exchange lines to ParseExchange and checks message numbers against
 * IsAcceptedFromOutside. Exchange arguments travel as hex so that spaces in paths cannot split
 * them. The parsers return nullopt on anything that does not match exactly.
 */
#include "platform/InstanceMessage.h"

#include <algorithm>
#include <charconv>

namespace vantrel {

// A fixed allow-list: ParseInstanceMessage refuses any number not listed here, even in a
// well-formed line.
bool IsAcceptedFromOutside(std::uint32_t message) {
    switch (message) {
        case 1674:
        case 1690:
        case 1691:
        case 1692:
        case 1705:
        case 2022:
            return true;
        default:
            return false;
    }
}

namespace {

constexpr std::string_view kExchangePrefix = "exchange ";
constexpr char kHexDigits[] = "0123456789abcdef";

// Writes two lower-case digits per byte, high nibble first: "/a" gives "2f61".
std::string Hex(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 0xF];
    }
    return text;
}

// Accepts either case, so Unhex also takes upper-case digits even though Hex never writes them.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Empty for anything but an even number of hex digits, or for a NUL byte, which no path or name holds.
std::optional<std::string> Unhex(std::string_view text) {
    // The cap counts decoded bytes, so an argument may have at most 8192 hex digits.
    if (text.empty() || text.size() % 2 != 0 || text.size() / 2 > kMaxExchangeArgumentBytes)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0 || (high | low) == 0) return std::nullopt;
        bytes += static_cast<char>(high << 4 | low);
    }
    return bytes;
}

std::optional<InstanceMessage> ParseExchange(std::string_view line) {
    // Callers check IsExchangeLine first, so the prefix is known to be there.
    line.remove_prefix(kExchangePrefix.size());
    const std::size_t verbEnd = line.find(' ');
    // Zero means two spaces follow the prefix; npos means a verb with no arguments.
    if (verbEnd == 0 || verbEnd == std::string_view::npos) return std::nullopt;
    const std::string_view verb = line.substr(0, verbEnd);
    for (const char c : verb)
        if (!((c >= 'a' && c <= 'z') || c == '-')) return std::nullopt;
    std::vector<std::string> arguments;
    line.remove_prefix(verbEnd);
    while (!line.empty()) {
        // Each argument needs exactly one space before it, and a third argument is refused. A
        // doubled or trailing space yields an empty piece, which Unhex rejects.
        if (line.front() != ' ' || arguments.size() == 2) return std::nullopt;
        line.remove_prefix(1);
        const std::size_t end = std::min(line.find(' '), line.size());
        std::optional<std::string> argument = Unhex(line.substr(0, end));
        if (!argument) return std::nullopt;
        arguments.push_back(std::move(*argument));
        line.remove_prefix(end);
    }
    if (arguments.empty()) return std::nullopt;
    return InstanceMessage::Exchange(std::string(verb), std::move(arguments));
}

}  // namespace

bool IsExchangeLine(std::string_view line) {
    return line.starts_with(kExchangePrefix);
}

std::size_t MaxInstanceLineLength(std::string_view start) {
    const std::size_t common = std::min(start.size(), kExchangePrefix.size());
    // Only what has arrived so far is compared, so a partial start such as "exc", or an empty one,
    // gets the exchange limit of 64 + 2 * 8193 = 16450 until it departs from the prefix.
    return start.substr(0, common) == kExchangePrefix.substr(0, common) ? kMaxExchangeLineLength
                                                                        : kMaxInstanceLineLength;
}

std::string EncodeInstanceReply(bool ok, std::string_view reason) {
    if (ok) return "ok\n";
    std::string line = "error ";
    // One line whatever the reason holds.
    for (const char c : reason) line += (c == '\n' || c == '\r') ? ' ' : c;
    return line + "\n";
}

InstanceReplyLine ParseInstanceReply(std::string_view line) {
    // Only the exact line "ok" counts as success; "error" without its trailing space gets the
    // fixed sentence.
    if (line == "ok") return {true, {}};
    constexpr std::string_view kError = "error ";
    if (line.starts_with(kError)) return {false, std::string(line.substr(kError.size()))};
    return {false, "The running program gave an answer that is not understood."};
}

std::string EncodeInstanceMessage(const InstanceMessage& message) {
    if (message.kind == InstanceMessage::Kind::Activate) return "activate\n";
    if (message.kind == InstanceMessage::Kind::Exchange) {
        std::string line = std::string(kExchangePrefix) + message.verb;
        // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on " " + Hex(...).
        for (const std::string& argument : message.arguments) {
            line += ' ';
            line += Hex(argument);
        }
        return line + "\n";
    }
    // Window messages take this remaining branch: Window(1691, 610, 0) encodes as "message 1691
    // 610 0".
    return "message " + std::to_string(message.message) + " " + std::to_string(message.wParam) + " " +
           std::to_string(message.lParam) + "\n";
}

namespace {

template <class T>
bool TakeNumber(std::string_view& text, T& value) {
    // Each number needs exactly one space before it. from_chars takes no plus sign, fails on
    // values out of the type's range, and rejects a minus sign for the unsigned message number.
    if (text.empty() || text.front() != ' ') return false;
    text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

}  // namespace

std::optional<InstanceMessage> ParseInstanceMessage(std::string_view line) {
    // The length limit is applied before any parsing, with the larger limit only for lines that
    // begin like exchange requests.
    if (line.size() > MaxInstanceLineLength(line)) return std::nullopt;
    if (line == "activate") return InstanceMessage::Activate();
    if (IsExchangeLine(line)) return ParseExchange(line);
    constexpr std::string_view kPrefix = "message";
    if (!line.starts_with(kPrefix)) return std::nullopt;
    line.remove_prefix(kPrefix.size());
    InstanceMessage message = InstanceMessage::Window(0, 0, 0);
    if (!TakeNumber(line, message.message) || !TakeNumber(line, message.wParam) ||
        !TakeNumber(line, message.lParam) || !line.empty()) {
        return std::nullopt;
    }
    if (!IsAcceptedFromOutside(message.message)) return std::nullopt;
    return message;
}

}  // namespace vantrel
