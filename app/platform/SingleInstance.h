#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/InstanceMessage.h"

namespace vantrel {

// One running copy per application name and user: an flock'ed "<name>.lock" in the runtime folder, and
// beside it a Unix socket "<name>.sock" on which the running copy takes requests from other processes
// of the same user.
class SingleInstance {
public:
    enum class Role { First, Second };
    using Handler = std::function<void(const InstanceMessage&)>;

    // Takes the lock. When the lock cannot be had for any other reason than another copy holding it,
    // the process goes on as the first copy (it merely cannot be found by later copies).
    static std::unique_ptr<SingleInstance> Claim(const std::string& folder, const std::string& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Role role() const { return role_; }

    // First copy only: accepts requests from now on. The handler runs on the listener thread; the owner
    // hands each request to its own thread. False when the socket cannot be set up.
    bool Listen(Handler handler);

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
    std::thread listener_;
};

// Delivers one request to the running copy and waits (up to timeoutMs) until it was taken.
bool SendInstanceMessage(const std::string& folder, const std::string& name, const InstanceMessage& message,
                         int timeoutMs = 1000);

}  // namespace vantrel
