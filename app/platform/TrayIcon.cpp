// Sections: GLib ownership helpers; text as the bus carries it; the exported interfaces; the state
// shared by the owner and the icon's thread (start, bus name, host, item, menu, shutdown); TrayIcon.

#define G_LOG_DOMAIN "vantrel-tray"

#include "platform/TrayIcon.h"

#include <gio/gio.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>

#include "orv/String.h"

namespace vantrel {
namespace {

constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kMenuPath = "/MenuBar";
constexpr const char* kMenuInterface = "com.canonical.dbusmenu";
constexpr int kRootId = 0;
constexpr guint32 kNameDoNotQueue = 4;
constexpr guint32 kNamePrimaryOwner = 1;

// Any bus that still answers lets the icon go well within this; a wedged one must not freeze the
// owner's thread, so past it the icon finishes leaving in the background.
constexpr auto kShutdownWait = std::chrono::seconds(3);

// ---- GLib ownership helpers

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GVariantUnref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};
using GVariantPtr = std::unique_ptr<GVariant, GVariantUnref>;

struct GMainContextUnref {
    void operator()(GMainContext* context) const { g_main_context_unref(context); }
};
struct GSourceUnref {
    void operator()(GSource* source) const { g_source_unref(source); }
};
struct GNodeInfoUnref {
    void operator()(GDBusNodeInfo* info) const { g_dbus_node_info_unref(info); }
};
struct GFree {
    void operator()(gpointer memory) const { g_free(memory); }
};

// Takes a GError out-parameter and frees whatever lands in it.
class ErrorSlot {
public:
    ErrorSlot() = default;
    ~ErrorSlot() {
        if (error_ != nullptr) {
            g_error_free(error_);
        }
    }
    ErrorSlot(const ErrorSlot&) = delete;
    ErrorSlot& operator=(const ErrorSlot&) = delete;

    GError** out() { return &error_; }
    const char* message() const { return error_ != nullptr ? error_->message : ""; }

private:
    GError* error_ = nullptr;
};

// ---- Text as the bus carries it

// Bus strings end at a null character, as the native tip field did, and must be valid UTF-8.
std::string BusText(std::string text) {
    text.resize(std::min(text.size(), text.find('\0')));
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
        return text;
    }
    std::unique_ptr<gchar, GFree> valid(g_utf8_make_valid(text.c_str(), -1));
    return valid.get();
}

std::string TooltipText(std::wstring_view text) {
    text = text.substr(0, text.find(L'\0'));
    // wchar_t holds whole code points here, so the cut never splits a character.
    text = text.substr(0, TrayIcon::kMaxTooltipChars);
    return Orv::ToUtf8(text);
}

// Native menus take "&" as the access-key mark and "&&" as an ampersand; the menu protocol marks the
// access key with "_" and writes a literal underscore as "__".
std::string MenuLabel(std::wstring_view text) {
    text = text.substr(0, text.find(L'\0'));
    std::wstring label;
    for (std::size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c == L'&') {
            if (i + 1 == text.size()) {
                break;  // a trailing mark marks nothing
            }
            c = text[++i];
            if (c != L'&' && c != L'_') {
                label += L'_';
            }
        }
        label += c;
        if (c == L'_') {
            label += L'_';
        }
    }
    return Orv::ToUtf8(label);
}

// The bus wants the pixels as bytes A, R, G, B (network order) whatever the machine's byte order.
std::vector<guint8> PixmapBytes(const TrayIconOptions& options) {
    if (options.iconWidth <= 0 || options.iconHeight <= 0 ||
        static_cast<std::size_t>(options.iconWidth) * static_cast<std::size_t>(options.iconHeight) !=
            options.iconArgb.size()) {
        return {};
    }
    std::vector<guint8> bytes;
    bytes.reserve(options.iconArgb.size() * 4);
    for (uint32_t pixel : options.iconArgb) {
        bytes.push_back(static_cast<guint8>(pixel >> 24));
        bytes.push_back(static_cast<guint8>(pixel >> 16));
        bytes.push_back(static_cast<guint8>(pixel >> 8));
        bytes.push_back(static_cast<guint8>(pixel));
    }
    return bytes;
}

// ---- The exported interfaces

