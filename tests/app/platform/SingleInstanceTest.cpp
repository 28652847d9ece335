#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/SingleInstance.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

using Role = SingleInstance::Role;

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
