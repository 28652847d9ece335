/*
 * Draws the gallery's pictures with Canvas calls into fixed-size bitmaps and saves them as PNG
 * files in a temporary folder that ArtFolder owns. The constructor makes the folder with mkdtemp,
 * then WriteAll creates the skin subfolder and walks its picture table. For each entry it makes a
 * bitmap of the listed size, draws on it through a canvas, and writes it under the listed name.
 * Any failure stores a message in error_ and stops there, so Ok() reports it. The destructor
 * deletes the whole tree only when a folder was actually made.
 */
#include "GalleryArt.h"

#include <stdlib.h>

#include <array>
#include <filesystem>
#include <functional>
#include <system_error>

#include "orv/Bitmap.h"
#include "orv/Canvas.h"
#include "orv/Manager.h"
#include "orv/String.h"
#include "orv/Text.h"

namespace OrvGallery {

namespace {

using Orv::Argb;
using Orv::Bitmap;
using Orv::Canvas;
using Orv::PointF;
using Orv::RectF;

constexpr Argb kTrack = 0xFF2A2E38;
constexpr Argb kTrackEdge = 0xFF363B47;
constexpr Argb kDeep = 0xFF101217;
constexpr Argb kPink = 0xFFC2185B;
constexpr Argb kViolet = 0xFF6C3CE0;
constexpr Argb kWhite = 0xFFFFFFFF;
constexpr Argb kCardFace = 0xFF1A1D24;  // the gallery's card colour

// Replaces the top byte of a colour with the given alpha and keeps its red, green and blue, e.g.
// WithAlpha(kAccent, 0x55) gives 0x55FF3D5A.
Argb WithAlpha(Argb color, unsigned alpha) {
    return (color & 0x00FFFFFF) | (Argb(alpha) << 24);
}

// A mouse seen from above: the body, the split between the two buttons and the wheel.
void DrawMouse(Canvas& c, double x, double y, double w, double h, Argb color, double line) {
    // A corner radius of half the width rounds both ends fully. The button split and the wheel are
    // then placed at fixed fractions of the height: for the photo's mouse (y 22, h 70) the split
    // lies at 22 + 26.6 = 48.6.
    c.StrokeRoundRect(RectF(x, y, w, h), w / 2, color, line);
    c.DrawLine({x + w / 2, y}, {x + w / 2, y + h * 0.38}, color, line);
    c.DrawLine({x, y + h * 0.38}, {x + w, y + h * 0.38}, color, line);
    c.FillRoundRect(RectF(x + w / 2 - 2.5, y + h * 0.12, 5, h * 0.16), 2.5, color);
}

// A 16 × 16 tile whose two 8 × 8 squares on the diagonal are lighter, so repeating it gives a
// checkerboard.
void Checker(Canvas& c) {
    c.FillRect(RectF(0, 0, 16, 16), 0xFF232730);
    c.FillRect(RectF(0, 0, 8, 8), 0xFF2E3340);
    c.FillRect(RectF(8, 8, 8, 8), 0xFF2E3340);
}

// A lightning bolt on an accent tile: small enough to show placement, tiling and stretching apart.
void Badge(Canvas& c) {
    c.FillRoundRect(RectF(0, 0, 40, 40), 9, kAccent);
    // Darkens only the lower half, from fully transparent to 0x40 black.
    c.FillLinearGradient(RectF(0, 20, 40, 20), 0x00000000, 0x40000000, true);
    const std::array<PointF, 6> bolt{{{23, 5}, {10, 23}, {19, 23}, {16, 35}, {30, 16}, {21, 16}}};
    c.FillPolygon(bolt, kWhite);
}

// A head-up-display frame: thin edges and accent brackets in the corners, which a nine-grid keeps whole.
void HudFrame(Canvas& c) {
    c.FillRect(RectF(1, 1, 34, 34), 0xFF1A1D24);
    c.StrokeRect(RectF(1.5, 1.5, 33, 33), kTrackEdge, 1);
    const double t = 3;
    // Each entry is a corner (x, y) and the direction (dx, dy) its bracket grows inward. A
    // negative direction shifts the bar back by its length, so it ends at the corner. For (36, 0,
    // -1, 1) the bars are RectF(25, 0, 11, 3) and RectF(33, 0, 3, 11).
    for (const auto& [x, y, dx, dy] : std::array<std::array<double, 4>, 4>{
             {{0, 0, 1, 1}, {36, 0, -1, 1}, {0, 36, 1, -1}, {36, 36, -1, -1}}}) {
        c.FillRect(RectF(dx > 0 ? x : x - 11, dy > 0 ? y : y - t, 11, t), kAccent);
        c.FillRect(RectF(dx > 0 ? x : x - t, dy > 0 ? y : y - 11, t, 11), kAccent);
    }
}

// The "photo": dark backdrop, light streaks and a mouse outline, so every part of a crop reads differently.
void Photo(Canvas& c) {
    c.FillLinearGradient(RectF(0, 0, 180, 120), 0xFF3A1230, kDeep, true);
    const std::array<PointF, 4> streak1{{{40, 120}, {110, 0}, {140, 0}, {70, 120}}};
    const std::array<PointF, 4> streak2{{{90, 120}, {160, 0}, {172, 0}, {102, 120}}};
    c.FillPolygon(streak1, WithAlpha(kAccent, 0x55));
    c.FillPolygon(streak2, WithAlpha(kViolet, 0x66));
    c.FillEllipse(RectF(-30, 60, 100, 100), WithAlpha(kPink, 0x50));
    DrawMouse(c, 72, 22, 40, 70, kWhite, 3);
    // A 12-pixel dark band along the bottom holds six small bars, the first four in the accent and
    // the last two grey.
    c.FillRect(RectF(0, 108, 180, 12), 0x80000000);
    for (int i = 0; i < 6; ++i) c.FillRect(RectF(8 + i * 12, 112, 8, 4), i < 4 ? kAccent : 0xFF5A6070);
}

// Frame 1 (the one the photo frame draws) is the accent ring; frame 0 is a quiet grey one. Outside the ring
// each frame is the card's colour, so the square corners of the picture beneath are hidden.
void FrameBorder(Canvas& c) {
    // A mask holding the two frames' rounded shapes side by side, 48 pixels each. The canvas is
    // closed in its own scope before the pixels are read back.
    Bitmap shape(96, 48);
    {
        Canvas s(shape);
        for (int frame = 0; frame < 2; ++frame) s.FillRoundRect(RectF(frame * 48 + 1, 1, 46, 46), 10, kWhite);
    }
    Bitmap corners(96, 48);
    for (int y = 0; y < 48; ++y) {
        std::uint32_t* out = corners.Row(y);
        for (int x = 0; x < 96; ++x) {
            // Coverage is the complement of the mask's alpha: 0 inside a rounded shape
            // (transparent there), 255 outside it (full card colour). Partial values appear only
            // along the anti-aliased edge.
            const unsigned coverage = 255 - Orv::AlphaOf(shape.PixelPremultiplied(x, y));
            // Premultiplied: every channel scaled by the coverage of the outside.
            const auto scale = [coverage](unsigned channel) { return channel * coverage / 255; };
            out[x] = (coverage << 24) | (scale(Orv::RedOf(kCardFace)) << 16) |
                     (scale(Orv::GreenOf(kCardFace)) << 8) | scale(Orv::BlueOf(kCardFace));
        }
    }
    c.DrawBitmap(corners, 0, 0);
    // The rings are stroked over the corner fill: an outer 2-pixel ring in the frame's colour, and
    // inside it a 3-pixel dark band at 0xC0 alpha.
    for (int frame = 0; frame < 2; ++frame) {
        const double x = frame * 48;
        const Argb ring = frame == 1 ? kAccent : 0xFF5A6070;
        c.StrokeRoundRect(RectF(x + 1, 1, 46, 46), 10, ring, 2);
        c.StrokeRoundRect(RectF(x + 3.5, 3.5, 41, 41), 8, WithAlpha(kDeep, 0xC0), 3);
    }
}

void ProgressTrack(Canvas& c) {
    // A radius of half the 20-pixel height makes the ends fully round.
    c.FillRoundRect(RectF(0, 0, 48, 20), 10, kTrack);
    // The 1-pixel edge is inset by half a pixel, so its line falls on whole pixels.
    c.StrokeRoundRect(RectF(0.5, 0.5, 47, 19), 9.5, kTrackEdge, 1);
}

void ProgressFill(Canvas& c) {
    c.FillRoundRect(RectF(0, 0, 48, 20), 10, kAccent);
    c.FillRoundRect(RectF(3, 2, 42, 7), 3.5, 0x2EFFFFFF);
}

void StateStrip(Canvas& c) {
    // Two 16-pixel frames side by side: the track colour first, then the accent with a light
    // highlight.
    c.FillRoundRect(RectF(0, 0, 16, 14), 3, kTrack);
    c.FillRoundRect(RectF(16, 0, 16, 14), 3, kAccent);
    c.FillRect(RectF(18, 2, 12, 4), 0x30FFFFFF);
}

void Slide(Canvas& c) {
    c.FillLinearGradient(RectF(0, 0, 240, 64), kViolet, kAccent, false);
    // Twelve stripes at a 24-pixel pitch, starting 20 pixels left of the edge, so slanted stripes
    // also cover both ends of the 240-pixel picture.
    for (int i = 0; i < 12; ++i) {
        const double x = i * 24.0 - 20;
        const std::array<PointF, 4> stripe{{{x, 64}, {x + 30, 0}, {x + 38, 0}, {x + 8, 64}}};
        c.FillPolygon(stripe, 0x18FFFFFF);
    }
    Orv::TextLayout text;
    Orv::Font font;
    font.pixelSize = 20;
    font.weight = 700;
    text.SetFont(font);
    text.SetText(L"NEW PROFILE LOADED");
    text.SetWidth(240);
    text.SetAlign(Orv::TextAlign::Center);
    // Centres the text vertically: with a text height of 24, the top is (64 - 24) / 2 = 20.
    c.DrawText(text, 0, (64 - text.Size().y) / 2.0, kWhite);
}

void Info(Canvas& c) {
    c.StrokeEllipse(RectF(1, 1, 18, 18), 0xFF8A90A0, 1.5);
    c.FillEllipse(RectF(8.8, 4.6, 2.4, 2.4), 0xFFE8EAF0);
    c.FillRect(RectF(9, 8.5, 2, 7), 0xFFE8EAF0);
}

// One entry of the picture table: the file name, the bitmap size, and the function that draws it.
struct Picture {
    const char* name;
    int width;
    int height;
    std::function<void(Canvas&)> draw;
};

}  // namespace

ArtFolder::ArtFolder() {
    // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is kept in a
    // writable std::string.
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-gallery-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        // root_ stays empty here, so ProgramFolder() is empty and the destructor removes nothing.
        error_ = "cannot make a temporary folder for the pictures";
        return;
    }
    root_ = pattern + "/";
    // The theme name is appended directly, followed by "gallery/"; no separator is added between
    // them here.
    WriteAll(root_ + "skins/" + Orv::ToUtf8(Orv::Manager::GetTheme()) + "gallery/");
}

