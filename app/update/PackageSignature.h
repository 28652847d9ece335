#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vantrel::update {

using PublicKey = std::array<std::uint8_t, 32>;

// The public half of the key update packages are signed with. Its secret half belongs on the release
// machine only; a build signed by another key (a test's, or a tampered package) is never started.
const PublicKey& ReleaseKey();

// Whether `signatureFile` holds a detached Ed25519 signature of the whole of `archive` by `key`. A
// signature file of any other length, an unreadable file or a signature by another key is false.
bool VerifyPackage(const std::string& archive, const std::string& signatureFile, const PublicKey& key);

}  // namespace vantrel::update
