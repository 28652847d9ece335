#pragma once

#include <string>

namespace vantrel {

// The language the desktop shows its messages in, as a locale name such as "en_US.UTF-8", "pt_PT" or
// "C": the first entry of LANGUAGE, else LC_ALL, LC_MESSAGES, LANG, else "C".
std::string DesktopLanguageName();

}  // namespace vantrel
