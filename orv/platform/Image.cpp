#include "orv/Image.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/CairoTypes.h"
#include "platform/GifFrames.h"

namespace Orv {

namespace {

// Pictures come from skin folders and data files anyone can replace, and a few bytes may claim any size.
// The largest picture the program could show is a background or image strip about the size of a large
// screen; the pixel cap leaves room above that and refuses what would cost gigabytes to decode. A side
// may be as long as a bitmap's can be, for long strips of state frames.
constexpr int kMaxSide = 32767;
constexpr std::int64_t kMaxPixels = std::int64_t(64) << 20;
// All frames of one animation together, as converted bitmaps.
constexpr std::int64_t kMaxDecodedBytes = std::int64_t(256) << 20;

bool WithinCaps(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

std::int64_t BitmapBytes(std::int64_t width, std::int64_t height) {
    return width * height * 4;
}

// The formats the library documents, told by their first bytes. gdk-pixbuf would take anything it has a
// module for (SVG, TIFF, TGA and more), each one more decoder for a hostile file to reach.
const char* DocumentedFormat(std::span<const std::uint8_t> bytes) {
    struct Magic {
        const char* loader;
        std::span<const std::uint8_t> start;
    };
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static constexpr std::uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};
    static constexpr std::uint8_t kGif[] = {'G', 'I', 'F', '8'};
    static constexpr std::uint8_t kBmp[] = {'B', 'M'};
    static constexpr std::uint8_t kIco[] = {0, 0, 1, 0};
    static constexpr Magic kMagics[] = {
        {"png", kPng}, {"jpeg", kJpeg}, {"gif", kGif}, {"bmp", kBmp}, {"ico", kIco},
    };
    for (const Magic& m : kMagics)
        if (bytes.size() >= m.start.size() && std::memcmp(bytes.data(), m.start.data(), m.start.size()) == 0)
            return m.loader;
    return nullptr;
}

// Told the size before any pixel is decoded: a size over the caps is set to zero, which ends the loader's
// decoding before it allocates anything, and the picture is refused.
void RefuseHugeSize(GdkPixbufLoader* loader, int width, int height, gpointer refused) {
    if (WithinCaps(width, height)) return;
    *static_cast<bool*>(refused) = true;
    gdk_pixbuf_loader_set_size(loader, 0, 0);
}

// gdk-pixbuf gives straight RGBA bytes; the library draws premultiplied native-order ARGB, converted here
// once so that drawing never converts again.
Bitmap ToBitmap(GdkPixbuf* pixbuf) {
    if (!pixbuf || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 ||
        gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB)
        return {};
    const int width = gdk_pixbuf_get_width(pixbuf), height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    if ((alpha && channels != 4) || (!alpha && channels != 3)) return {};
    if (!WithinCaps(width, height)) return {};
    Bitmap bitmap(width, height);
    if (bitmap.IsNull()) return bitmap;
    const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
    for (int y = 0; y < height; ++y) {
        const guint8* src = pixels + std::size_t(y) * stride;
        std::uint32_t* dst = bitmap.Row(y);
        for (int x = 0; x < width; ++x, src += channels) {
            const unsigned a = alpha ? src[3] : 255;
            auto pre = [a](unsigned c) { return (c * a + 127) / 255; };
            dst[x] = a << 24 | pre(src[0]) << 16 | pre(src[1]) << 8 | pre(src[2]);
        }
    }
    cairo_surface_mark_dirty(bitmap.Surface()->surface.get());
    return bitmap;
}

}  // namespace

Image Image::FromFile(const std::string& pathUtf8) {
    // Only regular files of a sane size: a folder, a FIFO or a huge file given as a skin name must give
    // an empty image, not an error or a hang.
    constexpr std::uintmax_t kMaxImageBytes = 64u << 20;
    std::error_code error;
    if (!std::filesystem::is_regular_file(pathUtf8, error)) return {};
    const std::uintmax_t size = std::filesystem::file_size(pathUtf8, error);
    if (error || size == 0 || size > kMaxImageBytes) return {};
    std::ifstream in(pathUtf8, std::ios::binary);
    if (!in) return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return FromMemory(bytes);
}

Image Image::FromMemory(std::span<const std::uint8_t> bytes) {
    const char* format = DocumentedFormat(bytes);
    if (!format) return {};
    GError* error = nullptr;
    // The loader is the format's own, so gdk-pixbuf cannot guess its way to another module.
    GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type(format, &error));
    if (!loader) {
        if (error) g_error_free(error);
        return {};
    }
    bool refused = false;
    g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(RefuseHugeSize), &refused);
    bool ok = gdk_pixbuf_loader_write(loader.get(), bytes.data(), bytes.size(), &error);
    // The loader must be closed in every case, or it complains on finalisation.
    ok = gdk_pixbuf_loader_close(loader.get(), ok ? &error : nullptr) && ok;
    if (error) g_error_free(error);
    if (!ok || refused) return {};
    GdkPixbufAnimation* animation = gdk_pixbuf_loader_get_animation(loader.get());  // owned by the loader
    if (!animation) return {};

    Image image;
    if (gdk_pixbuf_animation_is_static_image(animation)) {
        Bitmap bitmap = ToBitmap(gdk_pixbuf_animation_get_static_image(animation));
        if (!bitmap.IsNull()) image.frames_.push_back({std::move(bitmap), 0});
        return image;
    }
    const int frames = std::max(1, CountGifFrames(bytes));
    // Every frame becomes a bitmap of the whole animation's size; over the budget the picture is refused
    // at once, as a damaged one is, rather than after gigabytes of frames.
    const std::int64_t frameBytes =
        BitmapBytes(gdk_pixbuf_animation_get_width(animation), gdk_pixbuf_animation_get_height(animation));
    if (frameBytes * frames > kMaxDecodedBytes) return {};
    std::int64_t spent = 0;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    // The iterator API still takes GTimeVal; it is only used to step through frames at chosen times.
    GTimeVal when{0, 0};
    GObjectPtr<GdkPixbufAnimationIter> iter(gdk_pixbuf_animation_get_iter(animation, &when));
    for (int i = 0; i < frames && iter; ++i) {
        const int delay = gdk_pixbuf_animation_iter_get_delay_time(iter.get());
        Bitmap bitmap = ToBitmap(gdk_pixbuf_animation_iter_get_pixbuf(iter.get()));
        if (bitmap.IsNull()) break;
        spent += BitmapBytes(bitmap.Width(), bitmap.Height());
        if (spent > kMaxDecodedBytes) return {};
        image.frames_.push_back({std::move(bitmap), std::max(0, delay)});
        if (delay < 0) break;  // shown for ever: the animation ends here
        g_time_val_add(&when, glong(delay) * 1000);
        gdk_pixbuf_animation_iter_advance(iter.get(), &when);
    }
    G_GNUC_END_IGNORE_DEPRECATIONS
    return image;
}

Image Image::FromBitmap(Bitmap bitmap) {
    Image image;
    if (!bitmap.IsNull()) image.frames_.push_back({std::move(bitmap), 0});
    return image;
}

int Image::Width() const {
    return frames_.empty() ? 0 : frames_.front().bitmap.Width();
}
int Image::Height() const {
    return frames_.empty() ? 0 : frames_.front().bitmap.Height();
}

const Bitmap& Image::GetBitmap() const {
    static const Bitmap none;
    return frames_.empty() ? none : frames_.front().bitmap;
}

const ImageFrame& Image::Frame(int index) const {
    static const ImageFrame none;
    if (frames_.empty()) return none;
    return frames_[std::size_t(std::clamp(index, 0, FrameCount() - 1))];
}

}  // namespace Orv
