// Update packages are taken only with a signature by the key the program trusts.
#include <gtest/gtest.h>
#include <sodium.h>

#include <fstream>
#include <string>

#include "support/TempDir.h"
#include "update/PackageSignature.h"

namespace vantrel::update {
namespace {

struct KeyPair {
    PublicKey publicKey{};
    unsigned char secret[crypto_sign_SECRETKEYBYTES]{};
    KeyPair() { crypto_sign_keypair(publicKey.data(), secret); }
};

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Sign(const std::string& message, const KeyPair& key) {
    std::string signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(message.data()), message.size(), key.secret);
    return signature;
}

TEST(PackageSignature, OnlyTheTrustedKeysSignatureOfThisVeryArchivePasses) {
    ASSERT_GE(sodium_init(), 0);
    test::TempDir temp;
    const KeyPair trusted, other;
    const std::string archive = temp.path() + "/p.zip", sig = archive + ".sig";
    const std::string content = "PK\x03\x04 the package";
    Write(archive, content);

    Write(sig, Sign(content, trusted));
    EXPECT_TRUE(VerifyPackage(archive, sig, trusted.publicKey));
    EXPECT_FALSE(VerifyPackage(archive, sig, other.publicKey)) << "another key";
    EXPECT_FALSE(VerifyPackage(archive, sig, ReleaseKey()))
        << "the release key did not sign the test's package";

    const struct {
        const char* what;
        std::string signature;
    } refused[] = {
        {"by another key", Sign(content, other)},
        {"of another archive", Sign(content + "!", trusted)},
        {"one bit off",
         [&] {
             std::string s = Sign(content, trusted);
             s[10] ^= 1;
             return s;
         }()},
        {"too short", Sign(content, trusted).substr(1)},
        {"too long", Sign(content, trusted) + "x"},
        {"empty", ""},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        Write(sig, r.signature);
        EXPECT_FALSE(VerifyPackage(archive, sig, trusted.publicKey));
    }
    Write(sig, Sign(content, trusted));
    EXPECT_FALSE(VerifyPackage(archive + ".missing", sig, trusted.publicKey));
    EXPECT_FALSE(VerifyPackage(archive, sig + ".missing", trusted.publicKey));
    // A changed archive no longer passes.
    Write(archive, content + " and more");
    EXPECT_FALSE(VerifyPackage(archive, sig, trusted.publicKey));
}

}  // namespace
}  // namespace vantrel::update
