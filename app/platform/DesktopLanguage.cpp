#include "platform/DesktopLanguage.h"

#include <cstdlib>
#include <string_view>

namespace vantrel {

namespace {

std::string_view Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

}  // namespace

std::string DesktopLanguageName() {
    // LANGUAGE only counts when messages are translated at all, that is when the locale is not "C".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string_view locale = Env(name);
        if (locale.empty()) continue;
        if (locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return std::string(locale);
        const std::string_view priority = Env("LANGUAGE");
        if (!priority.empty() && priority.front() != ':')
            return std::string(priority.substr(0, priority.find(':')));
        return std::string(locale);
    }
    return "C";
}

}  // namespace vantrel
