// What update packages bring is started as the user, with nothing of ours attached.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/DesktopUpdateStarter.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Writes the body under a sh shebang and sets mode 0700, so the starter can run the file as the
// test's own user.
void Script(const std::string& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), 0700);
}

// RunTool must wait for the tool to end. The 0.2 s sleep before the marker file makes an early
// return visible, exit status 3 must come back as the result, and a missing program gives -1.
TEST(DesktopUpdateStarter, TheToolRunsToItsEndAndAnInstallerIsLeftRunning) {
    test::TempDir temp;
    const auto starter = CreateDesktopUpdateStarter();
    const std::string tool = temp.path() + "/FirmwareUpdateTool-2.0.3.1";
    Script(tool, "sleep 0.2\necho ran > '" + temp.path() + "/tool-ran'\nexit 3\n");
    EXPECT_EQ(starter->RunTool(tool), 3);
    EXPECT_TRUE(fs::exists(temp.path() + "/tool-ran")) << "RunTool returned before the tool ended";
    EXPECT_EQ(starter->RunTool(temp.path() + "/missing"), -1);

    const std::string installer = temp.path() + "/zorvan-1.2.0";
    Script(installer, "echo ran > '" + temp.path() + "/installer-ran'\n");
    // HandOver only reports whether the start worked. The installer runs on its own, so its marker
    // file is polled for up to 10 seconds.
    EXPECT_TRUE(starter->HandOver(installer));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(temp.path() + "/installer-ran") && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(fs::exists(temp.path() + "/installer-ran"));
    EXPECT_FALSE(starter->HandOver(temp.path() + "/missing"));
}

}  // namespace
}  // namespace vantrel
