/*
 * Checks a detached libsodium signature over a whole package file against a key built in from a
 * hex macro. Mapping maps the package read-only for the single verify call, and VerifyPackage
 * checks the signature file's length before the package is touched.
 */
#include "update/PackageSignature.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace vantrel::update {

namespace {

constexpr std::size_t kSignatureLength = crypto_sign_BYTES;
// Packages are read whole into memory to be checked; one larger than this is no update of ours.
constexpr off_t kMaxPackageBytes = off_t(1) << 30;

// Maps a regular file of at most kMaxPackageBytes read-only. valid stays false for a missing file,
// a link (O_NOFOLLOW), a device or a file that is too large. An empty file is valid with no
// mapping, since mmap refuses a length of zero. The descriptor is closed at once; the mapping
// stays usable until destruction.
class Mapping {
public:
    explicit Mapping(const std::string& path) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) return;
        struct stat st {};
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxPackageBytes) {
            size_ = std::size_t(st.st_size);
            if (size_ == 0) {
                valid_ = true;
            } else {
                void* data = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
                if (data != MAP_FAILED) {
                    data_ = static_cast<const unsigned char*>(data);
                    valid_ = true;
                }
            }
        }
        close(fd);
    }
    ~Mapping() {
        if (data_) munmap(const_cast<unsigned char*>(data_), size_);
    }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    bool valid() const { return valid_; }
    const unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    bool valid_ = false;
};

#ifdef VANTREL_RELEASE_KEY
constexpr std::string_view kReleaseKeyHex = VANTREL_RELEASE_KEY;
#else
constexpr std::string_view kReleaseKeyHex;
#endif

constexpr int HexDigit(char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c - 'A' + 10;
}

// All zeros, no key at all, without 64 hex digits (the build checks them).
constexpr PublicKey KeyFromHex(std::string_view hex) {
    PublicKey key{};
    if (hex.size() != key.size() * 2) return key;
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = std::uint8_t(HexDigit(hex[2 * i]) * 16 + HexDigit(hex[2 * i + 1]));
    return key;
}

}  // namespace

const PublicKey& ReleaseKey() {
    static constexpr PublicKey key = KeyFromHex(kReleaseKeyHex);
    return key;
}

bool VerifyPackage(const std::string& archive, const std::string& signatureFile, const PublicKey& key) {
    // No key trusts nothing.
    if (key == PublicKey{} || sodium_init() < 0) return false;
    std::ifstream in(signatureFile, std::ios::binary);
    if (!in) return false;
    std::vector<unsigned char> signature;
    signature.reserve(kSignatureLength + 1);
    // Reading stops one byte past a signature's length, so a longer file is detected without
    // reading it whole. A 65-byte file yields 65 bytes against the 64 of crypto_sign_BYTES and
    // fails.
    for (std::istreambuf_iterator<char> it(in), end; it != end && signature.size() <= kSignatureLength; ++it)
        signature.push_back(static_cast<unsigned char>(*it));
    if (signature.size() != kSignatureLength) return false;
    // The package is opened only once the signature has the right length.
    const Mapping package(archive);
    if (!package.valid()) return false;
    // The mapped bytes are verified as one message; 0 means the signature matches.
    return crypto_sign_verify_detached(signature.data(), package.data(), package.size(), key.data()) == 0;
}

}  // namespace vantrel::update
