// Tasks 21 and 22 end to end against a local https server: a signed package is fetched, checked,
// unpacked and started; every hostile one starts nothing and leaves nothing behind.
#include <gtest/gtest.h>
#include <sodium.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/HttpsTestServer.h"
#include "support/TempDir.h"
#include "support/ZipMaker.h"
#include "update/UpdateRunner.h"

namespace vantrel::update {
namespace {

namespace fs = std::filesystem;
using Problem = UpdateProblem::Kind;

// Records each file that RunUpdate hands to the installer or runs as a tool, without starting
// anything.
class FakeStarter : public UpdateStarter {
public:
    bool HandOver(const std::string& file) override {
        handed.push_back(file);
        // The content is read during the call, so the test sees the bytes as they were at
        // hand-over.
        handedContent = Read(file);
        return handOverWorks;
    }
    int RunTool(const std::string& file) override {
        ran.push_back(file);
        // access with X_OK checks whether this process could execute the file; the fixed return
        // value 3 is the exit code the firmware test expects to get back.
        executable = access(file.c_str(), X_OK) == 0;
        return 3;
    }
    static std::string Read(const std::string& file) {
        std::stringstream text;
        text << std::ifstream(file, std::ios::binary).rdbuf();
        return text.str();
    }
    std::vector<std::string> handed, ran;
    std::string handedContent;
    bool executable = false;
    // Set this to false to make HandOver report failure.
    bool handOverWorks = true;
};

class UpdateRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GE(sodium_init(), 0);
        // Each test makes a fresh key pair: the public half goes into setup.key for RunUpdate to
        // verify with, and the secret half stays in `secret` for Serve to sign with.
        crypto_sign_keypair(setup.key.data(), secret);
        if (!server.Running()) GTEST_SKIP() << "python3 or openssl is missing: no test server";
        setup.baseUrl = server.Url("/files");
        setup.version = "1.2.0";
        setup.dataFolder = data.path();
        // Pointing at the test server's CA file lets the https connection to the local server
        // verify.
        setup.download.caFile = server.caFile();
        setup.download.connectTimeoutSeconds = 5;
    }
    // Puts a package on the server, signed by `signer` over `signedBytes` when given.
    void Serve(const std::string& archive, const std::vector<test::ZipEntry>& entries,
               const unsigned char* signer = nullptr, const std::string* signedBytes = nullptr) {
        const std::string path = served.path() + "/" + archive;
        // The old archive is removed first, so each case builds its package from nothing.
        fs::remove(path);
        test::MakeZip(path, entries);
        // When signedBytes is given, the signature is valid but belongs to other content than the
        // archive served beside it.
        const std::string bytes = signedBytes ? *signedBytes : FakeStarter::Read(path);
        std::string signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                             signer ? signer : secret);
        // The detached signature is written raw, crypto_sign_BYTES long, to the archive's name
        // plus ".sig".
        std::ofstream(path + ".sig", std::ios::binary) << signature;
    }
    UpdateOutcome Run(PackageKind kind) {
        // The last callback runs when RunUpdate releases the mouse; released becomes true only if
        // no tool had run by then.
        return RunUpdate(kind, setup, starter, downloader, {}, {},
                         [this] { released = starter.ran.empty(); });
    }
    // What the updates left under the data folder's temp/.
    std::vector<std::string> Left() {
        std::vector<std::string> paths;
        // With the error_code form, a missing temp/ gives an empty list instead of throwing.
        std::error_code ignored;
        for (const auto& e : fs::recursive_directory_iterator(data.path() + "/temp", ignored))
            if (e.is_regular_file()) paths.push_back(e.path().filename());
        return paths;
    }

    // Filled by crypto_sign_keypair in SetUp.
    unsigned char secret[crypto_sign_SECRETKEYBYTES]{};
    test::TempDir served, data;
    // Declared after served, so the folder exists before the server is built to serve it.
    test::HttpsTestServer server{served.path()};
    UpdateSetup setup;
    FakeStarter starter;
    PackageDownloader downloader;
    bool released = false;
};

