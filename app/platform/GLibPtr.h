#pragma once

// Owning pointers for the GLib objects the platform code holds, and a slot that frees GLib's errors.

#include <gio/gio.h>

#include <memory>
#include <string>

namespace vantrel {

// Gives the object back with the GLib function that owns its kind (unref, or g_free for memory).
template <auto Release>
struct GLibDeleter {
    template <typename T>
    void operator()(T* object) const {
        Release(object);
    }
};

template <typename T>
using GObjectPtr = std::unique_ptr<T, GLibDeleter<g_object_unref>>;
using GVariantPtr = std::unique_ptr<GVariant, GLibDeleter<g_variant_unref>>;
using GMainContextPtr = std::unique_ptr<GMainContext, GLibDeleter<g_main_context_unref>>;
using GSourcePtr = std::unique_ptr<GSource, GLibDeleter<g_source_unref>>;
using GDBusNodeInfoPtr = std::unique_ptr<GDBusNodeInfo, GLibDeleter<g_dbus_node_info_unref>>;
using GSettingsSchemaPtr = std::unique_ptr<GSettingsSchema, GLibDeleter<g_settings_schema_unref>>;
using GSettingsSchemaKeyPtr = std::unique_ptr<GSettingsSchemaKey, GLibDeleter<g_settings_schema_key_unref>>;
using GSettingsSchemaSourcePtr =
    std::unique_ptr<GSettingsSchemaSource, GLibDeleter<g_settings_schema_source_unref>>;
// Text GLib hands over for the caller to free.
using GCharPtr = std::unique_ptr<gchar, GLibDeleter<g_free>>;

// Takes a GError out-parameter and frees whatever lands in it.
class GErrorSlot {
public:
    GErrorSlot() = default;
    ~GErrorSlot() { g_clear_error(&error_); }
    GErrorSlot(const GErrorSlot&) = delete;
    GErrorSlot& operator=(const GErrorSlot&) = delete;

    GError** out() { return &error_; }
    explicit operator bool() const { return error_ != nullptr; }
    // "" while no error has landed, so it can go straight into a message.
    const char* message() const { return error_ != nullptr ? error_->message : ""; }
    // The D-Bus error name the other side answered with, or "" for errors of our own side.
    std::string remoteName() const {
        const GCharPtr name(error_ != nullptr ? g_dbus_error_get_remote_error(error_) : nullptr);
        return name ? name.get() : "";
    }

private:
    GError* error_ = nullptr;
};

}  // namespace vantrel
