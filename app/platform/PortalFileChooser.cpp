// The desktop portal's file chooser: one question, asked and answered over a private connection to the
// session bus, on a main context of the asking thread's own.

#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/FileChooserBackends.h"
#include "platform/GLibPtr.h"

namespace vantrel {
namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kChooserInterface = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";
constexpr const char* kRequestPathPrefix = "/org/freedesktop/portal/desktop/request/";
constexpr guint32 kResponseChosen = 0;
constexpr guint32 kResponseCancelled = 1;
// Closing the dialog of an abandoned question must not hold up the one who abandoned it.
constexpr int kCloseTimeoutMs = 1000;

const char* const kNoAnswer = "The desktop's file chooser ended without an answer.";
const char* const kNotLocal = "The chosen file is not on this computer.";

std::atomic<unsigned> nextToken{0};

// The thread's default context while the question runs, so that the connection's signals and replies
// arrive there.
class ThreadDefaultContext {
public:
    explicit ThreadDefaultContext(GMainContext* context) : context_(context) {
        g_main_context_push_thread_default(context_);
    }
    ~ThreadDefaultContext() {
        // Whatever the connection still queued here is dropped with the context.
        while (g_main_context_iteration(context_, FALSE)) {
        }
        g_main_context_pop_thread_default(context_);
    }
    ThreadDefaultContext(const ThreadDefaultContext&) = delete;
    ThreadDefaultContext& operator=(const ThreadDefaultContext&) = delete;

private:
    GMainContext* context_;
};

// The local path of a file: URI; empty for anything that is not a file on this computer.
std::string LocalPath(const char* uri) {
    const char* scheme = g_uri_peek_scheme(uri);
    if (scheme == nullptr || std::strcmp(scheme, "file") != 0) return {};
    GCharPtr path(g_filename_from_uri(uri, nullptr, nullptr));
    return path ? path.get() : "";
}

GVariant* Options(const FileChoice& choice, const std::string& token) {
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
    if (!choice.pattern.empty()) {
        GVariantBuilder patterns;
        g_variant_builder_init(&patterns, G_VARIANT_TYPE("a(us)"));
        // 0: a glob pattern (1 would be a MIME type).
        g_variant_builder_add(&patterns, "(us)", 0U, ValidUtf8(choice.pattern).c_str());
        GVariantBuilder filters;
        g_variant_builder_init(&filters, G_VARIANT_TYPE("a(sa(us))"));
        g_variant_builder_add(&filters, "(sa(us))", ValidUtf8(choice.filterName).c_str(), &patterns);
        g_variant_builder_add(&options, "{sv}", "filters", g_variant_builder_end(&filters));
    }
    if (choice.mode == FileChoice::Mode::Save && !choice.suggestedName.empty())
        g_variant_builder_add(&options, "{sv}", "current_name",
                              g_variant_new_string(ValidUtf8(choice.suggestedName).c_str()));
    // A folder is bytes as the file system has them, ending with a null byte.
    if (!choice.folder.empty())
        g_variant_builder_add(&options, "{sv}", "current_folder",
                              g_variant_new_bytestring(choice.folder.c_str()));
    return g_variant_builder_end(&options);
}

class PortalQuestion {
public:
    explicit PortalQuestion(GCancellable* abandon) : abandon_(abandon) {}
    PortalQuestion(const PortalQuestion&) = delete;
    PortalQuestion& operator=(const PortalQuestion&) = delete;

    ChooserAnswer Ask(const FileChoice& choice);

private:
    ChooserAnswer Run(const FileChoice& choice);
    bool Connect();
    void Disconnect();
    void Finish(ChooserAnswer answer);
    void Abandon();
    static void OnCalled(GObject* source, GAsyncResult* result, gpointer data);
    static void OnClosed(GObject* source, GAsyncResult* result, gpointer data);
    static void OnResponse(GDBusConnection* connection, const gchar* sender, const gchar* path,
                           const gchar* interface, const gchar* signal, GVariant* parameters, gpointer data);
    static void OnOwnerChanged(GDBusConnection* connection, const gchar* sender, const gchar* path,
                               const gchar* interface, const gchar* signal, GVariant* parameters,
                               gpointer data);
    static void OnConnectionClosed(GDBusConnection* connection, gboolean peerVanished, GError* error,
                                   gpointer data);
    static void WakeOnAbandon(GCancellable* cancellable, gpointer context);

