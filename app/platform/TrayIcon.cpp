// Sections: text as the bus carries it; the item's interface; the state shared by the owner and the
// icon's thread (start, bus name, host, item, shutdown); TrayIcon. The menu is TrayMenu's.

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
#include "platform/GLibPtr.h"
#include "platform/TrayMenu.h"

namespace vantrel {
namespace {

constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr guint32 kNameDoNotQueue = 4;
constexpr guint32 kNamePrimaryOwner = 1;

// Any bus that still answers lets the icon go well within this; a wedged one must not freeze the
// owner's thread, so past it the icon finishes leaving in the background.
constexpr auto kShutdownWait = std::chrono::seconds(3);

// ---- Text as the bus carries it

// Bus strings end at a null character, as the native tip field did, and must be valid UTF-8.
std::string BusText(std::string text) {
    text.resize(std::min(text.size(), text.find('\0')));
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
        return text;
    }
    GCharPtr valid(g_utf8_make_valid(text.c_str(), -1));
    return valid.get();
}

std::string TooltipText(std::wstring_view text) {
    text = text.substr(0, text.find(L'\0'));
    // wchar_t holds whole code points here, so the cut never splits a character.
    text = text.substr(0, TrayIcon::kMaxTooltipChars);
    return Orv::ToUtf8(text);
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

// ---- The item's interface

constexpr const char* kItemInterfaceXml = R"(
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
)";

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
    const GMainContextPtr context_;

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
    TrayMenu menu_;
    GDBusNodeInfoPtr nodeInfo_;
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
      // The menu lives inside the state and calls back only while it answers the bus on the loop, so
      // the state is always there; the click reaches the owner as any other callback does.
      menu_(options.menuItemText, [this](int itemId) {
          Deliver([this, itemId] {
              if (callbacks_.onMenuItem) {
                  callbacks_.onMenuItem(itemId);
              }
          });
      }) {}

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
    GSourcePtr source(g_idle_source_new());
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
    GErrorSlot error;
    GCharPtr address(g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, cancellable_.get(), error.out()));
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
    GErrorSlot error;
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

    const std::string introspection =
        std::string("<node>") + kItemInterfaceXml + TrayMenu::kInterfaceXml + "</node>";
    GErrorSlot parseError;
    nodeInfo_.reset(g_dbus_node_info_new_for_xml(introspection.c_str(), parseError.out()));
    if (!nodeInfo_) {
        g_warning("notification-area interfaces: %s", parseError.message());
        return;
    }
    static const GDBusInterfaceVTable vtable = {&State::OnMethodCall, &State::OnGetProperty, nullptr, {}};
    GErrorSlot itemError;
    itemRegistration_ = g_dbus_connection_register_object(
        connection, kItemPath, g_dbus_node_info_lookup_interface(nodeInfo_.get(), kItemInterface), &vtable,
        this, nullptr, itemError.out());
    GErrorSlot menuError;
    menuRegistration_ =
        menu_.Export(connection, g_dbus_node_info_lookup_interface(nodeInfo_.get(), TrayMenu::kInterface),
                     menuError.out());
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
    GErrorSlot error;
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
    GErrorSlot error;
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
    GErrorSlot error;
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
        return g_variant_new_object_path(TrayMenu::kPath);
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

void TrayIcon::State::OnMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                   const gchar* method, GVariant* parameters,
                                   GDBusMethodInvocation* invocation, gpointer data) {
    // GDBus has already checked the arguments against the interface description.
    static_cast<State*>(data)->HandleItemCall(method, parameters, invocation);
}

GVariant* TrayIcon::State::OnGetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                         const gchar* property, GError** error, gpointer data) {
    GVariant* value = static_cast<State*>(data)->ItemProperty(property);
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
    if (menu_.SetItemText(text)) {
        Emit(TrayMenu::kPath, TrayMenu::kInterface, "ItemsPropertiesUpdated", menu_.LabelUpdate());
    }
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
    GErrorSlot error;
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
