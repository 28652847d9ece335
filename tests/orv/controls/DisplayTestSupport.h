#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <string>
#include <vector>

#include "orv/Bitmap.h"
#include "orv/Canvas.h"
#include "orv/MControl.h"
#include "orv/ResourceCache.h"
#include "orv/core/ControlTestSupport.h"

namespace Orv::DisplayTest {

// A two-frame 2 x 2 GIF, red then blue. Each LZW code follows a clear code so that the code width stays
// at 3 bits and the bytes can be written by hand.
inline const std::vector<std::uint8_t> kTwoFrameGif = {
    'G',  'I',  'F',  '8',  '9',  'a',  2,   0,   2,   0,  // header, 2 x 2
    0x80, 0,    0,                                         // global colour table of 2 entries
    0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF,                    // red, blue
    0x21, 0xFF, 11,   'N',  'E',  'T',  'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3,  1, 0, 0, 0,  // loop
    0x21, 0xF9, 4,    0,    10,   0,    0,   0,                                            // frame 1: 100 ms
    0x2C, 0,    0,    0,    0,    2,    0,   2,   0,   0,                                  // whole canvas
    2,    4,    4,    65,   16,   5,    0,                                                 // clear,0 x4, end
    0x21, 0xF9, 4,    0,    20,   0,    0,   0,                                            // frame 2: 200 ms
    0x2C, 0,    0,    0,    0,    2,    0,   2,   0,   0,   2,   4,   12,  195, 48, 5, 0,  // clear,1 x4, end
    0x3B,
};

// The first frame of the same picture alone: a GIF that does not animate.
inline std::vector<std::uint8_t> OneFrameGif() {
    std::vector<std::uint8_t> bytes(kTwoFrameGif.begin(), kTwoFrameGif.begin() + 19);  // header and colours
    bytes.insert(bytes.end(), {0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0, 2, 4, 4, 65, 16, 5, 0, 0x3B});
    return bytes;
}

// A dialog that drops a control's cache when the control asks for a repaint with invalidation, as the
// paint manager does, and records the request like FakeDialog.
class Dialog : public ControlTest::FakeDialog {
public:
    LResult OnControlUpdate(CRect rect, int update, MControl* control) override {
        if (update && control) control->SetUpdate(0, 0);
        return FakeDialog::OnControlUpdate(rect, update, control);
    }
};

// Largest difference between two colours in any channel: drawing at partial alpha rounds through
// premultiplied storage.
inline int ColourDistance(Argb a, Argb b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

// Points the skin folder at a private temporary folder for the test and back afterwards, so image names
// resolve as they do for the program.
class SkinFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("orv-display-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        SetProgramFolderForTesting(FromUtf8(root.string()));
        skins = ToUtf8(GetSkinFolder());
        std::filesystem::create_directories(skins);
    }
    void TearDown() override {
        SetProgramFolderForTesting(L"");
        std::filesystem::remove_all(root);
    }

    // Writes a skin file; returns its name relative to the skin folder.
    const wchar_t* Write(const std::wstring& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(skins + ToUtf8(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return Keep(name);
    }
    const wchar_t* WritePng(const std::wstring& name, const Bitmap& bitmap) {
        EXPECT_TRUE(bitmap.WritePng(skins + ToUtf8(name)));
        return Keep(name);
    }

    std::filesystem::path root;
    std::string skins;

private:
    const wchar_t* Keep(const std::wstring& name) {
        names.push_back(name);
        return names.back().c_str();
    }
    std::list<std::wstring> names{};
};

// Draws the control into a transparent bitmap of the given size (window coordinates).
inline Bitmap Render(MControl& control, int width, int height) {
    Bitmap target(width, height);
    Canvas canvas(target);
    control.Draw(canvas, CRect(0, 0, width, height));
    return target;
}

// Draws again into an existing bitmap, as the window repaints over its last frame.
inline void RenderInto(MControl& control, Bitmap& target) {
    Canvas canvas(target);
    control.Draw(canvas, CRect(0, 0, target.Width(), target.Height()));
}

}  // namespace Orv::DisplayTest