    GCancellable* abandon_;
    GMainContextPtr context_{g_main_context_new()};
    // Ends the bus calls still in flight once the question is over.
    GObjectPtr<GCancellable> calls_{g_cancellable_new()};
    GObjectPtr<GDBusConnection> connection_;
    guint responseSubscription_ = 0;
    guint ownerSubscription_ = 0;
    gulong closedHandler_ = 0;
    std::string requestPath_;
    bool accepted_ = false;
    bool finished_ = false;
    int callsInFlight_ = 0;
    ChooserAnswer answer_;
};

bool PortalQuestion::Connect() {
    GErrorSlot error;
    GCharPtr address(g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, abandon_, error.out()));
    if (!address) return false;
    // A connection of the question's own: the shared one would outlive a changed session address and
    // deliver to whichever thread first made it.
    connection_.reset(g_dbus_connection_new_for_address_sync(
        address.get(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, abandon_, error.out()));
    return connection_ != nullptr;
}

ChooserAnswer PortalQuestion::Ask(const FileChoice& choice) {
    ThreadDefaultContext defaultContext(context_.get());
    ChooserAnswer answer = Run(choice);
    Disconnect();
    return answer;
}

void PortalQuestion::Disconnect() {
    if (!connection_) return;
    if (responseSubscription_ != 0)
        g_dbus_connection_signal_unsubscribe(connection_.get(), responseSubscription_);
    if (ownerSubscription_ != 0) g_dbus_connection_signal_unsubscribe(connection_.get(), ownerSubscription_);
    if (closedHandler_ != 0) g_signal_handler_disconnect(connection_.get(), closedHandler_);
    // Sends what is still queued (the Close of an abandoned question) before the connection goes.
    g_dbus_connection_close_sync(connection_.get(), nullptr, nullptr);
    connection_.reset();
}

ChooserAnswer PortalQuestion::Run(const FileChoice& choice) {
    if (!Connect()) return {};
    closedHandler_ = g_signal_connect(connection_.get(), "closed", G_CALLBACK(OnConnectionClosed), this);

    // The portal names the request after our unique name and the token, and may answer as soon as the
    // request exists, so we listen before asking. Portals older than the token choose the path
    // themselves and tell it in the reply; a Response to that path may already be on its way when the
    // reply arrives, so every Response is heard and the path checked when it comes (replies and signals
    // arrive here in the order they were sent).
    const std::string token = "vantrel" + std::to_string(::getpid()) + "_" + std::to_string(nextToken++);
    std::string sender = g_dbus_connection_get_unique_name(connection_.get());
    sender.erase(0, sender.find_first_not_of(':'));
    for (char& c : sender)
        if (c == '.') c = '_';
    requestPath_ = kRequestPathPrefix + sender + "/" + token;
    responseSubscription_ = g_dbus_connection_signal_subscribe(
        connection_.get(), kPortalName, kRequestInterface, "Response", nullptr, nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, OnResponse, this, nullptr);
    ownerSubscription_ = g_dbus_connection_signal_subscribe(
        connection_.get(), "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
        "/org/freedesktop/DBus", kPortalName, G_DBUS_SIGNAL_FLAGS_NONE, OnOwnerChanged, this, nullptr);

    const bool save = choice.mode == FileChoice::Mode::Save;
    ++callsInFlight_;
    g_dbus_connection_call(connection_.get(), kPortalName, kPortalPath, kChooserInterface,
                           save ? "SaveFile" : "OpenFile",
                           g_variant_new("(ss@a{sv})", ValidUtf8(choice.parentWindow).c_str(),
                                         ValidUtf8(choice.title).c_str(), Options(choice, token)),
                           G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, -1, calls_.get(), OnCalled, this);

    // The question is abandoned from the chooser's owner thread. A cancellable source, disposed here
    // while that thread may still be inside its cancelled handler, is lost by GLib in that race; the
    // handler only wakes this loop, and disconnecting waits for a handler that is running.
    const gulong abandonHandler =
        g_cancellable_connect(abandon_, G_CALLBACK(WakeOnAbandon), g_main_context_ref(context_.get()),
                              reinterpret_cast<GDestroyNotify>(g_main_context_unref));
    while (!finished_ || callsInFlight_ > 0) {
        // A wakeup that came before the loop blocks still ends the next wait at once.
        if (g_cancellable_is_cancelled(abandon_)) Abandon();
        g_main_context_iteration(context_.get(), TRUE);
    }
    g_cancellable_disconnect(abandon_, abandonHandler);
    return answer_;
}

void PortalQuestion::Finish(ChooserAnswer answer) {
    if (finished_) return;
    finished_ = true;
    answer_ = std::move(answer);
    g_cancellable_cancel(calls_.get());
}

void PortalQuestion::Abandon() {
    if (finished_) return;
    // The dialog is the portal's; without Close it would stay on the screen answering nobody. While the
    // request is not yet confirmed this is the path it will have.
    ++callsInFlight_;
    g_dbus_connection_call(connection_.get(), kPortalName, requestPath_.c_str(), kRequestInterface, "Close",
                           nullptr, nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, kCloseTimeoutMs, nullptr,
                           OnClosed, this);
    Finish({true, {}});
}

void PortalQuestion::OnCalled(GObject* source, GAsyncResult* result, gpointer data) {
    auto* self = static_cast<PortalQuestion*>(data);
    --self->callsInFlight_;
    GErrorSlot error;
    GVariantPtr reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, error.out()));
    if (!reply) {
        // Nobody serves the file chooser here (no portal, or one without this interface), or it failed
        // before showing anything: the next way may ask.
        self->Finish({});
        return;
    }
    self->accepted_ = true;
    const gchar* handle = nullptr;
    g_variant_get(reply.get(), "(&o)", &handle);
    self->requestPath_ = handle;
}

