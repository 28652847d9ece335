// Replays the XML fuzzer's seed corpus and every input that ever crashed it through the fuzz target.
#include <gtest/gtest.h>

#include "fuzz/xml_fuzz_target.h"
#include "support/CorpusReplay.h"

namespace {

using vantrel::test::CorpusFiles;
using vantrel::test::FixturesDir;
using vantrel::test::ReplayCorpus;

TEST(XmlCorpusReplay, SeedCorpusRunsCleanly) {
    const auto dir = FixturesDir() / "xml_corpus";
    ASSERT_GE(CorpusFiles(dir).size(), 10u) << dir;
    ReplayCorpus(dir, RunXmlFuzzInput);
}

TEST(XmlCorpusReplay, EveryFormerCrashRunsCleanly) {
    const auto dir = FixturesDir() / "xml_crashes";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    ReplayCorpus(dir, RunXmlFuzzInput);
}

}  // namespace
