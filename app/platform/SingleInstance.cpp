/*
 * Keeps one running copy of the program per user and name: the first start holds an exclusive
 * flock on <folder>/<name>.lock and listens on a Unix socket beside it, and later starts connect
 * to that socket to hand over lines. A listener thread takes one client at a time, checks that the
 * peer runs as this user, and answers each line it accepts. An exchange request goes to the
 * request handler together with an InstanceReply, whose answer reaches the waiting listener
 * through a shared state and an eventfd. The destructor wakes the listener through a second
 * eventfd, joins it, and removes the socket file before it releases the lock.
 */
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
#include <mutex>
#include <optional>

namespace vantrel {

// One answer handed from the thread that performs a request to the listener that waits for it.
struct InstanceReplyState {
    std::mutex mutex;
    // Only the first Deliver counts, so a Send followed by the Token's fallback failure still
    // yields the Send's line.
    bool sent = false;
    std::string line;
    // May be -1 when eventfd fails; AnswerRequest checks this before handing the state out.
    const int eventFd = ::eventfd(0, EFD_CLOEXEC);
    ~InstanceReplyState() {
        if (eventFd >= 0) ::close(eventFd);
    }
    void Deliver(std::string reply) {
        {
            std::lock_guard lock(mutex);
            if (sent) return;
            sent = true;
            line = std::move(reply);
        }
        const std::uint64_t one = 1;
        // Signals after the lock is released; the listener then takes the lock to read line. If
        // this write fails, the listener simply runs into its timeout.
        [[maybe_unused]] const auto written = ::write(eventFd, &one, sizeof one);
    }
};

namespace {

using Clock = std::chrono::steady_clock;

// Resetting to -1 lets an error path and the destructor both call this without closing twice.
void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Never negative, so poll returns at once once the deadline has passed; 1.9 ms left becomes 1.
int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The path must leave room for the terminating null that the memset provides, so a path as
    // long as sun_path itself is refused.
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

bool SamePeerUser(int fd) {
    ucred peer{};
    socklen_t length = sizeof peer;
    // SO_PEERCRED reports the peer's credentials, which are compared with this process's real user
    // id.
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid();
}

// Waits for the answer to one exchange request and passes it on. The client is answered in every case:
// by the running copy, or for it when it has no handler, is closing or takes too long.
void AnswerRequest(int fd, const InstanceMessage& request, const SingleInstance::RequestHandler& requests,
                   int wakeFd) {
    // MSG_NOSIGNAL turns a vanished client into a failed send instead of SIGPIPE.
    const auto answer = [fd](const std::string& line) { ::send(fd, line.data(), line.size(), MSG_NOSIGNAL); };
    if (!requests) return answer(EncodeInstanceReply(false, "The running program takes no such requests."));
    auto state = std::make_shared<InstanceReplyState>();
    if (state->eventFd < 0) return answer(EncodeInstanceReply(false, "The running program cannot answer."));
    // When the last copy of the InstanceReply goes without a Send, the Token's destructor delivers
    // a failure, so the wait below ends early rather than at the timeout.
    requests(request, InstanceReply(state));
    pollfd fds[2] = {{state->eventFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    const auto deadline = Clock::now() + std::chrono::milliseconds(SingleInstance::kReplyTimeoutMs);
    int ready = 0;
    do {
        ready = ::poll(fds, 2, MillisecondsLeft(deadline));
    } while (ready < 0 && errno == EINTR);
    // When the reply and the wake arrive together, the reply wins.
    if (ready > 0 && (fds[0].revents & POLLIN)) {
        std::lock_guard lock(state->mutex);
        return answer(state->line);
    }
    // The wake stays readable, so the listener ends after this answer.
    if (ready > 0) return answer(EncodeInstanceReply(false, "The running program is closing."));
    answer(EncodeInstanceReply(false, "The running program did not answer in time."));
}

// Reads request lines from one client for at most a second; answers "ok" to each accepted message. An
// exchange request is the client's last: it is answered once performed.
void ServeClient(int fd, const SingleInstance::Handler& handler,
                 const SingleInstance::RequestHandler& requests, int wakeFd) {
    // The second covers the whole conversation, not each read.
    const auto deadline = Clock::now() + std::chrono::seconds(1);
    std::string pending;
    int requestsTaken = 0;
    // At most eight lines per client; further lines are not read.
    while (requestsTaken < 8) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, MillisecondsLeft(deadline)) <= 0) return;
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        pending.append(buffer, static_cast<std::size_t>(n));
        // Only complete lines are handled; a partial line waits in pending for the next recv.
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            const auto request = ParseInstanceMessage(line);
            ++requestsTaken;
            if (!request) {
                // A command line waits for its answer: it hears that it was not understood.
                if (IsExchangeLine(line)) {
                    const std::string refusal = EncodeInstanceReply(false, "The request is not understood.");
                    ::send(fd, refusal.data(), refusal.size(), MSG_NOSIGNAL);
                    return;
                }
                continue;
            }
            if (request->kind == InstanceMessage::Kind::Exchange)
                return AnswerRequest(fd, *request, requests, wakeFd);
            if (handler) handler(*request);
            ::send(fd, "ok\n", 3, MSG_NOSIGNAL);
        }
        if (pending.size() > MaxInstanceLineLength(pending)) return;  // not one of ours
    }
}

