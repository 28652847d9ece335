/*
 * Lays out text with Pango on cairo font maps and answers size, line count, caret, hit-test and
 * range queries in pixels. Each thread keeps its own font map and context, rebuilt when
 * RegisterFontFile has bumped the font generation, and each TextLayout keeps a PangoLayout tied to
 * that generation. Setters only store a value and mark the layout dirty; PreparedLayout, which
 * every query calls first, reapplies text, font, underlines, wrapping and alignment only when
 * something changed. Bounded single-line text is aligned by hand, and AlignmentShift gives the
 * offset the queries add or subtract.
 */
#include "orv/Text.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "platform/CairoTypes.h"
#include "platform/TextInternal.h"

namespace Orv {

namespace {

// Bumped by every registered font file. Pango's font maps keep what fontconfig told them when they were
// made, so each thread makes a new font map when fonts were added since its last one.
std::atomic<int> fontGeneration{0};
// Guards registeredFiles and the fontconfig addition together, so two threads adding one file add
// it once.
std::mutex registerLock;
// Every window registers the program's fonts when it starts; a file is added once, because each addition
// makes every text system lay its text out again.
std::set<std::string> registeredFiles;

struct ThreadText {
    GObjectPtr<PangoFontMap> map;
    GObjectPtr<PangoContext> context;
    int generation = -1;
};

// Builds the thread's font map and context on first use or after a registration, and reports the
// generation they reflect so layouts can tell they are stale; null if no font map can be made.
PangoContext* ThreadContext(int& generation) {
    thread_local ThreadText text;
    const int current = fontGeneration.load(std::memory_order_acquire);
    if (!text.context || text.generation != current) {
        text.map.reset(pango_cairo_font_map_new());
        if (!text.map) return nullptr;
        text.context.reset(pango_font_map_create_context(text.map.get()));
        text.generation = current;
    }
    generation = text.generation;
    return text.context.get();
}

// Pango measures in ints of 1/PANGO_SCALE pixel, so nothing in a layout may lie more than about two
// million pixels out. A box wider than that is as good as unbounded and is clamped to it; a font is kept
// to the size of the largest bitmap.
constexpr int kMaxPangoPixels = INT_MAX / PANGO_SCALE;
constexpr int kMaxFontPixels = 32767;

// 3,000,000 pixels clamps to 2,097,151, which with PANGO_SCALE 1024 is 2,147,482,624 units, still
// inside an int.
int PangoWidth(int width) {
    return std::min(width, kMaxPangoPixels) * PANGO_SCALE;
}

// One layout takes at most as many characters as fit, an em each, in half of that range (each line of
// wrapped text is about an em and a half high, too), and never more than any label needs: past it Pango
// returns an empty layout or one unwrapped line.
std::size_t LayoutCharacterCap(int pixelSize) {
    // The half range is 1,048,575 pixels: a 16-pixel font allows 65,535 characters, while an
    // 8-pixel font would allow 131,071 and is held to 100,000. pixelSize must be at least 1, as
    // PreparedLayout's clamp ensures.
    constexpr std::size_t kMaxCharacters = 100000;
    return std::min<std::size_t>(kMaxCharacters, std::size_t(kMaxPangoPixels / 2) / std::size_t(pixelSize));
}

struct FontDescriptionDeleter {
    void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};
struct AttrListDeleter {
    void operator()(PangoAttrList* l) const { pango_attr_list_unref(l); }
};

}  // namespace

struct TextLayoutData {
    GObjectPtr<PangoLayout> layout;
    int generation = -1;
    // Set by any setter that changes a value and by a new Pango layout; cleared once
    // PreparedLayout has applied the settings.
    bool dirty = true;
    CString text;
    Font font;
    int width = 0;
    TextAlign align = TextAlign::Left;
    TextWrap wrap = TextWrap::SingleLine;
    // Byte offsets into the UTF-8 text Pango holds; an empty or reversed range underlines nothing.
    int underlineStart = 0;
    int underlineEnd = 0;
};

// A repeated path returns true without touching fontconfig or the generation; a failed add is not
// remembered, so it can be tried again. Each success bumps the generation with release order,
// pairing with ThreadContext's acquire load.
bool RegisterFontFile(const std::string& pathUtf8) {
    std::lock_guard lock(registerLock);
    if (registeredFiles.count(pathUtf8)) return true;
    FcConfig* config = FcConfigGetCurrent();
    if (!config || !FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(pathUtf8.c_str())))
        return false;
    registeredFiles.insert(pathUtf8);
    fontGeneration.fetch_add(1, std::memory_order_release);
    return true;
}

