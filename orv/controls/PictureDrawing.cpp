/*
 * OwnedImage loads an image and splits it into equal-width frames. Picture adds a show mode and
 * draws the first frame into a rectangle according to that mode. DrawFrameGrid fits a nine-grid
 * request to what the bitmap holds before handing it to the canvas. Picture's setters return
 * whether anything changed, so the owning control repaints only when needed.
 */
#include "controls/PictureDrawing.h"

#include <algorithm>

#include "orv/Render.h"
#include "orv/ResourceCache.h"

namespace Orv::detail {

void DrawFrameGrid(Canvas& canvas, const Bitmap& bitmap, const CRect& source, const CRect& dest,
                   const Borders& borders) {
    if (bitmap.IsNull() || dest.IsRectEmpty()) return;
    const CRect src = CRect::Intersect(source, CRect(0, 0, bitmap.Width(), bitmap.Height()));
    if (src.IsRectEmpty()) return;
    // Negative borders count as zero.
    Borders b{std::max(borders.left, 0), std::max(borders.top, 0), std::max(borders.right, 0),
              std::max(borders.bottom, 0)};
    // Borders that do not fit are halved. A 20-wide source with 12-pixel left and right borders
    // gets 10 on each side.
    if (b.left + b.right > src.Width()) b.left = b.right = src.Width() / 2;
    if (b.top + b.bottom > src.Height()) b.top = b.bottom = src.Height() / 2;
    canvas.DrawNineGrid(bitmap, src, dest, b);
}

bool OwnedImage::LoadFile(const wchar_t* file, int frames) {
    if (!file || !*file) {
        Reset();
        return false;
    }
    const CString name(file);
    // A name starting with a slash is used as a path as it stands; any other name is appended to
    // the skin folder.
    return Take(MRender::LoadImageFromFile(name.front() == L'/' ? name : GetSkinFolder() + name), frames);
}

bool OwnedImage::LoadResource(unsigned resId, int frames) {
    return Take(MRender::LoadImageFromIDResource(resId), frames);
}

void OwnedImage::Reset() {
    m_image = Image();
    m_frameWidth = 0;
    m_frames = 1;
}

bool OwnedImage::Take(Image image, int frames) {
    // Resetting first means a failed load leaves the object empty instead of keeping the old
    // image.
    Reset();
    if (image.IsEmpty()) return false;
    m_image = std::move(image);
    m_frames = std::max(frames, 1);  // 0 or fewer frames would divide by zero: the whole image is one
    // This is integer division, so a 100-wide image in 3 frames gives frames 33 wide, and its last
    // pixel column belongs to no frame.
    m_frameWidth = m_image.Width() / m_frames;
    return true;
}

CRect OwnedImage::FrameRect(int index) const {
    // With 30-wide frames, frame 1 spans x 30 to 60. DrawFrameGrid cuts any source beyond the
    // bitmap down to what it holds.
    return CRect(index * m_frameWidth, 0, (index + 1) * m_frameWidth, m_image.Height());
}

bool Picture::SetShowMode(enumShowMode mode, int param) {
    // When the mode is unchanged and is not the nine-grid mode, a new parameter is not even
    // stored.
    if (mode == m_mode && (mode != SHOW_MODE_FRAME || param == m_param)) return false;
    m_mode = mode;
    m_param = param;
    return true;
}

bool Picture::SetBorders(int left, int top, int right, int bottom) {
    const Borders borders{left, top, right, bottom};
    if (m_mode == SHOW_MODE_FRAME_MID && borders.left == m_borders.left && borders.top == m_borders.top &&
        borders.right == m_borders.right && borders.bottom == m_borders.bottom)
        return false;
    m_mode = SHOW_MODE_FRAME_MID;
    m_borders = borders;
    return true;
}

bool Picture::SetCustomRect(const CRect& source) {
    if (source == m_custom) return false;
    m_custom = source;
    return true;
}

void Picture::Draw(Canvas& canvas, const CRect& dest, int hAlign, int vAlign) const {
    if (m_image.IsEmpty() || dest.IsRectEmpty()) return;
    const Bitmap& bitmap = m_image.GetBitmap();
    const CRect first = m_image.FrameRect(0);
    if (first.IsRectEmpty()) return;
    const int fw = first.Width(), fh = first.Height();
    // The clip keeps every mode inside dest. The early returns above come before the push, so each
    // push is paired with a pop.
    canvas.PushClip(dest);
    switch (m_mode) {
        case SHOW_MODE_NORMAL: {
            const CPoint at = MRender::GetOriginPoint(dest.Width(), dest.Height(), fw, fh, unsigned(hAlign),
                                                      unsigned(vAlign));
            canvas.DrawBitmap(bitmap, first, RectF(dest.left + at.x, dest.top + at.y, fw, fh));
            break;
        }
        case SHOW_MODE_TILE:
            canvas.TileBitmap(bitmap, first, dest);
            break;
        case SHOW_MODE_STRETCH:
            canvas.DrawBitmap(bitmap, first, RectF(dest));
            break;
        case SHOW_MODE_FRAME:
            DrawFrameGrid(canvas, bitmap, first, dest, Borders{m_param, m_param, m_param, m_param});
            break;
        case SHOW_MODE_FRAME_MID:
            DrawFrameGrid(canvas, bitmap, first, dest, m_borders);
            break;
        case SHOW_MODE_CUSTOM:
            // A source reaching outside the picture draws nothing rather than stretching a part of it.
            if (!m_custom.IsRectEmpty()) canvas.DrawBitmap(bitmap, m_custom, RectF(dest));
            break;
    }
    canvas.PopClip();
}

}  // namespace Orv::detail