// A connection to the running copy of this user; -1 when there is none.
int ConnectToRunningCopy(const std::string& folder, const std::string& name) {
    sockaddr_un address;
    // SocketPath can still exceed sun_path when the folder is long; FillAddress then refuses.
    if (folder.empty() || !FillAddress(SingleInstance::SocketPath(folder, name), address)) return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // Only a copy run by this user hears what another start asks; a socket of anyone else's is not told.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        !SamePeerUser(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SendLine(int fd, const std::string& line) {
    std::size_t sent = 0;
    while (sent < line.size()) {
        const ssize_t n = ::send(fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// The first line the running copy answers, without its line break; nullopt when none came in time.
std::optional<std::string> ReadReplyLine(int fd, Clock::time_point deadline) {
    std::string reply;
    while (reply.find('\n') == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, MillisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        char buffer[512];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // The 64 KiB cap is checked before appending, so a peer that never sends a line break
        // cannot grow reply without bound.
        if (n <= 0 || reply.size() > 64 * 1024) return std::nullopt;
        reply.append(buffer, static_cast<std::size_t>(n));
    }
    // Anything after the first line break is dropped.
    return reply.substr(0, reply.find('\n'));
}

}  // namespace

// Shared through a shared_ptr by every copy of an InstanceReply, so it is destroyed, and delivers
// its fallback, once.
struct InstanceReply::Token {
    std::shared_ptr<InstanceReplyState> state;
    explicit Token(std::shared_ptr<InstanceReplyState> replyState) : state(std::move(replyState)) {}
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;
    ~Token() {
        state->Deliver(EncodeInstanceReply(false, "The running program could not perform the request."));
    }
};

InstanceReply::InstanceReply(std::shared_ptr<InstanceReplyState> state)
    : token_(std::make_shared<Token>(std::move(state))) {}

// A Send after the first delivery has no effect.
void InstanceReply::Send(bool ok, std::string_view reason) const {
    token_->state->Deliver(EncodeInstanceReply(ok, reason));
}

std::string SingleInstance::SocketPath(const std::string& folder, const std::string& name) {
    std::string path = folder + "/" + name + ".sock";
    if (path.size() < sizeof(sockaddr_un::sun_path)) return path;
    // Socket addresses are short; a long application name falls back to a name derived from it.
    return folder + "/vantrel-" + std::to_string(std::hash<std::string>{}(name)) + ".sock";
}

// Always returns an instance; Role::Second is set only when another process holds the lock, and
// any other failure leaves no lock, so Listen refuses.
std::unique_ptr<SingleInstance> SingleInstance::Claim(const std::string& folder, const std::string& name) {
    std::unique_ptr<SingleInstance> instance(new SingleInstance());
    if (folder.empty() || name.empty()) return instance;
    const std::string lockPath = folder + "/" + name + ".lock";
    // O_NOFOLLOW refuses a symbolic link at the lock path. The flock lasts as long as lockFd_
    // stays open.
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

bool SingleInstance::Listen(Handler handler, RequestHandler requests) {
    // Listens at most once, and only while holding the lock.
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
    // Both handlers are in place before the thread that reads them starts.
    handler_ = std::move(handler);
    requests_ = std::move(requests);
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
        // A wake ends the loop even when clients are waiting in the backlog.
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // Clients are served one at a time, so a slow one delays the next by up to a second plus
        // the reply timeout.
        if (SamePeerUser(client)) ServeClient(client, handler_, requests_, wakeFd_);
        ::close(client);
    }
}

SingleInstance::~SingleInstance() {
    // Wakes the listener through wakeFd_, which also ends an AnswerRequest that is waiting, then
    // joins before the descriptors it uses are closed.
    if (listener_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
        listener_.join();
    }
    // Only an instance that listened removes the socket file, so a second copy never deletes the
    // first copy's socket.
    if (listenFd_ >= 0) ::unlink(socketPath_.c_str());
    CloseFd(listenFd_);
    CloseFd(wakeFd_);
    CloseFd(lockFd_);
}

bool SendInstanceMessage(const std::string& folder, const std::string& name, const InstanceMessage& message,
                         int timeoutMs) {
    // The deadline starts before the connect, so connecting and sending use up the same time as
    // waiting for the reply.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const int fd = ConnectToRunningCopy(folder, name);
    if (fd < 0) return false;
    // True only when the running copy answers exactly "ok" in time.
    const bool delivered =
        SendLine(fd, EncodeInstanceMessage(message)) && ReadReplyLine(fd, deadline) == "ok";
    ::close(fd);
    return delivered;
}

InstanceRequestOutcome SendInstanceRequest(const std::string& folder, const std::string& name,
                                           const InstanceMessage& message, int timeoutMs,
                                           InstanceReplyLine& reply) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const int fd = ConnectToRunningCopy(folder, name);
    if (fd < 0) return InstanceRequestOutcome::NoProgram;
    std::optional<std::string> line;
    if (SendLine(fd, EncodeInstanceMessage(message))) line = ReadReplyLine(fd, deadline);
    ::close(fd);
    // A failed send and a missing or late reply both count as NoAnswer.
    if (!line) return InstanceRequestOutcome::NoAnswer;
    reply = ParseInstanceReply(*line);
    return InstanceRequestOutcome::Answered;
}

}  // namespace vantrel
