#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "orv/Bitmap.h"
#include "orv/Export.h"

namespace Orv {

struct ImageFrame {
    Bitmap bitmap;
    int delayMs = 0;  // how long an animation shows this frame; 0 for a still image
};

// A decoded picture (PNG, JPEG, BMP, ICO, GIF with all its frames), converted once to the library's
// premultiplied ARGB. A missing or damaged file gives an empty image, which draws nothing; so does any other
// format, a picture claiming more pixels than a large screen holds many times over, and an animation whose
// frames together would take more than a few hundred megabytes.
class ORV_API Image {
public:
    Image() = default;
    static Image FromFile(const std::string& pathUtf8);
    static Image FromMemory(std::span<const std::uint8_t> bytes);
    static Image FromBitmap(Bitmap bitmap);

    bool IsEmpty() const { return frames_.empty(); }
    int Width() const;
    int Height() const;
    int FrameCount() const { return int(frames_.size()); }
    // The first frame of an animation; a null bitmap for an empty image.
    const Bitmap& GetBitmap() const;
    const ImageFrame& Frame(int index) const;  // index clamped to the frames

private:
    std::vector<ImageFrame> frames_;
};

}  // namespace Orv
