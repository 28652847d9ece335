#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orv/Export.h"
#include "orv/Geometry.h"
#include "orv/String.h"

namespace Orv {

struct Font {
    CString family = L"Open Sans";
    int pixelSize = 16;  // the height of the em square in pixels
    int weight = 400;    // 300 light, 400 regular, 600 semibold, 700 bold
    bool italic = false;
    bool underline = false;

    bool operator==(const Font&) const = default;
};

enum class TextAlign { Left, Center, Right };

enum class TextWrap {
    SingleLine,          // one line, cut at the width
    SingleLineEllipsis,  // one line, "..." at the end when it does not fit
    WordWrap,            // lines broken at words within the width
};

// Makes a font file known to the text system of this process. Call it before the first text is drawn:
// text systems that were already running pick the font up only for layouts made afterwards.
// False when the file cannot be read as a font.
ORV_API bool RegisterFontFile(const std::string& pathUtf8);

struct TextLayoutData;

// Text laid out once and drawn many times. A control keeps its layouts: building one costs about ten times
// drawing it. Changing text, font, width or wrapping lays it out again on next use. Belongs to one thread.
class ORV_API TextLayout {
public:
    TextLayout();
    ~TextLayout();
    TextLayout(TextLayout&&) noexcept;
    TextLayout& operator=(TextLayout&&) noexcept;

    void SetText(const CString& text);
    void SetFont(const Font& font);
    // Width available in pixels; 0 or less: unbounded.
    void SetWidth(int width);
    void SetAlign(TextAlign align);
    void SetWrap(TextWrap wrap);

    const CString& Text() const;
    // Size of the laid-out text in pixels (logical extents: line height, not ink).
    CPoint Size();
    int LineCount();

    // Queries for editing. Positions are byte offsets into the text's UTF-8 form; points and rectangles
    // are pixels from the layout's top-left corner.
    // An extra single underline over [start, end) (an input method's composition); start == end: none.
    void SetUnderlineRange(int start, int end);
    // Where a caret before position stands: x, the top and the height of its line; width 1.
    CRect CursorRect(int position);
    // The position nearest to point: the start of the character under it, moved past the character when
    // the point lies in its trailing half (unless trailing is asked for separately).
    int PositionAt(CPoint point, bool* trailing = nullptr);
    // The boxes covering [start, end), one per line touched.
    std::vector<CRect> RangeRects(int start, int end);

    TextLayoutData* Data();

private:
    std::unique_ptr<TextLayoutData> data_;
};

}  // namespace Orv