TextLayout::TextLayout() : data_(std::make_unique<TextLayoutData>()) {}
TextLayout::~TextLayout() = default;
TextLayout::TextLayout(TextLayout&&) noexcept = default;
TextLayout& TextLayout::operator=(TextLayout&&) noexcept = default;

TextLayoutData* TextLayout::Data() {
    return data_.get();
}

void TextLayout::SetText(const CString& text) {
    // data_ is null only in a moved-from layout, where every setter does nothing; an unchanged
    // value leaves the layout clean.
    if (!data_ || data_->text == text) return;
    data_->text = text;
    data_->dirty = true;
}
void TextLayout::SetFont(const Font& font) {
    if (!data_ || data_->font == font) return;
    data_->font = font;
    data_->dirty = true;
}
void TextLayout::SetWidth(int width) {
    if (!data_ || data_->width == width) return;
    data_->width = width;
    data_->dirty = true;
}
void TextLayout::SetAlign(TextAlign align) {
    if (!data_ || data_->align == align) return;
    data_->align = align;
    data_->dirty = true;
}
void TextLayout::SetWrap(TextWrap wrap) {
    if (!data_ || data_->wrap == wrap) return;
    data_->wrap = wrap;
    data_->dirty = true;
}

const CString& TextLayout::Text() const {
    static const CString empty;
    return data_ ? data_->text : empty;
}