ArtFolder::~ArtFolder() {
    // Runs only when mkdtemp succeeded, so a failed start deletes nothing.
    if (root_.empty()) return;
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(root_, ignored);
}

void ArtFolder::WriteAll(const std::string& folder) {
    std::error_code failed;
    // create_directories makes skins/ and the theme folder along the way.
    std::filesystem::create_directories(folder, failed);
    if (failed) {
        error_ = "cannot make " + folder;
        return;
    }
    const Picture pictures[] = {
        {"checker.png", 16, 16, Checker},    {"badge.png", 40, 40, Badge},
        {"hud.png", 36, 36, HudFrame},       {"photo.png", 180, 120, Photo},
        {"border.png", 96, 48, FrameBorder}, {"track.png", 48, 20, ProgressTrack},
        {"fill.png", 48, 20, ProgressFill},  {"state.png", 32, 14, StateStrip},
        {"slide.png", 240, 64, Slide},       {"info.png", 20, 20, Info},
    };
    // Stops at the first picture that cannot be written. Pictures written before it stay on disk
    // until the destructor removes the folder.
    for (const Picture& picture : pictures) {
        Bitmap bitmap(picture.width, picture.height);
        {
            // The canvas ends in its own scope, before WritePng saves the bitmap.
            Canvas canvas(bitmap);
            picture.draw(canvas);
        }
        if (!bitmap.WritePng(folder + picture.name)) {
            error_ = "cannot write " + folder + picture.name;
            return;
        }
    }
}

}  // namespace OrvGallery
