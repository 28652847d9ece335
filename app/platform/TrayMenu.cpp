// Sections: the interface description; labels and property lists; the answers to GDBus.

#include "platform/TrayMenu.h"

#include <string_view>
#include <utility>
#include <vector>

#include "orv/String.h"
#include "platform/GLibPtr.h"
#include "platform/TrayIcon.h"

namespace vantrel {

// The dbusmenu interface that the icon's introspection data carries; GDBus checks each call's
// argument types against these signatures before HandleCall runs, so the g_variant_get formats
// below must stay in step with them.
const char TrayMenu::kInterfaceXml[] = R"(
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
)";

namespace {

// The invisible root that holds the one item; hosts ask for it first when they fetch the layout.
constexpr int kRootId = 0;
// The item shares the icon's id, so onItemChosen receives the same number the owner compares
// against TrayIcon::kMenuItemId.
constexpr int kItemId = TrayIcon::kMenuItemId;

// Native menus take "&" as the access-key mark and "&&" as an ampersand; the menu protocol marks the
// access key with "_" and writes a literal underscore as "__".
std::string MenuLabel(std::wstring_view text) {
    // Everything from the first null character on is dropped.
    text = text.substr(0, text.find(L'\0'));
    std::wstring label;
    for (std::size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c == L'&') {
            // A lone "&" at the end is dropped, so "Exit&" gives the label "Exit".
            if (i + 1 == text.size()) {
                break;  // a trailing mark marks nothing
            }
            c = text[++i];
            // "&x" becomes "_x", "&&" becomes "&", and "&_" yields the underscore itself, which
            // the step below then doubles. For example, "Save && E&xit" gives "Save & E_xit".
            if (c != L'&' && c != L'_') {
                label += L'_';
            }
        }
        label += c;
        // Any underscore that reaches this point, whether plain or from "&_", is written "__" so
        // that the host shows it instead of taking it as a mark. "a_b" gives "a__b".
        if (c == L'_') {
            label += L'_';
        }
    }
    // D-Bus strings are UTF-8, so the label is stored and sent in that form.
    return Orv::ToUtf8(label);
}

// Only these two ids exist. Every other id makes the handlers reply UnknownId or list the id as an
// error.
bool IsMenuItem(int id) {
    return id == kRootId || id == kItemId;
}