void PortalQuestion::OnClosed(GObject* source, GAsyncResult* result, gpointer data) {
    auto* self = static_cast<PortalQuestion*>(data);
    --self->callsInFlight_;
    GVariantPtr reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr));
}

void PortalQuestion::OnResponse(GDBusConnection*, const gchar*, const gchar* requestPath, const gchar*,
                                const gchar*, GVariant* parameters, gpointer data) {
    auto* self = static_cast<PortalQuestion*>(data);
    if (self->requestPath_ != requestPath) return;
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) return;
    guint32 response = 0;
    GVariant* results = nullptr;
    g_variant_get(parameters, "(u@a{sv})", &response, &results);
    const GVariantPtr owned(results);
    if (response == kResponseCancelled) {
        self->Finish({true, {}});
        return;
    }
    if (response != kResponseChosen) {
        self->Finish({true, {"", kNoAnswer}});
        return;
    }
    const gchar** uris = nullptr;
    std::string path;
    if (g_variant_lookup(results, "uris", "^a&s", &uris)) {
        if (uris[0] != nullptr) path = LocalPath(uris[0]);
        g_free(uris);
    }
    self->Finish({true, {path, path.empty() ? kNotLocal : ""}});
}

void PortalQuestion::OnOwnerChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                    GVariant* parameters, gpointer data) {
    auto* self = static_cast<PortalQuestion*>(data);
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sss)"))) return;
    const gchar* newOwner = nullptr;
    g_variant_get(parameters, "(&s&s&s)", nullptr, nullptr, &newOwner);
    // A portal that went away mid-question will never answer it.
    if (self->accepted_ && newOwner[0] == '\0') self->Finish({true, {"", kNoAnswer}});
}

void PortalQuestion::OnConnectionClosed(GDBusConnection*, gboolean, GError*, gpointer data) {
    auto* self = static_cast<PortalQuestion*>(data);
    self->Finish(self->accepted_ ? ChooserAnswer{true, {"", kNoAnswer}} : ChooserAnswer{});
}

void PortalQuestion::WakeOnAbandon(GCancellable*, gpointer context) {
    // Runs on the abandoning thread, which touches nothing of the question: its own thread sees the
    // cancellable when it wakes.
    g_main_context_wakeup(static_cast<GMainContext*>(context));
}

}  // namespace

ChooserAnswer AskPortal(const FileChoice& choice, GCancellable* abandon) {
    if (g_cancellable_is_cancelled(abandon)) return {true, {}};
    PortalQuestion question(abandon);
    return question.Ask(choice);
}

std::string ValidUtf8(const std::string& text) {
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
    GCharPtr valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
    return valid.get();
}

}  // namespace vantrel
