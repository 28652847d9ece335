#pragma once

// Replaying a fuzzer's inputs kept below tests/fixtures through its target, so that an ordinary test
// run keeps every input that ever mattered fixed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace vantrel::test {

// The source tree comes from VANTREL_TEST_SOURCE_DIR, which ctest sets; run by hand without it, the
// tree this file was compiled from is used.
inline std::filesystem::path FixturesDir() {
    const char* source = std::getenv("VANTREL_TEST_SOURCE_DIR");
    const std::filesystem::path root =
        source && *source ? std::filesystem::path(source)
                          : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    return root / "tests" / "fixtures";
}

// The inputs in a corpus folder, in name order; none when it is missing.
inline std::vector<std::filesystem::path> CorpusFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error))
        if (entry.is_regular_file() && entry.path().filename() != ".keep") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Runs every input of the folder through `target`, naming the file in any failure.
inline void ReplayCorpus(const std::filesystem::path& dir, void (*target)(const std::uint8_t*, std::size_t)) {
    for (const std::filesystem::path& file : CorpusFiles(dir)) {
        SCOPED_TRACE(file.string());
        const std::string bytes = ReadFile(file.string());
        target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
}

}  // namespace vantrel::test
