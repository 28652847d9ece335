// Update packages are taken only with a signature by the key the program trusts.
#include <gtest/gtest.h>
#include <sodium.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/TempDir.h"
#include "update/PackageSignature.h"

namespace vantrel::update {
namespace {

// Each KeyPair makes a new libsodium signing key pair, so `trusted` and `other` hold different
// keys.
struct KeyPair {
    PublicKey publicKey{};
    unsigned char secret[crypto_sign_SECRETKEYBYTES]{};
    KeyPair() { crypto_sign_keypair(publicKey.data(), secret); }
};

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The detached signature is exactly crypto_sign_BYTES long and is stored apart from the message,
// as in a .sig file.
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
    // ReleaseKey is the program's built-in key, which never signed this test archive.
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
             // Flips the lowest bit of byte 10.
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
    // A missing archive fails, and so does a missing signature file.
    EXPECT_FALSE(VerifyPackage(archive + ".missing", sig, trusted.publicKey));
    EXPECT_FALSE(VerifyPackage(archive, sig + ".missing", trusted.publicKey));
    // A changed archive no longer passes.
    Write(archive, content + " and more");
    // The old signature no longer matches the changed bytes.
    EXPECT_FALSE(VerifyPackage(archive, sig, trusted.publicKey));
}

// What the release machine's script signs, with the key it made, is what the program takes; a build given
// no key takes nothing.
TEST(PackageSignature, ThePackagesTheSigningScriptSignsPassWithTheKeyItPrints) {
    ASSERT_GE(sodium_init(), 0);
    // The signing script needs openssl, so without it the test is skipped.
    if (std::system("openssl version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl";
    const char* source = std::getenv("VANTREL_TEST_SOURCE_DIR");
    // The source folder comes from the environment, or the current folder when it is unset.
    const std::string script = std::string(source ? source : ".") + "/scripts/sign-update";
    test::TempDir temp;
    const std::string secret = temp.path() + "/release.pem", archive = temp.path() + "/p.zip";
    Write(archive, "PK\x03\x04 the package");

    const std::string hexFile = temp.path() + "/public.txt";
    // --new-key writes the secret key to `secret` and prints the public key as hex, which is
    // caught in hexFile.
    ASSERT_EQ(std::system(("'" + script + "' --new-key '" + secret + "' > '" + hexFile + "'").c_str()), 0);
    // Signing writes archive + ".sig", which the check below reads.
    ASSERT_EQ(std::system(("'" + script + "' '" + secret + "' '" + archive + "' >/dev/null").c_str()), 0);
    std::string hex;
    std::ifstream(hexFile) >> hex;
    PublicKey key{};
    // Converts the printed hex into the key's bytes; 0 means the whole key was read.
    ASSERT_EQ(sodium_hex2bin(key.data(), key.size(), hex.c_str(), hex.size(), nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(VerifyPackage(archive, archive + ".sig", key));
    EXPECT_FALSE(VerifyPackage(archive, archive + ".sig", PublicKey{})) << "no key";
    // The key is never made over an existing one.
    EXPECT_NE(std::system(("'" + script + "' --new-key '" + secret + "' 2>/dev/null").c_str()), 0);
}

}  // namespace
}  // namespace vantrel::update
