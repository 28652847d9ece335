#include "sim/ProgramBackend.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "device_access/HidapiBackend.h"

namespace vantrel::sim {

namespace {

constexpr std::chrono::seconds kProgramHeartbeat{10};

std::string Trimmed(std::string_view text) {
    // Characters are passed as unsigned char because isspace and tolower are undefined for
    // negative values other than EOF.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

StandInRequest ParseStandInRequest(std::string_view value) {
    StandInRequest request;
    while (true) {
        const std::size_t comma = value.find(',');
        // Example: "USB, slow,,foo,usb" gives kinds {usb}, slow set and unknown {"foo"}; the empty
        // item between the commas is skipped.
        const std::string name = Trimmed(value.substr(0, comma));
        ConnectionKind kind = kConnectionNone;
        if (name == "usb") {
            kind = kConnectionUsb;
        } else if (name == "receiver") {
            kind = kConnectionReceiver;
        } else if (name == "bluetooth") {
            kind = kConnectionBluetooth;
        } else if (name == "slow") {
            request.slow = true;
        } else if (!name.empty()) {
            request.unknown.push_back(name);
        }
        if (kind != kConnectionNone &&
            std::find(request.kinds.begin(), request.kinds.end(), kind) == request.kinds.end())
            request.kinds.push_back(kind);
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
    }
    return request;
}

ProgramBackend MakeProgramBackend(const char* standInValue,
                                  const std::function<std::unique_ptr<HidBackend>()>& systemBackend) {
    ProgramBackend result;
    const StandInRequest request = ParseStandInRequest(standInValue ? standInValue : "");
    result.unknownKinds = request.unknown;
    // A value with only unknown names or only "slow" names no kind, so it still leads to the
    // system backend.
    if (request.kinds.empty()) {
        result.backend = systemBackend ? systemBackend() : MakeHidapiBackend();
        return result;
    }
    StandInOptions options;
    options.heartbeat = kProgramHeartbeat;
    result.standIn = StandIn::Create(options);
    for (const ConnectionKind kind : request.kinds) result.standIn->Plug(kind);
    if (request.slow) result.standIn->SetAnswerMode(AnswerMode::Late, kSlowAnswer);
    result.backend = result.standIn->MakeBackend();
    return result;
}

ProgramBackend MakeProgramBackend() {
    return MakeProgramBackend(std::getenv(kStandInVariable));
}

}  // namespace vantrel::sim
