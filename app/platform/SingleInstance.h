#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "platform/InstanceMessage.h"

namespace vantrel {

struct InstanceReplyState;

// The answer to one exchange request, given once from any thread. A reply dropped without an answer
// tells the asking process that the request was not performed, so it never waits in vain.
class InstanceReply {
public:
    explicit InstanceReply(std::shared_ptr<InstanceReplyState> state);
    // Only the first call counts.
    void Send(bool ok, std::string_view reason = {}) const;

private:
    struct Token;
    std::shared_ptr<Token> token_;
};

// One running copy per application name and user: an flock'ed "<name>.lock" in the runtime folder, and
// beside it a Unix socket "<name>.sock" on which the running copy takes requests from other processes
// of the same user.
class SingleInstance {
public:
    enum class Role { First, Second };
    using Handler = std::function<void(const InstanceMessage&)>;
    using RequestHandler = std::function<void(const InstanceMessage&, InstanceReply reply)>;
    // How long the listener waits for a request's answer before it answers for the running copy.
    static constexpr int kReplyTimeoutMs = 25000;

    // Takes the lock. When the lock cannot be had for any other reason than another copy holding it,
    // the process goes on as the first copy (it merely cannot be found by later copies).
    static std::unique_ptr<SingleInstance> Claim(const std::string& folder, const std::string& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Role role() const { return role_; }

    // First copy only: accepts requests from now on. The handlers run on the listener thread; the owner
    // hands each request to its own thread. Exchange requests go to `requests` and are answered through
    // its reply (without one they are refused); the listener takes no other client meanwhile. False
    // when the socket cannot be set up.
    bool Listen(Handler handler, RequestHandler requests = {});

    static std::string SocketPath(const std::string& folder, const std::string& name);

private:
    SingleInstance() = default;
    void Serve();

    Role role_ = Role::First;
    int lockFd_ = -1;
    int listenFd_ = -1;
    int wakeFd_ = -1;
    std::string socketPath_;
    Handler handler_;
    RequestHandler requests_;
    std::thread listener_;
};

// Delivers one request to the running copy and waits (up to timeoutMs) until it was taken.
bool SendInstanceMessage(const std::string& folder, const std::string& name, const InstanceMessage& message,
                         int timeoutMs = 1000);

// Sends an exchange request and waits (up to timeoutMs) for its answer line. NoProgram: no copy of this
// user listens; NoAnswer: the copy took the request but said nothing in time.
enum class InstanceRequestOutcome { Answered, NoProgram, NoAnswer };
InstanceRequestOutcome SendInstanceRequest(const std::string& folder, const std::string& name,
                                           const InstanceMessage& message, int timeoutMs,
                                           InstanceReplyLine& reply);

}  // namespace vantrel
