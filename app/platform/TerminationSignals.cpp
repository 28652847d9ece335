/*
 * Turns SIGTERM and SIGINT into calls on a dedicated thread. Block holds the signals back so they
 * queue for a signalfd, and Watch reads them from there. An eventfd tells the thread to stop. The
 * watcher starts only if both descriptors open, and the destructor wakes it and joins it.
 */
#include "platform/TerminationSignals.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace vantrel {

namespace {

sigset_t TerminationSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

}  // namespace

void TerminationSignals::Block() {
    const sigset_t set = TerminationSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationSignals::TerminationSignals(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal)) {
    const sigset_t set = TerminationSet();
    // A signalfd sees only signals that are blocked; without Block they still take their default
    // action.
    signalFd_ = ::signalfd(-1, &set, SFD_CLOEXEC);
    stopFd_ = ::eventfd(0, EFD_CLOEXEC);
    if (signalFd_ < 0 || stopFd_ < 0) {
        if (signalFd_ >= 0) ::close(signalFd_);
        if (stopFd_ >= 0) ::close(stopFd_);
        signalFd_ = stopFd_ = -1;
        return;
    }
    thread_ = std::thread([this] { Watch(); });
}

TerminationSignals::~TerminationSignals() {
    if (thread_.joinable()) {
        // Writing 1 makes stopFd_ readable, which ends Watch's poll.
        const std::uint64_t one = 1;
        (void)!::write(stopFd_, &one, sizeof one);
        thread_.join();
    }
    if (signalFd_ >= 0) ::close(signalFd_);
    if (stopFd_ >= 0) ::close(stopFd_);
}

void TerminationSignals::Watch() {
    pollfd fds[2] = {{signalFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    for (;;) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Stopping wins even when a signal is also waiting.
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        signalfd_siginfo info{};
        // A short read has no signal to report, so polling resumes.
        if (::read(signalFd_, &info, sizeof info) != ssize_t(sizeof info)) continue;
        if (onSignal_) onSignal_(int(info.ssi_signo));
    }
}

}  // namespace vantrel
