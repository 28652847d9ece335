#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace OrvGalleryTest {

using namespace std::chrono_literals;

// A child program with its standard output readable line by line. Whatever happens to the test, the
// destructor ends the child (TERM, then KILL) and reaps it, so nothing is left running.
class Child {
public:
    // The environment is the test's own plus `extra`; standard error stays the test's, so a child's
    // complaints land in the test log.
    Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& extra,
          bool captureStdout = true) {
        std::map<std::string, std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const auto eq = entry.find('=');
            if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
        for (const auto& [name, value] : extra) env[name] = value;
        std::vector<std::string> envText;
        for (const auto& [name, value] : env) envText.push_back(name + "=" + value);
        std::vector<char*> envp, args;
        for (auto& entry : envText) envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::vector<std::string> argText = argv;
        for (auto& arg : argText) args.push_back(arg.data());
        args.push_back(nullptr);

        int out[2] = {-1, -1};
        if (captureStdout && ::pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        ::posix_spawn_file_actions_adddup2(&actions, captureStdout ? out[1] : STDERR_FILENO, STDOUT_FILENO);
        const int spawned = ::posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data());
        ::posix_spawn_file_actions_destroy(&actions);
        if (captureStdout) {
            ::close(out[1]);
            out_ = out[0];
        }
        if (spawned != 0) pid_ = -1;
    }
    ~Child() {
        Stop(2s);
        if (out_ >= 0) ::close(out_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    // The next line of standard output (without its newline), or nothing once `timeout` has passed or the
    // output has ended.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (const auto end = buffer_.find('\n'); end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (out_ < 0 || left.count() <= 0) return std::nullopt;
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, int(left.count())) <= 0) continue;
            char chunk[1024];
            const ssize_t n = ::read(out_, chunk, sizeof chunk);
            if (n <= 0) {
                ::close(out_);
                out_ = -1;
                continue;
            }
            buffer_.append(chunk, std::size_t(n));
        }
    }

    // Waits for the child to end by itself; its exit code (128 + signal when killed), or nothing in time.
    std::optional<int> Wait(std::chrono::milliseconds timeout) {
        if (exit_) return exit_;
        if (pid_ <= 0) return std::nullopt;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return exit_;
            }
            if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
            std::this_thread::sleep_for(10ms);
        }
    }

    // TERM, and KILL when that is not enough within `grace`.
    void Stop(std::chrono::milliseconds grace) {
        if (pid_ <= 0 || exit_) return;
        ::kill(pid_, SIGTERM);
        if (Wait(grace)) return;
        ::kill(pid_, SIGKILL);
        Wait(10s);
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
    std::optional<int> exit_;
};

// The full path of a program on PATH, empty when there is none.
inline std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    dirs += ":/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// An X server of its own on a display number it picks itself (-displayfd), so parallel tests never
// collide; ended with the object.
class XServer {
public:
    explicit XServer(const std::string& xvfb) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        // Only the write end goes to the server, under a number of its own choosing.
        ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        const std::string fd = std::to_string(fds[1]);
        server_.emplace(std::vector<std::string>{xvfb, "-displayfd", fd, "-screen", "0", "1280x1024x24",
                                                 "-nolisten", "tcp", "-noreset"},
                        std::map<std::string, std::string>{}, false);
        ::close(fds[1]);
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0) continue;
            char c;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            number.push_back(c);
        }
        ::close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }

    // Empty when the server did not come up.
    const std::string& Display() const { return display_; }

private:
    std::optional<Child> server_;
    std::string display_;
};

// An X server of the test's own and xdotool to drive it, for the end-to-end tests.
class XSession {
public:
    XSession() : xvfb_(FindProgram("Xvfb")), xdotool_(FindProgram("xdotool")) {
        if (xvfb_.empty() || xdotool_.empty()) return;
        server_.emplace(xvfb_);
        env_ = {{"DISPLAY", server_->Display()}, {"SDL_VIDEODRIVER", "x11"}};
    }

    // False when Xvfb or xdotool is not installed: the test skips.
    bool HasTools() const { return !xvfb_.empty() && !xdotool_.empty(); }
    // Empty when the server did not come up.
    std::string Display() const { return server_ ? server_->Display() : std::string(); }
    // What a program started on this server needs in its environment.
    const std::map<std::string, std::string>& Env() const { return env_; }
    // Runs xdotool on the server: nothing when it failed, else the first line it printed (a search can
    // name more than one window), empty when it printed nothing.
    std::optional<std::string> Xdo(std::vector<std::string> args) const {
        args.insert(args.begin(), xdotool_);
        Child run(args, env_);
        const std::string first = run.ReadLine(15s).value_or("");
        if (run.Wait(5s) != 0) return std::nullopt;
        return first;
    }

private:
    std::string xvfb_, xdotool_;
    std::optional<XServer> server_;
    std::map<std::string, std::string> env_;
};

}  // namespace OrvGalleryTest
