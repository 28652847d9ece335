/*
 * Wraps a cairo ARGB32 image surface. A bitmap with no surface is null: zero or negative sizes and
 * failed creation both give one, and then every accessor returns 0 or null. Pixels are stored
 * premultiplied; Row gives direct access after flushing cairo's pending drawing, Pixel undoes the
 * premultiplication, and Clone copies row by row.
 */
#include "orv/Bitmap.h"

#include <cstddef>
#include <cstring>

#include "platform/CairoTypes.h"

namespace Orv {

namespace {

cairo_surface_t* Native(const std::unique_ptr<BitmapSurface>& s) {
    return s ? s->surface.get() : nullptr;
}

}  // namespace

Bitmap::Bitmap() = default;
Bitmap::Bitmap(Bitmap&&) noexcept = default;
Bitmap& Bitmap::operator=(Bitmap&&) noexcept = default;
Bitmap::~Bitmap() = default;

Bitmap::Bitmap(int width, int height) {
    if (width <= 0 || height <= 0) return;
    // ARGB32 keeps an alpha channel, so pixels are premultiplied 32-bit words.
    CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // cairo hands out an error surface instead of null; treat it as no bitmap at all.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return;
    surface_ = std::make_unique<BitmapSurface>();
    surface_->surface = std::move(surface);
}

bool Bitmap::IsNull() const {
    return !surface_;
}
int Bitmap::Width() const {
    return surface_ ? cairo_image_surface_get_width(Native(surface_)) : 0;
}
int Bitmap::Height() const {
    return surface_ ? cairo_image_surface_get_height(Native(surface_)) : 0;
}
int Bitmap::Stride() const {
    return surface_ ? cairo_image_surface_get_stride(Native(surface_)) : 0;
}

// Returns null for rows outside 0..Height()-1 and for a null bitmap.
std::uint32_t* Bitmap::Row(int y) {
    if (!surface_ || y < 0 || y >= Height()) return nullptr;
    // Direct pixel access must see everything cairo drew so far.
    cairo_surface_flush(Native(surface_));
    // In ptrdiff_t: a tall bitmap's last rows lie beyond 2 GiB, where an int product would wrap.
    const std::ptrdiff_t offset = std::ptrdiff_t(y) * Stride();
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(Native(surface_)) + offset);
}

const std::uint32_t* Bitmap::Row(int y) const {
    // Goes through the non-const overload because the flush changes cairo's state even for a read.
    return const_cast<Bitmap*>(this)->Row(y);
}

std::uint32_t Bitmap::PixelPremultiplied(int x, int y) const {
    const std::uint32_t* row = Row(y);
    return row && x >= 0 && x < Width() ? row[x] : 0;
}

Argb Bitmap::Pixel(int x, int y) const {
    const std::uint32_t p = PixelPremultiplied(x, y);
    const unsigned a = AlphaOf(p);
    // Fully transparent pixels have no colour to recover and come back as 0.
    if (a == 0) return 0;
    if (a == 255) return p;
    // Rounds while dividing by alpha: a = 128 with stored red 64 gives (64*255 + 64) / 128 = 128;
    // min caps channels that exceed alpha.
    auto undo = [a](unsigned c) { return std::uint8_t(std::min(255u, (c * 255 + a / 2) / a)); };
    return MakeArgb(std::uint8_t(a), undo(RedOf(p)), undo(GreenOf(p)), undo(BlueOf(p)));
}

void Bitmap::Clear(Argb color) {
    if (!surface_) return;
    CairoContextPtr cr(cairo_create(Native(surface_)));
    // SOURCE replaces pixels, alpha included, instead of blending over them; cairo takes the
    // colour unpremultiplied.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr.get(), RedOf(color) / 255.0, GreenOf(color) / 255.0, BlueOf(color) / 255.0,
                          AlphaOf(color) / 255.0);
    cairo_paint(cr.get());
}

Bitmap Bitmap::Clone() const {
    Bitmap copy(Width(), Height());
    if (copy.IsNull()) return copy;
    // Copies Width()*4 bytes per row, so row padding beyond the pixels is not read.
    for (int y = 0; y < Height(); ++y) std::memcpy(copy.Row(y), Row(y), std::size_t(Width()) * 4);
    // The copy was written behind cairo's back, so cairo must be told its pixels changed.
    cairo_surface_mark_dirty(Native(copy.surface_));
    return copy;
}

bool Bitmap::WritePng(const std::string& pathUtf8) const {
    if (!surface_) return false;
    return cairo_surface_write_to_png(Native(surface_), pathUtf8.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace Orv
