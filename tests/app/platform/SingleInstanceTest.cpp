/*
 * Exercises the single-instance support. SingleInstance::Claim decides, per folder and name,
 * whether this process is the first or the second copy. The first copy's Listen serves a Unix
 * socket, and later copies reach it with SendInstanceMessage for one-way messages or
 * SendInstanceRequest for requests answered through an InstanceReply. Messages travel as text
 * lines built by EncodeInstanceMessage and checked by ParseInstanceMessage. Forked children play a
 * second process or, as root, another user; the last tests cover how XdgRuntimeDir picks a folder
 * and that long names still work.
 */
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
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/SingleInstance.h"
#include "platform/UserFolders.h"
#include "support/RunInChild.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

using Role = SingleInstance::Role;

// mkdir's mode is narrowed by the umask, so chmod sets the exact mode afterwards. An empty result
// means the folder could not be made, and the case using it is skipped.
std::string MakeFolder(const std::string& path, mode_t mode) {
    if (::mkdir(path.c_str(), mode) != 0 || ::chmod(path.c_str(), mode) != 0) return {};
    return path;
}

// Collects what the running copy was asked, from the listener thread.
class Inbox {
public:
    // The handler runs on the listener thread; it appends under the mutex and wakes any WaitFor.
    SingleInstance::Handler Handler() {
        return [this](const InstanceMessage& m) {
            std::lock_guard lock(mutex_);
            messages_.push_back(m);
            arrived_.notify_all();
        };
    }
    // Waits at most five seconds and returns a copy of everything received so far, which may hold
    // fewer than count messages after a timeout; callers check the size.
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

// Used before any copy has claimed the folder; the reply is discarded and only the outcome
// matters.
InstanceRequestOutcome SendInstanceRequestForTest(const std::string& folder) {
    InstanceReplyLine reply;
    return SendInstanceRequest(folder, "app", InstanceMessage::Exchange("good", {"/f"}), 1000, reply);
}

TEST(InstanceMessage, OnlyWellFormedAcceptedRequestsParse) {
    struct Case {
        const char* line;
        std::optional<InstanceMessage> expected;
    };
    // Only exact forms parse. A missing or extra field, a doubled space, a number that overflows,
    // trailing words or an empty line all give nullopt.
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
    // EncodeInstanceMessage ends its line with a newline, but the parser takes the line without
    // it, so the last character is cut off before parsing.
    EXPECT_EQ(
        ParseInstanceMessage(EncodeInstanceMessage(exit).substr(0, EncodeInstanceMessage(exit).size() - 1)),
        exit);
}

// A command line's request carries paths and names byte for byte; anything else on such a line is
// turned away.
TEST(InstanceMessage, ExchangeRequestsCarryAnyBytesButNulAndNothingMalformed) {
    // The path holds a space, a newline, a byte above 0x7F, a backslash, a percent sign and a
    // control byte, any of which a plain text field could split or mangle.
    const std::string path = "/tmp/a b\n\xE9\\%\x01.xml";
    for (const auto& message : {InstanceMessage::Exchange("import-profile", {path}),
                                InstanceMessage::Exchange("export-macro", {"Burst 1", path}),
                                InstanceMessage::Exchange("import-macro", {std::string(4096, '/')})}) {
        const std::string line = EncodeInstanceMessage(message);
        ASSERT_TRUE(line.ends_with("\n"));
        // The only newline is the terminator, because the newline inside the path is sent encoded,
        // not raw.
        EXPECT_EQ(line.find('\n'), line.size() - 1);
        EXPECT_EQ(ParseInstanceMessage(std::string_view(line).substr(0, line.size() - 1)), message);
    }
    // The refused lines show the argument form. Each argument is an even-length run of hex digits,
    // one pair per byte, with single spaces between arguments, so 2f is one byte and 2f00 would
    // carry a NUL.
    const char* refused[] = {
        "exchange import-profile",       // no argument
        "exchange import-profile 2f6",   // odd digits
        "exchange import-profile 2f00",  // a NUL byte
        "exchange import-profile 2g",    // not hexadecimal
        "exchange import-profile  2f",   // an empty argument
        "exchange import-profile 2f ",   // an empty argument at the end
        "exchange Import-Profile 2f",    // the verb is lower case
        "exchange x 2f 2f 2f",           // at most two arguments
        "exchange",                      // nothing at all
    };
    for (const char* line : refused) EXPECT_EQ(ParseInstanceMessage(line), std::nullopt) << line;
    // 8194 hex digits carry 4097 bytes, one more than the longest argument encoded above, and the
    // line is refused.
    EXPECT_EQ(ParseInstanceMessage("exchange import-macro " + std::string(2 * 4097, 'a')), std::nullopt);
    // The limit is chosen from the start of a line before the line is complete: a partial activ
    // gets the ordinary limit, and exch gets the longer exchange limit.
    EXPECT_EQ(MaxInstanceLineLength("activ"), kMaxInstanceLineLength);
    EXPECT_EQ(MaxInstanceLineLength("exch"), kMaxExchangeLineLength);

    // The reason's newline becomes a space, so the reply stays a single line.
    EXPECT_EQ(EncodeInstanceReply(false, "two\nlines"), "error two lines\n");
    EXPECT_TRUE(ParseInstanceReply("ok").ok);
    EXPECT_EQ(ParseInstanceReply("error No macro named \"x\".").reason, "No macro named \"x\".");
    // Only the exact word ok counts as success.
    EXPECT_FALSE(ParseInstanceReply("okay").ok);
}

// The running copy answers a request when it has performed it, from whichever thread performed it; a
// request it drops, or one it has no handler for, is answered as not performed. Old one-way messages go
// on working beside them.
TEST(SingleInstance, ExchangeRequestsAreAnsweredOnceDoneAndNeverLeftWaiting) {
    test::TempDir dir;
    // Nothing has claimed the folder yet, so there is no program to ask.
    EXPECT_EQ(SendInstanceRequestForTest(dir.path()), InstanceRequestOutcome::NoProgram);

    auto first = SingleInstance::Claim(dir.path(), "app");
    Inbox inbox;
    std::mutex mutex;
    std::vector<std::thread> performers;
    // Every request except drop goes to its own thread, which answers after 200 ms. Only the verb
    // good is answered as done, and the reason carries the last argument.
    ASSERT_TRUE(first->Listen(inbox.Handler(), [&](const InstanceMessage& m, InstanceReply reply) {
        if (m.verb == "drop") return;
        std::lock_guard lock(mutex);
        performers.emplace_back([m, reply] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            reply.Send(m.verb == "good", "refused: " + m.arguments.back());
        });
    }));
    // Each SendInstanceRequest waits for its answer, so by the time these calls return, every
    // performer thread has already sent.
    InstanceReplyLine reply;
    ASSERT_EQ(SendInstanceRequest(dir.path(), "app", InstanceMessage::Exchange("good", {"/f"}), 5000, reply),
              InstanceRequestOutcome::Answered);
    EXPECT_TRUE(reply.ok);
    ASSERT_EQ(SendInstanceRequest(dir.path(), "app", InstanceMessage::Exchange("bad", {"/a b"}), 5000, reply),
              InstanceRequestOutcome::Answered);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.reason, "refused: /a b");
    // drop returns without sending, so its reply is destroyed unanswered, and the asker still gets
    // Answered with ok false.
    ASSERT_EQ(SendInstanceRequest(dir.path(), "app", InstanceMessage::Exchange("drop", {"/f"}), 5000, reply),
              InstanceRequestOutcome::Answered);
    EXPECT_FALSE(reply.ok);
    // A one-way activate still reaches the ordinary handler alongside the exchange handler.
    EXPECT_TRUE(SendInstanceMessage(dir.path(), "app", InstanceMessage::Activate()));
    EXPECT_EQ(inbox.WaitFor(1).size(), 1u);
    // The copy goes first; its threads have already answered and are only joined here.
    first.reset();
    for (std::thread& t : performers) t.join();

    auto other = SingleInstance::Claim(dir.path(), "other");
    // This listener has no exchange handler, yet its requests are still answered, as not
    // performed.
    ASSERT_TRUE(other->Listen(inbox.Handler()));
    ASSERT_EQ(
        SendInstanceRequest(dir.path(), "other", InstanceMessage::Exchange("good", {"/f"}), 5000, reply),
        InstanceRequestOutcome::Answered);
    EXPECT_FALSE(reply.ok);
}

