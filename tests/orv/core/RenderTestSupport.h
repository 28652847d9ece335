#pragma once

#include <string>

#include "orv/Bitmap.h"
#include "orv/Canvas.h"
#include "orv/Color.h"
#include "orv/Geometry.h"

namespace orvtest {

// A strip of `frames` frames of frameWidth x height; frame i is filled with colors[i] so a test can tell
// which frame landed where.
inline Orv::Bitmap Strip(int frameWidth, int height, std::initializer_list<Orv::Argb> colors) {
    Orv::Bitmap bitmap(frameWidth * int(colors.size()), height);
    Orv::Canvas canvas(bitmap);
    int x = 0;
    for (Orv::Argb c : colors) {
        canvas.FillRect(Orv::RectF(x, 0, frameWidth, height), c);
        x += frameWidth;
    }
    return bitmap;
}

// True when every pixel outside the rectangle is still fully transparent.
inline bool NothingOutside(const Orv::Bitmap& bitmap, const Orv::CRect& inside) {
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            if (!inside.PtInRect({x, y}) && bitmap.PixelPremultiplied(x, y) != 0) return false;
    return true;
}

inline int CountPainted(const Orv::Bitmap& bitmap, const Orv::CRect& area) {
    int painted = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) painted += bitmap.PixelPremultiplied(x, y) != 0;
    return painted;
}

}  // namespace orvtest
