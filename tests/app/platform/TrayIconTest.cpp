/*
 * Tests TrayIcon, which puts an icon on the session bus as a StatusNotifierItem at
 * /StatusNotifierItem with a one-item dbusmenu at /MenuBar. It registers with a watcher and passes
 * clicks and menu choices to its owner through TrayIconCallbacks. The fixture runs a private
 * TestSessionBus, a client connection and a FakeWatcher standing in for the host, and RunUntil
 * drives the main context until asynchronous traffic has landed. Recorder gathers the callbacks
 * and SignalLog the emitted signals. The last test points DBUS_SESSION_BUS_ADDRESS at unusable
 * addresses, SilentBus among them.
 */
#include "platform/TrayIcon.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "support/FakeTrayWatcher.h"
#include "support/TestSessionBus.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using test::CallMethod;
using test::FakeWatcher;
using test::ConnectToBus;
using test::NameOwner;
using test::TestMainContext;
using test::TestSessionBus;
using ::testing::ElementsAre;
using ::testing::Pair;
using ::testing::StartsWith;

constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kMenuPath = "/MenuBar";
constexpr const char* kMenuInterface = "com.canonical.dbusmenu";

// Prints with type annotations, which is why expected texts read like uint32 3 or @a(iiay) []; a
// null value prints as (null).
std::string Printed(GVariant* value) {
    if (value == nullptr) {
        return "(null)";
    }
    gchar* text = g_variant_print(value, TRUE);
    std::string result = text;
    g_free(text);
    return result;
}

// Each icon's bus name starts with this prefix, which includes the process id; what follows the
// last dash differs from icon to icon.
std::string ItemNamePrefix() {
    return "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-";
}

// Turns GLib's criticals (a misused GLib call) into a crash the test run cannot overlook.
class CriticalsAreFatal {
public:
    // g_log_set_always_fatal returns the mask it replaces, and that mask is kept so the destructor
    // can restore it. Criticals and errors abort the process in the meantime.
    CriticalsAreFatal()
        : previous_(g_log_set_always_fatal(
              static_cast<GLogLevelFlags>(G_LOG_FATAL_MASK | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR))) {}
    ~CriticalsAreFatal() { g_log_set_always_fatal(previous_); }

private:
    GLogLevelFlags previous_;
};

// Notes the signals one sender emits, in order.
class SignalLog {
public:
    // Subscribes to every signal from sender on this connection, whatever its interface, path or
    // name, with this object as the callback data.
    SignalLog(GDBusConnection* connection, const std::string& sender) : connection_(connection) {
        subscription_ =
            g_dbus_connection_signal_subscribe(connection, sender.c_str(), nullptr, nullptr, nullptr, nullptr,
                                               G_DBUS_SIGNAL_FLAGS_NONE, &SignalLog::OnSignal, this, nullptr);
        // One round trip to the bus puts the match rule in place before anything can be emitted.
        NameOwner(connection, "org.freedesktop.DBus");
    }
    // Unsubscribing before the object goes keeps OnSignal from writing into a destroyed log.
    ~SignalLog() { g_dbus_connection_signal_unsubscribe(connection_, subscription_); }
    SignalLog(const SignalLog&) = delete;
    SignalLog& operator=(const SignalLog&) = delete;

    std::size_t Count(std::string_view name) const {
        std::size_t count = 0;
        for (const auto& [signal, parameters] : signals_) {
            count += signal == name ? 1 : 0;
        }
        return count;
    }
    // Returns the printed parameters of the newest signal of any name, or empty if none came.
    // Callers read it right after waiting for the signal they expect.
    std::string LastParameters() const { return signals_.empty() ? "" : signals_.back().second; }

private:
    static void OnSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
                         GVariant* parameters, gpointer data) {
        // Records the name and the printed parameters in arrival order.
        static_cast<SignalLog*>(data)->signals_.emplace_back(signal, Printed(parameters));
    }

    GDBusConnection* connection_;
    guint subscription_ = 0;
    // Holds each signal name with its printed parameters, oldest first.
    std::vector<std::pair<std::string, std::string>> signals_;
};

// What the icon told its owner; written on the icon's thread.
class Recorder {
public:
    // Returns the three callbacks in TrayIconCallbacks' member order: activation, a menu item's id
    // and a context menu's position. Each captures this, so the Recorder must outlive the icon.
    TrayIconCallbacks Callbacks() {
        return {[this] { Record([this] { ++activations_; }); },
                [this](int id) { Record([this, id] { menuItems_.push_back(id); }); },
                [this](int x, int y) { Record([this, x, y] { contextMenus_.emplace_back(x, y); }); }};
    }
    // From now on every callback is a fault.
    void IconGone() {
        std::lock_guard<std::mutex> lock(mutex_);
        iconGone_ = true;
    }

    int activations() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return activations_;
    }
    std::vector<int> menuItems() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return menuItems_;
    }
    std::vector<std::pair<int, int>> contextMenus() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return contextMenus_;
    }
    int lateCalls() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lateCalls_;
    }