// The running copy ends while a request waits for its window: the asker hears so at once.
TEST(SingleInstance, ARequestWaitingWhenTheCopyEndsIsAnswered) {
    test::TempDir dir;
    auto first = SingleInstance::Claim(dir.path(), "app");
    std::promise<InstanceReply> taken;
    ASSERT_TRUE(
        first->Listen({}, [&taken](const InstanceMessage&, InstanceReply reply) { taken.set_value(reply); }));
    InstanceReplyLine reply;
    auto asking = std::async(std::launch::async, [&] {
        return SendInstanceRequest(dir.path(), "app", InstanceMessage::Exchange("good", {"/f"}), 10000,
                                   reply);
    });
    // Waiting on the future makes sure the request has reached the handler before the copy is
    // destroyed.
    const InstanceReply held = taken.get_future().get();
    const auto start = std::chrono::steady_clock::now();
    first.reset();
    EXPECT_EQ(asking.get(), InstanceRequestOutcome::Answered);
    // The elapsed time is well under the 10000 passed to SendInstanceRequest, because ending the
    // copy answers the waiting request instead of letting it run out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(reply.ok);
    held.Send(true);  // too late, and harmless
}

TEST(SingleInstance, ASecondClaimWhileTheFirstRunsIsTheSecondCopy) {
    test::TempDir dir;
    auto first = SingleInstance::Claim(dir.path(), "Vell Mouse");
    EXPECT_EQ(first->role(), Role::First);
    // The second Claim's result is a temporary and is released at once. A claim under another name
    // in the same folder does not conflict.
    EXPECT_EQ(SingleInstance::Claim(dir.path(), "Vell Mouse")->role(), Role::Second);
    EXPECT_EQ(SingleInstance::Claim(dir.path(), "Other Mouse")->role(), Role::First);
    first.reset();
    // Destroying first frees its claim, so the next Claim under that name is first again.
    EXPECT_EQ(SingleInstance::Claim(dir.path(), "Vell Mouse")->role(), Role::First);
}

