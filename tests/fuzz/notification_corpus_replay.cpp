// Replays the notification fuzzer's seed corpus through the fuzz target, so an ordinary test run keeps
// every input that ever mattered fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/notification_fuzz_target.h"

namespace {

namespace fs = std::filesystem;

fs::path CorpusDir() {
    const char* source = std::getenv("VANTREL_TEST_SOURCE_DIR");
    const fs::path root =
        source && *source ? fs::path(source) : fs::path(__FILE__).parent_path().parent_path().parent_path();
    return root / "tests" / "fixtures" / "notification_corpus";
}

TEST(NotificationCorpusReplay, EveryInputRunsCleanly) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(CorpusDir()))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 8u) << CorpusDir();
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        RunNotificationFuzzInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
}

}  // namespace
