#pragma once

#include <gio/gio.h>

#include <string>
#include <vector>

#include "platform/GLibPtr.h"

namespace vantrel::test {

// The schemas installed for the system. GLib's default source would also read the user's own folder,
// which tests stay out of.
inline GSettingsSchemaSourcePtr SystemSchemas() {
    GSettingsSchemaSourcePtr source;
    std::vector<std::string> dirs;
    for (const gchar* const* dir = g_get_system_data_dirs(); *dir; ++dir) dirs.push_back(*dir);
    // The first folder wins, so it goes on top of the others.
    for (auto dir = dirs.rbegin(); dir != dirs.rend(); ++dir) {
        const std::string schemas = *dir + "/glib-2.0/schemas";
        if (!g_file_test((schemas + "/gschemas.compiled").c_str(), G_FILE_TEST_EXISTS)) continue;
        if (auto* next =
                g_settings_schema_source_new_from_directory(schemas.c_str(), source.get(), TRUE, nullptr))
            source.reset(next);
    }
    return source;
}

}  // namespace vantrel::test
