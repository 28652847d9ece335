#include "platform/UriLauncher.h"

#include <gio/gio.h>

namespace vantrel {

bool OpenWebAddress(const std::string& address) {
    // A link from config.xml could name a local program (file:, or a scheme some handler runs); the
    // settings page's links are web pages.
    const bool web = address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
    if (!web) return false;
    GError* error = nullptr;
    const bool opened = g_app_info_launch_default_for_uri(address.c_str(), nullptr, &error);
    if (error) g_error_free(error);
    return opened;
}

}  // namespace vantrel
