#pragma once

#include <string>
#include <string_view>

#include "orv/Export.h"

namespace Orv {

// The system's strings are wide; UTF-8 appears only at the edges (files, SQLite, Pango, D-Bus), where
// file-system paths are bytes (see PathFromBytes).
using CString = std::wstring;

// Invalid UTF-8 becomes U+FFFD per bad sequence; nothing is dropped silently.
ORV_API CString FromUtf8(std::string_view text);
// Code points that are not Unicode scalar values (lone surrogates, > 0x10FFFF) become U+FFFD.
ORV_API std::string ToUtf8(std::wstring_view text);

// File-system paths: file names are bytes and need not be UTF-8. A path converted with these keeps such
// bytes in the CString (as U+DC80..U+DCFF) and gets them back exactly, where FromUtf8 and ToUtf8 would
// name another file. Use them wherever a path becomes a CString or a CString becomes a path.
ORV_API CString PathFromBytes(std::string_view bytes);
ORV_API std::string PathToBytes(std::wstring_view path);

// Decimal value of a text as the system reads numbers: leading blanks, an optional sign, then digits up
// to the first other character; 0 when there are no digits. Saturates instead of overflowing.
ORV_API long long ParseDecimal(std::wstring_view text);

}  // namespace Orv
