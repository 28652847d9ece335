#pragma once

// The desktop's notification-area host, played by a test on a private bus.

#include <gio/gio.h>

#include <string>
#include <vector>

#include "platform/GLibPtr.h"
#include "support/TestSessionBus.h"

namespace vantrel::test {

// Stands in for the desktop's notification-area host: owns the watcher name on a connection of its
// own and notes every item that registers. Runs on the test thread's context.
class FakeWatcher {
public:
    struct Registration {
        std::string service;
        std::string sender;
    };

    explicit FakeWatcher(const std::string& address) : connection_(ConnectToBus(address)) {
        static constexpr const char* kXml = R"(<node>
          <interface name='org.kde.StatusNotifierWatcher'>
            <method name='RegisterStatusNotifierItem'><arg name='service' type='s' direction='in'/></method>
          </interface></node>)";
        GErrorSlot error;
        info_ = g_dbus_node_info_new_for_xml(kXml, error.out());
        if (!connection_ || info_ == nullptr) {
            return;
        }
        static const GDBusInterfaceVTable vtable = {&FakeWatcher::OnCall, nullptr, nullptr, {}};
        registration_ =
            g_dbus_connection_register_object(connection_.get(), "/StatusNotifierWatcher",
                                              info_->interfaces[0], &vtable, this, nullptr, nullptr);
        GVariantPtr reply = CallMethod(connection_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                       "org.freedesktop.DBus", "RequestName",
                                       g_variant_new("(su)", "org.kde.StatusNotifierWatcher", 4u));
        guint32 answer = 0;
        if (reply) {
            g_variant_get(reply.get(), "(u)", &answer);
        }
        owned_ = answer == 1;
    }

    // Leaves the bus, and the watcher name with it, as a host that quits.
    ~FakeWatcher() {
        AnswerHeld();
        if (registration_ != 0) {
            g_dbus_connection_unregister_object(connection_.get(), registration_);
        }
        if (connection_) {
            g_dbus_connection_close_sync(connection_.get(), nullptr, nullptr);
        }
        if (info_ != nullptr) {
            g_dbus_node_info_unref(info_);
        }
    }
    FakeWatcher(const FakeWatcher&) = delete;
    FakeWatcher& operator=(const FakeWatcher&) = delete;

    bool owned() const { return owned_; }
    const std::vector<Registration>& registrations() const { return registrations_; }

    // Keeps the answers to registrations back, as a slow host would.
    void HoldAnswers() { hold_ = true; }
    std::size_t held() const { return held_.size(); }
    void AnswerHeld() {
        for (auto& invocation : held_) {
            g_dbus_method_invocation_return_value(invocation.release(), nullptr);
        }
        held_.clear();
    }

private:
    static void OnCall(GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar*,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<FakeWatcher*>(data);
        const gchar* service = nullptr;
        g_variant_get(parameters, "(&s)", &service);
        self->registrations_.push_back({service, sender});
        if (self->hold_) {
            self->held_.emplace_back(invocation);
        } else {
            g_dbus_method_invocation_return_value(invocation, nullptr);
        }
    }

    GObjectPtr<GDBusConnection> connection_;
    GDBusNodeInfo* info_ = nullptr;
    guint registration_ = 0;
    bool owned_ = false;
    bool hold_ = false;
    std::vector<Registration> registrations_;
    std::vector<GObjectPtr<GDBusMethodInvocation>> held_;
};

}  // namespace vantrel::test
