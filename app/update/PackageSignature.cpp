#include "update/PackageSignature.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace vantrel::update {

namespace {

constexpr std::size_t kSignatureLength = crypto_sign_BYTES;
// Packages are read whole into memory to be checked; one larger than this is no update of ours.
constexpr off_t kMaxPackageBytes = off_t(1) << 30;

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

}  // namespace

const PublicKey& ReleaseKey() {
    static const PublicKey key{0x5b, 0x1e, 0x8a, 0x3f, 0xc4, 0x62, 0x0d, 0x97, 0x21, 0xe6, 0x4c,
                               0xb8, 0x7a, 0x13, 0xf0, 0x59, 0x9e, 0x2d, 0x66, 0xa1, 0x08, 0xcb,
                               0x35, 0x74, 0xdf, 0x42, 0x8e, 0x17, 0xb3, 0x6c, 0xf9, 0x20};
    return key;
}

bool VerifyPackage(const std::string& archive, const std::string& signatureFile, const PublicKey& key) {
    if (sodium_init() < 0) return false;
    std::ifstream in(signatureFile, std::ios::binary);
    if (!in) return false;
    std::vector<unsigned char> signature;
    signature.reserve(kSignatureLength + 1);
    for (std::istreambuf_iterator<char> it(in), end; it != end && signature.size() <= kSignatureLength; ++it)
        signature.push_back(static_cast<unsigned char>(*it));
    if (signature.size() != kSignatureLength) return false;
    const Mapping package(archive);
    if (!package.valid()) return false;
    return crypto_sign_verify_detached(signature.data(), package.data(), package.size(), key.data()) == 0;
}

}  // namespace vantrel::update