TEST(SingleInstance, NoUsableFolderMeansRunningAsTheFirstCopy) {
    // With no folder, or one that does not exist, the process runs as the first copy, and sending
    // to that folder fails.
    EXPECT_EQ(SingleInstance::Claim("", "Vell Mouse")->role(), Role::First);
    EXPECT_EQ(SingleInstance::Claim("/nonexistent/folder", "Vell Mouse")->role(), Role::First);
    EXPECT_FALSE(SendInstanceMessage("/nonexistent/folder", "Vell Mouse", InstanceMessage::Activate(), 100));
}

// A second process asks the first to come forward and to end; the first receives both in order.
TEST(SingleInstance, AnotherProcessReachesTheRunningCopy) {
    test::TempDir dir;
    // A plain file already sits at the socket path; the claim and the listener must still work
    // with it there.
    test::WriteFile(dir / "Vell Mouse.sock", "left behind by a crashed copy");
    auto first = SingleInstance::Claim(dir.path(), "Vell Mouse");
    Inbox inbox;
    ASSERT_TRUE(first->Listen(inbox.Handler()));

    // The child is a separate process with its own Claim, as a second start would be.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit so no test-framework teardown runs in it. It exits with 0
    // only if it was the second copy and both sends were accepted.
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
    // These literal numbers are the values of kExitRequestMessage and kExitRequestCode that the
    // child sent, so the exit request arrived second and intact.
    EXPECT_EQ(received[1], InstanceMessage::Window(1691, 0, 610));
}