// A layout built under an older font generation is replaced and marked dirty, so fonts registered
// since then take effect.
PangoLayout* PreparedLayout(TextLayout& layout) {
    TextLayoutData* d = layout.Data();
    if (!d) return nullptr;
    int generation = 0;
    PangoContext* context = ThreadContext(generation);
    if (!context) return nullptr;
    if (!d->layout || d->generation != generation) {
        d->layout.reset(pango_layout_new(context));
        d->generation = generation;
        d->dirty = true;
    }
    if (!d->dirty) return d->layout.get();
    PangoLayout* p = d->layout.get();
    const int pixelSize = std::clamp(d->font.pixelSize, 1, kMaxFontPixels);
    // The cap counts wchar_t units of the stored text, cut before conversion to UTF-8.
    const std::string utf8 = ToUtf8(std::wstring_view(d->text).substr(0, LayoutCharacterCap(pixelSize)));
    pango_layout_set_text(p, utf8.c_str(), int(utf8.size()));

    std::unique_ptr<PangoFontDescription, FontDescriptionDeleter> desc(pango_font_description_new());
    const std::string family = ToUtf8(d->font.family);
    pango_font_description_set_family(desc.get(), family.c_str());
    pango_font_description_set_absolute_size(desc.get(), pixelSize * double(PANGO_SCALE));
    pango_font_description_set_weight(desc.get(), PangoWeight(std::clamp(d->font.weight, 100, 1000)));
    pango_font_description_set_style(desc.get(), d->font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(p, desc.get());

    std::unique_ptr<PangoAttrList, AttrListDeleter> attrs(pango_attr_list_new());
    if (d->font.underline)
        pango_attr_list_insert(attrs.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (d->underlineEnd > d->underlineStart) {
        PangoAttribute* line = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        line->start_index = guint(d->underlineStart);
        line->end_index = guint(d->underlineEnd);
        pango_attr_list_insert(attrs.get(), line);
    }
    pango_layout_set_attributes(p, attrs.get());

    // A width of zero or less means no box: Pango then gets width -1 and neither wraps nor
    // ellipsizes.
    const bool bounded = d->width > 0;
    switch (d->wrap) {
        case TextWrap::SingleLine:
            pango_layout_set_width(p, -1);
            pango_layout_set_ellipsize(p, PANGO_ELLIPSIZE_NONE);
            pango_layout_set_single_paragraph_mode(p, TRUE);
            break;
        case TextWrap::SingleLineEllipsis:
            pango_layout_set_width(p, bounded ? PangoWidth(d->width) : -1);
            pango_layout_set_ellipsize(p, PANGO_ELLIPSIZE_END);
            pango_layout_set_single_paragraph_mode(p, TRUE);
            break;
        case TextWrap::WordWrap:
            pango_layout_set_width(p, bounded ? PangoWidth(d->width) : -1);
            pango_layout_set_ellipsize(p, PANGO_ELLIPSIZE_NONE);
            pango_layout_set_wrap(p, PANGO_WRAP_WORD_CHAR);
            pango_layout_set_single_paragraph_mode(p, FALSE);
            break;
    }
    // Pango aligns only within a width it was given; bounded SingleLine text is aligned by
    // AlignmentShift instead, and unbounded text stays left.
    const bool pangoAligns = bounded && d->wrap != TextWrap::SingleLine;
    PangoAlignment alignment = PANGO_ALIGN_LEFT;
    if (pangoAligns && d->align == TextAlign::Center) alignment = PANGO_ALIGN_CENTER;
    if (pangoAligns && d->align == TextAlign::Right) alignment = PANGO_ALIGN_RIGHT;
    pango_layout_set_alignment(p, alignment);
    d->dirty = false;
    return p;
}

// Width 100 and text 37 wide give 63 for Right and floor(31.5) = 31 for Center; text wider than
// the box gives a negative shift and runs out at the left.
double AlignmentShift(TextLayout& layout) {
    TextLayoutData* d = layout.Data();
    PangoLayout* p = PreparedLayout(layout);
    if (!p || d->width <= 0 || d->wrap != TextWrap::SingleLine || d->align == TextAlign::Left) return 0;
    int w = 0, h = 0;
    pango_layout_get_pixel_size(p, &w, &h);
    const double room = d->width - w;
    return d->align == TextAlign::Center ? std::floor(room / 2) : room;
}

CPoint TextLayout::Size() {
    PangoLayout* p = PreparedLayout(*this);
    if (!p) return {};
    int w = 0, h = 0;
    pango_layout_get_pixel_size(p, &w, &h);
    return {w, h};
}

int TextLayout::LineCount() {
    PangoLayout* p = PreparedLayout(*this);
    return p ? pango_layout_get_line_count(p) : 0;
}

void TextLayout::SetUnderlineRange(int start, int end) {
    if (!data_ || (data_->underlineStart == start && data_->underlineEnd == end)) return;
    data_->underlineStart = start;
    data_->underlineEnd = end;
    data_->dirty = true;
}

namespace {

// Keeps a caller's byte position inside the text Pango holds, which may be shorter than the stored
// text after the character cap.
int ClampIndex(PangoLayout* p, int position) {
    const int length = int(std::strlen(pango_layout_get_text(p)));
    return std::clamp(position, 0, length);
}

}  // namespace

CRect TextLayout::CursorRect(int position) {
    PangoLayout* p = PreparedLayout(*this);
    if (!p) return {};
    PangoRectangle strong{}, weak{};
    pango_layout_get_cursor_pos(p, ClampIndex(p, position), &strong, &weak);
    const int x = PANGO_PIXELS(strong.x) + int(AlignmentShift(*this));
    const int y = PANGO_PIXELS(strong.y);
    return CRect(x, y, x + 1, y + std::max(1, PANGO_PIXELS(strong.height)));
}

int TextLayout::PositionAt(CPoint point, bool* trailing) {
    PangoLayout* p = PreparedLayout(*this);
    if (!p) return 0;
    const int x = int(point.x - AlignmentShift(*this));
    int index = 0, trail = 0;
    pango_layout_xy_to_index(p, x * PANGO_SCALE, point.y * PANGO_SCALE, &index, &trail);
    // With trailing requested, the index stays at the start of the hit cluster and the side is
    // reported instead.
    if (trailing) {
        *trailing = trail > 0;
        return index;
    }
    // Past the character: trail counts its characters (a cluster may hold several).
    const char* text = pango_layout_get_text(p);
    const int length = int(std::strlen(text));
    // A hit on the trailing half of a two-byte character at byte 3 gives trail 1 and returns 5.
    for (int i = 0; i < trail && index < length; ++i) index = int(g_utf8_next_char(text + index) - text);
    return index;
}

std::vector<CRect> TextLayout::RangeRects(int start, int end) {
    std::vector<CRect> boxes;
    PangoLayout* p = PreparedLayout(*this);
    if (!p || end <= start) return boxes;
    const int shift = int(AlignmentShift(*this));
    PangoLayoutIter* it = pango_layout_get_iter(p);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
        const int lineStart = line->start_index;
        const int lineEnd = line->start_index + line->length;
        // Lines touching the range only at an end are still measured; continue in this do-while
        // still advances to the next line.
        if (end < lineStart || start > lineEnd) continue;
        int top = 0, bottom = 0;
        pango_layout_iter_get_line_yrange(it, &top, &bottom);
        int* ranges = nullptr;
        int count = 0;
        pango_layout_line_get_x_ranges(line, std::max(start, lineStart), std::min(end, lineEnd), &ranges,
                                       &count);
        for (int i = 0; i < count; ++i) {
            const int left = PANGO_PIXELS(ranges[2 * i]) + shift;
            const int right = PANGO_PIXELS(ranges[2 * i + 1]) + shift;
            if (right > left) boxes.emplace_back(left, PANGO_PIXELS(top), right, PANGO_PIXELS(bottom));
        }
        g_free(ranges);
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    return boxes;
}

}  // namespace Orv
