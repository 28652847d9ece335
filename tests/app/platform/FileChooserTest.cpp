/*
 * Checks the file chooser made by CreateFileChooser against two fakes: a zenity shell script
 * placed first on PATH, and a FakePortal serving the portal's FileChooser interface on a private
 * test session bus. VANTREL_FILE_CHOOSER, PATH, DISPLAY and DBUS_SESSION_BUS_ADDRESS are set
 * through ScopedEnv before the chooser is created, and they decide which way it asks. Each
 * question goes through Choose with a callback from Answers, and the test then blocks on Answers
 * until the result arrives on another thread. The tests also check that a second question is
 * refused while one is open, and that destroying the chooser abandons the open question without
 * calling back.
 */
#include "platform/FileChooser.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/FileChooserBackends.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/TestSessionBus.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using test::ScopedEnv;
using test::TempDir;
using test::TestSessionBus;

// The exact error text the chooser reports when no way of asking is usable. Tests compare it
// character for character.
constexpr const char* kNoChooser = "No file chooser is available: install xdg-desktop-portal or zenity.";

// What `done` was called with, and on which thread.
class Answers {
public:
    // Each result is stored under the mutex together with the calling thread's id. Every waiter is
    // then woken so WaitFor can recheck the count.
    FileChooser::Done Collect() {
        return [this](const FileChoiceResult& result) {
            std::lock_guard lock(mutex_);
            results_.push_back(result);
            threads_.push_back(std::this_thread::get_id());
            changed_.notify_all();
        };
    }
    // True once at least count results have arrived within timeout. A zero timeout only checks
    // what is already there, which is how the refused second question is verified.
    bool WaitFor(std::size_t count, std::chrono::milliseconds timeout = 10s) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return results_.size() >= count; });
    }
    // Returns a copy, so callers can inspect it while the callback thread may still append.
    std::vector<FileChoiceResult> Results() {
        std::lock_guard lock(mutex_);
        return results_;
    }
    std::vector<std::thread::id> Threads() {
        std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<FileChoiceResult> results_;
    std::vector<std::thread::id> threads_;
};

