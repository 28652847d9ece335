#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "orv/Bitmap.h"
#include "orv/Image.h"
#include "orv/Manager.h"
#include "orv/ResourceCache.h"
#include "orv/platform/PlatformTestSupport.h"
#include "shell/Language.h"
#include "shell/SoftwareInfo.h"
#include "support/ProgramFolder.h"
#include "support/ReferenceImage.h"
#include "support/TempDir.h"
#include "support/UserEnvironment.h"
#include "ui/DeviceMainDlg.h"

namespace vantrel {
namespace {

using namespace Orv;
namespace fs = std::filesystem;

// The window's home page, its pages of a connected mouse and its settings page, in both languages, each
// against its reference image. VANTREL_REBASELINE=1 writes the references instead (look at them before
// committing).
TEST(WindowImagesTest, EachStateInEachLanguageMatchesItsReference) {
    OrvTest::StartHeadlessVideo();
    test::UserEnvironment user;
    test::ScopedProgramFolder folder{test::BuiltProgramFolder()};
    Orv::SetProgramFolderForTesting(FromUtf8(test::BuiltProgramFolder() + "/"));
    for (unsigned font : {111u, 112u, 117u}) RegisterEmbeddedFont(font);
    Manager::SetFont(L"Open Sans", 14);
    LoadSoftwareInfo();  // the theme colour, as start-up reads it
    test::TempDir temp;

    const struct {
        int language;
        const char* tag;
    } languages[] = {{kLanguageEnglish, "en"}, {kLanguagePortuguese, "pt"}};
    const char* states[] = {"home", "connected", "settings"};
    for (const auto& language : languages) {
        SetLanguageId(language.language);
        for (const char* state : states) {
            SCOPED_TRACE(std::string(state) + " " + language.tag);
            DeviceMainDlg window;
            window.Create({}, L"Vell Mouse", 0x86000000, 0,
                          CRect(0, 0, DeviceMainDlg::kWidth, DeviceMainDlg::kHeight));
            if (std::string(state) != "home") window.SetConnectionDisplay({true, true, true, 1, 52});
            if (std::string(state) == "settings") window.ShowSettingsPage();
            OrvTest::Drain();
            Bitmap bitmap(DeviceMainDlg::kWidth, DeviceMainDlg::kHeight);
            window.GetPaintManager().Render(bitmap,
                                            CRect(0, 0, DeviceMainDlg::kWidth, DeviceMainDlg::kHeight));
            window.DestroyWindow();
            OrvTest::Drain();

            test::ExpectMatchesReference(bitmap, std::string("window-") + state + "-" + language.tag + ".png",
                                         temp.path());
        }
    }
    SetLanguageId(kLanguageEnglish);
    Orv::SetProgramFolderForTesting(L"");
}

}  // namespace
}  // namespace vantrel