TEST_F(UpdateRunnerTest, ASignedDriverPackageIsHandedToTheDesktopsInstaller) {
    Serve("Zorvan-Driver-1.2.0.zip", {{"notes.txt", "new"}, {"Vell-Mouse-1.2.0.deb", "debian package"}});
    const UpdateOutcome outcome = Run(PackageKind::Driver);
    ASSERT_EQ(outcome.kind, UpdateOutcome::Kind::HandedOver) << outcome.problem.detail;
    ASSERT_EQ(starter.handed.size(), 1u);
    EXPECT_EQ(starter.handedContent, "debian package");
    // The installer lies three levels below temp/, in temp/<folder>/<folder>/file.
    EXPECT_EQ(fs::path(starter.handed[0]).parent_path().parent_path().parent_path(),
              fs::path(data.path()) / "temp");
    // The folder two levels above the installer must be owner-only (rwx for the owner, nothing for
    // others).
    EXPECT_EQ(
        fs::status(fs::path(starter.handed[0]).parent_path().parent_path()).permissions() & fs::perms::all,
        fs::perms::owner_all);
    // The next update clears what this one left for the installer.
    starter.handed.clear();
    EXPECT_EQ(Run(PackageKind::Driver).kind, UpdateOutcome::Kind::HandedOver);
    // The 4 files are the second run's archive, its .sig and its two unpacked entries; nothing
    // from the first run remains.
    EXPECT_EQ(Left().size(), 4u) << "only the latest update's archive, signature and files";
}

TEST_F(UpdateRunnerTest, TheFirmwareToolRunsOnceTheMouseIsReleasedAndNothingStays) {
    setup.version = "2.0.3.1";
    // The archive name follows from the version; the script inside never runs, because
    // FakeStarter's RunTool returns 3 itself.
    Serve("FirmwareUpdateTool-2.0.3.1.zip", {{"FirmwareUpdateTool-2.0.3.1", "#!/bin/sh\nexit 3\n"}});
    const UpdateOutcome outcome = Run(PackageKind::Firmware);
    ASSERT_EQ(outcome.kind, UpdateOutcome::Kind::ToolFinished) << outcome.problem.detail;
    EXPECT_EQ(outcome.toolExitCode, 3);
    EXPECT_TRUE(released) << "the mouse was released before the tool started";
    EXPECT_TRUE(starter.executable);
    // Unlike the driver case, nothing is left under temp/ once the tool has finished.
    EXPECT_TRUE(Left().empty());
}

TEST_F(UpdateRunnerTest, HostilePackagesStartNothingAndLeaveNothing) {
    unsigned char otherSecret[crypto_sign_SECRETKEYBYTES];
    PublicKey otherKey;
    crypto_sign_keypair(otherKey.data(), otherSecret);
    const std::string otherArchive = "another archive";
    const std::vector<test::ZipEntry> good{{"Vell-Mouse-1.2.0.deb", "debian package"}};
    // Each case changes the server content or the setup through arrange, and expects a failed
    // outcome of its kind. Every case reuses the same package name, so each one rewrites or
    // removes what the previous case served.
    const struct {
        const char* what;
        std::function<void()> arrange;
        UpdateProblem::Kind problem;
    } cases[] = {
        {"signed by another key", [&] { Serve("Zorvan-Driver-1.2.0.zip", good, otherSecret); },
         Problem::NotSigned},
        {"a signature of another archive",
         [&] { Serve("Zorvan-Driver-1.2.0.zip", good, nullptr, &otherArchive); }, Problem::NotSigned},
        {"no signature",
         [&] {
             Serve("Zorvan-Driver-1.2.0.zip", good);
             fs::remove(served.path() + "/Zorvan-Driver-1.2.0.zip.sig");
         },
         Problem::ServerAnswer},
        {"no package (404)", [&] { fs::remove(served.path() + "/Zorvan-Driver-1.2.0.zip"); },
         Problem::ServerAnswer},
        {"a parent folder in the archive",
         [&] {
             Serve("Zorvan-Driver-1.2.0.zip", {{"../x", "evil"}, good[0]});
         },
         Problem::UnsafeEntry},
        {"an absolute path",
         [&] {
             Serve("Zorvan-Driver-1.2.0.zip", {{"/etc/x", "evil"}});
         },
         Problem::UnsafeEntry},
        {"a symbolic link",
         [&] {
             Serve("Zorvan-Driver-1.2.0.zip", {{"Vell-Mouse-1.2.0.deb", "/etc/passwd", 0120777}});
         },
         Problem::UnsafeEntry},
        {"a 4 GiB entry",
         [&] {
             Serve("Zorvan-Driver-1.2.0.zip", {{"Vell-Mouse-1.2.0.deb", "x", 0, std::uint64_t(4) << 30}});
         },
         Problem::TooLarge},
        {"an empty archive", [&] { Serve("Zorvan-Driver-1.2.0.zip", {}); }, Problem::Damaged},
        {"no installer",
         [&] {
             Serve("Zorvan-Driver-1.2.0.zip", {{"readme.txt", "hi"}});
         },
         Problem::NoStarter},
        {"a body longer than announced",
         [&] {
             Serve("Zorvan-Driver-1.2.0.zip", good);
             // Under this server path the run must stop at the signature check with NotSigned, so
             // nothing is unpacked or started.
             setup.baseUrl = server.Url("/longer");
         },
         Problem::NotSigned},
        {"a version that is a path",
         [&] {
             Serve("Zorvan-Driver-1.2.0.zip", good);
             // The version is refused by its form (see IsVersionText) before it can become part of
             // any path.
             setup.version = "1.2/../../x";
         },
         Problem::NotVersion},
        {"plain http",
         [&] {
             Serve("Zorvan-Driver-1.2.0.zip", good);
             // The same server over plain http is refused as NotSecure.
             setup.baseUrl = "http://127.0.0.1:" + std::to_string(server.Port()) + "/files";
         },
         Problem::NotSecure},
        {"no address", [&] { setup.baseUrl.clear(); }, Problem::NoAddress},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Address and version are reset before each arrange, because some cases change them.
        setup.baseUrl = server.Url("/files");
        setup.version = "1.2.0";
        c.arrange();
        const UpdateOutcome outcome = Run(PackageKind::Driver);
        EXPECT_EQ(outcome.kind, UpdateOutcome::Kind::Failed);
        EXPECT_EQ(outcome.problem.kind, c.problem) << outcome.problem.detail;
        EXPECT_TRUE(starter.handed.empty());
        // front() is called only when the list is not empty, because the message is built only on
        // failure.
        EXPECT_TRUE(Left().empty()) << Left().front();
        // Both the "../x" entry and the path-like version end in "x"; no case may create a file of
        // that name in the data folder.
        EXPECT_FALSE(fs::exists(data.path() + "/x"));
    }
}