private:
    template <typename Fn>
    void Record(Fn fn) {
        std::lock_guard<std::mutex> lock(mutex_);
        lateCalls_ += iconGone_ ? 1 : 0;
        fn();
    }

    // The mutex is mutable so the const getters can lock it. It guards every field, because
    // callbacks write on the icon's thread while the test thread reads.
    mutable std::mutex mutex_;
    bool iconGone_ = false;
    int activations_ = 0;
    int lateCalls_ = 0;
    std::vector<int> menuItems_;
    std::vector<std::pair<int, int>> contextMenus_;
};

// The tooltip shows up as the item's Title and as the tooltip text, and the menu text as the menu
// item's label.
TrayIconOptions Options() {
    TrayIconOptions options;
    options.tooltip = L"Vantrel Mouse";
    options.menuItemText = L"Exit";
    options.iconName = "vantrel";
    options.iconThemePath = "/opt/vantrel/skins/theme1";
    return options;
}

class TrayIconTest : public ::testing::Test {
protected:
    // Every icon made here reports to recorder_, so tests read its counts directly.
    std::unique_ptr<TrayIcon> CreateIcon(TrayIconOptions options = Options()) {
        return TrayIcon::Create(std::move(options), recorder_.Callbacks());
    }

    // The bus name of the host's n-th registration (from 1); "" when it does not come.
    std::string AwaitRegistration(const FakeWatcher& watcher, std::size_t n = 1) {
        // RunUntil runs the main context until the watcher has seen n registrations, or gives up;
        // n counts from 1.
        if (!context_.RunUntil([&] { return watcher.registrations().size() >= n; })) {
            return "";
        }
        return watcher.registrations()[n - 1].service;
    }

    // Calls through the fixture's client connection. A null result means the call failed, with
    // details in error when one is given.
    GVariantPtr Call(const std::string& service, const char* path, const char* interface, const char* method,
                     GVariant* parameters, GErrorSlot* error = nullptr) {
        return CallMethod(client_.get(), service, path, interface, method, parameters, error);
    }

    // The item's properties as the host reads them, one printed value per name.
    std::string ItemProperty(const std::string& service, const char* name) {
        // Properties.Get answers (v); child 0 is the boxed variant, which is unwrapped before
        // printing.
        GVariantPtr reply = Call(service, kItemPath, "org.freedesktop.DBus.Properties", "Get",
                                 g_variant_new("(ss)", kItemInterface, name));
        if (!reply) {
            return "(no answer)";
        }
        GVariantPtr boxed(g_variant_get_child_value(reply.get(), 0));
        GVariantPtr value(g_variant_get_variant(boxed.get()));
        return Printed(value.get());
    }

    // Works like ItemProperty but returns the bare string without print quoting, or (no string)
    // after a failed call or for another type.
    std::string ItemString(const std::string& service, const char* name) {
        GVariantPtr reply = Call(service, kItemPath, "org.freedesktop.DBus.Properties", "Get",
                                 g_variant_new("(ss)", kItemInterface, name));
        if (reply) {
            GVariantPtr boxed(g_variant_get_child_value(reply.get(), 0));
            GVariantPtr value(g_variant_get_variant(boxed.get()));
            if (g_variant_is_of_type(value.get(), G_VARIANT_TYPE_STRING)) {
                return g_variant_get_string(value.get(), nullptr);
            }
        }
        return "(no string)";
    }

    // The name counts as gone once the bus reports no owner for it.
    bool NameIsGone(const std::string& service, std::chrono::milliseconds timeout = 10s) {
        return context_.RunUntil([&] { return NameOwner(client_.get(), service).empty(); }, timeout);
    }

    // Declared first, so it is built before everything else in the fixture and torn down after it,
    // covering the bus's start and stop.
    CriticalsAreFatal criticalsAreFatal_;
    // Counts completed asynchronous Activate calls; the completion callbacks increment it on the
    // test's context.
    int asyncAnswers_ = 0;
    Recorder recorder_;
    TestMainContext context_;
    TestSessionBus bus_;
    // Initialised after bus_, because it connects to that bus's address, and member order decides
    // the order of construction.
    GObjectPtr<GDBusConnection> client_{ConnectToBus(bus_.Address())};
};

