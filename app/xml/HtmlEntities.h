#pragma once

#include <string_view>

namespace vantrel {

// The code point of an HTML 4 named entity such as "eacute" or "nbsp" (the name without '&' and ';',
// case-sensitive), or 0 when the name is not one of them.
char32_t LookupHtmlEntity(std::wstring_view name);

}  // namespace vantrel
