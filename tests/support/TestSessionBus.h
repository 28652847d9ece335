#pragma once

// A private D-Bus session bus for one test, and the little GLib plumbing a test needs to talk on it
// from the test's own thread.

#include <gio/gio.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/GLibPtr.h"

namespace vantrel::test {

// Its own dbus-daemon, announced in DBUS_SESSION_BUS_ADDRESS while it runs.
class TestSessionBus {
public:
    TestSessionBus() : bus_(g_test_dbus_new(G_TEST_DBUS_NONE)) { g_test_dbus_up(bus_.get()); }
    ~TestSessionBus() { Stop(); }
    TestSessionBus(const TestSessionBus&) = delete;
    TestSessionBus& operator=(const TestSessionBus&) = delete;

    std::string Address() const {
        const gchar* address = g_test_dbus_get_bus_address(bus_.get());
        return address != nullptr ? address : "";
    }
    // Ends the daemon: the bus vanishes under everyone still connected.
    void Stop() {
        if (!stopped_) {
            stopped_ = true;
            g_test_dbus_down(bus_.get());
        }
    }

private:
    GObjectPtr<GTestDBus> bus_;
    bool stopped_ = false;
};

// A fresh main context that is the calling thread's default while it lives: connections and objects
// made meanwhile deliver here, and only while the test runs it.
class TestMainContext {
public:
    TestMainContext() : context_(g_main_context_new()) { g_main_context_push_thread_default(context_.get()); }
    ~TestMainContext() {
        while (g_main_context_iteration(context_.get(), FALSE)) {
        }
        g_main_context_pop_thread_default(context_.get());
    }
    TestMainContext(const TestMainContext&) = delete;
    TestMainContext& operator=(const TestMainContext&) = delete;

    // Dispatches until done() holds or the time is up; returns done(). Polls, because done() often
    // waits for another thread rather than for this context.
    bool RunUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds timeout = std::chrono::milliseconds(10000)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            if (!g_main_context_iteration(context_.get(), FALSE)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return true;
    }

    void RunFor(std::chrono::milliseconds duration) {
        RunUntil([] { return false; }, duration);
    }

private:
    GMainContextPtr context_;
};

// A private connection to the bus at address, delivering to the calling thread's default context.
// Null when the bus cannot be reached.
inline GObjectPtr<GDBusConnection> ConnectToBus(const std::string& address) {
    GErrorSlot error;
    return GObjectPtr<GDBusConnection>(g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, error.out()));
}

// Calls a method and waits for the answer; null on failure, with the error in *error when given.
inline GVariantPtr CallMethod(GDBusConnection* connection, const std::string& destination, const char* path,
                              const char* interface, const char* method, GVariant* parameters,
                              GErrorSlot* error = nullptr) {
    GErrorSlot ignored;
    return GVariantPtr(g_dbus_connection_call_sync(connection, destination.c_str(), path, interface, method,
                                                   parameters, nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, 5000,
                                                   nullptr, (error != nullptr ? error : &ignored)->out()));
}

// Who owns a bus name now; "" when nobody does.
inline std::string NameOwner(GDBusConnection* connection, const std::string& name) {
    GVariantPtr reply =
        CallMethod(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                   "GetNameOwner", g_variant_new("(s)", name.c_str()));
    const gchar* owner = nullptr;
    if (reply) {
        g_variant_get(reply.get(), "(&s)", &owner);
    }
    return owner != nullptr ? owner : "";
}

}  // namespace vantrel::test