TEST_F(TrayIconTest, RegistersWithTheHostAndDescribesItself) {
    FakeWatcher watcher(bus_.Address());
    ASSERT_TRUE(watcher.owned());
    TrayIconOptions options = Options();
    // Half-transparent, then opaque: the bus carries A, R, G, B bytes whatever the machine's order.
    options.iconArgb = {0x80112233, 0xFFAABBCC};
    // Two by one matches the two pixels given, so this pixmap is kept.
    options.iconWidth = 2;
    options.iconHeight = 1;
    auto icon = CreateIcon(options);

    const std::string service = AwaitRegistration(watcher);
    EXPECT_THAT(service, StartsWith(ItemNamePrefix()));
    // The registration came from the same connection that owns the item's name.
    EXPECT_EQ(watcher.registrations()[0].sender, NameOwner(client_.get(), service));
    // The icon counts as shown only once the host has taken its registration.
    EXPECT_TRUE(context_.RunUntil([&] { return icon->IsShown(); }));

    // 0x80112233 goes out as 0x80, 0x11, 0x22, 0x33, after the width 2 and height 1.
    const std::string pixmap = "[(2, 1, [byte 0x80, 0x11, 0x22, 0x33, 0xff, 0xaa, 0xbb, 0xcc])]";
    const std::pair<const char*, std::string> expected[] = {
        {"Category", "'ApplicationStatus'"},
        {"Id", "'vantrel'"},
        {"Title", "'Vantrel Mouse'"},
        {"Status", "'Active'"},
        {"IconName", "'vantrel'"},
        {"IconThemePath", "'/opt/vantrel/skins/theme1'"},
        {"IconPixmap", pixmap},
        {"ToolTip", "('vantrel', " + pixmap + ", 'Vantrel Mouse', '')"},
        {"ItemIsMenu", "false"},
        {"Menu", "objectpath '/MenuBar'"},
    };
    // Each property is read as a host would read it, through Properties.Get.
    for (const auto& [name, value] : expected) {
        EXPECT_EQ(ItemProperty(service, name), value) << name;
    }
    GVariantPtr version = Call(service, kMenuPath, "org.freedesktop.DBus.Properties", "Get",
                               g_variant_new("(ss)", kMenuInterface, "Version"));
    // The menu reports protocol version 3.
    EXPECT_EQ(Printed(version.get()), "(<uint32 3>,)");
}

TEST_F(TrayIconTest, EachIconHasItsOwnNameAndPixelsOfTheWrongSizeAreLeftOut) {
    FakeWatcher watcher(bus_.Address());
    struct Pixels {
        int width;
        int height;
        std::size_t count;
    };
    // The four sets are 2 by 2 with only 3 pixels, negative sizes, a zero width, and 65536 by
    // 65536, whose product of 2^32 overflows a 32-bit int, with a single pixel. None of them
    // match, so each icon's pixmap must be empty.
    const Pixels wrong[] = {{2, 2, 3}, {-1, -4, 4}, {0, 5, 0}, {65536, 65536, 1}};
    std::vector<std::unique_ptr<TrayIcon>> icons;
    for (const Pixels& pixels : wrong) {
        TrayIconOptions options = Options();
        options.iconWidth = pixels.width;
        options.iconHeight = pixels.height;
        options.iconArgb.assign(pixels.count, 0xFF00FF00);
        icons.push_back(CreateIcon(options));
    }

    std::vector<std::string> services;
    // Waits for each registration in turn and checks its pixmap.
    for (std::size_t i = 1; i <= std::size(wrong); ++i) {
        services.push_back(AwaitRegistration(watcher, i));
        EXPECT_THAT(services.back(), StartsWith(ItemNamePrefix()));
        EXPECT_EQ(ItemProperty(services.back(), "IconPixmap"), "@a(iiay) []") << i;
    }
    // Sorting puts equal names side by side, so std::unique returns the end unchanged only if all
    // four names differ.
    std::sort(services.begin(), services.end());
    EXPECT_EQ(std::unique(services.begin(), services.end()), services.end());
}

TEST_F(TrayIconTest, ClicksAndMenuChoicesReachTheOwner) {
    FakeWatcher watcher(bus_.Address());
    auto icon = CreateIcon();
    const std::string service = AwaitRegistration(watcher);
    ASSERT_FALSE(service.empty());

    struct Step {
        const char* path;
        const char* interface;
        const char* method;
        const char* arguments;
        const char* answer;  // printed reply, or the D-Bus error name
    };
    // Only Activate reaches onActivate. SecondaryActivate and Scroll are answered but call
    // nothing, and an Activate with wrong argument types is refused before the owner hears of it.
    // Events call onMenuItem only for clicked on item 100; hovered, and events on the root 0, are
    // answered silently. An unknown id gives UnknownId, and EventGroup acts on the good ids and
    // lists the bad ones. AboutToShow reports that no update is needed, and AboutToShowGroup lists
    // 9 as unknown.
    const Step steps[] = {
        {kItemPath, kItemInterface, "Activate", "(10, 20)", "()"},  // left click or double click
        {kItemPath, kItemInterface, "SecondaryActivate", "(10, 20)", "()"},
        {kItemPath, kItemInterface, "Scroll", "(3, 'vertical')", "()"},
        {kItemPath, kItemInterface, "ContextMenu", "(5, 6)", "()"},
        {kItemPath, kItemInterface, "Activate", "('x',)", "org.freedesktop.DBus.Error.InvalidArgs"},
        {kItemPath, kItemInterface, "Explode", "()", "org.freedesktop.DBus.Error.UnknownMethod"},
        {kMenuPath, kMenuInterface, "Event", "(100, 'hovered', <0>, uint32 0)", "()"},
        {kMenuPath, kMenuInterface, "Event", "(100, 'clicked', <0>, uint32 0)", "()"},
        {kMenuPath, kMenuInterface, "Event", "(0, 'clicked', <0>, uint32 0)", "()"},
        {kMenuPath, kMenuInterface, "Event", "(7, 'clicked', <0>, uint32 0)",
         "com.canonical.dbusmenu.UnknownId"},
        {kMenuPath, kMenuInterface, "EventGroup",
         "([(100, 'clicked', <0>, uint32 0), (7, 'clicked', <0>, uint32 0)],)", "([7],)"},
        {kMenuPath, kMenuInterface, "AboutToShow", "(0,)", "(false,)"},
        {kMenuPath, kMenuInterface, "AboutToShowGroup", "([0, 100, 9],)", "(@ai [], [9])"},
    };
    for (const Step& step : steps) {
        GErrorSlot error;
        GVariantPtr reply = Call(service, step.path, step.interface, step.method,
                                 g_variant_new_parsed(step.arguments), &error);
        // A reply is compared in printed form and a failure by its D-Bus error name, with the
        // error message added to the failure output.
        EXPECT_EQ(reply ? Printed(reply.get()) : error.remoteName(), step.answer)
            << step.method << step.arguments << " " << error.message();
    }

    // The callbacks come in the order of the calls, so once the last has come none can still be due.
    ASSERT_TRUE(context_.RunUntil([&] { return recorder_.menuItems().size() >= 2; }));
    // This expects exactly one activation and one context menu at (5, 6). The two menu items are
    // the clicked Event and the good half of EventGroup.
    EXPECT_EQ(recorder_.activations(), 1);
    EXPECT_THAT(recorder_.contextMenus(), ElementsAre(Pair(5, 6)));
    EXPECT_THAT(recorder_.menuItems(), ElementsAre(TrayIcon::kMenuItemId, TrayIcon::kMenuItemId));
}