// Open descriptors of the test process.
std::size_t OpenFds() {
    // Counts the entries of /proc/self/fd. The iterator's own descriptor is among them, but it is
    // there in every call, so two counts still compare fairly.
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// An open question with one filter and no folder or suggested name. The portal test expects
// neither current_name nor current_folder to be sent for it.
FileChoice OpenChoice() {
    FileChoice choice;
    choice.title = "Load a profile";
    choice.filterName = "MouseKey (*.xml)";
    choice.pattern = "*.xml";
    return choice;
}

// A save question whose title holds quotes and whose folder and name hold spaces, so each value
// must arrive whole. Zenity gets the folder and name joined as --filename=/tmp/a b/Profile 1.xml.
FileChoice SaveChoice() {
    FileChoice choice;
    choice.mode = FileChoice::Mode::Save;
    choice.title = "Save \"my\" profile";
    choice.filterName = "Mouse (*.xml)";
    choice.pattern = "*.xml";
    choice.suggestedName = "Profile 1.xml";
    choice.folder = "/tmp/a b";
    return choice;
}

// A zenity of the test's own, first on PATH: it writes its arguments (one a line) and its process id
// beside itself, then runs `body`.
class FakeZenity {
public:
    explicit FakeZenity(const std::string& body) {
        // The script writes each argument on its own line, then writes its pid to pid.tmp and
        // renames it to pid, so Pid never reads a half-written number. Only after that does body
        // run, so a body that execs or kills itself still leaves both files behind.
        const std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                   dir_ / "argv" + "'\necho $$ > '" + dir_ / "pid.tmp" + "'\nmv '" +
                                   dir_ / "pid.tmp" + "' '" + dir_ / "pid" + "'\n" + body + "\n";
        test::WriteFile(dir_ / "bin/zenity", script);
        ::chmod((dir_ / "bin/zenity").c_str(), 0755);
    }
    std::string BinFolder() const { return dir_ / "bin"; }
    // An argument containing a newline would come back here as two lines.
    std::vector<std::string> Arguments() const {
        std::vector<std::string> lines;
        std::istringstream in(test::ReadFile(dir_ / "argv"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Its process id once it has started, else 0.
    pid_t Pid(std::chrono::milliseconds timeout = 10s) const {
        // Polls every 5 ms. An empty read means the script has not yet renamed pid.tmp.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            const std::string text = test::ReadFile(dir_ / "pid");
            if (!text.empty()) return std::stoi(text);
            std::this_thread::sleep_for(5ms);
        }
        return 0;
    }

private:
    // Holds bin/zenity, argv and pid, and is removed together with the fake.
    TempDir dir_;
};

// zenity as the only way, with a display to show it on.
class ZenityChooser : public ::testing::Test {
protected:
    static std::string PathWith(const FakeZenity& zenity) {
        // The fake's folder goes before the inherited PATH, so its zenity is the one found.
        return zenity.BinFolder() + ":" + std::getenv("PATH");
    }

    // Zenity is forced as the only way, and a DISPLAY is supplied because without one the chooser
    // reports that nothing can ask. The fake never draws, so :99 need not exist.
    ScopedEnv way_{"VANTREL_FILE_CHOOSER", "zenity"};
    ScopedEnv display_{"DISPLAY", ":99"};
    Answers answers_;
};

struct ZenityCase {
    const char* name;
    const char* body;
    const char* path;
    bool error;
};

// Exit 0 with an absolute path is a choice, and exit 1 is a cancel with neither path nor error.
// Any other exit, a kill, no output or a relative path gives an error and no path, even when a
// path was printed.
TEST_F(ZenityChooser, ItsExitAndOutputTellChosenFromCancelledFromFailed) {
    const ZenityCase cases[] = {
        {"chosen", "echo '/home/u/My \"Mouse\".xml'", "/home/u/My \"Mouse\".xml", false},
        {"cancelled", "exit 1", "", false},
        {"failed", "echo /home/u/a.xml; exit 5", "", true},
        {"killed", "kill -9 $$", "", true},
        {"no path", "exit 0", "", true},
        {"not a path", "echo a.xml", "", true},
    };
    // Stays zero until it is measured after the first case.
    std::size_t fds = 0;
    for (const ZenityCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeZenity zenity(c.body);
        ScopedEnv path("PATH", PathWith(zenity));
        Answers answers;
        {
            // The chooser is destroyed at the end of this scope, so its thread and child are gone
            // before descriptors are counted.
            auto chooser = CreateFileChooser();
            ASSERT_TRUE(chooser->Choose(OpenChoice(), answers.Collect()));
            ASSERT_TRUE(answers.WaitFor(1));
        }
        ASSERT_EQ(answers.Results().size(), 1U);
        EXPECT_EQ(answers.Results()[0].path, c.path);
        EXPECT_EQ(answers.Results()[0].error.empty(), !c.error) << answers.Results()[0].error;
        // done runs on a thread of the chooser's, never on the thread that asked.
        EXPECT_NE(answers.Threads()[0], std::this_thread::get_id());
        // Counted after a first question, as the process keeps some descriptors for good once used.
        if (fds == 0) fds = OpenFds();
        EXPECT_EQ(OpenFds(), fds) << "a descriptor was left open";
    }
}

// The title holds shell syntax. The argv file shows it arrived as one literal argument, which
// means no shell parsed it.
TEST_F(ZenityChooser, EveryValueReachesZenityAsOneArgumentUntouchedByAShell) {
    FakeZenity zenity("echo '/tmp/a b/Profile 1.xml'");
    ScopedEnv path("PATH", PathWith(zenity));
    FileChoice choice = SaveChoice();
    choice.title = "Save \"my\" profile; $(touch /tmp/x) | *";
    {
        auto chooser = CreateFileChooser();
        ASSERT_TRUE(chooser->Choose(choice, answers_.Collect()));
        ASSERT_TRUE(answers_.WaitFor(1));
    }
    EXPECT_EQ(answers_.Results()[0].path, "/tmp/a b/Profile 1.xml");
    // A save adds --save and --confirm-overwrite, and the filter is sent as "name | pattern".
    EXPECT_EQ(zenity.Arguments(),
              (std::vector<std::string>{"--file-selection", "--save", "--confirm-overwrite",
                                        "--title=Save \"my\" profile; $(touch /tmp/x) | *",
                                        "--file-filter=Mouse (*.xml) | *.xml",
                                        "--filename=/tmp/a b/Profile 1.xml"}));
    // Opening starts in the folder; a '|' in the filter's name would split it for zenity.
    FileChoice open = OpenChoice();
    // Checked through ZenityArguments directly: the '|' in the name becomes '/', and the folder
    // alone fills --filename.
    open.filterName = "A|B";
    open.folder = "/srv/x/";
    EXPECT_EQ(ZenityArguments(open),
              (std::vector<std::string>{"zenity", "--file-selection", "--title=Load a profile",
                                        "--file-filter=A/B | *.xml", "--filename=/srv/x/"}));
}

// Destroying the chooser while zenity runs must end zenity promptly by SIGTERM, reap it, and never
// call done.
TEST_F(ZenityChooser, AnOpenQuestionRefusesAnotherAndIsAbandonedWithTheChooser) {
    FakeZenity zenity("exec sleep 30");
    ScopedEnv path("PATH", PathWith(zenity));
    // The program blocks the termination signals on its threads; zenity must still die of SIGTERM.
    sigset_t termination;
    // The chooser is created while SIGTERM is blocked, so any thread it starts inherits that mask.
    // The mask is restored right after, leaving the test thread unchanged. Zenity must still die,
    // so the chooser has to start it without the block.
    sigset_t previous;
    sigemptyset(&termination);
    sigaddset(&termination, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &termination, &previous);
    auto chooser = CreateFileChooser();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);

    ASSERT_TRUE(chooser->Choose(OpenChoice(), answers_.Collect()));
    // Waiting for the pid proves zenity is running before the second question is asked.
    const pid_t pid = zenity.Pid();
    ASSERT_GT(pid, 0);
    Answers second;
    // A second question while one is open is refused, and its done never runs.
    EXPECT_FALSE(chooser->Choose(SaveChoice(), second.Collect()));

    const auto start = std::chrono::steady_clock::now();
    // With exec sleep 30 as the body, only a prompt stop keeps this under 1500 ms.
    chooser.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms) << "zenity had to be killed outright";
    // Reaped, not a zombie: a zombie still answers kill(pid, 0).
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
    EXPECT_FALSE(answers_.WaitFor(1, 200ms));
    EXPECT_FALSE(second.WaitFor(1, 0ms));
}

// done may call Choose again and may destroy the chooser from inside its own callback. The second
// answer must still arrive, and the 50 ms pause afterwards checks that no third call follows.
TEST_F(ZenityChooser, DoneMayAskAgainOrDestroyTheChooser) {
    FakeZenity zenity("echo /tmp/chosen.xml");
    ScopedEnv path("PATH", PathWith(zenity));
    auto chooser = CreateFileChooser();
    std::atomic<int> calls{0};
    Answers last;
    ASSERT_TRUE(chooser->Choose(OpenChoice(), [&](const FileChoiceResult&) {
        ++calls;
        EXPECT_TRUE(chooser->Choose(OpenChoice(), [&](const FileChoiceResult& result) {
            ++calls;
            // Destroying the chooser inside its own callback must neither hang nor call done
            // again.
            chooser.reset();
            last.Collect()(result);
        }));
    }));
    ASSERT_TRUE(last.WaitFor(1));
    EXPECT_EQ(last.Results()[0].path, "/tmp/chosen.xml");
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(calls, 2);
}

// In each case the question is still accepted and answered through done, with an empty path and
// the kNoChooser text.
TEST_F(ZenityChooser, WithoutAnyWayToAskTheAnswerSaysSo) {
    struct Case {
        const char* name;
        const char* way;
        const char* path;
        const char* display;
    };
    FakeZenity zenity("echo /tmp/a.xml");
    const std::string withZenity = PathWith(zenity);
    const Case cases[] = {
        {"none allowed", "none", withZenity.c_str(), ":99"},
        {"no zenity on PATH", "zenity", "/nonexistent", ":99"},
        // Without a display zenity exits as if cancelled: the user would see nothing happen.
        {"no display", "zenity", withZenity.c_str(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv way("VANTREL_FILE_CHOOSER", c.way);
        ScopedEnv path("PATH", c.path);
        // A null display unsets DISPLAY. WAYLAND_DISPLAY is unset in every case, so it cannot take
        // DISPLAY's place.
        ScopedEnv display("DISPLAY", c.display ? std::optional<std::string>(c.display) : std::nullopt);
        ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
        Answers answers;
        {
            auto chooser = CreateFileChooser();
            ASSERT_TRUE(chooser->Choose(SaveChoice(), answers.Collect()));
            ASSERT_TRUE(answers.WaitFor(1));
        }
        EXPECT_EQ(answers.Results()[0].path, "");
        EXPECT_EQ(answers.Results()[0].error, kNoChooser);
    }
}

// ---- The desktop portal

constexpr const char* kPortalXml = R"(
<node>
  <interface name='org.freedesktop.portal.FileChooser'>
    <method name='OpenFile'>
      <arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='a{sv}' direction='in'/>
      <arg type='o' direction='out'/>
    </method>
    <method name='SaveFile'>
      <arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='a{sv}' direction='in'/>
      <arg type='o' direction='out'/>
    </method>
  </interface>
  <interface name='org.freedesktop.portal.Request'>
    <method name='Close'/>
  </interface>
</node>)";

// What the fake portal recorded from one OpenFile or SaveFile call, including the request path it
// returned.
struct PortalCall {
    std::string method;
    std::string parent;
    std::string title;
    std::string handle;
    // Each option printed as GVariant text.
    std::map<std::string, std::string> options;
};

// org.freedesktop.portal.Desktop with a FileChooser, served from a thread of its own. It answers
// every question with `response` and `uris` (never, for -1).
class FakePortal {
public:
    // The tests use response 0 for chosen, 1 for cancelled and 2 for ended otherwise, while -1
    // sends no Response. strayFirst sends a Response on another request path to the same sender
    // before the real one.
    struct Script {
        int response = 0;
        std::vector<std::string> uris;
        // Old portals choose the request's path themselves.
        bool tokenPath = true;
        bool strayFirst = false;
    };

    // Blocks for up to 10 seconds until the thread has tried to connect and claim the name.
    // Serving then tells whether that worked.
    explicit FakePortal(Script script) : script_(std::move(script)) {
        thread_ = std::thread([this] { Run(); });
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 10s, [&] { return ready_; });
    }
    ~FakePortal() {
        // quit_ is set before the wakeup, so the blocking iteration in Run returns and sees it.
        // join then waits for the connection to close.
        quit_ = true;
        g_main_context_wakeup(context_.get());
        thread_.join();
    }
    bool Serving() {
        std::lock_guard lock(mutex_);
        return serving_;
    }
    std::vector<PortalCall> Calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    bool WaitForCall() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return !calls_.empty(); });
    }
    std::vector<std::string> Closed() {
        std::lock_guard lock(mutex_);
        return closed_;
    }
    std::string sender() {
        std::lock_guard lock(mutex_);
        return sender_;
    }

