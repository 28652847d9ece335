#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/SingleInstance.h"
#include "platform/UserFolders.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

using Role = SingleInstance::Role;

std::string MakeFolder(const std::string& path, mode_t mode) {
    if (::mkdir(path.c_str(), mode) != 0 || ::chmod(path.c_str(), mode) != 0) return {};
    return path;
}

// Collects what the running copy was asked, from the listener thread.
class Inbox {
public:
    SingleInstance::Handler Handler() {
        return [this](const InstanceMessage& m) {
            std::lock_guard lock(mutex_);
            messages_.push_back(m);
            arrived_.notify_all();
        };
    }
    std::vector<InstanceMessage> WaitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, std::chrono::seconds(5), [&] { return messages_.size() >= count; });
        return messages_;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<InstanceMessage> messages_;
};

TEST(InstanceMessage, OnlyWellFormedAcceptedRequestsParse) {
    struct Case {
        const char* line;
        std::optional<InstanceMessage> expected;
    };
    const Case cases[] = {
        {"activate", InstanceMessage::Activate()},
        {"message 1691 0 610", InstanceMessage::Window(1691, 0, 610)},
        {"message 2022 -1 -5", InstanceMessage::Window(2022, -1, -5)},
        {"message 16 0 0", std::nullopt},  // a close request is not taken from outside
        {"message 1691 0", std::nullopt},
        {"message 1691 0 610 9", std::nullopt},
        {"message 1691  0 610", std::nullopt},
        {"message 99999999999999999999 0 0", std::nullopt},
        {"activate now", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseInstanceMessage(c.line), c.expected) << c.line;
    const auto exit = InstanceMessage::Window(kExitRequestMessage, 0, kExitRequestCode);
    EXPECT_EQ(
        ParseInstanceMessage(EncodeInstanceMessage(exit).substr(0, EncodeInstanceMessage(exit).size() - 1)),
        exit);
}

TEST(SingleInstance, ASecondClaimWhileTheFirstRunsIsTheSecondCopy) {
    test::TempDir dir;
    auto first = SingleInstance::Claim(dir.path(), "Vell Mouse");
    EXPECT_EQ(first->role(), Role::First);
    EXPECT_EQ(SingleInstance::Claim(dir.path(), "Vell Mouse")->role(), Role::Second);
    EXPECT_EQ(SingleInstance::Claim(dir.path(), "Other Mouse")->role(), Role::First);
    first.reset();
    EXPECT_EQ(SingleInstance::Claim(dir.path(), "Vell Mouse")->role(), Role::First);
}

TEST(SingleInstance, NoUsableFolderMeansRunningAsTheFirstCopy) {
    EXPECT_EQ(SingleInstance::Claim("", "Vell Mouse")->role(), Role::First);
    EXPECT_EQ(SingleInstance::Claim("/nonexistent/folder", "Vell Mouse")->role(), Role::First);
    EXPECT_FALSE(SendInstanceMessage("/nonexistent/folder", "Vell Mouse", InstanceMessage::Activate(), 100));
}

// A second process asks the first to come forward and to end; the first receives both in order.
TEST(SingleInstance, AnotherProcessReachesTheRunningCopy) {
    test::TempDir dir;
    test::WriteFile(dir / "Vell Mouse.sock", "left behind by a crashed copy");
    auto first = SingleInstance::Claim(dir.path(), "Vell Mouse");
    Inbox inbox;
    ASSERT_TRUE(first->Listen(inbox.Handler()));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool second = SingleInstance::Claim(dir.path(), "Vell Mouse")->role() == Role::Second;
        const bool forward = SendInstanceMessage(dir.path(), "Vell Mouse", InstanceMessage::Activate());
        const bool exit = SendInstanceMessage(
            dir.path(), "Vell Mouse", InstanceMessage::Window(kExitRequestMessage, 0, kExitRequestCode));
        ::_exit(second && forward && exit ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto received = inbox.WaitFor(2);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], InstanceMessage::Activate());
    EXPECT_EQ(received[1], InstanceMessage::Window(1691, 0, 610));
}