constexpr const char* kIntrospection = R"(<node>
  <interface name='org.kde.StatusNotifierItem'>
    <property name='Category' type='s' access='read'/>
    <property name='Id' type='s' access='read'/>
    <property name='Title' type='s' access='read'/>
    <property name='Status' type='s' access='read'/>
    <property name='WindowId' type='i' access='read'/>
    <property name='IconThemePath' type='s' access='read'/>
    <property name='IconName' type='s' access='read'/>
    <property name='IconPixmap' type='a(iiay)' access='read'/>
    <property name='OverlayIconName' type='s' access='read'/>
    <property name='OverlayIconPixmap' type='a(iiay)' access='read'/>
    <property name='AttentionIconName' type='s' access='read'/>
    <property name='AttentionIconPixmap' type='a(iiay)' access='read'/>
    <property name='AttentionMovieName' type='s' access='read'/>
    <property name='ToolTip' type='(sa(iiay)ss)' access='read'/>
    <property name='ItemIsMenu' type='b' access='read'/>
    <property name='Menu' type='o' access='read'/>
    <method name='ContextMenu'><arg name='x' type='i' direction='in'/><arg name='y' type='i' direction='in'/></method>
    <method name='Activate'><arg name='x' type='i' direction='in'/><arg name='y' type='i' direction='in'/></method>
    <method name='SecondaryActivate'><arg name='x' type='i' direction='in'/><arg name='y' type='i' direction='in'/></method>
    <method name='Scroll'><arg name='delta' type='i' direction='in'/><arg name='orientation' type='s' direction='in'/></method>
    <signal name='NewTitle'/>
    <signal name='NewIcon'/>
    <signal name='NewAttentionIcon'/>
    <signal name='NewOverlayIcon'/>
    <signal name='NewToolTip'/>
    <signal name='NewStatus'><arg name='status' type='s'/></signal>
  </interface>
  <interface name='com.canonical.dbusmenu'>
    <property name='Version' type='u' access='read'/>
    <property name='TextDirection' type='s' access='read'/>
    <property name='Status' type='s' access='read'/>
    <property name='IconThemePath' type='as' access='read'/>
    <method name='GetLayout'>
      <arg name='parentId' type='i' direction='in'/><arg name='recursionDepth' type='i' direction='in'/>
      <arg name='propertyNames' type='as' direction='in'/>
      <arg name='revision' type='u' direction='out'/><arg name='layout' type='(ia{sv}av)' direction='out'/>
    </method>
    <method name='GetGroupProperties'>
      <arg name='ids' type='ai' direction='in'/><arg name='propertyNames' type='as' direction='in'/>
      <arg name='properties' type='a(ia{sv})' direction='out'/>
    </method>
    <method name='GetProperty'>
      <arg name='id' type='i' direction='in'/><arg name='name' type='s' direction='in'/>
      <arg name='value' type='v' direction='out'/>
    </method>
    <method name='Event'>
      <arg name='id' type='i' direction='in'/><arg name='eventId' type='s' direction='in'/>
      <arg name='data' type='v' direction='in'/><arg name='timestamp' type='u' direction='in'/>
    </method>
    <method name='EventGroup'>
      <arg name='events' type='a(isvu)' direction='in'/><arg name='idErrors' type='ai' direction='out'/>
    </method>
    <method name='AboutToShow'>
      <arg name='id' type='i' direction='in'/><arg name='needUpdate' type='b' direction='out'/>
    </method>
    <method name='AboutToShowGroup'>
      <arg name='ids' type='ai' direction='in'/>
      <arg name='updatesNeeded' type='ai' direction='out'/><arg name='idErrors' type='ai' direction='out'/>
    </method>
    <signal name='ItemsPropertiesUpdated'>
      <arg name='updatedProps' type='a(ia{sv})'/><arg name='removedProps' type='a(ias)'/>
    </signal>
    <signal name='LayoutUpdated'><arg name='revision' type='u'/><arg name='parent' type='i'/></signal>
    <signal name='ItemActivationRequested'><arg name='id' type='i'/><arg name='timestamp' type='u'/></signal>
  </interface>
</node>)";

bool IsMenuItem(int id) {
    return id == kRootId || id == TrayIcon::kMenuItemId;
}

// An empty list of property names asks for all of them.
bool IsWanted(GVariant* names, std::string_view name) {
    const gsize count = names != nullptr ? g_variant_n_children(names) : 0;
    if (count == 0) {
        return true;
    }
    for (gsize i = 0; i < count; ++i) {
        const gchar* wanted = nullptr;
        g_variant_get_child(names, i, "&s", &wanted);
        if (name == wanted) {
            return true;
        }
    }
    return false;
}

// The icon thread's own marker, so that calls made from inside a callback can be told apart.
thread_local const void* tlsLoopState = nullptr;

}  // namespace

// ---- The state shared by the owner and the icon's thread

struct TrayIcon::State {
    State(TrayIconOptions options, TrayIconCallbacks callbacks);

    // Any thread.
    bool OnLoopThread() const { return tlsLoopState == this; }
    bool IsShown() const { return shown_ && !stopped_; }
    void SetTooltip(std::wstring text);
    void SetMenuItemText(std::wstring text);
    void RequestStop();
    bool WaitFinished(std::chrono::milliseconds timeout);
    void MarkFinished();

    // The icon's thread.
    void Run();

private:
    // What the owner has asked for since the loop last looked.
    struct Requests {
        std::optional<std::wstring> tooltip;
        std::optional<std::wstring> menuItemText;
        bool stop = false;
    };
    struct RegisterCall {
        State* state;
        unsigned hostGeneration;
    };
    // Marks the end of one piece of bus work that reports back to the loop.
    class PendingDone {
    public:
        explicit PendingDone(State* state) : state_(state) {}
        ~PendingDone() { state_->FinishPending(); }
        PendingDone(const PendingDone&) = delete;
        PendingDone& operator=(const PendingDone&) = delete;

