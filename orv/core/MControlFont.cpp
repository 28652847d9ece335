/*
 * Gives a control a font, text colour, title, alignment and an optional image strip, and turns
 * them into a cached TextLayout for drawing. Each setter compares the new value with the stored
 * one and returns early when nothing changes. Otherwise it stores the value, drops the cached
 * layout if the value affects how the text is shaped, and asks for a redraw with UpdateControl(1,
 * 0). GetGDIFont rebuilds the layout lazily from GetFont, the title and the horizontal alignment,
 * so ClearGDIFont must follow any change to those.
 */
#include "orv/MControlFont.h"

#include "orv/ControlHost.h"
#include "orv/Manager.h"

namespace Orv {

// Name and size start from the Manager's program-wide defaults, so a control drawn before any
// SetFont call still has a font to use.
MControlFont::MControlFont(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControl(parent, id, rect, visible, enabled),
      m_fontName(Manager::GetFontName()),
      m_fontSize(Manager::GetFontWidth()) {}

MControlFont::~MControlFont() = default;

const wchar_t* MControlFont::GetClassNameW() {
    return L"MControlFont";
}

// Changes only the family; size and style are kept.
void MControlFont::SetTextFont(CString name) {
    if (name == m_fontName) return;
    m_fontName = std::move(name);
    ClearGDIFont();
    UpdateControl(1, 0);
}

// Colour is not part of the cached layout, so only a redraw is needed, without ClearGDIFont.
void MControlFont::SetTextColor(Argb colour) {
    if (colour == m_textColor) return;
    m_textColor = colour;
    UpdateControl(1, 0);
}

// Returns 1 on success. A null or empty bitmap returns 0 and leaves the previous image in place.
// The strip is cut into equal frames side by side: a 400-pixel-wide image with 4 frames gives
// m_frameWidth 100, and integer division drops any remainder (402 / 4 is still 100).
int MControlFont::TakeImage(const Bitmap* image, int frames) {
    if (!image || image->IsNull()) return 0;
    // A frame count of 0 or less would divide by zero; the whole image is then one frame.
    if (frames <= 0) frames = 1;
    m_image = image;
    m_frames = frames;
    m_frameWidth = image->Width() / frames;
    m_imageHeight = image->Height();
    UpdateControl(1, 0);
    return 1;
}

int MControlFont::SetImage(unsigned resId, CString resType, int frames) {
    if (!GetManager()) return 0;
    return TakeImage(GetManager()->LoadResourceImage(resId, resType), frames);
}

// The file name is recorded only after the image has loaded, so m_imageFile never names a file
// that failed to load.
int MControlFont::SetImage(const wchar_t* file, int frames) {
    if (!GetManager() || !file) return 0;
    if (!TakeImage(GetManager()->LoadSkinImage(file), frames)) return 0;
    m_imageFile = file;
    return 1;
}

void MControlFont::SetControlTitle(const wchar_t* title) {
    // Both setters come here: a new title must be laid out and shown again, as a language switch rewrites
    // every title through either.
    CString next = title ? title : L"";
    if (next == m_title) return;
    m_title = std::move(next);
    ClearGDIFont();
    UpdateControl(1, 0);
}

CString MControlFont::GetControlTitle() {
    return m_title;
}

// Null is treated as the empty string, as in SetControlTitle.
void MControlFont::SetTitle(const wchar_t* title) {
    if (CString(title ? title : L"") == GetControlTitle()) return;
    SetControlTitle(title);
}

void MControlFont::SetAlignment(int h) {
    SetAlignment(h, m_vAlign);
}

void MControlFont::SetVAlignment(int v) {
    SetAlignment(m_hAlign, v);
}

void MControlFont::SetAlignment(int h, int v) {
    if (h == m_hAlign && v == m_vAlign) return;
    m_hAlign = h;
    m_vAlign = v;
    ClearGDIFont();
    UpdateControl(1, 0);
}

// A null name keeps the current family, so callers can change only the size or style. In GetFont,
// bold maps to weight 700 (400 otherwise), and italic and underline map to flags.
void MControlFont::SetFont(const wchar_t* name, int size, unsigned style) {
    CString newName = name ? name : m_fontName;
    if (newName == m_fontName && size == m_fontSize && style == m_fontStyle) return;
    m_fontName = std::move(newName);
    m_fontSize = size;
    m_fontStyle = style;
    ClearGDIFont();
    UpdateControl(1, 0);
}

void MControlFont::SetFontName(CString name) {
    SetFont(name.c_str(), m_fontSize, m_fontStyle);
}

void MControlFont::SetFontWidth(int size) {
    SetFont(m_fontName.c_str(), size, m_fontStyle);
}

// The render hint affects only drawing, so the layout is kept.
void MControlFont::SetTextRenderingHint(int hint) {
    if (hint == m_renderHint) return;
    m_renderHint = hint;
    UpdateControl(1, 0);
}

Font MControlFont::GetFont() const {
    Font font;
    // Long names are cut as the program's font descriptions always were.
    font.family = m_fontName.substr(0, 32);
    font.pixelSize = m_fontSize;
    font.weight = (m_fontStyle & FONT_STYLE_BOLD) ? 700 : 400;
    font.italic = (m_fontStyle & FONT_STYLE_ITALIC) != 0;
    font.underline = (m_fontStyle & FONT_STYLE_UNDERLINE) != 0;
    return font;
}

// Returns a layout owned by this control; the reference stays valid only until the next
// ClearGDIFont. Any m_hAlign other than DT_CENTER or DT_RIGHT lays the text out to the left.
TextLayout& MControlFont::GetGDIFont() {
    if (!m_layout) {
        m_layout = std::make_unique<TextLayout>();
        m_layout->SetFont(GetFont());
        m_layout->SetText(GetControlTitle());
        m_layout->SetAlign(m_hAlign == DT_CENTER  ? TextAlign::Center
                           : m_hAlign == DT_RIGHT ? TextAlign::Right
                                                  : TextAlign::Left);
    }
    // The rectangle may have changed since the layout was built; the layout redoes itself only if so.
    m_layout->SetWidth(GetRect().Width());
    return *m_layout;
}

void MControlFont::ClearGDIFont() {
    m_layout.reset();
}

// Returns an empty string when name is null or the control has no manager yet.
CString MControlFont::GetFontFamily(const wchar_t* name) const {
    return name && GetManager() ? GetManager()->GetFontFamily(name) : CString();
}

}  // namespace Orv
