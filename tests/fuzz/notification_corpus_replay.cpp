// Replays the notification fuzzer's seed corpus through the fuzz target.
#include <gtest/gtest.h>

#include "fuzz/notification_fuzz_target.h"
#include "support/CorpusReplay.h"

namespace {

using vantrel::test::CorpusFiles;
using vantrel::test::FixturesDir;
using vantrel::test::ReplayCorpus;

TEST(NotificationCorpusReplay, EveryInputRunsCleanly) {
    const auto dir = FixturesDir() / "notification_corpus";
    ASSERT_GE(CorpusFiles(dir).size(), 8u) << dir;
    ReplayCorpus(dir, RunNotificationFuzzInput);
}

}  // namespace