private:
    void Run() {
        // Everything runs on the fake's own context, pushed as thread default, so the connection's
        // callbacks are dispatched on this thread.
        g_main_context_push_thread_default(context_.get());
        {
            auto connection = test::ConnectToBus(std::getenv("DBUS_SESSION_BUS_ADDRESS"));
            GDBusNodeInfoPtr node(g_dbus_node_info_new_for_xml(kPortalXml, nullptr));
            bool serving = false;
            if (connection) {
                // The desktop object serves only the FileChooser interface. Request objects are
                // registered per call in OnCall, using the second interface kept here.
                static const GDBusInterfaceVTable vtable = {OnCall, nullptr, nullptr, {}};
                registrations_.push_back(
                    g_dbus_connection_register_object(connection.get(), "/org/freedesktop/portal/desktop",
                                                      node->interfaces[0], &vtable, this, nullptr, nullptr));
                requestInterface_ = node->interfaces[1];
                auto reply = test::CallMethod(connection.get(), "org.freedesktop.DBus",
                                              "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                                              g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4U));
                guint32 owned = 0;
                if (reply) g_variant_get(reply.get(), "(u)", &owned);
                // Only a reply of 1 to RequestName counts as serving. Any other reply, or none, is
                // reported through Serving, which the tests assert before asking.
                serving = owned == 1;
            }
            {
                std::lock_guard lock(mutex_);
                ready_ = true;
                serving_ = serving;
            }
            changed_.notify_all();
            while (!quit_) g_main_context_iteration(context_.get(), TRUE);
            // Every registration goes before the connection closes, including the per-request ones
            // added in OnCall.
            for (guint id : registrations_) g_dbus_connection_unregister_object(connection.get(), id);
            // The answers sent go out before the portal does.
            if (connection) g_dbus_connection_flush_sync(connection.get(), nullptr, nullptr);
            if (connection) g_dbus_connection_close_sync(connection.get(), nullptr, nullptr);
        }
        // Events still pending are drained once the connection is released, so nothing queued on
        // this context outlives it.
        while (g_main_context_iteration(context_.get(), FALSE)) {
        }
        g_main_context_pop_thread_default(context_.get());
    }

    static void OnCall(GDBusConnection* connection, const gchar* sender, const gchar* path, const gchar*,
                       const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                       gpointer data) {
        // Serves both interfaces. Close only records the request path it arrived on. OpenFile and
        // SaveFile record the call, register a Request object at the handle, return the handle and
        // may emit Response signals before the call is published.
        auto* self = static_cast<FakePortal*>(data);
        if (std::string(method) == "Close") {
            {
                std::lock_guard lock(self->mutex_);
                self->closed_.push_back(path);
            }
            g_dbus_method_invocation_return_value(invocation, nullptr);
            return;
        }
        PortalCall call;
        call.method = method;
        const gchar* parent = nullptr;
        const gchar* title = nullptr;
        GVariant* options = nullptr;
        // The &s strings are borrowed from parameters, while @a{sv} yields a reference that
        // ownedOptions releases.
        g_variant_get(parameters, "(&s&s@a{sv})", &parent, &title, &options);
        GVariantPtr ownedOptions(options);
        call.parent = parent;
        call.title = title;
        GVariantIter iter;
        g_variant_iter_init(&iter, options);
        const gchar* key = nullptr;
        GVariant* value = nullptr;
        // Each value is stored in GVariant text form, so a string keeps its quotes, as in 'Profile
        // 1.xml', and the tests compare that text.
        while (g_variant_iter_next(&iter, "{&sv}", &key, &value)) {
            GCharPtr printed(g_variant_print(value, FALSE));
            call.options[key] = printed.get();
            g_variant_unref(value);
        }
        const gchar* token = nullptr;
        g_variant_lookup(options, "handle_token", "&s", &token);
        // Sender :1.42 loses its colon and its dots become underscores, giving
        // request/1_42/<token>. An old portal's path numbers the request instead, by how many
        // calls came before.
        std::string unique = std::string(sender).substr(1);
        for (char& c : unique)
            if (c == '.') c = '_';
        call.handle =
            self->script_.tokenPath
                ? "/org/freedesktop/portal/desktop/request/" + unique + "/" + (token ? token : "")
                : "/org/freedesktop/portal/desktop/request/old/" + std::to_string(self->Calls().size());
        self->registrations_.push_back(
            g_dbus_connection_register_object(connection, call.handle.c_str(), self->requestInterface_,
                                              &kRequestVtable, self, nullptr, nullptr));
        // The handle is returned before any Response is sent. On an old portal's path, this reply
        // is the only way the chooser learns where to listen.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", call.handle.c_str()));
        // An answer to some other request first: it is not ours to take.
        if (self->script_.strayFirst)
            Respond(connection, sender, "/org/freedesktop/portal/desktop/request/other/stray", 0,
                    {"file:///tmp/stray.xml"});
        if (self->script_.response >= 0)
            Respond(connection, sender, call.handle, static_cast<guint32>(self->script_.response),
                    self->script_.uris);
        {
            // The call is published only after any Response, so WaitForCall returning means the
            // scripted answers have already been emitted.
            std::lock_guard lock(self->mutex_);
            self->calls_.push_back(std::move(call));
            self->sender_ = sender;
        }
        self->changed_.notify_all();
    }
    static void Respond(GDBusConnection* connection, const char* to, const std::string& path,
                        guint32 response, const std::vector<std::string>& uris) {
        GVariantBuilder results;
        g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
        std::vector<const char*> texts;
        for (const auto& uri : uris) texts.push_back(uri.c_str());
        g_variant_builder_add(&results, "{sv}", "uris",
                              g_variant_new_strv(texts.data(), static_cast<gssize>(texts.size())));
        g_dbus_connection_emit_signal(connection, to, path.c_str(), "org.freedesktop.portal.Request",
                                      "Response", g_variant_new("(ua{sv})", response, &results), nullptr);
    }
    // Request objects share OnCall, which tells Close apart from the chooser methods by name
    // alone.
    static inline const GDBusInterfaceVTable kRequestVtable = {OnCall, nullptr, nullptr, {}};

    const Script script_;
    GMainContextPtr context_{g_main_context_new()};
    std::thread thread_;
    std::atomic<bool> quit_{false};
    // The portal thread's own.
    GDBusInterfaceInfo* requestInterface_ = nullptr;
    // Used only on the portal thread, in Run and in OnCall, which runs on the fake's context.
    std::vector<guint> registrations_;

    std::mutex mutex_;
    std::condition_variable changed_;
    bool ready_ = false;
    bool serving_ = false;
    std::vector<PortalCall> calls_;
    std::vector<std::string> closed_;
    std::string sender_;
};

