/*
 * Flags every byte offset of a UTF-8 string, plus its end, as a caret stop, word start or word
 * end, taken from Pango's logical attributes for the default language.
 */
#include "orv/TextBoundaries.h"

#include <pango/pango.h>

#include <memory>

namespace Orv {

std::vector<std::uint8_t> FindTextBoundaries(std::string_view utf8) {
    std::vector<std::uint8_t> flags(utf8.size() + 1, 0);
    flags.back() = TextBoundary::Cursor;
    if (utf8.empty()) return flags;
    // Text that is not valid UTF-8 gets a caret stop at every byte.
    if (!g_utf8_validate(utf8.data(), gssize(utf8.size()), nullptr)) {
        for (auto& f : flags) f = TextBoundary::Cursor;
        return flags;
    }
    const glong chars = g_utf8_strlen(utf8.data(), gssize(utf8.size()));
    std::vector<PangoLogAttr> attrs(std::size_t(chars) + 1);
    pango_get_log_attrs(utf8.data(), int(utf8.size()), -1, pango_language_get_default(), attrs.data(),
                        int(attrs.size()));
    const char* p = utf8.data();
    for (glong i = 0; i <= chars; ++i) {
        const std::size_t at = std::size_t(p - utf8.data());
        std::uint8_t f = 0;
        if (attrs[std::size_t(i)].is_cursor_position || i == chars) f |= TextBoundary::Cursor;
        if (attrs[std::size_t(i)].is_word_start) f |= TextBoundary::WordStart;
        if (attrs[std::size_t(i)].is_word_end) f |= TextBoundary::WordEnd;
        // Offsets inside a multibyte character stay 0: in "aé" (3 bytes), only offsets 0, 1 and 3
        // get flags.
        flags[at] = f;
        if (i < chars) p = g_utf8_next_char(p);
    }
    // The start of the text is always a place for the caret, whatever the first character is.
    flags[0] |= TextBoundary::Cursor;
    return flags;
}

}  // namespace Orv
