/*
 * Turns an offered version into the archive name, the starter names and the download address. A
 * version that is not plain dotted digits yields empty names, which RunUpdate refuses as
 * NotVersion.
 */
#include "update/PackageNames.h"

namespace vantrel::update {

namespace {

constexpr std::size_t kMaxVersionLength = 32;

}  // namespace

bool IsVersionText(std::string_view version) {
    if (version.empty() || version.size() > kMaxVersionLength) return false;
    bool digitBefore = false;
    for (char c : version) {
        if (c >= '0' && c <= '9') {
            digitBefore = true;
        } else if (c == '.' && digitBefore) {
            digitBefore = false;
        } else {
            return false;
        }
    }
    return digitBefore;
}

PackageNames NamesFor(PackageKind kind, std::string_view version) {
    if (!IsVersionText(version)) return {};
    const std::string v(version);
    if (kind == PackageKind::Driver)
        return {"Zorvan-Driver-" + v + ".zip",
                {"Vell-Mouse-" + v + ".deb", "zorvan-" + v, "Zorvan-Driver-" + v}};
    return {"FirmwareUpdateTool-" + v + ".zip", {"FirmwareUpdateTool-" + v}};
}

std::string PackageAddress(std::string_view base, std::string_view archive) {
    return std::string(base) + "//" + std::string(archive);
}

}  // namespace vantrel::update
