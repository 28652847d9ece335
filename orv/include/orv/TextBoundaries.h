#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "orv/Export.h"

namespace Orv {

// Where a caret may stand and where words begin and end, as the text system segments the text.
namespace TextBoundary {
constexpr std::uint8_t Cursor = 1;  // a caret may stand before this byte (never inside a character
                                    // or a base letter with its combining marks)
constexpr std::uint8_t WordStart = 2;
constexpr std::uint8_t WordEnd = 4;
}  // namespace TextBoundary

// One entry per byte of the UTF-8 text plus one for its end; bytes inside a character get 0. The end of
// the text is always a cursor position. Invalid UTF-8 gives a cursor position at every byte.
ORV_API std::vector<std::uint8_t> FindTextBoundaries(std::string_view utf8);

}  // namespace Orv
