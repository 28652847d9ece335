#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "orv/Bitmap.h"
#include "orv/Canvas.h"
#include "orv/Render.h"
#include "orv/ResourceCache.h"
#include "orv/String.h"
#include "orv/paint/PaintTestSupport.h"

namespace OrvPaintTest {

// A private skin folder for the test's images, and the loop drained around it.
class SkinTest : public PaintTest {
protected:
    void SetUp() override {
        PaintTest::SetUp();
        root = std::filesystem::temp_directory_path() /
               ("orv-popups-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        SetProgramFolderForTesting(FromUtf8(root.string()));
        std::filesystem::create_directories(ToUtf8(GetSkinFolder()) + "loading");
    }
    void TearDown() override {
        SetProgramFolderForTesting(L"");
        std::filesystem::remove_all(root);
        PaintTest::TearDown();
    }
    // A strip of `frames` solid frames, each `size` square, saved under the skin folder.
    void WriteStrip(const CString& name, int frames, int size) {
        Bitmap strip(frames * size, size);
        Canvas canvas(strip);
        for (int i = 0; i < frames; ++i)
            canvas.FillRect(RectF(i * size, 0, size, size), 0xFF000000 | (i * 20));
        ASSERT_TRUE(MRender::SaveBitmapToFile(strip, GetSkinFolder() + name));
    }

    std::filesystem::path root;
};

}  // namespace OrvPaintTest
