// zenity as the file chooser where no desktop portal answers.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/FileChooserBackends.h"
#include "platform/GLibPtr.h"

extern char** environ;

namespace vantrel {
namespace {

// zenity's exit status when the user cancels.
constexpr int kZenityCancelled = 1;
// A path is never longer; more output is not an answer.
constexpr std::size_t kMaxOutput = 64 * 1024;
// How long a zenity told to end may take before it is killed outright.
constexpr auto kTerminateGrace = std::chrono::seconds(2);
constexpr auto kReapPoll = std::chrono::milliseconds(10);

const char* const kZenityFailed = "The file chooser (zenity) failed.";

// Descriptors closed at the end of the scope.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// The cancellable's descriptor, readable once it is cancelled.
class CancelFd {
public:
    explicit CancelFd(GCancellable* cancellable)
        : cancellable_(cancellable), fd_(g_cancellable_get_fd(cancellable)) {}
    ~CancelFd() {
        if (fd_ >= 0) g_cancellable_release_fd(cancellable_);
    }
    CancelFd(const CancelFd&) = delete;
    CancelFd& operator=(const CancelFd&) = delete;
    int get() const { return fd_; }

private:
    GCancellable* cancellable_;
    int fd_;
};

// A posix_spawn settings object, given back at the end of the scope.
template <typename T, int (*Init)(T*), int (*Destroy)(T*)>
class SpawnSettings {
public:
    SpawnSettings() { Init(&settings_); }
    ~SpawnSettings() { Destroy(&settings_); }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;
    T* get() { return &settings_; }

private:
    T settings_;
};
using SpawnActions = SpawnSettings<posix_spawn_file_actions_t, posix_spawn_file_actions_init,
                                   posix_spawn_file_actions_destroy>;
using SpawnAttributes = SpawnSettings<posix_spawnattr_t, posix_spawnattr_init, posix_spawnattr_destroy>;

// Starts zenity with its output on a pipe; -1 when it could not be started.
pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments, int outputFd) {
    SpawnActions actions;
    ::posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(actions.get(), outputFd, STDOUT_FILENO);
    // GTK's warnings are no answer and nobody reads them.
    ::posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Nothing else the program holds open belongs in zenity.
    ::posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1);
    // The program blocks the termination signals on its threads to take them through a descriptor, and a
    // signal mask survives exec: zenity must be able to die of the SIGTERM that abandons it.
    SpawnAttributes attributes;
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(attributes.get(), &none);
    ::posix_spawnattr_setsigdefault(attributes.get(), &all);
    ::posix_spawnattr_setflags(attributes.get(), POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, program.c_str(), actions.get(), attributes.get(), argv.data(), environ) != 0)
        return -1;
    return pid;
}

bool Cancelled(int cancelFd, std::chrono::milliseconds wait) {
    pollfd entry{cancelFd, POLLIN, 0};
    return ::poll(&entry, 1, static_cast<int>(wait.count())) > 0;
}

// Waits for zenity to end and returns its wait status. When `abandon` fires first, or `terminate` is
// set, it is asked to end and, if it does not, killed.
int Reap(pid_t pid, int cancelFd, bool terminate) {
    auto deadline = std::chrono::steady_clock::time_point::max();
    int signal = 0;
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid || (ended < 0 && errno != EINTR)) return status;
        if (signal == 0 && (terminate || Cancelled(cancelFd, std::chrono::milliseconds(0)))) {
            signal = SIGTERM;
            ::kill(pid, SIGTERM);
            deadline = std::chrono::steady_clock::now() + kTerminateGrace;
        } else if (signal == SIGTERM && std::chrono::steady_clock::now() >= deadline) {
            signal = SIGKILL;
            ::kill(pid, SIGKILL);
        }
        if (signal == 0) {
            Cancelled(cancelFd, kReapPoll);
        } else {
            std::this_thread::sleep_for(kReapPoll);
        }
    }
}

// zenity splits the filter at '|' into its name and patterns.
std::string FilterName(std::string name) {
    for (char& c : name)
        if (c == '|') c = '/';
    return name;
}

}  // namespace

std::vector<std::string> ZenityArguments(const FileChoice& choice) {
    const bool save = choice.mode == FileChoice::Mode::Save;
    std::vector<std::string> arguments = {"zenity", "--file-selection"};
    if (save) {
        arguments.emplace_back("--save");
        arguments.emplace_back("--confirm-overwrite");
    }
    arguments.push_back("--title=" + ValidUtf8(choice.title));
    if (!choice.pattern.empty())
        arguments.push_back("--file-filter=" + FilterName(ValidUtf8(choice.filterName)) + " | " +
                            ValidUtf8(choice.pattern));
    // zenity starts in the folder of the name it is given, and a save proposes the name's last part.
    std::string name = save ? ValidUtf8(choice.suggestedName) : std::string();
    if (!choice.folder.empty()) {
        std::string folder = choice.folder;
        if (folder.back() != '/') folder += '/';
        name = folder + name;
    }
    if (!name.empty()) arguments.push_back("--filename=" + name);
    return arguments;
}

ChooserAnswer AskZenity(const FileChoice& choice, const std::string& program, GCancellable* abandon) {
    CancelFd cancel(abandon);
    if (g_cancellable_is_cancelled(abandon)) return {true, {}};
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return {true, {"", kZenityFailed}};
    Fd output(fds[0]);
    Fd input(fds[1]);
    const pid_t pid = Spawn(program, ZenityArguments(choice), input.get());
    input.Close();
    if (pid < 0) return {false, {}};

    std::string text;
    bool abandoned = false;
    bool failed = false;
    for (;;) {
        pollfd entries[2] = {{output.get(), POLLIN, 0}, {cancel.get(), POLLIN, 0}};
        const int ready = ::poll(entries, cancel.get() >= 0 ? 2 : 1, -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) {
            failed = true;
            break;
        }
        if (entries[1].revents != 0) {
            abandoned = true;
            break;
        }
        char buffer[4096];
        const ssize_t n = ::read(output.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed = n < 0;
            break;
        }
        if (text.size() < kMaxOutput) text.append(buffer, static_cast<std::size_t>(n));
    }
    output.Close();
    const int status = Reap(pid, cancel.get(), abandoned || failed);
    if (abandoned) return {true, {}};

    const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (exitCode == kZenityCancelled) return {true, {}};
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (failed || exitCode != 0 || text.empty() || text.front() != '/' || text.size() >= kMaxOutput)
        return {true, {"", kZenityFailed}};
    return {true, {text, ""}};
}

}  // namespace vantrel