// An empty list of property names asks for all of them.
bool IsWanted(GVariant* names, std::string_view name) {
    // A null list is treated like an empty one, so Layout can pass the names straight through.
    const gsize count = names != nullptr ? g_variant_n_children(names) : 0;
    if (count == 0) {
        return true;
    }
    for (gsize i = 0; i < count; ++i) {
        const gchar* wanted = nullptr;
        // "&s" borrows the string from names without copying it, so nothing needs freeing here.
        g_variant_get_child(names, i, "&s", &wanted);
        if (name == wanted) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The label is converted once here, and all later answers reuse label_.
TrayMenu::TrayMenu(std::wstring_view itemText, std::function<void(int itemId)> onItemChosen)
    : onItemChosen_(std::move(onItemChosen)), label_(MenuLabel(itemText)) {}

guint TrayMenu::Export(GDBusConnection* connection, GDBusInterfaceInfo* interface, GError** error) {
    // A null set_property slot makes every property read-only. The registration keeps only `this`
    // and has no destroy notify, so this object must outlive it.
    static const GDBusInterfaceVTable vtable = {
        &TrayMenu::OnMethodCall, &TrayMenu::OnGetProperty, nullptr, {}};
    return g_dbus_connection_register_object(connection, kPath, interface, &vtable, this, nullptr, error);
}

// Texts are compared after conversion. If the label is "A", then SetItemText(L"A&") also yields
// "A" and returns false.
bool TrayMenu::SetItemText(std::wstring_view text) {
    std::string label = MenuLabel(text);
    if (label == label_) {
        return false;
    }
    label_ = std::move(label);
    return true;
}

GVariant* TrayMenu::LabelUpdate() const {
    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
    // g_variant_builder_add sinks the floating string, so nothing leaks here.
    g_variant_builder_add(&properties, "{sv}", "label", g_variant_new_string(label_.c_str()));
    GVariantBuilder updated;
    g_variant_builder_init(&updated, G_VARIANT_TYPE("a(ia{sv})"));
    g_variant_builder_add(&updated, "(i@a{sv})", kItemId, g_variant_builder_end(&properties));
    // The removed-properties list is always empty, because the item never loses a property.
    return g_variant_new("(@a(ia{sv})@a(ias))", g_variant_builder_end(&updated),
                         g_variant_new_array(G_VARIANT_TYPE("(ias)"), nullptr, 0));
}

// Returns a new floating value, or null for an unknown id or an unknown name. GetProperty turns
// both cases into UnknownId.
GVariant* TrayMenu::Property(int id, std::string_view name) const {
    if (id == kRootId) {
        return name == "children-display" ? g_variant_new_string("submenu") : nullptr;
    }
    if (id != kItemId) {
        return nullptr;
    }
    if (name == "label") {
        return g_variant_new_string(label_.c_str());
    }
    if (name == "enabled" || name == "visible") {
        return g_variant_new_boolean(TRUE);
    }
    return nullptr;
}

GVariant* TrayMenu::Properties(int id, GVariant* names) const {
    static constexpr const char* kRootProperties[] = {"children-display"};
    // These lists hold exactly the names that Property answers, so Property never returns null for
    // them here.
    static constexpr const char* kItemProperties[] = {"label", "enabled", "visible"};
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
    auto addAll = [&](const auto& properties) {
        for (const char* property : properties) {
            if (IsWanted(names, property)) {
                g_variant_builder_add(&builder, "{sv}", property, Property(id, property));
            }
        }
    };
    // An unknown id gets an empty dictionary rather than an error.
    if (id == kRootId) {
        addAll(kRootProperties);
    } else if (id == kItemId) {
        addAll(kItemProperties);
    }
    return g_variant_builder_end(&builder);
}

// depth -1 asks for the whole tree, 0 for the node alone.
GVariant* TrayMenu::Layout(int id, int depth, GVariant* names) const {
    GVariantBuilder children;
    g_variant_builder_init(&children, G_VARIANT_TYPE("av"));
    // The item is the root's only child, and the item has no children. A positive depth counts
    // down by one, and a negative depth stays -1. So depth 1 gives the root plus the item with
    // depth 0, and depth 0 gives the root alone.
    if (id == kRootId && depth != 0) {
        g_variant_builder_add(&children, "v", Layout(kItemId, depth > 0 ? depth - 1 : -1, names));
    }
    return g_variant_new("(i@a{sv}@av)", id, Properties(id, names), g_variant_builder_end(&children));
}

// Only a click on the item means anything; hovering, opening and closing the menu do not.
void TrayMenu::Event(int id, std::string_view event) {
    // onItemChosen may destroy the icon, so nothing touches `this` after this call.
    if (id == kItemId && event == "clicked") {
        onItemChosen_(id);
    }
}

void TrayMenu::HandleCall(std::string_view method, GVariant* parameters, GDBusMethodInvocation* invocation) {
    // The protocol's error for an id the menu does not have.
    auto unknownId = [invocation] {
        g_dbus_method_invocation_return_dbus_error(invocation, "com.canonical.dbusmenu.UnknownId",
                                                   "no menu item has this id");
    };
    if (method == "GetLayout") {
        gint32 parent = 0;
        gint32 depth = 0;
        GVariant* rawNames = nullptr;
        // "@as" hands over a new reference, which GVariantPtr releases at the end of the branch.
        g_variant_get(parameters, "(ii@as)", &parent, &depth, &rawNames);
        GVariantPtr names(rawNames);
        if (!IsMenuItem(parent)) {
            unknownId();
            return;
        }
        // The layout never changes shape, so its revision never moves either.
        g_dbus_method_invocation_return_value(
            invocation, g_variant_new("(u@(ia{sv}av))", 1u, Layout(parent, depth, names.get())));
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
        // The dbusmenu protocol reads an empty id list as a request for every item.
        if (wanted.empty()) {
            wanted = {kRootId, kItemId};  // an empty list asks for every item
        }
        GVariantBuilder builder;
        g_variant_builder_init(&builder, G_VARIANT_TYPE("a(ia{sv})"));
        for (gint32 id : wanted) {
            // Unknown ids are left out silently. This method has no error list to report them in.
            if (IsMenuItem(id)) {
                g_variant_builder_add(&builder, "(i@a{sv})", id, Properties(id, names.get()));
            }
        }
        g_dbus_method_invocation_return_value(invocation,
                                              g_variant_new("(@a(ia{sv}))", g_variant_builder_end(&builder)));
    } else if (method == "GetProperty") {
        gint32 id = 0;
        const gchar* name = nullptr;
        // The name is borrowed from parameters. The reply is sent only after Property has
        // returned, so the borrow stays valid.
        g_variant_get(parameters, "(i&s)", &id, &name);
        GVariant* value = Property(id, name);
        if (value == nullptr) {
            unknownId();
            return;
        }
        // "(v)" takes in the floating value, and the reply sinks the tuple.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value));
    } else if (method == "Event") {
        gint32 id = 0;
        const gchar* event = nullptr;
        // The data and the timestamp are skipped; only the id and the event name matter.
        g_variant_get(parameters, "(i&svu)", &id, &event, nullptr, nullptr);
        // The event name is copied because it is borrowed from parameters, which belong to the
        // invocation; sending the reply gives the invocation up.
        const std::string eventId = event;
        if (!IsMenuItem(id)) {
            unknownId();
            return;
        }
        // The reply goes out before the event is acted on, so the host has its answer before
        // onItemChosen runs, and a callback that destroys the icon does not leave the host
        // waiting.
        g_dbus_method_invocation_return_value(invocation, nullptr);
        Event(id, eventId);
    } else if (method == "EventGroup") {
        // Returns a new reference, which ownedEvents releases at the end of the branch.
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
                // Every kind of event is kept, and Event later ignores all but clicks. The event
                // name is copied because the events are released only when the branch ends, after
                // the callbacks.
                clicks.emplace_back(id, event);
            } else {
                g_variant_builder_add(&errors, "i", id);
            }
        }
        // As with Event, the reply comes before any callback. Only the ids the menu does not have
        // go into idErrors.
        g_dbus_method_invocation_return_value(invocation,
                                              g_variant_new("(@ai)", g_variant_builder_end(&errors)));
        for (const auto& [id, event] : clicks) {
            Event(id, event);
        }
    } else if (method == "AboutToShow") {
        // The menu never changes when it opens, so no update is needed.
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
        // No item ever needs an update, so updatesNeeded stays empty. Only unknown ids are
        // reported.
        g_dbus_method_invocation_return_value(
            invocation, g_variant_new("(@ai@ai)", g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0),
                                      g_variant_builder_end(&errors)));
    } else {
        // Not reached for calls GDBus has already checked against the interface description.
        g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod",
                                                   "no such method");
    }
}

void TrayMenu::OnMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                            GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    // GDBus has already checked the arguments against the interface description.
    static_cast<TrayMenu*>(data)->HandleCall(method, parameters, invocation);
}

// The values are constants, so the user data is ignored.
GVariant* TrayMenu::OnGetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                  const gchar* property, GError** error, gpointer) {
    const std::string_view name(property);
    GVariant* value = nullptr;
    if (name == "Version") {
        // The version of the dbusmenu protocol that these answers follow.
        value = g_variant_new_uint32(3);
    } else if (name == "TextDirection") {
        value = g_variant_new_string("ltr");
    } else if (name == "Status") {
        value = g_variant_new_string("normal");
    } else if (name == "IconThemePath") {
        // An empty list, since the menu items carry no icons.
        value = g_variant_new_strv(nullptr, 0);
    }
    // Any name that is not matched above sets *error and returns null; GDBus then sends the error.
    if (value == nullptr) {
        g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", property);
    }
    return value;
}

}  // namespace vantrel