TEST_F(TrayIconTest, MenuAnswersDescribeTheOneItem) {
    FakeWatcher watcher(bus_.Address());
    auto icon = CreateIcon();
    const std::string service = AwaitRegistration(watcher);
    ASSERT_FALSE(service.empty());

    // This is the one item, id 100, with all its properties; its label is the menuItemText from
    // Options.
    const std::string item = "(100, {'label': <'Exit'>, 'enabled': <true>, 'visible': <true>}, @av [])";
    // GetLayout takes a parent id, a depth and property names. Depth -1 gives the whole tree and 0
    // the parent without children, and a name list keeps only those properties, leaving the root's
    // map empty. The revision stays 1 throughout. GetGroupProperties with no ids covers every item
    // and skips an unknown one such as 3, while GetProperty for a property the item lacks answers
    // UnknownId.
    const std::pair<const char*, std::string> calls[] = {
        {"GetLayout (0, -1, @as [])", "(uint32 1, (0, {'children-display': <'submenu'>}, [<" + item + ">]))"},
        {"GetLayout (0, 0, @as [])", "(uint32 1, (0, {'children-display': <'submenu'>}, @av []))"},
        {"GetLayout (100, -1, @as [])", "(uint32 1, " + item + ")"},
        {"GetLayout (0, 1, ['label'])", "(uint32 1, (0, @a{sv} {}, [<(100, {'label': <'Exit'>}, @av [])>]))"},
        {"GetLayout (5, -1, @as [])", "com.canonical.dbusmenu.UnknownId"},
        {"GetGroupProperties (@ai [], ['label'])", "([(0, @a{sv} {}), (100, {'label': <'Exit'>})],)"},
        {"GetGroupProperties ([100, 3], ['visible'])", "([(100, {'visible': <true>})],)"},
        {"GetProperty (100, 'label')", "(<'Exit'>,)"},
        {"GetProperty (100, 'icon-data')", "com.canonical.dbusmenu.UnknownId"},
    };
    for (const auto& [call, answer] : calls) {
        const std::string text = call;
        // The method name is whatever comes before the first space; the rest is parsed as GVariant
        // text for the arguments.
        const std::string method = text.substr(0, text.find(' '));
        GErrorSlot error;
        GVariantPtr reply = Call(service, kMenuPath, kMenuInterface, method.c_str(),
                                 g_variant_new_parsed(text.substr(text.find(' ') + 1).c_str()), &error);
        EXPECT_EQ(reply ? Printed(reply.get()) : error.remoteName(), answer) << call;
    }
}

