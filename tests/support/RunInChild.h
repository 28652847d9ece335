#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace vantrel::test {

// The user root's tests become to meet permissions as everyone else does.
constexpr uid_t kNobody = 65534;

// Runs `body` in a child process and returns what it reported: an empty text means every check in it
// passed. For what must not happen in the test process itself: dropping privileges, being killed.
inline std::string RunInChild(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        ::close(fds[0]);
        const std::string report = body();
        std::size_t written = 0;
        while (written < report.size()) {
            const ssize_t n = ::write(fds[1], report.data() + written, report.size() - written);
            if (n <= 0) break;
            written += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += "child did not end normally";
    return report;
}

// In a child process only: becomes nobody when running as root, which reads and writes whatever the
// permission bits say. False when that fails.
inline bool DropRoot() {
    if (::geteuid() != 0) return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

// Runs `body`, whose checks are gtest's own, in a child process without root's privileges, so that a
// permission test means the same whoever runs the tests. The child's failures print as usual and fail
// the test here too.
inline void ExpectUnprivileged(const std::function<void()>& body) {
    const std::string report = RunInChild([&]() -> std::string {
        if (!DropRoot()) return "cannot drop root's privileges";
        body();
        return testing::Test::HasFailure() ? "a check failed in the unprivileged child (above)" : "";
    });
    EXPECT_EQ(report, "");
}

}  // namespace vantrel::test
