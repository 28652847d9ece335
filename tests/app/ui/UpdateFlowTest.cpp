// An update the user agreed to, through the window and the worker, against a local https server: the
// firmware tool runs with the mouse released and the mouse comes back, a new version ends the program
// once handed over, and a package that is not ours is named to the user and starts nothing.
#include <gtest/gtest.h>
#include <sodium.h>

#include <filesystem>
#include <fstream>

#include "shell/Language.h"
#include "support/HttpsTestServer.h"
#include "support/PagesFixture.h"
#include "support/ZipMaker.h"
#include "text/Utf8.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Stands in for the real starter and counts what the update flow asks of it, so the tests can
// check what was started without running anything. HandOver reports success only when the handed
// file exists on disk. RunTool returns exit code 0 on every call.
class RecordingStarter : public update::UpdateStarter {
public:
    explicit RecordingStarter(std::shared_ptr<sim::StandIn> standIn) : standIn_(std::move(standIn)) {}
    bool HandOver(const std::string& file) override {
        ++handed;
        return fs::exists(file);
    }
    int RunTool(const std::string&) override {
        ++ran;
        return 0;
    }
    // Atomic, so a count bumped on another thread is read whole by the test.
    std::atomic<int> handed{0}, ran{0};

private:
    std::shared_ptr<sim::StandIn> standIn_;
};

class UpdateFlowTest : public test::PagesFixture {
protected:
    // Each test gets a fresh signing key pair whose public half the updater trusts, the recording
    // starter in the bridge, and the served folder as the update source. Messages told to the user
    // are collected in `told`, and end requests from the window are counted in `ended`.
    void SetUp() override {
        PagesFixture::SetUp();
        // A fatal failure in the base set-up leaves no usable window or side, so nothing more is
        // built.
        if (HasFatalFailure()) return;
        // libsodium must be initialised before any key is made; a negative result means it could
        // not be.
        ASSERT_GE(sodium_init(), 0);
        // Without the local https server there is nothing to download from, so the test is skipped
        // rather than failed.
        if (!server.Running()) GTEST_SKIP() << "python3 or openssl is missing: no test server";
        crypto_sign_keypair(key.data(), secret);
        auto owned = std::make_unique<RecordingStarter>(standIn);
        // The pointer is taken before the unique_ptr is moved into the bridge, which owns the
        // starter from then on.
        starter = owned.get();
        side->Bridge().SetUpdateStarter(std::move(owned));
        // Packages are fetched from the test server's /files address.
        side->Updates().SetSource(server.Url("/files"), data.path());
        // Signatures are checked against the fixture's fresh key, and https against the test
        // server's own authority file.
        side->Updates().SetTrustForTesting(key, server.caFile());
        side->Updates().SetTellForTesting(
            [this](const std::wstring& text, const std::wstring&) { told.push_back(text); });
        DeviceMainDlg::Actions actions = window->GetActions();
        actions.endRequested = [this] { ++ended; };
        window->SetActions(std::move(actions));
    }
    // Writes `archive` into the served folder with a single entry `inside` that holds "payload",
    // then writes a detached signature of the archive's exact bytes next to it as archive +
    // ".sig". When signedByUs is false, the signature comes from a throwaway key made here: it is
    // well formed but is not by the trusted key. Example: Serve("Zorvan-Driver-1.3.0.zip",
    // "Vell-Mouse-1.3.0.deb") leaves that zip and Zorvan-Driver-1.3.0.zip.sig in the served
    // folder.
    void Serve(const std::string& archive, const std::string& inside, bool signedByUs = true) {
        const std::string path = served.path() + "/" + archive;
        test::MakeZip(path, {{inside, "payload"}});
        std::stringstream bytes;
        bytes << std::ifstream(path, std::ios::binary).rdbuf();
        const std::string content = bytes.str();
        unsigned char otherSecret[crypto_sign_SECRETKEYBYTES];
        update::PublicKey otherKey;
        // A new key pair is made on every call, even when the trusted key signs.
        crypto_sign_keypair(otherKey.data(), otherSecret);
        std::string signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(content.data()), content.size(),
                             signedByUs ? secret : otherSecret);
        std::ofstream(path + ".sig", std::ios::binary) << signature;
    }

    test::TempDir served, data;
    // Declared after `served`, because members are built in declaration order and the server needs
    // that folder's path.
    test::HttpsTestServer server{served.path()};
    update::PublicKey key{};
    unsigned char secret[crypto_sign_SECRETKEYBYTES]{};
    RecordingStarter* starter = nullptr;
    std::vector<std::wstring> told;
    int ended = 0;
};