TEST_F(TrayIconTest, MenuTextReadsAsANativeMenuWouldShowIt) {
    FakeWatcher watcher(bus_.Address());
    auto icon = CreateIcon();
    const std::string service = AwaitRegistration(watcher);
    ASSERT_FALSE(service.empty());
    // Signals are matched by the unique name that owns the service, since that is the sender they
    // carry.
    SignalLog signals(client_.get(), NameOwner(client_.get(), service));

    // "&" marks the access key on the original menu; the menu protocol uses "_" for it.
    const std::pair<std::wstring, std::string> texts[] = {
        {L"E&xit", "E_xit"},
        {L"Save && Exit", "Save & Exit"},
        {L"log_out", "log__out"},
        {L"&_odd", "__odd"},
        {L"trailing&", "trailing"},
        {L"Sa\u00edr", "Sa\u00edr"},
        {std::wstring(L"cut\0here", 8), "cut"},
    };
    // The cases map access-key text as follows. & before a letter becomes _, a doubled && is a
    // literal &, a literal _ is doubled, and a trailing & is dropped. &_odd gives __odd, and the
    // text stops at an embedded NUL. Each change must emit ItemsPropertiesUpdated carrying only
    // the label and an empty removed list, and GetProperty must then answer the same label.
    for (const auto& [text, label] : texts) {
        // The signal is counted before the change, so only a new signal ends the wait.
        const std::size_t before = signals.Count("ItemsPropertiesUpdated");
        icon->SetMenuItemText(text);
        ASSERT_TRUE(context_.RunUntil([&] { return signals.Count("ItemsPropertiesUpdated") > before; }))
            << label;
        EXPECT_EQ(signals.LastParameters(), "([(100, {'label': <'" + label + "'>})], @a(ias) [])");
        GVariantPtr reply =
            Call(service, kMenuPath, kMenuInterface, "GetProperty", g_variant_new("(is)", 100, "label"));
        EXPECT_EQ(Printed(reply.get()), "(<'" + label + "'>,)");
    }
}

TEST_F(TrayIconTest, TooltipIsCutTo127WholeCharacters) {
    FakeWatcher watcher(bus_.Address());
    auto icon = CreateIcon();
    const std::string service = AwaitRegistration(watcher);
    ASSERT_FALSE(service.empty());
    SignalLog signals(client_.get(), NameOwner(client_.get(), service));

    // This builds 127 euro signs of three bytes each, the expected title when 128 characters are
    // given.
    std::string euros;
    for (int i = 0; i < 127; ++i) {
        euros += "\u20ac";
    }
    // The cut counts characters, not bytes. 126 letters plus two é keeps 127 characters in 128
    // bytes, and a four-byte character still counts as one. The text stops at an embedded NUL, and
    // a lone surrogate becomes U+FFFD.
    const std::pair<std::wstring, std::string> tips[] = {
        {L"Gaming Mouse", "Gaming Mouse"},
        {std::wstring(200, L'a'), std::string(127, 'a')},
        {std::wstring(126, L'a') + L"\u00e9\u00e9", std::string(126, 'a') + "\u00e9"},     // two bytes each
        {std::wstring(127, L'\u20ac') + L"x", euros},                                      // three bytes each
        {std::wstring(126, L'b') + L"\U0001F5B1z", std::string(126, 'b') + "\U0001F5B1"},  // four bytes
        {std::wstring(L"ab\0cd", 5), "ab"},
        {std::wstring(1, static_cast<wchar_t>(0xD800)), "\uFFFD"},
    };
    for (const auto& [tip, expected] : tips) {
        const std::size_t before = signals.Count("NewToolTip");
        icon->SetTooltip(tip);
        ASSERT_TRUE(context_.RunUntil([&] { return signals.Count("NewToolTip") > before; })) << expected;
        // Each SetTooltip also retitles the item: exactly one NewTitle comes with each NewToolTip.
        EXPECT_EQ(signals.Count("NewTitle"), before + 1);
        EXPECT_EQ(ItemString(service, "Title"), expected);
        GVariantPtr reply = Call(service, kItemPath, "org.freedesktop.DBus.Properties", "Get",
                                 g_variant_new("(ss)", kItemInterface, "ToolTip"));
        const gchar* title = nullptr;
        if (reply) {
            GVariantPtr boxed(g_variant_get_child_value(reply.get(), 0));
            GVariantPtr tooltip(g_variant_get_variant(boxed.get()));
            // Field 2 of the ToolTip struct is its title text. &s borrows that string from
            // tooltip, which stays alive until after the comparison.
            g_variant_get_child(tooltip.get(), 2, "&s", &title);
            EXPECT_EQ(std::string(title != nullptr ? title : ""), expected);
        }
    }
}

TEST_F(TrayIconTest, AHostThatStartsLateOrRestartsGetsTheIcon) {
    auto icon = CreateIcon();
    // No host yet: the icon is on the bus, waiting, and not shown.
    std::string waiting;
    // The icon owns its name with no host present; the name is found by scanning ListNames for
    // this process's prefix.
    ASSERT_TRUE(context_.RunUntil([&] {
        GVariantPtr names = Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                 "ListNames", nullptr);
        const gchar** all = nullptr;
        if (names) {
            // ^a&s hands back an allocated array of borrowed strings, so only the array itself is
            // freed with g_free.
            g_variant_get(names.get(), "(^a&s)", &all);
        }
        for (std::size_t i = 0; all != nullptr && all[i] != nullptr; ++i) {
            if (std::string_view(all[i]).starts_with(ItemNamePrefix())) {
                waiting = all[i];
            }
        }
        g_free(all);
        return !waiting.empty();
    }));
    // A short run gives a wrongly made show time to happen before the check that none did.
    context_.RunFor(100ms);
    EXPECT_FALSE(icon->IsShown());

    std::string service;
    {
        // The watcher lives only in this block, and the icon registers with the name it already
        // holds.
        FakeWatcher watcher(bus_.Address());
        service = AwaitRegistration(watcher);
        EXPECT_EQ(service, waiting);
        EXPECT_TRUE(context_.RunUntil([&] { return icon->IsShown(); }));
    }
    // Destroying the watcher hides the icon again.
    EXPECT_TRUE(context_.RunUntil([&] { return !icon->IsShown(); }));

    // A new watcher gets a fresh registration under the same name, and the icon is shown again.
    FakeWatcher restarted(bus_.Address());
    EXPECT_EQ(AwaitRegistration(restarted), service);
    EXPECT_TRUE(context_.RunUntil([&] { return icon->IsShown(); }));
}