TEST(SingleInstance, GarbageAndOtherUsersAreTurnedAway) {
    test::TempDir dir;
    auto first = SingleInstance::Claim(dir.path(), "app");
    Inbox inbox;
    ASSERT_TRUE(first->Listen(inbox.Handler()));
    EXPECT_FALSE(SendInstanceMessage(dir.path(), "app", InstanceMessage::Window(16, 0, 0), 300));

    if (::getuid() == 0) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
            ::_exit(SendInstanceMessage(dir.path(), "app", InstanceMessage::Activate(), 300) ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_TRUE(SendInstanceMessage(dir.path(), "app", InstanceMessage::Activate()));
    EXPECT_EQ(inbox.WaitFor(1).size(), 1u);
}

// Another user's listener where ours is expected (a runtime folder that is not ours alone): a second
// start must not tell it anything.
TEST(SingleInstance, NothingIsSentToAListenerOfAnotherUser) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to play another user";
    test::TempDir dir;
    const std::string shared = dir / "shared";
    ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    int ready[2], heard[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(heard), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Reads whatever a client sends and reports how many bytes came.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = SingleInstance::SocketPath(shared, "app");
        std::memcpy(address.sun_path, path.c_str(), path.size());
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::chmod(path.c_str(), 0777) != 0 || ::listen(listener, 1) != 0)
            ::_exit(3);
        [[maybe_unused]] auto signalled = ::write(ready[1], "r", 1);
        const int client = ::accept(listener, nullptr, nullptr);
        pollfd p{client, POLLIN, 0};
        char buffer[64];
        const ssize_t got = ::poll(&p, 1, 500) > 0 ? ::recv(client, buffer, sizeof buffer, 0) : 0;
        const char count = static_cast<char>(got > 0 ? got : 0);
        [[maybe_unused]] auto reported = ::write(heard[1], &count, 1);
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_FALSE(SendInstanceMessage(shared, "app", InstanceMessage::Activate(), 300));
    ASSERT_EQ(::read(heard[0], &byte, 1), 1);
    EXPECT_EQ(byte, 0) << "bytes reached the other user's listener";
    int status = 0;
    ::waitpid(child, &status, 0);
    for (int fd : {ready[0], ready[1], heard[0], heard[1]}) ::close(fd);
}

// The lock and socket folder from the environment is used only when it is this user's alone.
TEST(RuntimeFolder, OnlyAFolderOfThisUsersAloneIsTrusted) {
    test::TempDir dir;
    const std::string fallback = "/tmp/vantrel-" + std::to_string(::getuid());
    struct Case {
        const char* what;
        std::function<std::string()> make;
        bool trusted;
    };
    const Case cases[] = {
        {"private folder", [&] { return MakeFolder(dir / "private", 0700); }, true},
        {"others may enter", [&] { return MakeFolder(dir / "open", 0755); }, false},
        {"others may write", [&] { return MakeFolder(dir / "shared", 0777); }, false},
        {"link to a private folder",
         [&] {
             const std::string target = MakeFolder(dir / "target", 0700);
             return ::symlink(target.c_str(), (dir / "link").c_str()) == 0 ? dir / "link" : "";
         },
         false},
        {"a file",
         [&] {
             test::WriteFile(dir / "file", "x");
             return dir / "file";
         },
         false},
        {"another user's",
         [&] {
             const std::string path = MakeFolder(dir / "theirs", 0700);
             return ::getuid() == 0 && ::chown(path.c_str(), 65534, 65534) == 0 ? path : "";
         },
         false},
    };
    for (const Case& c : cases) {
        const std::string path = c.make();
        if (path.empty()) continue;  // cannot be set up by this user
        test::ScopedEnv env("XDG_RUNTIME_DIR", path);
        EXPECT_EQ(XdgRuntimeDir(), c.trusted ? path : fallback) << c.what;
    }
}

TEST(SingleInstance, LongNamesStillGetASocket) {
    test::TempDir dir;
    const std::string name(200, 'n');
    auto first = SingleInstance::Claim(dir.path(), name);
    Inbox inbox;
    ASSERT_TRUE(first->Listen(inbox.Handler()));
    EXPECT_TRUE(SendInstanceMessage(dir.path(), name, InstanceMessage::Activate()));
}

}  // namespace
}  // namespace vantrel
