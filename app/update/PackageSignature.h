#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vantrel::update {

using PublicKey = std::array<std::uint8_t, 32>;

// The public half of the key update packages are signed with (scripts/sign-update), built in with
// -DVANTREL_RELEASE_KEY. Its secret half belongs on the release machine only; a package signed by another
// key (a test's, or a tampered package) is never started. All zeros in a build given no key: such a build
// trusts no package.
const PublicKey& ReleaseKey();

// Whether `signatureFile` holds a detached Ed25519 signature of the whole of `archive` by `key`. A
// signature file of any other length, an unreadable file, a signature by another key or a key of all zeros
// is false.
bool VerifyPackage(const std::string& archive, const std::string& signatureFile, const PublicKey& key);

}  // namespace vantrel::update