TEST_F(TrayIconTest, RemoveTakesTheIconOffTheBusForGood) {
    FakeWatcher watcher(bus_.Address());
    auto icon = CreateIcon();
    const std::string service = AwaitRegistration(watcher);
    ASSERT_TRUE(context_.RunUntil([&] { return icon->IsShown(); }));

    // Remove hides the icon at once and releases its name, and calls to the item fail from then
    // on.
    icon->Remove();
    EXPECT_FALSE(icon->IsShown());
    EXPECT_TRUE(NameIsGone(service));
    GErrorSlot error;
    EXPECT_FALSE(Call(service, kItemPath, kItemInterface, "Activate", g_variant_new("(ii)", 0, 0), &error));

    // A second Remove and later setters do nothing: no new registration and no callback follow.
    icon->Remove();
    icon->SetTooltip(L"after removal");
    icon->SetMenuItemText(L"after removal");
    context_.RunFor(100ms);
    EXPECT_FALSE(icon->IsShown());
    EXPECT_EQ(watcher.registrations().size(), 1u);
    EXPECT_EQ(recorder_.activations(), 0);
}

TEST_F(TrayIconTest, DestroyingTheIconWhileCallsAreInFlightIsSafe) {
    FakeWatcher watcher(bus_.Address());
    {
        // The icon's own registration still waits for the host's answer.
        watcher.HoldAnswers();
        // HoldAnswers keeps the watcher from answering, so this icon's registration call stays
        // open.
        auto icon = CreateIcon();
        ASSERT_TRUE(context_.RunUntil([&] { return watcher.held() == 1; }));
        const auto start = std::chrono::steady_clock::now();
        // Destruction must not wait for the held call, which the 2 s bound checks.
        icon.reset();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
        // Releasing the held answer after the icon is gone must be harmless.
        watcher.AnswerHeld();
    }

    // Clicks from the host still on their way when the icon goes.
    auto icon = CreateIcon();
    // This icon's registration is the watcher's second, and its answer is released just below.
    const std::string service = AwaitRegistration(watcher, 2);
    ASSERT_FALSE(service.empty());
    watcher.AnswerHeld();
    constexpr int kClicks = 50;
    // 50 Activate calls are sent without waiting; each completion, whether a reply or an error,
    // increments asyncAnswers_.
    for (int i = 0; i < kClicks; ++i) {
        g_dbus_connection_call(
            client_.get(), service.c_str(), kItemPath, kItemInterface, "Activate",
            g_variant_new("(ii)", 0, 0), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer answers) {
                GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
                if (reply != nullptr) {
                    g_variant_unref(reply);
                }
                ++*static_cast<int*>(answers);
            },
            &asyncAnswers_);
    }
    // The icon is destroyed only after one click has come through, so its bus object is certainly
    // live and serving when it goes.
    ASSERT_TRUE(context_.RunUntil([&] { return recorder_.activations() > 0; }));
    icon.reset();
    // Any callback from here on counts as late, and lateCalls must stay 0.
    recorder_.IconGone();
    // Every call still completes with a reply or an error, so none is left hanging.
    EXPECT_TRUE(context_.RunUntil([&] { return asyncAnswers_ == kClicks; }));
    EXPECT_EQ(recorder_.lateCalls(), 0);
    EXPECT_TRUE(NameIsGone(service));
}

