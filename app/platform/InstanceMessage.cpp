#include "platform/InstanceMessage.h"

#include <charconv>

namespace vantrel {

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

std::string EncodeInstanceMessage(const InstanceMessage& message) {
    if (message.kind == InstanceMessage::Kind::Activate) return "activate\n";
    return "message " + std::to_string(message.message) + " " + std::to_string(message.wParam) + " " +
           std::to_string(message.lParam) + "\n";
}

namespace {

template <class T>
bool TakeNumber(std::string_view& text, T& value) {
    if (text.empty() || text.front() != ' ') return false;
    text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

}  // namespace

std::optional<InstanceMessage> ParseInstanceMessage(std::string_view line) {
    if (line.size() > kMaxInstanceLineLength) return std::nullopt;
    if (line == "activate") return InstanceMessage::Activate();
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
