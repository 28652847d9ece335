#pragma once

#include <gio/gio.h>

#include <functional>
#include <string>
#include <string_view>

namespace vantrel {

// The tray icon's menu as com.canonical.dbusmenu exports it: a root (id 0) holding the one item, whose
// id is TrayIcon::kMenuItemId. Made before the icon's thread starts and used only on that thread after,
// where GDBus calls it; it must outlive its registration.
class TrayMenu {
public:
    static constexpr const char* kPath = "/MenuBar";
    static constexpr const char* kInterface = "com.canonical.dbusmenu";
    // The interface's <interface> element, to go into the icon's introspection data.
    static const char kInterfaceXml[];

    // The menu calls onItemChosen with the item's id when the user clicks it, after the host has had
    // its answer.
    TrayMenu(std::wstring_view itemText, std::function<void(int itemId)> onItemChosen);
    TrayMenu(const TrayMenu&) = delete;
    TrayMenu& operator=(const TrayMenu&) = delete;

    // Exports the menu at kPath on connection, answering through this object until the returned
    // registration is unregistered; 0 on failure, with the reason in *error.
    guint Export(GDBusConnection* connection, GDBusInterfaceInfo* interface, GError** error);

    // False when the text gives the label the item already has, so there is nothing to announce.
    bool SetItemText(std::wstring_view text);
    // The ItemsPropertiesUpdated parameters that announce the item's label (a floating value).
    GVariant* LabelUpdate() const;

private:
    GVariant* Property(int id, std::string_view name) const;
    GVariant* Properties(int id, GVariant* names) const;
    GVariant* Layout(int id, int depth, GVariant* names) const;
    void Event(int id, std::string_view event);
    void HandleCall(std::string_view method, GVariant* parameters, GDBusMethodInvocation* invocation);
    static void OnMethodCall(GDBusConnection* connection, const gchar* sender, const gchar* path,
                             const gchar* interface, const gchar* method, GVariant* parameters,
                             GDBusMethodInvocation* invocation, gpointer data);
    static GVariant* OnGetProperty(GDBusConnection* connection, const gchar* sender, const gchar* path,
                                   const gchar* interface, const gchar* property, GError** error,
                                   gpointer data);

    const std::function<void(int itemId)> onItemChosen_;
    std::string label_;
};

}  // namespace vantrel