TEST_F(TrayIconTest, TheOwnerMayRemoveOrDestroyTheIconFromACallback) {
    FakeWatcher watcher(bus_.Address());

    // The callbacks reach the icon through the owner's pointer, which the test thread also uses.
    struct Holder {
        std::mutex mutex;
        std::unique_ptr<TrayIcon> icon;
        bool IsShown() {
            std::lock_guard<std::mutex> lock(mutex);
            return icon != nullptr && icon->IsShown();
        }
        // The old icon goes outside the lock: destroying it waits for a callback in progress, and
        // that callback may be waiting for this very lock.
        void Set(std::unique_ptr<TrayIcon> created) {
            // old is declared before the guard, so it is destroyed after the guard unlocks, which
            // puts the previous icon's destruction outside the lock.
            std::unique_ptr<TrayIcon> old;
            std::lock_guard<std::mutex> lock(mutex);
            old = std::exchange(icon, std::move(created));
        }
        bool Empty() {
            std::lock_guard<std::mutex> lock(mutex);
            return icon == nullptr;
        }
    };

    // Remove from inside the menu callback, as "remove the icon, then end the program" would.
    Holder removed;
    TrayIconCallbacks removing;
    // Runs on the icon's thread and calls Remove on the very icon that is calling it.
    removing.onMenuItem = [&removed](int) {
        std::lock_guard<std::mutex> lock(removed.mutex);
        if (removed.icon) {
            removed.icon->Remove();
        }
    };
    removed.Set(TrayIcon::Create(Options(), removing));
    const std::string first = AwaitRegistration(watcher, 1);
    ASSERT_FALSE(first.empty());
    // Promptly: the icon's thread must not sit waiting for itself to finish.
    constexpr auto kPromptly = 2s;
    // The menu click is sent synchronously, and its callback removes the icon.
    Call(first, kMenuPath, kMenuInterface, "Event", g_variant_new_parsed("(100, 'clicked', <0>, uint32 0)"));
    EXPECT_TRUE(NameIsGone(first, kPromptly));
    EXPECT_FALSE(removed.IsShown());
    // Set destroys the removed icon outside the lock.
    removed.Set(nullptr);

    // Destroy from inside the callback: the icon's own thread cannot wait for itself.
    Holder holder;
    TrayIconCallbacks destroying;
    // Resets the holder's pointer inside the callback, so the icon's destructor runs on the icon's
    // own thread.
    destroying.onActivate = [&holder] {
        std::lock_guard<std::mutex> lock(holder.mutex);
        holder.icon.reset();
    };
    holder.Set(TrayIcon::Create(Options(), destroying));
    const std::string second = AwaitRegistration(watcher, 2);
    ASSERT_FALSE(second.empty());
    Call(second, kItemPath, kItemInterface, "Activate", g_variant_new("(ii)", 0, 0));
    // The callback has run once the holder is empty.
    EXPECT_TRUE(context_.RunUntil([&] { return holder.Empty(); }, kPromptly));
    EXPECT_TRUE(NameIsGone(second, kPromptly));
}

