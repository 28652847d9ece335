// The images the window's frame, its home and settings pages and its dialogs name are built into the
// program folder at the sizes their controls show them: a missing or mis-sized one shows only as a blank
// or cut-off control at run time.
#include <gtest/gtest.h>

#include <string>

#include "orv/Image.h"
#include "orv/Render.h"
#include "orv/String.h"
#include "support/ProgramFolder.h"

namespace vantrel {
namespace {

TEST(SkinImages, FrameAndDialogImagesAreBuiltAtTheirShownSizes) {
    const struct {
        const char* file;  // relative to the skin folder, as the controls name it
        int frames;
        int frameWidth;  // 0: any
        int frameHeight;
    } cases[] = {
        {"main_bkg.png", 1, 16, 196},  // a nine-grid over the window
        {"caption_bkg.png", 1, 0, 50},
        {"img_caption.png", 1, 0, 50},  // the device bar is 50 high
        {"logo/logo.png", 1, 263, 40},
        {"sysbtn_close.png", 4, 30, 30},
        {"sysbtn_min.png", 4, 30, 30},
        {"sysbtn_maximize.png", 4, 30, 30},
        {"sysbtn_setting.png", 4, 30, 30},
        {"img_return.png", 4, 30, 30},
        // A tab is 190 x 60 with its icon 10 from the top: the icon must leave the tab's bottom free.
        {"icon/tab_home.png", 4, 40, 40},
        {"icon/tab_key.png", 4, 40, 40},
        {"icon/tab_dpi.png", 4, 40, 40},
        {"icon/tab_light.png", 4, 40, 40},
        {"icon/tab_macro.png", 4, 40, 40},
        {"icon/tab_set.png", 4, 40, 40},
        {"img_button.png", 4, 0, 0},
        {"loading/loading.png", 12, 48, 48},  // the wait dialog shows its frames unscaled in 102 x 102
        {"vantrel.png", 1, 256, 256},
    };
    const std::string skins = test::BuiltProgramFolder() + "/skins/theme1/";
    for (const auto& c : cases) {
        const Orv::Image image = Orv::Image::FromFile(skins + c.file);
        ASSERT_FALSE(image.IsEmpty()) << c.file;
        EXPECT_EQ(image.Width() % c.frames, 0) << c.file;
        if (c.frameWidth) {
            EXPECT_EQ(image.Width() / c.frames, c.frameWidth) << c.file;
        }
        if (c.frameHeight) {
            EXPECT_EQ(image.Height(), c.frameHeight) << c.file;
        }
    }
}

TEST(SkinImages, ProgramIconIsBuiltBesideTheProgramAndInTheDesktopsSizes) {
    const std::string folder = test::BuiltProgramFolder();
    // The window asks for Vantrel.ico beside the program and takes the PNG in its place.
    EXPECT_EQ(Orv::MRender::LoadIconFromFile(Orv::FromUtf8(folder) + L"/Vantrel.ico").Width(), 256);
    // A tray host given icons/ as the theme path finds the icon by name there or in its hicolor sizes.
    EXPECT_EQ(Orv::Image::FromFile(folder + "/icons/vantrel.png").Width(), 256);
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const Orv::Image icon = Orv::Image::FromFile(folder + "/icons/hicolor/" + name + "/apps/vantrel.png");
        EXPECT_EQ(icon.Width(), size) << name;
        EXPECT_EQ(icon.Height(), size) << name;
    }
}

}  // namespace
}  // namespace vantrel
