#pragma once

#include <memory>

#include "orv/MControlFont.h"

namespace Orv {

// How a picture fills its control.
enum enumShowMode {
    SHOW_MODE_NORMAL = 0,     // own size, first frame, placed by the control's alignment
    SHOW_MODE_TILE = 1,       // tiled from the top-left corner, cut at the right and bottom
    SHOW_MODE_STRETCH = 2,    // first frame stretched over the control
    SHOW_MODE_FRAME = 3,      // nine-grid with the show parameter as corner size
    SHOW_MODE_FRAME_MID = 4,  // nine-grid with four border widths (SetShowModeMID)
    SHOW_MODE_CUSTOM = 5,     // the custom source rectangle stretched over the control
};

namespace detail {
class Picture;
}

// A picture the control owns (not the window's image cache: pictures are usually large and used once).
// A picture that cannot be loaded leaves only the background.
class ORV_API MPicture : public MControlFont {
public:
    MPicture(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);
    ~MPicture() override;

    const wchar_t* GetClassNameW() override;
    void DrawControl(Canvas& canvas, CRect clip) override;

    // 1 when the picture loaded, else 0 (and no picture). The frame width is the width / frames, a frame
    // count of 0 or less meaning 1. Repaints either way.
    int SetImage(const wchar_t* file, int frames) override;
    int SetImage(unsigned resId, CString resType, int frames) override;
    // Width and height of one frame; 0 x 0 without a picture.
    CPoint GetImageSize() const;
    // 0 without repainting when neither the mode nor (for SHOW_MODE_FRAME) the corner size change, else 1.
    int SetShowMode(enumShowMode mode, int param = 4);
    enumShowMode GetShowMode() const;
    void SetShowModeMID(int left, int top, int right, int bottom);
    void SetCustomRect(CRect source);

private:
    std::unique_ptr<detail::Picture> m_picture;
};

}  // namespace Orv