    private:
        State* state_;
    };

    void Post(Requests requests);
    static gboolean OnWake(gpointer data);
    void FinishPending();
    template <typename Fn>
    void Deliver(Fn&& fn);

    void Connect();
    static void OnConnected(GObject* source, GAsyncResult* result, gpointer data);
    void Publish();
    static void OnNameRequested(GObject* source, GAsyncResult* result, gpointer data);
    static void OnHostAppeared(GDBusConnection* connection, const gchar* name, const gchar* owner,
                               gpointer data);
    static void OnHostVanished(GDBusConnection* connection, const gchar* name, gpointer data);
    static void OnWatchFreed(gpointer data);
    static void OnRegistered(GObject* source, GAsyncResult* result, gpointer data);
    static void OnBusClosed(GDBusConnection* connection, gboolean peerVanished, GError* error, gpointer data);
    void Emit(const char* path, const char* interface, const char* signal, GVariant* parameters);

    GVariant* Pixmaps() const;
    GVariant* ItemProperty(std::string_view name) const;
    void HandleItemCall(std::string_view method, GVariant* parameters, GDBusMethodInvocation* invocation);
    GVariant* MenuItemProperty(int id, std::string_view name) const;
    GVariant* MenuItemProperties(int id, GVariant* names) const;
    GVariant* MenuLayout(int id, int depth, GVariant* names) const;
    void MenuEvent(int id, std::string_view event);
    void HandleMenuCall(std::string_view method, GVariant* parameters, GDBusMethodInvocation* invocation);
    static void OnMethodCall(GDBusConnection* connection, const gchar* sender, const gchar* path,
                             const gchar* interface, const gchar* method, GVariant* parameters,
                             GDBusMethodInvocation* invocation, gpointer data);
    static GVariant* OnGetProperty(GDBusConnection* connection, const gchar* sender, const gchar* path,
                                   const gchar* interface, const gchar* property, GError** error,
                                   gpointer data);

    void ApplyTooltip(const std::wstring& text);
    void ApplyMenuItemText(const std::wstring& text);
    void Shutdown();
    void CloseConnection();
    static void OnConnectionClosed(GObject* source, GAsyncResult* result, gpointer data);

    // Fixed at creation.
    const TrayIconCallbacks callbacks_;
    const std::string id_;
    const std::string iconName_;
    const std::string iconThemePath_;
    const std::vector<guint8> pixmap_;
    const int pixmapWidth_;
    const int pixmapHeight_;
    const std::unique_ptr<GMainContext, GMainContextUnref> context_;

    // Handed from the owner to the loop.
    std::mutex mutex_;
    std::condition_variable finishedChanged_;
    Requests requests_;
    bool wakeScheduled_ = false;
    bool finished_ = false;

    // A callback runs while holding callbackMutex_, so stopping waits for one in progress.
    std::mutex callbackMutex_;
    std::atomic<bool> stopped_{false};
    std::atomic<bool> shown_{false};
    // Bus work that will still report back to the loop; the loop may end only when it is all done.
    std::atomic<int> pending_{0};

    // The loop's own.
    std::string tooltip_;
    std::string menuLabel_;
    std::unique_ptr<GDBusNodeInfo, GNodeInfoUnref> nodeInfo_;
    GObjectPtr<GCancellable> cancellable_{g_cancellable_new()};
    GObjectPtr<GDBusConnection> connection_;
    std::string wantedName_;
    std::string busName_;
    guint itemRegistration_ = 0;
    guint menuRegistration_ = 0;
    guint watchId_ = 0;
    gulong closedHandler_ = 0;
    unsigned hostGeneration_ = 0;
    bool quit_ = false;
    bool shuttingDown_ = false;
};

TrayIcon::State::State(TrayIconOptions options, TrayIconCallbacks callbacks)
    : callbacks_(std::move(callbacks)),
      id_(BusText(std::move(options.id))),
      iconName_(BusText(std::move(options.iconName))),
      iconThemePath_(BusText(std::move(options.iconThemePath))),
      pixmap_(PixmapBytes(options)),
      pixmapWidth_(pixmap_.empty() ? 0 : options.iconWidth),
      pixmapHeight_(pixmap_.empty() ? 0 : options.iconHeight),
      context_(g_main_context_new()),
      tooltip_(TooltipText(options.tooltip)),
      menuLabel_(MenuLabel(options.menuItemText)) {}

void TrayIcon::State::SetTooltip(std::wstring text) {
    Requests requests;
    requests.tooltip = std::move(text);
    Post(std::move(requests));
}

void TrayIcon::State::SetMenuItemText(std::wstring text) {
    Requests requests;
    requests.menuItemText = std::move(text);
    Post(std::move(requests));
}