TEST_F(TrayIconTest, ABusThatVanishesLeavesANullIcon) {
    auto watcher = std::make_unique<FakeWatcher>(bus_.Address());
    auto icon = CreateIcon();
    ASSERT_FALSE(AwaitRegistration(*watcher).empty());
    ASSERT_TRUE(context_.RunUntil([&] { return icon->IsShown(); }));

    // The client, the watcher and the bus all go, so the icon loses its connection.
    client_.reset();
    watcher.reset();
    bus_.Stop();
    EXPECT_TRUE(context_.RunUntil([&] { return !icon->IsShown(); }));
    // Setters after the loss must neither block nor raise a GLib critical.
    icon->SetTooltip(L"nobody listens");
    icon->SetMenuItemText(L"nobody listens");
    const auto start = std::chrono::steady_clock::now();
    icon.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

// ---- Without a usable session bus

class ScopedEnvironment {
public:
    // Keeps the previous value, if any, so the destructor can put it back or unset the variable.
    // name is stored as a pointer and must outlive the object, as a string literal does.
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        if (const char* old = getenv(name)) {
            old_ = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The far end of a bus address that takes the connection and then stops answering: at once, or
// after authentication, when only the connection's greeting call is left waiting.
class SilentBus {
public:
    // A failed mkdtemp, pipe2, bind or listen returns early without a server thread, leaving
    // whatever descriptors were opened to the destructor.
    explicit SilentBus(bool authenticate) {
        char folder[] = "/tmp/vantrel-silent-bus-XXXXXX";
        if (mkdtemp(folder) == nullptr || pipe2(stop_, O_CLOEXEC) != 0) {
            return;
        }
        folder_ = folder;
        path_ = folder_ + "/socket";
        listen_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // strncpy stops one byte short, so the zeroed address keeps its terminator.
        std::strncpy(address.sun_path, path_.c_str(), sizeof(address.sun_path) - 1);
        if (bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            listen(listen_, 1) != 0) {
            return;
        }
        // authenticate picks the mode. With false, the server reads and discards everything; with
        // true, it completes authentication and then ignores the rest.
        server_ = std::thread([this, authenticate] { Serve(authenticate); });
    }
    ~SilentBus() {
        if (server_.joinable()) {
            // A byte on the stop pipe wakes the server's poll, so join does not hang.
            [[maybe_unused]] ssize_t ignored = write(stop_[1], "x", 1);
            server_.join();
        }
        // Descriptors that were never opened are still -1 and are skipped.
        for (int fd : {listen_, stop_[0], stop_[1]}) {
            if (fd >= 0) {
                close(fd);
            }
        }
        unlink(path_.c_str());
        rmdir(folder_.c_str());
    }
    SilentBus(const SilentBus&) = delete;
    SilentBus& operator=(const SilentBus&) = delete;

    std::string Address() const { return "unix:path=" + path_; }
    bool connected() const { return connected_; }
    bool authenticated() const { return authenticated_; }

private:
    // True when the stop pipe fired rather than fd.
    bool WaitFor(int fd) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        // poll is retried after an error such as an interrupt, and it has no timeout.
        while (poll(fds, 2, -1) < 0) {
        }
        // The stop pipe wins when both descriptors are ready.
        return (fds[1].revents & POLLIN) != 0;
    }

    void Serve(bool authenticate) {
        if (WaitFor(listen_)) {
            return;
        }
        // Only one connection is ever accepted and served.
        const int client = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        connected_ = true;
        std::string lines;
        char buffer[512];
        while (!WaitFor(client)) {
            const ssize_t got = read(client, buffer, sizeof(buffer));
            if (got <= 0) {
                break;
            }
            // In mute mode, or after BEGIN, bytes are read and dropped, so the client's greeting
            // call never gets a reply.
            if (!authenticate || authenticated_) {
                continue;
            }
            lines.append(buffer, static_cast<std::size_t>(got));
            // Authentication lines end in \r\n. After BEGIN the loop stops, so bytes that followed
            // it in the same read are not taken as lines.
            for (std::size_t end; !authenticated_ && (end = lines.find("\r\n")) != std::string::npos;) {
                std::string line = lines.substr(0, end);
                lines.erase(0, end + 2);
                // Strips the NUL byte a D-Bus client sends before its first authentication line.
                line.erase(0, line.find_first_not_of('\0'));
                const std::string answer = AnswerTo(line);
                authenticated_ = line == "BEGIN";
                if (!answer.empty() && write(client, answer.data(), answer.size()) < 0) {
                    break;
                }
            }
        }
        close(client);
    }

    static std::string AnswerTo(const std::string& line) {
        // AUTH alone is answered with the list of mechanisms, here only EXTERNAL.
        if (line == "AUTH") {
            return "REJECTED EXTERNAL\r\n";
        }
        // EXTERNAL without an initial response gets an empty DATA challenge.
        if (line == "AUTH EXTERNAL") {
            return "DATA\r\n";
        }
        if (line.starts_with("AUTH EXTERNAL ") || line.starts_with("DATA")) {
            // The OK line carries a fixed 32-hex-digit server GUID, the form a D-Bus OK line
            // takes.
            return "OK 0123456789abcdef0123456789abcdef\r\n";
        }
        if (line == "NEGOTIATE_UNIX_FD") {
            return "AGREE_UNIX_FD\r\n";
        }
        // BEGIN needs no answer; any other line gets ERROR.
        return line == "BEGIN" ? "" : "ERROR\r\n";
    }

    std::string folder_;
    std::string path_;
    int listen_ = -1;
    int stop_[2] = {-1, -1};
    // These are atomic because the server thread sets them while the test thread polls them.
    std::atomic<bool> connected_{false};
    std::atomic<bool> authenticated_{false};
    std::thread server_;
};

TEST(TrayIconWithoutBusTest, IsANullIconThatNeverHoldsUpItsOwner) {
    // Made first, so it also covers both SilentBus destructors at the end.
    CriticalsAreFatal criticalsAreFatal;
    // mute never answers anything. greetingUnanswered completes authentication and then leaves the
    // greeting unanswered.
    SilentBus mute(false);
    SilentBus greetingUnanswered(true);
    struct Case {
        const char* what;
        std::string address;
        std::function<bool()> reached;  // the icon got as far as this case is about
        std::chrono::seconds bound;
    };
    const auto at_once = [] { return true; };
    // The first three addresses fail at connect time, so they count as reached at once. The silent
    // peers count once the connection, or its authentication, has happened.
    const Case cases[] = {
        {"no socket there", "unix:path=/nonexistent/vantrel/bus", at_once, 2s},
        {"not an address", "no-such-transport:", at_once, 2s},
        {"nobody listening", "tcp:host=127.0.0.1,port=1", at_once, 2s},
        {"peer never answers", mute.Address(), [&] { return mute.connected(); }, 2s},
        // The greeting cannot be cancelled; the owner waits a few seconds at most, never the
        // bus's full reply timeout.
        {"greeting never answered", greetingUnanswered.Address(),
         [&] { return greetingUnanswered.authenticated(); }, 6s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnvironment environment("DBUS_SESSION_BUS_ADDRESS", c.address);
        Recorder recorder;
        auto icon = TrayIcon::Create(Options(), recorder.Callbacks());
        // Polls for up to 5 s, then lets 50 ms more pass before the icon is used.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!c.reached() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_TRUE(c.reached());
        std::this_thread::sleep_for(50ms);
        // Setters on an icon that never reached a bus must return without effect.
        icon->SetTooltip(L"still here");
        icon->SetMenuItemText(L"Quit");
        EXPECT_FALSE(icon->IsShown());

        const auto start = std::chrono::steady_clock::now();
        icon.reset();
        // Destruction must finish within the case's bound, which is 6 s only where the greeting is
        // pending.
        EXPECT_LT(std::chrono::steady_clock::now() - start, c.bound);
        // No callback may reach the owner from a bus that never worked.
        EXPECT_EQ(recorder.activations() + recorder.menuItems().size(), 0u);
    }
}

}  // namespace
}  // namespace vantrel
