#pragma once

// Internal to the controls: the picture that MPicture, CPhotoFrame and CSliderPicture own, and the one
// way a picture is laid into a control by its show mode.

#include "orv/Canvas.h"
#include "orv/Image.h"
#include "orv/MPicture.h"
#include "orv/String.h"

namespace Orv::detail {

// Draws one frame of a strip as a nine-grid. The source is cut to the bitmap and borders wider than the
// source shrink to what it holds, so a bad frame index or corner size draws less, never garbage; nothing
// lands outside dest however small it is.
void DrawFrameGrid(Canvas& canvas, const Bitmap& bitmap, const CRect& source, const CRect& dest,
                   const Borders& borders);

// An image loaded from a skin file or an embedded resource, owned by its control.
class OwnedImage {
public:
    // The file is relative to the skin folder unless it is absolute. On failure the old image is gone too:
    // a control whose picture cannot be loaded shows only its background.
    bool LoadFile(const wchar_t* file, int frames);
    bool LoadResource(unsigned resId, int frames);
    void Reset();

    bool IsEmpty() const { return m_image.IsEmpty(); }
    const Image& GetImage() const { return m_image; }
    const Bitmap& GetBitmap() const { return m_image.GetBitmap(); }
    int FrameWidth() const { return m_frameWidth; }
    int Height() const { return m_image.Height(); }
    int Frames() const { return m_frames; }
    // Source rectangle of one frame of the strip.
    CRect FrameRect(int index) const;

private:
    bool Take(Image image, int frames);

    Image m_image;
    int m_frameWidth = 0;
    int m_frames = 1;
};

// A picture with its show mode.
class Picture {
public:
    bool LoadFile(const wchar_t* file, int frames) { return m_image.LoadFile(file, frames); }
    bool LoadResource(unsigned resId, int frames) { return m_image.LoadResource(resId, frames); }
    bool HasImage() const { return !m_image.IsEmpty(); }
    CPoint FrameSize() const { return {m_image.FrameWidth(), m_image.Height()}; }

    // False when nothing changes: the same mode, and for the nine-grid mode the same corner too.
    bool SetShowMode(enumShowMode mode, int param);
    // Selects the nine-grid with separate borders; false when that was already shown.
    bool SetBorders(int left, int top, int right, int bottom);
    bool SetCustomRect(const CRect& source);
    enumShowMode GetShowMode() const { return m_mode; }
    int GetShowParam() const { return m_param; }

    // The first frame laid into dest by the show mode; alignment places the picture in mode 0.
    void Draw(Canvas& canvas, const CRect& dest, int hAlign, int vAlign) const;

private:
    OwnedImage m_image;
    enumShowMode m_mode = SHOW_MODE_NORMAL;
    int m_param = 4;
    Borders m_borders;
    CRect m_custom;
};

}  // namespace Orv::detail
