#pragma once

#include <string_view>

#include "orv/Color.h"
#include "orv/String.h"

namespace vantrel {

// The theme colour text of config.xml, "#RRGGBB": the first character is dropped whatever it is, and
// shorter texts fill red, green and blue by position. Returns COLORREF order (0x00BBGGRR).
Orv::ColorRef ParseThemeColor(std::wstring_view text);

// Reads the application name and theme colour from "<program folder>/config.xml" into Orv::Manager.
// Anything missing or malformed leaves the defaults in place.
void LoadSoftwareInfo();
// The same from a given file; true when its software block was found.
bool LoadSoftwareInfoFrom(const std::string& configPath);

// The rest of the software block: the version line and the links the settings page opens.
struct SoftwareLinks {
    Orv::CString version;
    Orv::CString website;
    Orv::CString feedback;
    Orv::CString qa;
    Orv::CString store;
    Orv::CString upgrade;
    Orv::CString copyright;
};
// False (and empty links) when the file is unreadable, malformed or has no software block.
bool ReadSoftwareLinks(const std::string& configPath, SoftwareLinks& links);

}  // namespace vantrel
