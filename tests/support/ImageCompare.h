#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "orv/Image.h"

namespace vantrel::test {

// How far a rendering is from its reference image.
struct ImageDifference {
    bool sameSize = false;
    double matching = 0;                           // share of pixels whose every channel is within kNoise
    int worst = 0;                                 // largest channel difference seen
    long long wrong = 0;                           // pixels with a channel further off than kNoise
    int left = 0, top = 0, right = 0, bottom = 0;  // the box holding every wrong pixel, when there is one

    // The renderings here are exact on the machines the tests run on; the allowance is only for rounding
    // that another CPU's pixman paths may do differently in antialiased edges and scaled images. A wrong
    // glyph, value, selection or language moves pixels far further than kWorst and fails, however few.
    static constexpr int kNoise = 8;
    static constexpr int kWorst = 32;
    static constexpr double kShare = 0.999;

    bool Agrees() const { return sameSize && worst <= kWorst && matching >= kShare; }
    std::string Describe() const {
        std::ostringstream what;
        if (!sameSize) return "the sizes differ";
        what << wrong << " pixels further than " << kNoise << " per channel from the reference ("
             << (1 - matching) * 100 << "%, at most " << (1 - kShare) * 100
             << "% allowed), largest difference " << worst << " (at most " << kWorst << " allowed)";
        if (wrong > 0) what << ", all within x " << left << "-" << right << ", y " << top << "-" << bottom;
        return what.str();
    }
};

inline ImageDifference CompareImages(const Orv::Image& actual, const Orv::Image& expected) {
    ImageDifference d;
    const Orv::Bitmap& a = actual.GetBitmap();
    const Orv::Bitmap& e = expected.GetBitmap();
    d.sameSize = a.Width() == e.Width() && a.Height() == e.Height();
    if (!d.sameSize || a.IsNull()) return d;
    d.left = a.Width();
    d.top = a.Height();
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const std::uint32_t pa = a.Pixel(x, y), pe = e.Pixel(x, y);
            int pixelWorst = 0;
            for (int shift = 0; shift < 32; shift += 8)
                pixelWorst =
                    std::max(pixelWorst, std::abs(int((pa >> shift) & 0xFF) - int((pe >> shift) & 0xFF)));
            d.worst = std::max(d.worst, pixelWorst);
            if (pixelWorst <= ImageDifference::kNoise) continue;
            ++d.wrong;
            d.left = std::min(d.left, x);
            d.right = std::max(d.right, x);
            d.top = std::min(d.top, y);
            d.bottom = std::max(d.bottom, y);
        }
    }
    d.matching = 1 - double(d.wrong) / (double(a.Width()) * a.Height());
    return d;
}

}  // namespace vantrel::test
