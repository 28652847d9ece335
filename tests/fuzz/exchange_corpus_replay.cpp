// Replays the exchange import fuzzer's seed corpus, and any input that ever failed its checks, through
// the fuzz target.
#include <gtest/gtest.h>

#include "fuzz/exchange_fuzz_target.h"
#include "support/CorpusReplay.h"

namespace {

using vantrel::test::CorpusFiles;
using vantrel::test::FixturesDir;
using vantrel::test::ReplayCorpus;

TEST(ExchangeCorpusReplay, EveryInputRunsCleanly) {
    const auto dir = FixturesDir() / "exchange_corpus";
    ASSERT_GE(CorpusFiles(dir).size(), 15u) << dir;
    ReplayCorpus(dir, RunExchangeFuzzInput);
}

}  // namespace
