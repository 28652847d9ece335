#pragma once

#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::test {

// Archives as update packages come, and as hostile ones are made.
struct ZipEntry {
    std::string name;
    std::string content;
    // A Unix file mode recorded for the entry (a link, a folder); none by default.
    unsigned unixMode = 0;
    // The size the archive claims instead of the real one, and a wrong checksum.
    std::optional<std::uint64_t> claimedSize{};
    bool wrongChecksum = false;
};

inline void MakeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const ZipEntry& e : entries) {
        zip_fileinfo info{};
        info.external_fa = uLong(e.unixMode) << 16;
        const uLong versionMadeBy = e.unixMode ? (3u << 8) | 20u : 20u;
        const bool raw = e.claimedSize || e.wrongChecksum;
        ASSERT_EQ(zipOpenNewFileInZip4_64(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                          raw ? 0 : Z_DEFLATED, raw ? 0 : Z_DEFAULT_COMPRESSION, raw ? 1 : 0,
                                          -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                          versionMadeBy, 0, 1),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, e.content.data(), unsigned(e.content.size())), ZIP_OK);
        if (raw) {
            uLong crc = crc32(0, reinterpret_cast<const Bytef*>(e.content.data()), uInt(e.content.size()));
            if (e.wrongChecksum) crc ^= 1;
            ASSERT_EQ(zipCloseFileInZipRaw64(zip, e.claimedSize.value_or(e.content.size()), crc), ZIP_OK);
        } else {
            ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
        }
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

}  // namespace vantrel::test
