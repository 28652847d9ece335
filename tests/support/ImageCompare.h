#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "orv/Image.h"

namespace vantrel::test {

// How far a rendering is from its reference image.
struct ImageDifference {
    bool sameSize = false;
    double matching = 0;  // share of pixels whose every channel is within the tolerance
    int worst = 0;        // largest channel difference seen
};

inline ImageDifference CompareImages(const Orv::Image& actual, const Orv::Image& expected, int tolerance) {
    ImageDifference d;
    const Orv::Bitmap& a = actual.GetBitmap();
    const Orv::Bitmap& e = expected.GetBitmap();
    d.sameSize = a.Width() == e.Width() && a.Height() == e.Height();
    if (!d.sameSize || a.IsNull()) return d;
    long long close = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const std::uint32_t pa = a.Pixel(x, y), pe = e.Pixel(x, y);
            int pixelWorst = 0;
            for (int shift = 0; shift < 32; shift += 8)
                pixelWorst =
                    std::max(pixelWorst, std::abs(int((pa >> shift) & 0xFF) - int((pe >> shift) & 0xFF)));
            close += pixelWorst <= tolerance;
            d.worst = std::max(d.worst, pixelWorst);
        }
    }
    d.matching = double(close) / (double(a.Width()) * a.Height());
    return d;
}

}  // namespace vantrel::test