void TrayIcon::State::RequestStop() {
    {
        // A callback in progress finishes first, unless it is the one asking.
        std::unique_lock<std::mutex> lock(callbackMutex_, std::defer_lock);
        if (!OnLoopThread()) {
            lock.lock();
        }
        stopped_ = true;
    }
    Requests requests;
    requests.stop = true;
    Post(std::move(requests));
}

bool TrayIcon::State::WaitFinished(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return finishedChanged_.wait_for(lock, timeout, [this] { return finished_; });
}

void TrayIcon::State::MarkFinished() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    finishedChanged_.notify_all();
}

// Requests travel under mutex_ rather than inside the GLib source, so every thread sees them in order.
void TrayIcon::State::Post(Requests requests) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (finished_) {
        return;
    }
    if (requests.tooltip) {
        requests_.tooltip = std::move(requests.tooltip);
    }
    if (requests.menuItemText) {
        requests_.menuItemText = std::move(requests.menuItemText);
    }
    requests_.stop = requests_.stop || requests.stop;
    if (wakeScheduled_) {
        return;
    }
    wakeScheduled_ = true;
    std::unique_ptr<GSource, GSourceUnref> source(g_idle_source_new());
    // Ahead of idle work, so a stop is not held up behind a busy bus.
    g_source_set_priority(source.get(), G_PRIORITY_DEFAULT);
    g_source_set_callback(source.get(), &State::OnWake, this, nullptr);
    g_source_attach(source.get(), context_.get());
}

gboolean TrayIcon::State::OnWake(gpointer data) {
    auto* self = static_cast<State*>(data);
    Requests requests;
    {
        std::lock_guard<std::mutex> lock(self->mutex_);
        requests = std::move(self->requests_);
        self->requests_ = Requests{};
        self->wakeScheduled_ = false;
    }
    if (requests.tooltip) {
        self->ApplyTooltip(*requests.tooltip);
    }
    if (requests.menuItemText) {
        self->ApplyMenuItemText(*requests.menuItemText);
    }
    if (requests.stop) {
        self->quit_ = true;
    }
    return G_SOURCE_REMOVE;
}

void TrayIcon::State::FinishPending() {
    // The last piece may finish on another of GLib's threads; the loop must notice it.
    if (--pending_ == 0) {
        g_main_context_wakeup(context_.get());
    }
}

template <typename Fn>
void TrayIcon::State::Deliver(Fn&& fn) {
    std::lock_guard<std::mutex> lock(callbackMutex_);
    if (!stopped_) {
        fn();
    }
}

void TrayIcon::State::Run() {
    tlsLoopState = this;
    pthread_setname_np(pthread_self(), "vantrel-tray");
    g_main_context_push_thread_default(context_.get());
    Connect();
    while (!quit_) {
        g_main_context_iteration(context_.get(), TRUE);
    }
    Shutdown();
    // Cancelled or not, everything started on the bus reports back to this context; only once it
    // has may the context and the connection go.
    while (pending_ > 0) {
        g_main_context_iteration(context_.get(), TRUE);
    }
    connection_.reset();
    while (g_main_context_iteration(context_.get(), FALSE)) {
    }
    g_main_context_pop_thread_default(context_.get());
    tlsLoopState = nullptr;
    MarkFinished();
}

// ---- Reaching the bus

void TrayIcon::State::Connect() {
    ErrorSlot error;
    std::unique_ptr<gchar, GFree> address(
        g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, cancellable_.get(), error.out()));
    if (!address) {
        g_debug("no session bus, so no notification-area icon: %s", error.message());
        return;
    }
    // A connection of our own rather than GLib's shared one: the shared one ends the whole process
    // when the bus goes away, and closing our own is what takes the icon off the bus at once.
    ++pending_;
    g_dbus_connection_new_for_address(
        address.get(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, cancellable_.get(), &State::OnConnected, this);
}

void TrayIcon::State::OnConnected(GObject*, GAsyncResult* result, gpointer data) {
    auto* self = static_cast<State*>(data);
    PendingDone done(self);
    ErrorSlot error;
    GObjectPtr<GDBusConnection> connection(g_dbus_connection_new_for_address_finish(result, error.out()));
    if (!connection) {
        g_debug("cannot reach the session bus, so no notification-area icon: %s", error.message());
        return;
    }
    self->connection_ = std::move(connection);
    if (self->shuttingDown_) {
        self->CloseConnection();
        return;
    }
    self->Publish();
}

