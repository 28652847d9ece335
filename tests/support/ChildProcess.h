/*
 * Helpers for running a built program as a separate process. FreshUserEnvironment builds a minimal
 * environment of private per-user folders below a root. RunProgram spawns the program with that
 * environment, captures its standard error and output through temporary files, and stops it by
 * signal on a deadline. The result carries the exit code, both outputs and the run time.
 */
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vantrel::test {

// The environment of the built program run as a user starts it, with per-user folders of its own below
// `root` (made here) and no display: the sanitizers' options pass through.
inline std::map<std::string, std::string> FreshUserEnvironment(const std::filesystem::path& root) {
    // create_directories leaves existing folders as they are, so a root reused between runs is
    // accepted.
    for (const char* folder : {"home", "data", "config", "runtime"})
        std::filesystem::create_directories(root / folder);
    // The runtime folder gets owner-only access, as the XDG base directory rules require for
    // XDG_RUNTIME_DIR.
    std::filesystem::permissions(root / "runtime", std::filesystem::perms::owner_all);
    // Each path converts to its native string on POSIX.
    std::map<std::string, std::string> environment = {{"HOME", root / "home"},
                                                      {"XDG_DATA_HOME", root / "data"},
                                                      {"XDG_CONFIG_HOME", root / "config"},
                                                      {"XDG_RUNTIME_DIR", root / "runtime"},
                                                      {"SDL_VIDEODRIVER", "offscreen"},
                                                      {"LANG", "en_US.UTF-8"},
                                                      {"PATH", "/usr/bin:/bin"}};
    // Only these variables, and only when set in the test's own environment, are copied; the rest
    // of the caller's environment stays out.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(name)) environment[name] = value;
    return environment;
}

struct ProcessResult {
    int exitCode = -1;  // -1 when it did not end by itself in time
    std::string stderrText;
    std::string stdoutText;
    std::chrono::milliseconds duration{0};
};

// Runs a program with exactly the given environment and arguments (in `folder` when given), standard
// error and output captured, killed after `timeout`. A program that runs until told (the window's
// program) is sent SIGTERM after `terminateAfter`, when given, as the session does at logout.
inline ProcessResult RunProgram(const std::string& program,
                                const std::map<std::string, std::string>& environment,
                                std::chrono::seconds timeout = std::chrono::seconds(30),
                                std::optional<std::chrono::milliseconds> terminateAfter = std::nullopt,
                                const std::vector<std::string>& arguments = {},
                                const std::string& folder = {}) {
    ProcessResult result;
    // mkstemp replaces the six X's in place, so the arrays must be writable and afterwards hold
    // the created names for unlink.
    char errPath[] = "/tmp/vantrel-stderr-XXXXXX";
    char outPath[] = "/tmp/vantrel-stdout-XXXXXX";
    const int errFd = ::mkstemp(errPath);
    // If either file cannot be made, the result has exitCode -1 and no output.
    if (errFd < 0) return result;
    const int outFd = ::mkstemp(outPath);
    if (outFd < 0) {
        ::close(errFd);
        ::unlink(errPath);
        return result;
    }
    std::vector<std::string> envText;
    // envText and argText own the strings; envp and argv only point into them, so the owners must
    // outlive the spawn.
    for (const auto& [name, value] : environment) envText.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& entry : envText) envp.push_back(entry.data());
    envp.push_back(nullptr);
    // argv[0] is the program path itself.
    std::vector<std::string> argText{program};
    argText.insert(argText.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& arg : argText) argv.push_back(arg.data());
    argv.push_back(nullptr);

    // The child gets the temporary files as standard error and output and /dev/null as input, so
    // it never reads from the terminal.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    // addchdir_np is a glibc extension; with no folder given, the child starts in the caller's
    // working folder.
    if (!folder.empty()) ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    // posix_spawn does no PATH search, so program must be a path to the executable.
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    // When spawning fails, nothing is waited for and exitCode stays -1.
    if (spawned == 0) {
        int status = 0;
        bool terminated = false;
        for (;;) {
            // SIGTERM is sent once; the loop then keeps polling until the program exits or the
            // timeout kills it.
            if (terminateAfter && !terminated && std::chrono::steady_clock::now() - start > *terminateAfter) {
                ::kill(pid, SIGTERM);
                terminated = true;
            }
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid) {
                // A program ended by a signal is reported as 128 plus the signal number, for
                // example 143 after SIGTERM (15).
                result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            // After SIGKILL the child is reaped so it leaves no zombie; exitCode stays -1.
            if (std::chrono::steady_clock::now() - start > timeout) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                break;
            }
            // Polling every 5 ms bounds how late an exit or the deadline is noticed.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Measured from just before the spawn to the end of waiting, including a kill on timeout.
    result.duration =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    ::lseek(errFd, 0, SEEK_SET);
    // The child's duplicated descriptors share this descriptor's file offset, which its writes
    // moved to the end, so the offset is rewound before reading from the start.
    char buffer[4096];
    // Reads until end of file or an error.
    for (ssize_t n; (n = ::read(errFd, buffer, sizeof buffer)) > 0;) result.stderrText.append(buffer, n);
    ::close(errFd);
    ::unlink(errPath);
    ::lseek(outFd, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(outFd, buffer, sizeof buffer)) > 0;) result.stdoutText.append(buffer, n);
    ::close(outFd);
    ::unlink(outPath);
    return result;
}

}  // namespace vantrel::test