class PortalChooser : public ::testing::Test {
protected:
    // Each test gets a private session bus, and VANTREL_FILE_CHOOSER is unset so the chooser uses
    // its default way.
    TestSessionBus bus_;
    ScopedEnv address_{"DBUS_SESSION_BUS_ADDRESS", bus_.Address()};
    ScopedEnv way_{"VANTREL_FILE_CHOOSER", std::nullopt};
    Answers answers_;
};

TEST_F(PortalChooser, AsksWithTheChoiceAndTakesTheAnswerOnTheRequest) {
    struct Case {
        const char* name;
        FakePortal::Script script;
        FileChoiceResult expected;
    };
    const Case cases[] = {
        {"chosen", {0, {"file:///tmp/My%20Mouse%22.xml"}, true}, {"/tmp/My Mouse\".xml", ""}},
        {"chosen, old portal", {0, {"file:///tmp/x.xml"}, false}, {"/tmp/x.xml", ""}},
        {"after a stray answer", {0, {"file:///tmp/x.xml"}, true, true}, {"/tmp/x.xml", ""}},
        {"after a stray answer, old portal", {1, {}, false, true}, {"", ""}},
        {"cancelled", {1, {}, true}, {"", ""}},
        {"ended otherwise", {2, {}, true}, {"", "The desktop's file chooser ended without an answer."}},
        {"not a local file",
         {0, {"sftp://host/x.xml"}, true},
         {"", "The chosen file is not on this computer."}},
        {"no file", {0, {}, true}, {"", "The chosen file is not on this computer."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePortal portal(c.script);
        ASSERT_TRUE(portal.Serving());
        Answers answers;
        {
            auto chooser = CreateFileChooser();
            FileChoice choice = SaveChoice();
            choice.parentWindow = "x11:1a00007";
            ASSERT_TRUE(chooser->Choose(choice, answers.Collect()));
            ASSERT_TRUE(answers.WaitFor(1));
        }
        EXPECT_EQ(answers.Results()[0].path, c.expected.path);
        EXPECT_EQ(answers.Results()[0].error, c.expected.error);
        ASSERT_EQ(portal.Calls().size(), 1U);
        PortalCall call = portal.Calls()[0];
        EXPECT_EQ(call.method, "SaveFile");
        EXPECT_EQ(call.parent, "x11:1a00007");
        EXPECT_EQ(call.title, "Save \"my\" profile");
        // filters is one (name, [(0, pattern)]) entry, and current_folder is sent as a byte string
        // such as b'/tmp/a b'.
        EXPECT_EQ(call.options["filters"], "[('Mouse (*.xml)', [(0, '*.xml')])]");
        EXPECT_EQ(call.options["current_name"], "'Profile 1.xml'");
        EXPECT_EQ(call.options["current_folder"], "b'/tmp/a b'");
        EXPECT_EQ(call.options["modal"], "true");
        // The request is where the token said: the chooser listened there before it asked.
        if (c.script.tokenPath) {
            // The last segment of the handle must equal the handle_token the chooser sent.
            EXPECT_EQ("'" + call.handle.substr(call.handle.rfind('/') + 1) + "'",
                      call.options["handle_token"]);
        }
        // A question that received its answer is never closed.
        EXPECT_TRUE(portal.Closed().empty());
    }
}

TEST_F(PortalChooser, OpeningSendsNoNameAndAnAbandonedQuestionClosesTheDialog) {
    // With response -1 no answer comes, so the question stays open. A second Choose is refused,
    // and destroying the chooser calls Close on the request path without ever calling done.
    FakePortal portal({-1, {}, true});
    ASSERT_TRUE(portal.Serving());
    auto chooser = CreateFileChooser();
    ASSERT_TRUE(chooser->Choose(OpenChoice(), answers_.Collect()));
    ASSERT_TRUE(portal.WaitForCall());
    PortalCall call = portal.Calls()[0];
    EXPECT_EQ(call.method, "OpenFile");
    EXPECT_EQ(call.options.count("current_name"), 0U);
    EXPECT_EQ(call.options.count("current_folder"), 0U);
    EXPECT_EQ(call.options["filters"], "[('MouseKey (*.xml)', [(0, '*.xml')])]");
    EXPECT_FALSE(chooser->Choose(OpenChoice(), answers_.Collect()));
    chooser.reset();
    EXPECT_EQ(portal.Closed(), std::vector<std::string>{call.handle});
    EXPECT_FALSE(answers_.WaitFor(1, 200ms));
}

// Otherwise the question would stay open for good, and every later one be refused.
TEST_F(PortalChooser, APortalThatGoesAwayMidQuestionEndsIt) {
    // Only the portal is allowed, so the chooser cannot fall back to zenity once the portal
    // vanishes.
    ScopedEnv way("VANTREL_FILE_CHOOSER", "portal");
    std::optional<FakePortal> portal(std::in_place, FakePortal::Script{-1, {}, true});
    ASSERT_TRUE(portal->Serving());
    auto chooser = CreateFileChooser();
    ASSERT_TRUE(chooser->Choose(OpenChoice(), answers_.Collect()));
    ASSERT_TRUE(portal->WaitForCall());
    // Destroying the fake closes its connection and releases the portal's name. The chooser must
    // end the open question with an error and accept the next one.
    portal.reset();
    ASSERT_TRUE(answers_.WaitFor(1));
    EXPECT_EQ(answers_.Results()[0].path, "");
    EXPECT_EQ(answers_.Results()[0].error, "The desktop's file chooser ended without an answer.");
    EXPECT_TRUE(chooser->Choose(OpenChoice(), answers_.Collect()));
}

// An unowned portal name and an unreachable bus each make the default way fall back to the fake
// zenity.
TEST_F(PortalChooser, WhereNoPortalAnswersZenityAsks) {
    FakeZenity zenity("echo /tmp/from-zenity.xml");
    ScopedEnv path("PATH", zenity.BinFolder() + ":" + std::getenv("PATH"));
    ScopedEnv display("DISPLAY", ":99");
    struct Case {
        const char* name;
        std::optional<std::string> address;
    };
    const Case cases[] = {
        {"nobody owns the portal's name", bus_.Address()},
        {"no session bus", "unix:path=/nonexistent/bus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", c.address);
        Answers answers;
        {
            auto chooser = CreateFileChooser();
            ASSERT_TRUE(chooser->Choose(OpenChoice(), answers.Collect()));
            ASSERT_TRUE(answers.WaitFor(1));
        }
        EXPECT_EQ(answers.Results()[0].path, "/tmp/from-zenity.xml");
    }
    // The portal alone: nothing to ask with.
    ScopedEnv way("VANTREL_FILE_CHOOSER", "portal");
    {
        // With only the portal allowed and nobody serving it, the answer is kNoChooser rather than
        // a refusal.
        auto chooser = CreateFileChooser();
        ASSERT_TRUE(chooser->Choose(OpenChoice(), answers_.Collect()));
        ASSERT_TRUE(answers_.WaitFor(1));
    }
    EXPECT_EQ(answers_.Results()[0].error, kNoChooser);
}

}  // namespace
}  // namespace vantrel