void TrayIcon::State::Publish() {
    GDBusConnection* connection = connection_.get();
    g_dbus_connection_set_exit_on_close(connection, FALSE);
    closedHandler_ = g_signal_connect(connection, "closed", G_CALLBACK(&State::OnBusClosed), this);

    ErrorSlot parseError;
    nodeInfo_.reset(g_dbus_node_info_new_for_xml(kIntrospection, parseError.out()));
    if (!nodeInfo_) {
        g_warning("notification-area interfaces: %s", parseError.message());
        return;
    }
    static const GDBusInterfaceVTable vtable = {&State::OnMethodCall, &State::OnGetProperty, nullptr, {}};
    ErrorSlot itemError;
    itemRegistration_ = g_dbus_connection_register_object(
        connection, kItemPath, g_dbus_node_info_lookup_interface(nodeInfo_.get(), kItemInterface), &vtable,
        this, nullptr, itemError.out());
    ErrorSlot menuError;
    menuRegistration_ = g_dbus_connection_register_object(
        connection, kMenuPath, g_dbus_node_info_lookup_interface(nodeInfo_.get(), kMenuInterface), &vtable,
        this, nullptr, menuError.out());
    if (itemRegistration_ == 0 || menuRegistration_ == 0) {
        g_debug("cannot export the notification-area icon: %s%s", itemError.message(), menuError.message());
        return;
    }

    // Several icons in one process each need a name of their own.
    static std::atomic<unsigned> instances{0};
    wantedName_ =
        "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" + std::to_string(++instances);
    ++pending_;
    g_dbus_connection_call(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus", "RequestName",
                           g_variant_new("(su)", wantedName_.c_str(), kNameDoNotQueue), G_VARIANT_TYPE("(u)"),
                           G_DBUS_CALL_FLAGS_NONE, -1, cancellable_.get(), &State::OnNameRequested, this);
}

void TrayIcon::State::OnNameRequested(GObject* source, GAsyncResult* result, gpointer data) {
    auto* self = static_cast<State*>(data);
    PendingDone done(self);
    ErrorSlot error;
    GVariantPtr reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, error.out()));
    if (self->shuttingDown_) {
        return;
    }
    guint32 answer = 0;
    if (reply) {
        g_variant_get(reply.get(), "(u)", &answer);
    }
    // Hosts accept the connection's unique name just as well; the well-known one only reads better.
    const gchar* unique = g_dbus_connection_get_unique_name(self->connection_.get());
    self->busName_ = answer == kNamePrimaryOwner ? self->wantedName_ : (unique != nullptr ? unique : "");
    if (self->busName_.empty()) {
        return;
    }
    // Watching follows the host through late starts and restarts; each appearance registers anew.
    ++self->pending_;
    self->watchId_ = g_bus_watch_name_on_connection(self->connection_.get(), kWatcherName,
                                                    G_BUS_NAME_WATCHER_FLAGS_NONE, &State::OnHostAppeared,
                                                    &State::OnHostVanished, self, &State::OnWatchFreed);
}

void TrayIcon::State::OnHostAppeared(GDBusConnection* connection, const gchar*, const gchar* owner,
                                     gpointer data) {
    auto* self = static_cast<State*>(data);
    if (self->shuttingDown_) {
        return;
    }
    self->shown_ = false;
    ++self->pending_;
    // The call's state goes through GLib as plain user data and comes back in OnRegistered.
    auto call = std::make_unique<RegisterCall>(RegisterCall{self, ++self->hostGeneration_});
    g_dbus_connection_call(connection, owner, kWatcherPath, kWatcherName, "RegisterStatusNotifierItem",
                           g_variant_new("(s)", self->busName_.c_str()), nullptr,
                           G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, self->cancellable_.get(),
                           &State::OnRegistered, call.release());
}

void TrayIcon::State::OnHostVanished(GDBusConnection*, const gchar*, gpointer data) {
    auto* self = static_cast<State*>(data);
    // An answer still on its way belongs to the host that is gone.
    ++self->hostGeneration_;
    self->shown_ = false;
}

void TrayIcon::State::OnWatchFreed(gpointer data) {
    static_cast<State*>(data)->FinishPending();
}

void TrayIcon::State::OnRegistered(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<RegisterCall> call(static_cast<RegisterCall*>(data));
    State* self = call->state;
    PendingDone done(self);
    ErrorSlot error;
    GVariantPtr reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, error.out()));
    if (self->shuttingDown_ || call->hostGeneration != self->hostGeneration_) {
        return;
    }
    if (!reply) {
        g_debug("the notification-area host refused the icon: %s", error.message());
    }
    self->shown_ = reply != nullptr;
}

void TrayIcon::State::OnBusClosed(GDBusConnection*, gboolean, GError*, gpointer data) {
    auto* self = static_cast<State*>(data);
    ++self->hostGeneration_;
    self->shown_ = false;
}

void TrayIcon::State::Emit(const char* path, const char* interface, const char* signal,
                           GVariant* parameters) {
    GVariantPtr owned(parameters != nullptr ? g_variant_ref_sink(parameters) : nullptr);
    if (!connection_ || itemRegistration_ == 0 || shuttingDown_) {
        return;
    }
    ErrorSlot error;
    g_dbus_connection_emit_signal(connection_.get(), nullptr, path, interface, signal, owned.get(),
                                  error.out());
}

// ---- The item

