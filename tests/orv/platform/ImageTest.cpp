#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "orv/Bitmap.h"
#include "orv/Canvas.h"
#include "orv/Image.h"
#include "support/ThreadClock.h"

namespace Orv {
namespace {

namespace fs = std::filesystem;

// A two-frame 2 x 2 GIF, red for 100 ms then blue for 200 ms, looping. Each LZW code follows a clear code so
// that the code width stays at 3 bits and the bytes can be written by hand.
const std::vector<std::uint8_t> kTwoFrameGif = {
    'G',  'I',  'F',  '8',  '9',  'a',  2,   0,   2,   0,  // header, 2 x 2
    0x80, 0,    0,                                         // global colour table of 2 entries
    0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF,                    // red, blue
    0x21, 0xFF, 11,   'N',  'E',  'T',  'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3,  1, 0,
    0,    0,                                               // loop for ever
    0x21, 0xF9, 4,    0,    10,   0,    0,   0,            // frame 1: 10 hundredths of a second
    0x2C, 0,    0,    0,    0,    2,    0,   2,   0,   0,  // image descriptor, whole canvas
    2,    4,    4,    65,   16,   5,    0,                 // LZW size 2; clear,0 x4, end
    0x21, 0xF9, 4,    0,    20,   0,    0,   0,            // frame 2: 20 hundredths
    0x2C, 0,    0,    0,    0,    2,    0,   2,   0,   0,   2,   4,   12,  195, 48, 5, 0,  // clear,1 x4, end
    0x3B,
};

// A 2 x 1 BMP without alpha, red then green: the three-channel path of the conversion.
const std::vector<std::uint8_t> kOpaqueBmp = {
    'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header: size 62, pixels at 54
    40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0,             // info header: 2 x 1 (bottom-up)
    1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0,             // one plane, 24 bits, uncompressed, 8 bytes
                                                     // of pixels
    0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0,
    0,  // blue-green-red order, row padded to 4 bytes
};

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("orv-image-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return p.string();
    }
    static std::vector<std::uint8_t> Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir;
};

TEST_F(ImageTest, PngRoundTripKeepsColoursAndAlpha) {
    Bitmap original(6, 4);
    {
        Canvas c(original);
        c.FillRect(CRect(0, 0, 3, 4), 0xFF3080C0);
        c.FillRect(CRect(3, 0, 6, 2), 0x80FF8000);  // half transparent
    }
    const std::string path = (dir / "round.png").string();
    ASSERT_TRUE(original.WritePng(path));
    for (const Image& image : {Image::FromFile(path), Image::FromMemory(Read(path))}) {
        ASSERT_FALSE(image.IsEmpty());
        EXPECT_EQ(image.Width(), 6);
        EXPECT_EQ(image.Height(), 4);
        EXPECT_EQ(image.FrameCount(), 1);
        const Bitmap& b = image.GetBitmap();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                const std::uint32_t want = original.PixelPremultiplied(x, y),
                                    got = b.PixelPremultiplied(x, y);
                for (int shift = 0; shift < 32; shift += 8)
                    EXPECT_NEAR(int((got >> shift) & 0xFF), int((want >> shift) & 0xFF), 2) << x << "," << y;
            }
    }
    EXPECT_FALSE(Bitmap().WritePng(path));
    EXPECT_FALSE(original.WritePng((dir / "no-such-folder" / "x.png").string()));
}

TEST_F(ImageTest, MissingOrDamagedFilesGiveAnEmptyImageThatDrawsNothing) {
    const std::string good = (dir / "good.png").string();
    Bitmap(8, 8).WritePng(good);
    std::vector<std::uint8_t> truncated = Read(good);
    truncated.resize(truncated.size() / 2);
    std::vector<std::uint8_t> badGif = kTwoFrameGif;
    badGif.resize(30);
    const struct {
        const char* what;
        Image image;
    } cases[] = {
        {"missing file", Image::FromFile((dir / "absent.png").string())},
        {"a folder", Image::FromFile(dir.string())},
        {"empty file", Image::FromFile(Write("empty.png", {}))},
        {"garbage", Image::FromFile(Write("garbage.png", {1, 2, 3, 4, 5, 6, 7, 8, 9}))},
        {"truncated PNG", Image::FromMemory(truncated)},
        {"truncated GIF", Image::FromMemory(badGif)},
        {"nothing", Image::FromMemory({})},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.image.IsEmpty()) << c.what;
        EXPECT_EQ(c.image.Width(), 0) << c.what;
        EXPECT_TRUE(c.image.GetBitmap().IsNull()) << c.what;
        Bitmap target(4, 4);
        Canvas canvas(target);
        canvas.DrawBitmap(c.image.GetBitmap(), 0, 0);
        canvas.DrawNineGrid(c.image.Frame(3).bitmap, {0, 0, 4, 4}, {0, 0, 4, 4}, {1, 1, 1, 1});
        EXPECT_EQ(target.PixelPremultiplied(1, 1), 0u) << c.what;
    }
}

