#include "device_access/HidHotplugMonitor.h"

#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <system_error>

namespace vantrel {

struct HidHotplugMonitor::Channel {
    std::mutex mutex;
    Sink sink;
    bool open = true;

    // The sink is called under the lock, so Stop waits for a delivery under way and nothing reaches
    // an owner that Stop has let go.
    void Deliver(const DeviceInterfaceChange& change) {
        std::lock_guard lock(mutex);
        if (open && sink) sink(change);
    }
    void Close() {
        std::lock_guard lock(mutex);
        open = false;
        sink = nullptr;
    }
};

namespace {

struct UdevDeleter {
    void operator()(udev* context) const { udev_unref(context); }
};
struct MonitorDeleter {
    void operator()(udev_monitor* monitor) const { udev_monitor_unref(monitor); }
};
struct DeviceDeleter {
    void operator()(udev_device* device) const { udev_device_unref(device); }
};

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

// The udev connection and the descriptor that wakes the thread to end; made by Start, used by the
// thread alone while it runs, released after it has been joined.
class HidHotplugMonitor::Udev {
public:
    bool Open() {
        context_.reset(udev_new());
        if (!context_) return false;
        monitor_.reset(udev_monitor_new_from_netlink(context_.get(), "udev"));
        if (!monitor_ ||
            udev_monitor_filter_add_match_subsystem_devtype(monitor_.get(), "hidraw", nullptr) < 0 ||
            udev_monitor_enable_receiving(monitor_.get()) < 0)
            return false;
        wake_ = std::make_unique<FileDescriptor>(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
        return wake_->get() >= 0 && udev_monitor_get_fd(monitor_.get()) >= 0;
    }

    void Wake() {
        const std::uint64_t one = 1;
        // An eventfd counter cannot overflow from the few writes made here; a failed write would only
        // mean it is readable already.
        [[maybe_unused]] const ssize_t written = ::write(wake_->get(), &one, sizeof one);
    }

    // Waits for the next change; false once woken to end or when the connection fails.
    bool Next(DeviceInterfaceChange& change, bool& got) {
        got = false;
        const int fd = udev_monitor_get_fd(monitor_.get());
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake_->get(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) return errno == EINTR;
        if (fds[1].revents != 0) return false;
        if (fds[0].revents & (POLLHUP | POLLNVAL)) return false;
        if (fds[0].revents & POLLERR) {
            // Reading the error clears it. A burst of announcements too large for the socket's buffer
            // (many devices at once) is no reason to stop listening, but what was dropped is unknown.
            int error = 0;
            socklen_t length = sizeof error;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return false;
            if (error == 0) return true;
            if (error != ENOBUFS) return false;
            return Dropped(change, got);
        }
        if (!(fds[0].revents & POLLIN)) return true;
        errno = 0;
        const std::unique_ptr<udev_device, DeviceDeleter> device(udev_monitor_receive_device(monitor_.get()));
        if (!device) {
            // The library reads on while more waits, so the overflow may surface here instead.
            if (errno == ENOBUFS) return Dropped(change, got);
            return true;
        }
        const char* action = udev_device_get_action(device.get());
        if (!action) return true;
        if (std::strcmp(action, "add") == 0) {
            change.event = kDeviceArrival;
        } else if (std::strcmp(action, "remove") == 0) {
            change.event = kDeviceRemoveComplete;
        } else {
            return true;
        }
        const char* devnode = udev_device_get_devnode(device.get());
        const char* syspath = udev_device_get_syspath(device.get());
        change.path = HotplugInterfacePath(devnode ? devnode : "", syspath ? syspath : "");
        got = !change.path.empty();
        return true;
    }

private:
    static bool Dropped(DeviceInterfaceChange& change, bool& got) {
        change = DeviceInterfaceChange{kDeviceNodesChanged, {}};
        got = true;
        return true;
    }

    std::unique_ptr<udev, UdevDeleter> context_;
    std::unique_ptr<udev_monitor, MonitorDeleter> monitor_;
    std::unique_ptr<FileDescriptor> wake_;
};

HidHotplugMonitor::HidHotplugMonitor(Sink sink) : channel_(std::make_shared<Channel>()) {
    channel_->sink = std::move(sink);
}

HidHotplugMonitor::~HidHotplugMonitor() {
    Stop();
}

bool HidHotplugMonitor::Start() {
    if (listening_) return true;
    // A thread that ended on a failed connection is gone for good: a new connection takes its place.
    if (thread_.joinable()) thread_.join();
    udev_.reset();
    {
        std::lock_guard lock(channel_->mutex);
        if (!channel_->open) return false;
    }
    auto connection = std::make_unique<Udev>();
    if (!connection->Open()) return false;
    udev_ = std::move(connection);
    listening_ = true;
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // No thread to be had: go on without udev, as where it cannot be reached.
        listening_ = false;
        udev_.reset();
        return false;
    }
    return true;
}

void HidHotplugMonitor::Run() {
    DeviceInterfaceChange change;
    bool got = false;
    while (udev_->Next(change, got)) {
        if (got) channel_->Deliver(change);
    }
    listening_ = false;
}

void HidHotplugMonitor::Stop() {
    channel_->Close();
    if (thread_.joinable()) {
        udev_->Wake();
        thread_.join();
    }
    listening_ = false;
    udev_.reset();
}

void HidHotplugMonitor::Deliver(const DeviceInterfaceChange& change) {
    channel_->Deliver(change);
}

HidHotplugMonitor::PlugListener HidHotplugMonitor::MakePlugListener() {
    return [weak = std::weak_ptr<Channel>(channel_)](const std::string& path, bool arrived) {
        if (const std::shared_ptr<Channel> channel = weak.lock())
            channel->Deliver(DeviceInterfaceChange{arrived ? kDeviceArrival : kDeviceRemoveComplete, path});
    };
}

}  // namespace vantrel