GVariant* TrayIcon::State::Pixmaps() const {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a(iiay)"));
    if (!pixmap_.empty()) {
        GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, pixmap_.data(), pixmap_.size(), 1);
        g_variant_builder_add(&builder, "(ii@ay)", pixmapWidth_, pixmapHeight_, bytes);
    }
    return g_variant_builder_end(&builder);
}

GVariant* TrayIcon::State::ItemProperty(std::string_view name) const {
    if (name == "Category") {
        return g_variant_new_string("ApplicationStatus");
    }
    if (name == "Id") {
        return g_variant_new_string(id_.c_str());
    }
    if (name == "Title") {
        return g_variant_new_string(tooltip_.c_str());
    }
    if (name == "Status") {
        return g_variant_new_string("Active");
    }
    if (name == "WindowId") {
        return g_variant_new_int32(0);
    }
    if (name == "IconThemePath") {
        return g_variant_new_string(iconThemePath_.c_str());
    }
    if (name == "IconName") {
        return g_variant_new_string(iconName_.c_str());
    }
    if (name == "IconPixmap") {
        return Pixmaps();
    }
    if (name == "OverlayIconName" || name == "AttentionIconName" || name == "AttentionMovieName") {
        return g_variant_new_string("");
    }
    if (name == "OverlayIconPixmap" || name == "AttentionIconPixmap") {
        return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0);
    }
    if (name == "ToolTip") {
        return g_variant_new("(s@a(iiay)ss)", iconName_.c_str(), Pixmaps(), tooltip_.c_str(), "");
    }
    if (name == "ItemIsMenu") {
        return g_variant_new_boolean(FALSE);
    }
    if (name == "Menu") {
        return g_variant_new_object_path(kMenuPath);
    }
    return nullptr;
}

void TrayIcon::State::HandleItemCall(std::string_view method, GVariant* parameters,
                                     GDBusMethodInvocation* invocation) {
    gint32 x = 0;
    gint32 y = 0;
    if (method == "ContextMenu") {
        g_variant_get(parameters, "(ii)", &x, &y);
    }
    // The host gets its answer before the owner hears of the click, so a slow owner cannot stall it.
    // Answering consumes the invocation and with it the parameters.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    if (method == "Activate") {
        Deliver([this] {
            if (callbacks_.onActivate) {
                callbacks_.onActivate();
            }
        });
    } else if (method == "ContextMenu") {
        Deliver([this, x, y] {
            if (callbacks_.onContextMenu) {
                callbacks_.onContextMenu(x, y);
            }
        });
    }
    // A middle click (SecondaryActivate) and the wheel (Scroll) mean nothing to this program.
}

// ---- The menu: a root (id 0) holding the one item

GVariant* TrayIcon::State::MenuItemProperty(int id, std::string_view name) const {
    if (id == kRootId) {
        return name == "children-display" ? g_variant_new_string("submenu") : nullptr;
    }
    if (id != kMenuItemId) {
        return nullptr;
    }
    if (name == "label") {
        return g_variant_new_string(menuLabel_.c_str());
    }
    if (name == "enabled" || name == "visible") {
        return g_variant_new_boolean(TRUE);
    }
    return nullptr;
}

GVariant* TrayIcon::State::MenuItemProperties(int id, GVariant* names) const {
    static constexpr const char* kRootProperties[] = {"children-display"};
    static constexpr const char* kItemProperties[] = {"label", "enabled", "visible"};
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
    auto addAll = [&](const auto& properties) {
        for (const char* property : properties) {
            if (IsWanted(names, property)) {
                g_variant_builder_add(&builder, "{sv}", property, MenuItemProperty(id, property));
            }
        }
    };
    if (id == kRootId) {
        addAll(kRootProperties);
    } else if (id == kMenuItemId) {
        addAll(kItemProperties);
    }
    return g_variant_builder_end(&builder);
}

// depth -1 asks for the whole tree, 0 for the node alone.
GVariant* TrayIcon::State::MenuLayout(int id, int depth, GVariant* names) const {
    GVariantBuilder children;
    g_variant_builder_init(&children, G_VARIANT_TYPE("av"));
    if (id == kRootId && depth != 0) {
        g_variant_builder_add(&children, "v", MenuLayout(kMenuItemId, depth > 0 ? depth - 1 : -1, names));
    }
    return g_variant_new("(i@a{sv}@av)", id, MenuItemProperties(id, names), g_variant_builder_end(&children));
}

// Only a click on the item means anything; hovering, opening and closing the menu do not.
void TrayIcon::State::MenuEvent(int id, std::string_view event) {
    if (id == kMenuItemId && event == "clicked") {
        Deliver([this, id] {
            if (callbacks_.onMenuItem) {
                callbacks_.onMenuItem(id);
            }
        });
    }
}

