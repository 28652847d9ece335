#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::update {

enum class PackageKind { Driver, Firmware };

// What an offered version is called on the server and inside its archive.
struct PackageNames {
    std::string archive;
    // The file to start, first found first: for the driver a Debian package or an installer, for the
    // firmware the update tool.
    std::vector<std::string> starters;
};

// Versions become file names and addresses: only digits in dot-separated groups ("1.2.0.3") pass.
bool IsVersionText(std::string_view version);

// Empty names for a version that does not pass.
PackageNames NamesFor(PackageKind kind, std::string_view version);

// "<base>//<archive>", the way packages have always been addressed.
std::string PackageAddress(std::string_view base, std::string_view archive);

}  // namespace vantrel::update
