// Replays the XML fuzzer's seed corpus and every input that ever crashed it through the fuzz target, so
// an ordinary test run keeps them fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/xml_fuzz_target.h"

namespace {

namespace fs = std::filesystem;

// The source tree comes from VANTREL_TEST_SOURCE_DIR, which ctest sets; run by hand without it, the
// tree this file was compiled from is used.
fs::path FixturesDir() {
    const char* source = std::getenv("VANTREL_TEST_SOURCE_DIR");
    const fs::path root =
        source && *source ? fs::path(source) : fs::path(__FILE__).parent_path().parent_path().parent_path();
    return root / "tests" / "fixtures";
}

std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        if (entry.is_regular_file() && entry.path().filename() != ".keep") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

void ReplayAll(const fs::path& dir) {
    for (const fs::path& file : FilesIn(dir)) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        RunXmlFuzzInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
}

TEST(XmlCorpusReplay, SeedCorpusRunsCleanly) {
    const fs::path dir = FixturesDir() / "xml_corpus";
    ASSERT_GE(FilesIn(dir).size(), 10u) << dir;
    ReplayAll(dir);
}

TEST(XmlCorpusReplay, EveryFormerCrashRunsCleanly) {
    const fs::path dir = FixturesDir() / "xml_crashes";
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    ReplayAll(dir);
}

}  // namespace