void TrayIcon::State::HandleMenuCall(std::string_view method, GVariant* parameters,
                                     GDBusMethodInvocation* invocation) {
    auto unknownId = [invocation] {
        g_dbus_method_invocation_return_dbus_error(invocation, "com.canonical.dbusmenu.UnknownId",
                                                   "no menu item has this id");
    };
    if (method == "GetLayout") {
        gint32 parent = 0;
        gint32 depth = 0;
        GVariant* rawNames = nullptr;
        g_variant_get(parameters, "(ii@as)", &parent, &depth, &rawNames);
        GVariantPtr names(rawNames);
        if (!IsMenuItem(parent)) {
            unknownId();
            return;
        }
        // The layout never changes shape, so its revision never moves either.
        g_dbus_method_invocation_return_value(
            invocation, g_variant_new("(u@(ia{sv}av))", 1u, MenuLayout(parent, depth, names.get())));
    } else if (method == "GetGroupProperties") {
        GVariant* rawIds = nullptr;
        GVariant* rawNames = nullptr;
        g_variant_get(parameters, "(@ai@as)", &rawIds, &rawNames);
        GVariantPtr ids(rawIds);
        GVariantPtr names(rawNames);
        std::vector<gint32> wanted;
        const gsize count = g_variant_n_children(ids.get());
        for (gsize i = 0; i < count; ++i) {
            gint32 id = 0;
            g_variant_get_child(ids.get(), i, "i", &id);
            wanted.push_back(id);
        }
        if (wanted.empty()) {
            wanted = {kRootId, kMenuItemId};  // an empty list asks for every item
        }
        GVariantBuilder builder;
        g_variant_builder_init(&builder, G_VARIANT_TYPE("a(ia{sv})"));
        for (gint32 id : wanted) {
            if (IsMenuItem(id)) {
                g_variant_builder_add(&builder, "(i@a{sv})", id, MenuItemProperties(id, names.get()));
            }
        }
        g_dbus_method_invocation_return_value(invocation,
                                              g_variant_new("(@a(ia{sv}))", g_variant_builder_end(&builder)));
    } else if (method == "GetProperty") {
        gint32 id = 0;
        const gchar* name = nullptr;
        g_variant_get(parameters, "(i&s)", &id, &name);
        GVariant* value = MenuItemProperty(id, name);
        if (value == nullptr) {
            unknownId();
            return;
        }
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value));
    } else if (method == "Event") {
        gint32 id = 0;
        const gchar* event = nullptr;
        g_variant_get(parameters, "(i&svu)", &id, &event, nullptr, nullptr);
        const std::string eventId = event;
        if (!IsMenuItem(id)) {
            unknownId();
            return;
        }
        g_dbus_method_invocation_return_value(invocation, nullptr);
        MenuEvent(id, eventId);
    } else if (method == "EventGroup") {
        GVariant* events = g_variant_get_child_value(parameters, 0);
        GVariantPtr ownedEvents(events);
        std::vector<std::pair<gint32, std::string>> clicks;
        GVariantBuilder errors;
        g_variant_builder_init(&errors, G_VARIANT_TYPE("ai"));
        const gsize count = g_variant_n_children(events);
        for (gsize i = 0; i < count; ++i) {
            gint32 id = 0;
            const gchar* event = nullptr;
            g_variant_get_child(events, i, "(i&svu)", &id, &event, nullptr, nullptr);
            if (IsMenuItem(id)) {
                clicks.emplace_back(id, event);
            } else {
                g_variant_builder_add(&errors, "i", id);
            }
        }
        g_dbus_method_invocation_return_value(invocation,
                                              g_variant_new("(@ai)", g_variant_builder_end(&errors)));
        for (const auto& [id, event] : clicks) {
            MenuEvent(id, event);
        }
    } else if (method == "AboutToShow") {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", FALSE));
    } else if (method == "AboutToShowGroup") {
        GVariant* ids = g_variant_get_child_value(parameters, 0);
        GVariantPtr ownedIds(ids);
        GVariantBuilder errors;
        g_variant_builder_init(&errors, G_VARIANT_TYPE("ai"));
        const gsize count = g_variant_n_children(ids);
        for (gsize i = 0; i < count; ++i) {
            gint32 id = 0;
            g_variant_get_child(ids, i, "i", &id);
            if (!IsMenuItem(id)) {
                g_variant_builder_add(&errors, "i", id);
            }
        }
        g_dbus_method_invocation_return_value(
            invocation, g_variant_new("(@ai@ai)", g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0),
                                      g_variant_builder_end(&errors)));
    } else {
        g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod",
                                                   "no such method");
    }
}

void TrayIcon::State::OnMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar* interface,
                                   const gchar* method, GVariant* parameters,
                                   GDBusMethodInvocation* invocation, gpointer data) {
    // GDBus has already checked the arguments against the interface description.
    auto* self = static_cast<State*>(data);
    if (std::string_view(interface) == kItemInterface) {
        self->HandleItemCall(method, parameters, invocation);
    } else {
        self->HandleMenuCall(method, parameters, invocation);
    }
}