TEST_F(ImageTest, OpaqueFormatsBecomeOpaquePixels) {
    const Image image = Image::FromMemory(kOpaqueBmp);
    ASSERT_EQ(image.Width(), 2);
    EXPECT_EQ(image.GetBitmap().Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(image.GetBitmap().Pixel(1, 0), 0xFF00FF00u);
}

TEST_F(ImageTest, AnimatedGifGivesEveryFrameWithItsDelay) {
    for (const Image& image :
         {Image::FromMemory(kTwoFrameGif), Image::FromFile(Write("anim.gif", kTwoFrameGif))}) {
        ASSERT_EQ(image.FrameCount(), 2);
        EXPECT_EQ(image.Width(), 2);
        EXPECT_EQ(image.Frame(0).delayMs, 100);
        EXPECT_EQ(image.Frame(1).delayMs, 200);
        EXPECT_EQ(image.Frame(0).bitmap.Pixel(1, 1), 0xFFFF0000u);
        EXPECT_EQ(image.Frame(1).bitmap.Pixel(1, 1), 0xFF0000FFu);
        EXPECT_EQ(image.Frame(9).bitmap.Pixel(0, 0), 0xFF0000FFu);  // clamped to the last frame
    }
}

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG that stops right after its header and the start of its pixel data, claiming any size.
std::vector<std::uint8_t> PngHeaderClaiming(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    auto be32 = [&b](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(std::uint8_t(v >> shift));
    };
    be32(width);
    be32(height);
    b.insert(b.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, not interlaced
    be32(Crc32(b.data() + 12, 17));
    be32(100);
    b.insert(b.end(), {'I', 'D', 'A', 'T', 0x78, 0x9C, 0x62, 0x60, 0x18, 0x05, 0xA3, 0x60});
    return b;
}

// A GIF whose screen is width x height, holding `frames` frames of one pixel each.
std::vector<std::uint8_t> GifClaiming(std::uint16_t width, std::uint16_t height, int frames) {
    std::vector<std::uint8_t> b = {'G',
                                   'I',
                                   'F',
                                   '8',
                                   '9',
                                   'a',
                                   std::uint8_t(width),
                                   std::uint8_t(width >> 8),
                                   std::uint8_t(height),
                                   std::uint8_t(height >> 8),
                                   0x80,
                                   0,
                                   0,
                                   0xFF,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0xFF};
    for (int i = 0; i < frames; ++i)
        b.insert(b.end(), {0x21, 0xF9, 4,    0,    1, 0, 0, 0,        // 10 ms
                           0x2C, 0,    0,    0,    0, 1, 0, 1, 0, 0,  // 1 x 1 at the corner
                           2,    2,    0x44, 0x01, 0});               // clear, 0, end
    b.push_back(0x3B);
    return b;
}

// A few bytes may claim gigabytes of pixels, and gdk-pixbuf would decode any format it has a module for:
// such pictures come back empty, as damaged ones do, and at once.
TEST_F(ImageTest, HostilePicturesComeBackEmptyAtOnce) {
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="12000" height="12000"><rect width="12000" )"
        R"(height="12000" fill="red"/></svg>)";
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"PNG header claiming 30000 x 30000", PngHeaderClaiming(30000, 30000)},
        {"GIF claiming 20000 x 20000", GifClaiming(20000, 20000, 1)},
        {"1000 frames of 1000 x 1000", GifClaiming(1000, 1000, 1000)},
        {"SVG claiming 12000 x 12000", std::vector<std::uint8_t>(svg.begin(), svg.end())},
    };
    for (const auto& c : cases) {
        const auto start = vantrel::test::ThreadCpuTime();
        const Image image = Image::FromMemory(c.bytes);
        EXPECT_TRUE(image.IsEmpty()) << c.what;
        EXPECT_LT(vantrel::test::ThreadCpuTime() - start, std::chrono::seconds(2)) << c.what;
    }
    // Animations within the budget keep every frame.
    EXPECT_EQ(Image::FromMemory(GifClaiming(64, 64, 300)).FrameCount(), 300);
}

}  // namespace
}  // namespace Orv