TEST_F(UpdateRunnerTest, ADesktopThatCannotTakeTheInstallerIsAFailure) {
    Serve("Zorvan-Driver-1.2.0.zip", {{"Vell-Mouse-1.2.0.deb", "debian package"}});
    starter.handOverWorks = false;
    const UpdateOutcome outcome = Run(PackageKind::Driver);
    // A failed hand-over reports NotHandedOver and, unlike a successful one, leaves no files under
    // temp/.
    EXPECT_EQ(outcome.kind, UpdateOutcome::Kind::Failed);
    EXPECT_EQ(outcome.problem.kind, Problem::NotHandedOver);
    EXPECT_TRUE(Left().empty());
}

// temp/ as a link (someone steering the download elsewhere) is not followed: nothing is fetched into
// where it points.
TEST_F(UpdateRunnerTest, ATempFolderThatIsALinkIsNotUsed) {
    Serve("Zorvan-Driver-1.2.0.zip", {{"Vell-Mouse-1.2.0.deb", "debian package"}});
    test::TempDir elsewhere;
    fs::create_directory_symlink(elsewhere.path(), data.path() + "/temp");
    const UpdateOutcome outcome = Run(PackageKind::Driver);
    EXPECT_EQ(outcome.problem.kind, Problem::NotSaved);
    EXPECT_FALSE(outcome.problem.detail.empty());
    // An empty target folder proves that nothing was written through the link, not even part of a
    // download.
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
    EXPECT_TRUE(starter.handed.empty());
}

TEST(PackageNames, VersionsAreDigitsAndDotsOnly) {
    // A version is one or more digit groups joined by single dots; an empty group anywhere fails.
    for (const char* good : {"1", "1.2.0", "2.0.3.0", "10.20"}) EXPECT_TRUE(IsVersionText(good)) << good;
    // The last string is digits only and is refused for its length alone.
    for (const char* bad : {"", ".", "1.", ".1", "1..2", "1.2/x", "../1", "1 2", "v1.2", "1.2.0-rc1",
                            "123456789012345678901234567890123"})
        EXPECT_FALSE(IsVersionText(bad)) << bad;
    EXPECT_EQ(NamesFor(PackageKind::Firmware, "2.0.3.0").archive, "FirmwareUpdateTool-2.0.3.0.zip");
    // The address is the base URL, two slashes, then the archive name.
    EXPECT_EQ(PackageAddress("https://h/p", "a.zip"), "https://h/p//a.zip");
}

}  // namespace
}  // namespace vantrel::update
