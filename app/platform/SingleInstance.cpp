#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>

namespace vantrel {

namespace {

using Clock = std::chrono::steady_clock;

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

bool SamePeerUser(int fd) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid();
}

// Reads request lines from one client for at most a second; answers "ok" to each accepted request.
void ServeClient(int fd, const SingleInstance::Handler& handler) {
    const auto deadline = Clock::now() + std::chrono::seconds(1);
    std::string pending;
    int requests = 0;
    while (requests < 8) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, MillisecondsLeft(deadline)) <= 0) return;
        char buffer[128];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        pending.append(buffer, static_cast<std::size_t>(n));
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const auto request = ParseInstanceMessage(std::string_view(pending).substr(0, end));
            pending.erase(0, end + 1);
            ++requests;
            if (!request) continue;
            handler(*request);
            ::send(fd, "ok\n", 3, MSG_NOSIGNAL);
        }
        if (pending.size() > kMaxInstanceLineLength) return;  // not one of ours
    }
}

}  // namespace

std::string SingleInstance::SocketPath(const std::string& folder, const std::string& name) {
    std::string path = folder + "/" + name + ".sock";
    if (path.size() < sizeof(sockaddr_un::sun_path)) return path;
    // Socket addresses are short; a long application name falls back to a name derived from it.
    return folder + "/vantrel-" + std::to_string(std::hash<std::string>{}(name)) + ".sock";
}

std::unique_ptr<SingleInstance> SingleInstance::Claim(const std::string& folder, const std::string& name) {
    std::unique_ptr<SingleInstance> instance(new SingleInstance());
    if (folder.empty() || name.empty()) return instance;
    const std::string lockPath = folder + "/" + name + ".lock";
    instance->lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (instance->lockFd_ < 0) return instance;
    if (::flock(instance->lockFd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) instance->role_ = Role::Second;
        CloseFd(instance->lockFd_);
        return instance;
    }
    instance->socketPath_ = SocketPath(folder, name);
    return instance;
}

bool SingleInstance::Listen(Handler handler) {
    if (role_ != Role::First || lockFd_ < 0 || listenFd_ >= 0) return false;
    sockaddr_un address;
    if (!FillAddress(socketPath_, address)) return false;
    // Holding the lock proves that any socket file left here belongs to a copy that is gone.
    ::unlink(socketPath_.c_str());
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC);
    if (listenFd_ < 0 || wakeFd_ < 0 ||
        ::bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(socketPath_.c_str(), 0600) != 0 || ::listen(listenFd_, 8) != 0) {
        CloseFd(listenFd_);
        CloseFd(wakeFd_);
        return false;
    }
    handler_ = std::move(handler);
    listener_ = std::thread([this] { Serve(); });
    return true;
}

void SingleInstance::Serve() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        if (SamePeerUser(client)) ServeClient(client, handler_);
        ::close(client);
    }
}

SingleInstance::~SingleInstance() {
    if (listener_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
        listener_.join();
    }
    if (listenFd_ >= 0) ::unlink(socketPath_.c_str());
    CloseFd(listenFd_);
    CloseFd(wakeFd_);
    CloseFd(lockFd_);
}

bool SendInstanceMessage(const std::string& folder, const std::string& name, const InstanceMessage& message,
                         int timeoutMs) {
    sockaddr_un address;
    if (folder.empty() || !FillAddress(SingleInstance::SocketPath(folder, name), address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    bool delivered = false;
    const std::string line = EncodeInstanceMessage(message);
    // Only a copy run by this user hears what a second start asks; a socket of anyone else's is not told.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && SamePeerUser(fd) &&
        ::send(fd, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size())) {
        std::string reply;
        while (reply.find('\n') == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, MillisecondsLeft(deadline)) <= 0) break;
            char buffer[16];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            reply.append(buffer, static_cast<std::size_t>(n));
        }
        delivered = reply.starts_with("ok\n");
    }
    ::close(fd);
    return delivered;
}

}  // namespace vantrel
