/*
 * Tests the resource cache and the image list: image entries looked up by skin-relative name or by
 * resource id, the background image, embedded images and fonts, private font registration, and
 * MImageList's add, insert, draw and cross-thread behaviour. SkinFixture builds a temporary
 * program folder holding skins/theme1 and points the program folder at it in SetUp, then resets it
 * in TearDown, so each fixture test resolves names against its own files. Cache entries come back
 * as shared pointers to const ImgResInfo, so the tests check identity by comparing pointers.
 * Missing or undecodable files still yield an entry that is marked missing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include "RenderTestSupport.h"
#include "orv/ImageList.h"
#include "orv/Render.h"
#include "orv/ResourceCache.h"
#include "support/TempDir.h"

namespace {

using namespace Orv;
using orvtest::CountPainted;
using orvtest::NothingOutside;
using orvtest::Strip;

// Opaque ARGB colours used as strip frames, so one sampled pixel tells which frame was drawn.
constexpr Argb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

// A program folder with a skin of a few images, pointed at for the test's lifetime.
class SkinFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The trailing slash lets Skin() append a bare file name, and matches the folder
        // GetSkinFolder is expected to report.
        skin_ = dir_ / "skins/theme1/";
        // The empty .keep file makes icon/ exist as a folder; the missing-file test later asks for
        // "icon" itself as an image and expects it to be missing.
        vantrel::test::WriteFile(skin_ + "icon/.keep", "");
        // Four 25-pixel frames make a 100x10 strip, so asking for 4 frames gives a frame width of
        // 100 / 4 = 25.
        ASSERT_TRUE(Strip(25, 10, {kRed, kGreen, kBlue, kRed}).WritePng(skin_ + "icon/img_tip_bk.png"));
        // A plain 100-pixel-wide image used to check frame division, e.g. 3 frames gives 100 / 3 =
        // 33 by integer division.
        ASSERT_TRUE(Bitmap(100, 8).WritePng(skin_ + "wide.png"));
        // The content is not PNG data, so decoding fails and the entry must come back as missing.
        vantrel::test::WriteFile(skin_ + "corrupt.png", "GIF89a garbage");
        // Runs after the files exist; TearDown sets an empty folder again so later tests do not
        // resolve names against this temporary one.
        SetProgramFolderForTesting(FromUtf8(dir_.path()));
    }
    void TearDown() override { SetProgramFolderForTesting(L""); }

    std::string Skin(const char* name) const { return skin_ + name; }

    vantrel::test::TempDir dir_;
    std::string skin_;
};

TEST_F(SkinFixture, SkinFolderIsTheProgramFolderThenTheTheme) {
    EXPECT_EQ(GetSkinFolder(), FromUtf8(dir_.path()) + L"/skins/theme1/");
}

TEST_F(SkinFixture, OneEntryPerNameWithTheFirstFrameCount) {
    ResourceCache cache;
    const auto first = cache.AddImgResInfo(L"icon/img_tip_bk.png", 4);
    ASSERT_TRUE(first && !first->IsMissing());
    EXPECT_EQ(first->frameWidth, 25);
    EXPECT_EQ(first->height, 10);
    // The first call fixes the frame count: asking again with 2 frames returns the same entry,
    // still 25 wide rather than 100 / 2 = 50.
    const auto again = cache.AddImgResInfo(L"icon/img_tip_bk.png", 2);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->frameWidth, 25);

    // Each case gives the requested frame count, the expected frame width, and the frame count
    // actually stored. Because "./wide.png" and "icon/../wide.png" yield a width of 100 rather
    // than the 33 cached for "wide.png", they are shown to be separate entries: names are keyed by
    // their text, not by the file they resolve to.
    struct Case {
        const wchar_t* file;
        int frames, frameWidth, storedFrames;
    } cases[] = {
        {L"wide.png", 3, 33, 3},
        {L"./wide.png", 0, 100, 1},  // a frame count of 0 must not divide by zero
        {L"icon/../wide.png", -2, 100, 1},
    };
    for (const Case& c : cases) {
        const auto info = cache.AddImgResInfo(c.file, c.frames);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->frameWidth, c.frameWidth) << c.frames;
        EXPECT_EQ(info->frames, c.storedFrames) << c.frames;
    }
}

TEST_F(SkinFixture, MissingOrCorruptFilesAreCachedAsMissing) {
    ResourceCache cache;
    // Three ways to fail: an absent file, an undecodable file, and a folder.
    for (const wchar_t* name : {L"nothing.png", L"corrupt.png", L"icon"}) {
        const auto info = cache.AddImgResInfo(name, 2);
        ASSERT_TRUE(info);
        EXPECT_TRUE(info->IsMissing());
        EXPECT_EQ(info->frameWidth, 0);
        // Failures are cached too, so a repeated lookup returns the same missing entry.
        EXPECT_EQ(cache.AddImgResInfo(name, 2), info);
    }
    // Remembered as missing: a file appearing later is not read for this window.
    ASSERT_TRUE(Bitmap(4, 4).WritePng(Skin("nothing.png")));
    EXPECT_TRUE(cache.AddImgResInfo(L"nothing.png", 1)->IsMissing());
    // A null or empty name yields no entry at all, unlike a name that resolves to nothing.
    EXPECT_EQ(cache.AddImgResInfo(nullptr, 1), nullptr);
    EXPECT_EQ(cache.AddImgResInfo(L"", 1), nullptr);

    // A missing entry draws nothing through the usual nine-grid call.
    Bitmap bitmap(20, 20);
    Canvas canvas(bitmap);
    const auto missing = cache.AddImgResInfo(L"nothing.png", 1);
    // A missing entry still carries an image object that can be dereferenced; with a frame width
    // of 0 the nine-grid draw paints nothing.
    MRender::DrawImageFrame(canvas, *missing->image, CRect(0, 0, 20, 20), 0, 0, missing->frameWidth,
                            missing->height, 4);
    EXPECT_EQ(CountPainted(bitmap, {0, 0, 20, 20}), 0);
}

TEST_F(SkinFixture, EntriesOutliveTheCacheForControlsThatBorrowThem) {
    std::shared_ptr<const ImgResInfo> borrowed;
    {
        ResourceCache cache;
        borrowed = cache.AddImgResInfo(L"wide.png", 1);
        // Clearing only drops the cache's own references, so the next lookup builds a new entry
        // while the borrowed one stays alive.
        cache.ClearImgResInfo();
        EXPECT_NE(cache.AddImgResInfo(L"wide.png", 1), borrowed);
    }
    EXPECT_EQ(borrowed->image->Width(), 100);
}

// Every thread asks for the same names in the same order, each with a different frame count (1 +
// t). Equal pointers at each position across all threads show one entry per name, whichever thread
// created it. The resource-id and font lookups at the end add concurrent calls on the cache's
// other paths.
TEST_F(SkinFixture, ConcurrentLookupsShareOneEntryPerName) {
    ResourceCache cache;
    const wchar_t* names[] = {L"icon/img_tip_bk.png", L"wide.png", L"nothing.png", L"corrupt.png"};
    constexpr int kThreads = 6;
    std::vector<std::vector<const ImgResInfo*>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round)
                for (const wchar_t* name : names) seen[t].push_back(cache.AddImgResInfo(name, 1 + t).get());
            cache.AddImgResInfo(101u, 1, false);
            cache.FindTempFont(L"Open Sans");
        });
    for (auto& t : threads) t.join();
    for (std::size_t i = 0; i < seen[0].size(); ++i)
        for (int t = 1; t < kThreads; ++t) ASSERT_EQ(seen[t][i], seen[0][i]);
}

TEST_F(SkinFixture, BackgroundImageLoadsOrLeavesNone) {
    ResourceCache cache;
    // A successful load returns true and GetBKImage then holds the image.
    EXPECT_TRUE(cache.LoadBKImage(L"wide.png"));
    ASSERT_TRUE(cache.GetBKImage());
    EXPECT_EQ(cache.GetBKImage()->Width(), 100);
    for (const wchar_t* bad : {L"nothing.png", L"corrupt.png"}) {
        // A failed load returns false and also leaves no background image, even though a good one
        // was loaded earlier.
        EXPECT_FALSE(cache.LoadBKImage(bad));
        EXPECT_FALSE(cache.GetBKImage());
    }
    // Background images also load from a resource id; an unknown id fails.
    EXPECT_TRUE(cache.LoadBKImage(102u));
    EXPECT_FALSE(cache.LoadBKImage(9999u));
}

// File names are bytes: a program folder named in Latin-1 still holds its skin, and a picture saved
// there lands under that name.
TEST(SkinFolder, AProgramFolderWhoseNameIsNotUtf8StillHoldsItsSkin) {
    vantrel::test::TempDir dir;
    // The byte after "Jogos" is not valid UTF-8 on its own, so the path goes through PathFromBytes
    // rather than FromUtf8.
    const std::string program = dir / "Jogos\xE9";
    vantrel::test::WriteFile(program + "/skins/theme1/.keep", "");
    ASSERT_TRUE(Bitmap(100, 8).WritePng(program + "/skins/theme1/wide.png"));
    SetProgramFolderForTesting(PathFromBytes(program));
    ResourceCache cache;
    const auto info = cache.AddImgResInfo(L"wide.png", 1);
    EXPECT_TRUE(info && !info->IsMissing());
    EXPECT_TRUE(cache.LoadBKImage(L"wide.png"));
    // Reset before the save, so saving and reloading use the raw-byte path alone, not the program
    // folder.
    SetProgramFolderForTesting(L"");

    EXPECT_TRUE(MRender::SaveBitmapToFile(Bitmap(4, 4), PathFromBytes(program + "/shot.bmp")));
    EXPECT_TRUE(std::filesystem::is_regular_file(program + "/shot.bmp"));
    EXPECT_FALSE(MRender::LoadImageFromFile(PathFromBytes(program + "/shot.bmp")).IsEmpty());
}

TEST(EmbeddedResources, ScrollBarImagesAndFontsAreInTheLibrary) {
    // Each tuple holds a resource id and its expected width and height.
    const std::tuple<unsigned, int, int> images[] = {{101, 24, 24}, {102, 24, 24}};
    for (auto [id, w, h] : images) {
        const Image image = MRender::LoadImageFromIDResource(id);
        EXPECT_EQ(image.Width(), w) << id;
        EXPECT_EQ(image.Height(), h) << id;
        // More than a quarter of the pixels painted, e.g. 24 * 24 / 4 = 144, shows the image
        // decoded to something other than blank.
        EXPECT_GT(CountPainted(image.GetBitmap(), {0, 0, w, h}), w * h / 4) << id;
    }
    EXPECT_TRUE(MRender::LoadImageFromIDResource(111).IsEmpty());  // a font is no image
    EXPECT_TRUE(MRender::LoadImageFromIDResource(4242).IsEmpty());

    for (unsigned id : {111u, 112u, 117u}) EXPECT_TRUE(RegisterEmbeddedFont(id)) << id;
    EXPECT_FALSE(RegisterEmbeddedFont(101));  // an image is no font
    EXPECT_FALSE(RegisterEmbeddedFont(4242));
}

TEST_F(SkinFixture, StartUpFontsSkipAMissingOrBrokenProgramFont) {
    // The first round writes no file, because the empty string skips the write; the second writes
    // garbage. In both rounds InitFonts must carry on, and the family name still resolves.
    for (const char* contents : {"", "not a font"}) {
        if (*contents) vantrel::test::WriteFile(dir_ / "font/OpenSans-Semibold.ttf", contents);
        ResourceCache cache;
        cache.InitFonts();
        EXPECT_EQ(cache.FindTempFont(L"Open Sans Semibold"), L"Open Sans Semibold") << contents;
    }
}

TEST(EmbeddedResources, ApplicationAndLibraryResourcesAreSeparateEntries) {
    ResourceCache cache;
    // The boolean picks the application's resources or the library's, so the same id 101 gives two
    // distinct entries.
    const auto library = cache.AddImgResInfo(101u, 2, false);
    const auto application = cache.AddImgResInfo(101u, 2, true);
    ASSERT_TRUE(library && application);
    EXPECT_NE(library, application);
    // Id 101 is 24 pixels wide, so 2 frames give 24 / 2 = 12.
    EXPECT_EQ(library->frameWidth, 12);
    EXPECT_EQ(library->resId, 101u);
    EXPECT_EQ(cache.AddImgResInfo(101u, 4, false), library);
    // An unknown resource id yields a missing entry, not a null pointer.
    EXPECT_TRUE(cache.AddImgResInfo(4242u, 1, false)->IsMissing());
}

TEST(PrivateFonts, RegisteredMissingAndCorruptFonts) {
    vantrel::test::TempDir dir;
    vantrel::test::WriteFile(dir / "broken.ttf", "not a font at all");
    ResourceCache cache;
    struct Case {
        const wchar_t* name;
        std::string file;
        bool ok;
    } cases[] = {
        {L"Open Sans Semibold", "/usr/share/fonts/truetype/open-sans/OpenSans-Semibold.ttf", true},
        {L"Missing", dir / "missing.ttf", false},
        {L"Broken", dir / "broken.ttf", false},
        {L"", dir / "broken.ttf", false},
    };
    for (const Case& c : cases) {
        // The system font file may not be installed; that case is skipped rather than failed.
        if (c.ok && !std::filesystem::exists(c.file)) continue;  // the system package is optional here
        EXPECT_EQ(cache.AddTempFont(c.name, FromUtf8(c.file)), c.ok) << c.file;
    }
    // Fonts register from resource ids as well; id 101 is an image and is refused.
    EXPECT_TRUE(cache.AddTempFont(L"Open Sans Light", 111u));
    EXPECT_FALSE(cache.AddTempFont(L"Not a font", 101u));
    EXPECT_TRUE(cache.AddGDITempFont(112u));
    EXPECT_FALSE(cache.AddGDITempFont(4242u));
    // Unknown names still answer with the name: the text system falls back to a font of its own.
    EXPECT_EQ(cache.FindTempFont(L"Open Sans Light"), L"Open Sans Light");
    EXPECT_EQ(cache.FindTempFont(L"No Such Family"), L"No Such Family");
    // Only the empty name yields no answer; any other name is returned as-is for the text system's
    // fallback.
    EXPECT_EQ(cache.FindTempFont(L""), std::nullopt);
    // Only what was registered is a private family, however often other names were asked for.
    EXPECT_EQ(cache.RegisteredFont(L"Open Sans Light"), L"Open Sans Light");
    // "Open Sans" was never passed to AddTempFont; it is known because registering embedded faces
    // registers their family.
    EXPECT_EQ(cache.RegisteredFont(L"Open Sans"), L"Open Sans");  // the embedded faces' family
    EXPECT_EQ(cache.RegisteredFont(L"No Such Family"), std::nullopt);
    EXPECT_EQ(cache.RegisteredFont(L"Broken"), std::nullopt);

    // A missing family still draws text in the fallback font instead of nothing or a crash.
    Font font;
    // Safe to dereference, since FindTempFont answers every non-empty name.
    font.family = *cache.FindTempFont(L"No Such Family");
    Bitmap bitmap(120, 30);
    Canvas canvas(bitmap);
    MRender::DrawTextW(canvas, CRect(0, 0, 120, 30), L"Fallback", 0, font, DT_SINGLELINE);
    EXPECT_GT(CountPainted(bitmap, {0, 0, 120, 30}), 10);
    cache.ClearTempFont();
}

TEST(MImageList, InsertsAppendsAndRejectsBadIndexes) {
    vantrel::test::TempDir dir;
    const std::string good = dir / "good.png";
    ASSERT_TRUE(Strip(8, 8, {kRed, kGreen, kBlue}).WritePng(good));
    const CString path = FromUtf8(good), missing = FromUtf8(dir / "missing.png");

    MImageList list;
    // AddImage returns the new index, and keeps an entry even when its file fails to load.
    EXPECT_EQ(list.AddImage(path.c_str(), 10, 3), 0);
    EXPECT_EQ(list.AddImage(missing.c_str(), 11, 1), 1);  // kept even though it failed to load
    struct Case {
        int index;
        const wchar_t* path;
        int expected;
    } cases[] = {
        {2, path.c_str(), -1},  // equal to the count
        {-2, path.c_str(), -1}, {0, nullptr, -1}, {-1, path.c_str(), 2}, {1, path.c_str(), 1},
    };
    // Each id is 20 + expected, so rejected inserts would use 19 and the kept ones 22 and 21.
    // Tracing the cases: index 2 equals the count and is refused; -2 and a null path are refused;
    // -1 appends id 22 at index 2; 1 inserts id 21 before the missing entry. The result is [10,
    // 21, 11, 22], which moves the missing file to index 2.
    for (const Case& c : cases) EXPECT_EQ(list.InsertImage(c.index, c.path, 20 + c.expected, 0), c.expected);
    EXPECT_EQ(list.GetImageCount(), 4);
    EXPECT_EQ(list.GetImagePath(2), missing);
    EXPECT_EQ(list.GetImagePathByID(11), missing);
    EXPECT_EQ(list.GetImageDataByID(99), nullptr);
    // Index 4 equals the count, so no entry is returned.
    EXPECT_EQ(list.GetItemImageData(4), nullptr);
    ASSERT_TRUE(list.GetImageDataByID(10));
    EXPECT_EQ(list.GetImageDataByID(10)->frameWidth, 8);
    EXPECT_EQ(list.GetImageDataByID(21)->frames, 1);  // frame count 0 taken as 1

    list.SetDrawImgSize(16, 12);
    EXPECT_EQ(list.GetIconSize(), CPoint(16, 12));
    list.DelAllImages();
    EXPECT_EQ(list.GetImageCount(), 0);
}

// The 8x8 frames are centred in the 20x20 rect at (20 - 8) / 2 = 6, covering 6 to 14. The state
// picks the frame: 1 is green, 7 is clamped to the last frame (blue), and -3 gives frame 0 (red).
TEST(MImageList, DrawsFramesCentredOrStretchedAndNothingForBadEntries) {
    vantrel::test::TempDir dir;
    ASSERT_TRUE(Strip(8, 8, {kRed, kGreen, kBlue}).WritePng(dir / "strip.png"));
    const CString path = FromUtf8(dir / "strip.png"), missing = FromUtf8(dir / "none.png");
    MImageList list;
    list.AddImage(path.c_str(), 1, 3);
    list.AddImage(missing.c_str(), 2, 3);

    struct Case {
        int index, state;
        CPoint sample;
        Argb color;
        CRect drawn;
    } cases[] = {
        {0, 1, {10, 10}, kGreen, {6, 6, 14, 14}},
        {0, 7, {10, 10}, kBlue, {6, 6, 14, 14}},  // clamped to the last frame
        {0, -3, {10, 10}, kRed, {6, 6, 14, 14}},
    };
    for (const Case& c : cases) {
        Bitmap bitmap(20, 20);
        Canvas canvas(bitmap);
        list.DrawItemIcon(canvas, CRect(0, 0, 20, 20), c.index, c.state);
        EXPECT_EQ(bitmap.Pixel(c.sample.x, c.sample.y), c.color) << c.state;
        EXPECT_TRUE(NothingOutside(bitmap, c.drawn)) << c.state;
    }
    Bitmap stretched(20, 20);
    Canvas sc(stretched);
    // Without a state, frame 0 is stretched over the whole 16x16 rect, so its red reaches the
    // corner pixel (17, 17).
    list.DrawItemIcon(sc, CRect(2, 2, 18, 18), 0);
    EXPECT_EQ(stretched.Pixel(17, 17), kRed);
    EXPECT_TRUE(NothingOutside(stretched, {2, 2, 18, 18}));

    Bitmap none(20, 20);
    Canvas nc(none);
    // Index 1 is the missing file, while 5 and -1 lie outside the list; neither overload may paint
    // for them.
    for (int index : {1, 5, -1}) {
        list.DrawItemIcon(nc, CRect(0, 0, 20, 20), index);
        list.DrawItemIcon(nc, CRect(0, 0, 20, 20), index, 0);
    }
    EXPECT_EQ(CountPainted(none, {0, 0, 20, 20}), 0);
}

// Readers on one thread while another fills and clears the list: a reader gets a whole entry or none,
// never one freed under it (ASan and ThreadSanitizer see any read of a freed entry).
TEST(MImageList, ReadersGetWholeEntriesWhileAnotherThreadClearsTheList) {
    vantrel::test::TempDir dir;
    // Missing files are cheap to add, so the writer clears far more often than it decodes.
    const CString path = FromUtf8(dir / "a file that is not there, with a name long enough for the heap.png");
    MImageList list;
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        while (!stop) {
            list.AddImage(path.c_str(), 7, 2);
            list.SetDrawImgSize(4, 4);
            list.DelAllImages();
        }
    });
    Bitmap bitmap(8, 8);
    Canvas canvas(bitmap);
    int seen = 0;
    bool whole = true;
    // At least 300 ms of reading, and on until an entry was seen: under a loaded machine the writer may
    // hold the list through a whole short window.
    const auto start = std::chrono::steady_clock::now();
    // Reads for 300 ms, and keeps going for up to 20 s if no entry has been seen yet.
    const auto reading = [&] {
        const auto now = std::chrono::steady_clock::now();
        return now < start + std::chrono::milliseconds(300) ||
               (seen == 0 && now < start + std::chrono::seconds(20));
    };
    while (reading()) {
        for (const CString& got : {list.GetImagePath(0), list.GetImagePathByID(7)}) {
            // A path is either empty or the full path; any other value means the read saw a
            // half-built or freed entry.
            whole = whole && (got.empty() || got == path);
            seen += got.empty() ? 0 : 1;
        }
        list.DrawItemIcon(canvas, CRect(0, 0, 8, 8), 0);
        list.DrawItemIcon(canvas, CRect(0, 0, 8, 8), 0, 1);
        // Any size other than the two the writer's steps can leave would be a torn read.
        whole = whole && (list.GetIconSize() == CPoint() || list.GetIconSize() == CPoint(4, 4));
    }
    // The writer only stops when the flag is set, so it must be set before the join.
    stop = true;
    writer.join();
    EXPECT_TRUE(whole);
    EXPECT_GT(seen, 0);
}

}  // namespace