TEST(SingleInstance, GarbageAndOtherUsersAreTurnedAway) {
    test::TempDir dir;
    auto first = SingleInstance::Claim(dir.path(), "app");
    Inbox inbox;
    ASSERT_TRUE(first->Listen(inbox.Handler()));
    // Window(16, 0, 0) does not parse on the listener's side, so the send reports failure.
    EXPECT_FALSE(SendInstanceMessage(dir.path(), "app", InstanceMessage::Window(16, 0, 0), 300));

    // Only root can switch to another user, so the cross-user check runs only with root.
    if (::getuid() == 0) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Exit status 2 marks a failed drop. Otherwise the child exits with 0 when the send
            // was refused, as it must be for another user.
            if (!test::DropRoot()) ::_exit(2);
            ::_exit(SendInstanceMessage(dir.path(), "app", InstanceMessage::Activate(), 300) ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The listener survived the refused messages and still serves its own user.
    EXPECT_TRUE(SendInstanceMessage(dir.path(), "app", InstanceMessage::Activate()));
    EXPECT_EQ(inbox.WaitFor(1).size(), 1u);
}

// Another user's listener where ours is expected (a runtime folder that is not ours alone): a second
// start must not tell it anything.
TEST(SingleInstance, NothingIsSentToAListenerOfAnotherUser) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to play another user";
    test::TempDir dir;
    const std::string shared = dir / "shared";
    // Both mkdir and chmod are needed because the umask would narrow 0777. The parent folder is
    // made 0755 so the dropped child can reach the shared folder inside it.
    ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    // ready tells the parent that the child's listener is bound; heard carries back how many bytes
    // that listener received.
    int ready[2], heard[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(heard), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Reads whatever a client sends and reports how many bytes came.
        if (!test::DropRoot()) ::_exit(2);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The child binds the very path the parent will use, owned by another user, and opens it
        // to everyone so the parent's connect is not stopped by permissions.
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
        // Waits 500 ms for data; a timeout, or nothing read, reports 0.
        const ssize_t got = ::poll(&p, 1, 500) > 0 ? ::recv(client, buffer, sizeof buffer, 0) : 0;
        const char count = static_cast<char>(got > 0 ? got : 0);
        [[maybe_unused]] auto reported = ::write(heard[1], &count, 1);
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    // The parent must notice the listener's owner and send nothing.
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
    // This is the fallback under /tmp, named with this user's numeric id, expected whenever the
    // environment's folder is refused.
    const std::string fallback = "/tmp/vantrel-" + std::to_string(::getuid());
    struct Case {
        const char* what;
        std::function<std::string()> make;
        bool trusted;
    };
    // Only a real folder of this user with mode 0700 is taken. Wider modes, a symlink even to such
    // a folder, a plain file and another user's folder all fall back.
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
             // Giving the folder away needs root; without it the case returns empty and is
             // skipped.
             return ::getuid() == 0 && ::chown(path.c_str(), test::kNobody, test::kNobody) == 0 ? path : "";
         },
         false},
    };
    for (const Case& c : cases) {
        const std::string path = c.make();
        if (path.empty()) continue;  // cannot be set up by this user
        // ScopedEnv restores XDG_RUNTIME_DIR when it leaves scope, so each case starts clean.
        test::ScopedEnv env("XDG_RUNTIME_DIR", path);
        EXPECT_EQ(XdgRuntimeDir(), c.trusted ? path : fallback) << c.what;
    }
}

TEST(SingleInstance, LongNamesStillGetASocket) {
    test::TempDir dir;
    // A socket path built straight from a 200-character name would not fit in sockaddr_un's
    // sun_path, yet claiming, listening and sending must all still succeed.
    const std::string name(200, 'n');
    auto first = SingleInstance::Claim(dir.path(), name);
    Inbox inbox;
    ASSERT_TRUE(first->Listen(inbox.Handler()));
    EXPECT_TRUE(SendInstanceMessage(dir.path(), name, InstanceMessage::Activate()));
}

}  // namespace
}  // namespace vantrel
