// Downloading update packages over https from a local server with a test authority.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/HttpsTestServer.h"
#include "support/TempDir.h"
#include "update/PackageDownloader.h"

namespace vantrel::update {
namespace {

namespace fs = std::filesystem;
using Kind = UpdateProblem::Kind;

// Serves a 200003-byte package from one temp folder and downloads it into another. Every download
// trusts only the server's authority file and waits at most 5 seconds to connect.
class PackageDownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Written before the server check, so the package is in the served folder whenever a test
        // runs.
        std::ofstream(served.path() + "/package.zip", std::ios::binary) << content;
        if (!server.Running()) GTEST_SKIP() << "python3 or openssl is missing: no test server";
        options.caFile = server.caFile();
        options.connectTimeoutSeconds = 5;
    }
    // Progress is cleared first, so each call's reports stand alone; each reported percentage is
    // appended in order, and no stop token is passed.
    DownloadResult Get(const std::string& path) {
        progress.clear();
        return downloader.Download(
            server.Url(path), target, [this](int p) { progress.push_back(p); }, {}, options);
    }
    std::string Saved() {
        std::stringstream text;
        text << std::ifstream(target, std::ios::binary).rdbuf();
        return text.str();
    }
    // An unfinished download lives at target + ".part", so both names must be absent for nothing
    // to be left.
    bool NothingLeft() { return !fs::exists(target) && !fs::exists(target + ".part"); }

    // 200000 'z' followed by "end": a body cut short or shifted loses or moves its last bytes.
    const std::string content = std::string(200000, 'z') + "end";
    test::TempDir served;
    test::TempDir out;
    test::HttpsTestServer server{served.path()};
    // In a different folder from `served`, so the saved file can never be the served one.
    std::string target = out.path() + "/package.zip";
    PackageDownloader downloader;
    DownloadOptions options;
    std::vector<int> progress;
};

TEST_F(PackageDownloaderTest, APackageArrivesWholeWithItsProgress) {
    const DownloadResult result = Get("/files/package.zip");
    ASSERT_TRUE(result.Complete()) << result.problem.detail;
    EXPECT_EQ(Saved(), content);
    EXPECT_FALSE(fs::exists(target + ".part"));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
    // Sorted means the percentage never went down.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // A redirect within https is followed.
    fs::remove(target);
    // The /redirect prefix sends the client on to the same https server, so the same bytes must
    // arrive.
    EXPECT_TRUE(Get("/redirect/files/package.zip").Complete());
    EXPECT_EQ(Saved(), content);
}

TEST_F(PackageDownloaderTest, TheServerIsAskedForTheFreshPackageUnderTheUpdatersName) {
    ASSERT_TRUE(Get("/asked/package.zip").Complete());
    // The /asked route answers with what the request carried, one item per line, so the saved text
    // shows what was asked.
    EXPECT_EQ(Saved(), "IIC2.0/PC 5.5.0000\n*/*\nno-cache\nno-cache\n");
}

TEST_F(PackageDownloaderTest, WithoutALengthTheProgressIsUnknownUntilTheEnd) {
    const DownloadResult result = Get("/nolength/package.zip");
    ASSERT_TRUE(result.Complete()) << result.problem.detail;
    EXPECT_EQ(Saved(), content);
    // Every report but the last is -1, meaning unknown; the i + 1 bound also keeps an empty vector
    // from being read.
    for (std::size_t i = 0; i + 1 < progress.size(); ++i) EXPECT_EQ(progress[i], -1);
    EXPECT_EQ(progress.back(), 100);
}

TEST_F(PackageDownloaderTest, EveryBadAnswerIsNamedAndLeavesNoFile) {
    const struct {
        const char* what;
        std::string address;
        UpdateProblem::Kind problem;
        std::string detail;
    } cases[] = {
        {"plain http", "http://127.0.0.1:" + std::to_string(server.Port()) + "/files/package.zip",
         Kind::NotSecure, ""},
        {"a redirect to http", server.Url("/redirect-http/files/package.zip"), Kind::NotSecure, ""},
        {"an error page", server.Url("/files/missing.zip"), Kind::ServerAnswer, "404"},
        {"a truncated body", server.Url("/truncated/package.zip"), Kind::BrokenOff, ""},
        {"no server", "https://127.0.0.1:1/files/package.zip", Kind::Unreachable, ""},
        {"no address", "", Kind::NotSecure, ""},
        {"a file address", "file:///etc/passwd", Kind::NotSecure, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DownloadResult result = downloader.Download(c.address, target, {}, {}, options);
        EXPECT_EQ(result.outcome, DownloadResult::Outcome::Failed);
        EXPECT_EQ(result.problem.kind, c.problem) << result.problem.detail;
        EXPECT_EQ(result.problem.detail, c.detail);
        EXPECT_TRUE(NothingLeft());
        // The target is removed after each case, so every case starts with no file there.
        fs::remove(target);
    }
}

// A body longer than announced is read only as far as announced; the signature check refuses what came.
TEST_F(PackageDownloaderTest, ABodyLongerThanAnnouncedIsCutAtTheAnnouncedLength) {
    ASSERT_TRUE(Get("/longer/package.zip").Complete());
    // /longer announces half the body; 200003 / 2 gives 100001 saved bytes.
    EXPECT_EQ(Saved(), content.substr(0, content.size() / 2));
}

TEST_F(PackageDownloaderTest, AServerWithoutTheTrustedCertificateIsRefused) {
    options.caFile = served.path() + "/package.zip";  // trusts nothing the server has
    const DownloadResult result = Get("/files/package.zip");
    EXPECT_EQ(result.outcome, DownloadResult::Outcome::Failed);
    // A certificate the client cannot verify is its own kind of failure, not Unreachable.
    EXPECT_EQ(result.problem.kind, UpdateProblem::Kind::Certificate) << result.problem.detail;
    EXPECT_TRUE(NothingLeft());
}

TEST_F(PackageDownloaderTest, CancelStopsWithinABlockAndRemovesThePartialFile) {
    std::jthread cancel([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // keepGoing is read by the download loop; setting it to 0 from this thread stops the
        // running download.
        downloader.keepGoing = 0;
    });
    const auto start = std::chrono::steady_clock::now();
    const DownloadResult result = Get("/slow/package.zip");
    EXPECT_EQ(result.outcome, DownloadResult::Outcome::Cancelled);
    // A full /slow download takes far longer than this bound, so the download must have ended on
    // the cancel.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_TRUE(NothingLeft());

    // The second way to stop a download is a stop token passed to Download.
    std::stop_source stop;
    std::jthread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop.request_stop();
    });
    EXPECT_EQ(
        downloader.Download(server.Url("/slow/package.zip"), target, {}, stop.get_token(), options).outcome,
        DownloadResult::Outcome::Cancelled);
    EXPECT_TRUE(NothingLeft());
}

TEST_F(PackageDownloaderTest, APartialFileOfAnotherTimeOrALinkIsNeverFollowed) {
    // A symlink planted at the .part name points into the served folder. The victim must not exist
    // afterwards, and the download must still complete with the right bytes.
    fs::create_symlink(served.path() + "/victim", target + ".part");
    EXPECT_TRUE(Get("/files/package.zip").Complete());
    EXPECT_FALSE(fs::exists(served.path() + "/victim"));
    EXPECT_EQ(Saved(), content);
}

}  // namespace
}  // namespace vantrel::update
