#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "orv/Color.h"
#include "orv/Export.h"
#include "orv/Geometry.h"

namespace Orv {

struct BitmapSurface;  // the platform layer's drawing surface

// A 32-bit image in memory: premultiplied ARGB in native byte order (cairo's ARGB32), rows Stride() bytes
// apart. Owns its pixels; moves but does not copy (Clone copies). A default-constructed bitmap is null and
// every operation on it does nothing.
class ORV_API Bitmap {
public:
    Bitmap();
    // Transparent black; null when the size is not positive or memory runs out.
    Bitmap(int width, int height);
    Bitmap(Bitmap&&) noexcept;
    Bitmap& operator=(Bitmap&&) noexcept;
    ~Bitmap();

    bool IsNull() const;
    int Width() const;
    int Height() const;
    int Stride() const;  // bytes per row
    std::uint32_t* Row(int y);
    const std::uint32_t* Row(int y) const;

    // The stored (premultiplied) value; 0 outside the bitmap.
    std::uint32_t PixelPremultiplied(int x, int y) const;
    // The colour with premultiplication undone, as a designer would name it.
    Argb Pixel(int x, int y) const;

    void Clear(Argb color);
    Bitmap Clone() const;
    // Writes the bitmap as a PNG file; false when it cannot be written.
    bool WritePng(const std::string& pathUtf8) const;

    BitmapSurface* Surface() const { return surface_.get(); }

private:
    std::unique_ptr<BitmapSurface> surface_;
};

}  // namespace Orv