TEST_F(UpdateFlowTest, TheFirmwareToolRunsAndTheMouseComesBack) {
    Serve("FirmwareUpdateTool-2.0.3.1.zip", "FirmwareUpdateTool-2.0.3.1");
    // The checks right after Start read final counts, so they rely on Start returning only once
    // the flow is over.
    ASSERT_TRUE(side->Updates().Start(UpdatePackage::Firmware, "2.0.3.1"));
    EXPECT_FALSE(side->Updates().Running());
    EXPECT_EQ(starter->ran, 1);
    EXPECT_TRUE(side->Updates().ToolWasStarted()) << "the dialog said the tool has the mouse";
    EXPECT_EQ(side->Updates().LastProgress(), 100);
    EXPECT_TRUE(told.empty()) << text::ToUtf8(told.front());
    EXPECT_EQ(ended, 0) << "the program goes on after the firmware tool";
    // The mouse was released for the tool, so the loop is pumped until the window sees it
    // connected again and the pages have settled.
    EXPECT_TRUE(PumpUntil([&] { return window->DeviceConnected() && Settled(); }));
}

TEST_F(UpdateFlowTest, ANewVersionHandedToTheInstallerEndsTheProgram) {
    // This archive holds a .deb rather than a tool, so the flow hands it over instead of running
    // it.
    Serve("Zorvan-Driver-1.3.0.zip", "Vell-Mouse-1.3.0.deb");
    ASSERT_TRUE(side->Updates().Start(UpdatePackage::Driver, "1.3.0"));
    EXPECT_EQ(starter->handed, 1);
    EXPECT_FALSE(side->Updates().ToolWasStarted());
    // The hand-over ends the program once, through the endRequested action set in SetUp.
    EXPECT_EQ(ended, 1);
}

TEST_F(UpdateFlowTest, APackageNotSignedByUsIsNamedAndStartsNothing) {
    // This is the hand-over test's archive, signed by a throwaway key.
    Serve("Zorvan-Driver-1.3.0.zip", "Vell-Mouse-1.3.0.deb", false);
    // Start still returns true here; the refusal shows up only as one told message and no
    // hand-over.
    ASSERT_TRUE(side->Updates().Start(UpdatePackage::Driver, "1.3.0"));
    EXPECT_EQ(starter->handed, 0);
    EXPECT_EQ(ended, 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(L"not signed"), std::wstring::npos);
    // Nor does a version that is a path start anything.
    EXPECT_FALSE(side->Updates().Start(UpdatePackage::Driver, "../1"));
}

TEST_F(UpdateFlowTest, AFailureIsToldInTheUsersLanguageWithWhatWentWrong) {
    // The language is set before Start, so the failure text is built in Portuguese.
    SetLanguageId(kLanguagePortuguese);
    // Nothing is served: the server answers 404.
    ASSERT_TRUE(side->Updates().Start(UpdatePackage::Firmware, "2.0.3.1"));
    EXPECT_EQ(starter->ran, 0);
    ASSERT_EQ(told.size(), 1u);
    // The told sentence carries the server's status code, 404, inside the translated text.
    EXPECT_EQ(text::ToUtf8(told[0]),
              "O servidor de atualiza\xC3\xA7\xC3\xB5"
              "es respondeu 404 em vez de enviar a atualiza\xC3\xA7\xC3\xA3o.");
}

TEST_F(UpdateFlowTest, CancelEndsTheDownloadQuietly) {
    Serve("Zorvan-Driver-1.3.0.zip", "Vell-Mouse-1.3.0.deb");
    // A large package at 20 KiB a second.
    std::ofstream(served.path() + "/Zorvan-Driver-1.3.0.zip", std::ios::binary) << std::string(400000, 'x');
    side->Updates().SetSource(server.Url("/slow"), data.path());
    // The posted task runs only when Start pumps the message loop. It waits 300 ms there and then
    // cancels through the bridge.
    Orv::MessageLoop::Current().PostTask([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        side->Bridge().CancelUpdate();
    });
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(side->Updates().Start(UpdatePackage::Driver, "1.3.0"));
    // The bound is far below the roughly 19.5 seconds a full download would need, so the download
    // must have stopped on the cancel.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(starter->handed, 0);
    // A cancel hands nothing over and tells the user nothing.
    EXPECT_TRUE(told.empty());
}

}  // namespace
}  // namespace vantrel