GVariant* TrayIcon::State::OnGetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar* interface,
                                         const gchar* property, GError** error, gpointer data) {
    auto* self = static_cast<State*>(data);
    const std::string_view name(property);
    GVariant* value = nullptr;
    if (std::string_view(interface) == kItemInterface) {
        value = self->ItemProperty(name);
    } else if (name == "Version") {
        value = g_variant_new_uint32(3);
    } else if (name == "TextDirection") {
        value = g_variant_new_string("ltr");
    } else if (name == "Status") {
        value = g_variant_new_string("normal");
    } else if (name == "IconThemePath") {
        value = g_variant_new_strv(nullptr, 0);
    }
    if (value == nullptr) {
        g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", property);
    }
    return value;
}

void TrayIcon::State::ApplyTooltip(const std::wstring& text) {
    std::string tooltip = TooltipText(text);
    if (tooltip == tooltip_) {
        return;
    }
    tooltip_ = std::move(tooltip);
    Emit(kItemPath, kItemInterface, "NewTitle", nullptr);
    Emit(kItemPath, kItemInterface, "NewToolTip", nullptr);
}

void TrayIcon::State::ApplyMenuItemText(const std::wstring& text) {
    std::string label = MenuLabel(text);
    if (label == menuLabel_) {
        return;
    }
    menuLabel_ = std::move(label);
    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&properties, "{sv}", "label", g_variant_new_string(menuLabel_.c_str()));
    GVariantBuilder updated;
    g_variant_builder_init(&updated, G_VARIANT_TYPE("a(ia{sv})"));
    g_variant_builder_add(&updated, "(i@a{sv})", kMenuItemId, g_variant_builder_end(&properties));
    Emit(kMenuPath, kMenuInterface, "ItemsPropertiesUpdated",
         g_variant_new("(@a(ia{sv})@a(ias))", g_variant_builder_end(&updated),
                       g_variant_new_array(G_VARIANT_TYPE("(ias)"), nullptr, 0)));
}

// ---- Leaving

void TrayIcon::State::Shutdown() {
    shuttingDown_ = true;
    shown_ = false;
    g_cancellable_cancel(cancellable_.get());
    if (watchId_ != 0) {
        g_bus_unwatch_name(watchId_);
        watchId_ = 0;
    }
    if (connection_) {
        CloseConnection();
    }
}

void TrayIcon::State::CloseConnection() {
    GDBusConnection* connection = connection_.get();
    if (closedHandler_ != 0) {
        g_signal_handler_disconnect(connection, closedHandler_);
        closedHandler_ = 0;
    }
    if (itemRegistration_ != 0) {
        g_dbus_connection_unregister_object(connection, itemRegistration_);
        itemRegistration_ = 0;
    }
    if (menuRegistration_ != 0) {
        g_dbus_connection_unregister_object(connection, menuRegistration_);
        menuRegistration_ = 0;
    }
    // Leaving the bus gives up the name (no release call that could block on a wedged bus), and the
    // host drops the item as soon as the name has gone.
    ++pending_;
    g_dbus_connection_close(connection, nullptr, &State::OnConnectionClosed, this);
}

void TrayIcon::State::OnConnectionClosed(GObject* source, GAsyncResult* result, gpointer data) {
    auto* self = static_cast<State*>(data);
    PendingDone done(self);
    ErrorSlot error;
    g_dbus_connection_close_finish(G_DBUS_CONNECTION(source), result, error.out());
}

// ---- TrayIcon

TrayIcon::TrayIcon(std::shared_ptr<State> state, std::thread thread)
    : state_(std::move(state)), thread_(std::move(thread)) {}

std::unique_ptr<TrayIcon> TrayIcon::Create(TrayIconOptions options, TrayIconCallbacks callbacks) {
    auto state = std::make_shared<State>(std::move(options), std::move(callbacks));
    std::thread thread;
    try {
        // The thread holds the state too, so it can finish on its own if the owner stops waiting.
        thread = std::thread([state] { state->Run(); });
    } catch (const std::system_error&) {
        state->MarkFinished();  // no thread: the icon is simply not shown
    }
    return std::unique_ptr<TrayIcon>(new TrayIcon(std::move(state), std::move(thread)));
}

TrayIcon::~TrayIcon() {
    Remove();
    // Destroyed from one of its own callbacks: the thread ends by itself once that callback returns.
    if (thread_.joinable()) {
        thread_.detach();
    }
}

bool TrayIcon::IsShown() const {
    return state_->IsShown();
}

void TrayIcon::SetTooltip(std::wstring text) {
    state_->SetTooltip(std::move(text));
}

void TrayIcon::SetMenuItemText(std::wstring text) {
    state_->SetMenuItemText(std::move(text));
}

void TrayIcon::Remove() {
    state_->RequestStop();
    if (state_->OnLoopThread() || !thread_.joinable()) {
        return;
    }
    if (state_->WaitFinished(kShutdownWait)) {
        thread_.join();
    } else {
        thread_.detach();
    }
}

}  // namespace vantrel
