/*
 * Renders the main window, the update progress dialog and failure message boxes off-screen in each
 * language, and compares each bitmap with a stored reference image. The fixture starts headless
 * video, points the program folder at the built one, registers embedded fonts, sets the default
 * font and loads the software info, so every case draws with the same resources. Each case sets
 * the language, creates its window, drains the loop, renders into a Bitmap, destroys the window
 * and drains again before comparing. TearDown restores English and clears the program folder for
 * the tests that follow.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "orv/Bitmap.h"
#include "orv/Format.h"
#include "orv/Image.h"
#include "orv/Manager.h"
#include "orv/ResourceCache.h"
#include "orv/platform/PlatformTestSupport.h"
#include "shell/ExchangeProblemText.h"
#include "shell/LangText.h"
#include "shell/Language.h"
#include "shell/SoftwareInfo.h"
#include "support/ProgramFolder.h"
#include "support/ReferenceImage.h"
#include "support/TempDir.h"
#include "support/UserEnvironment.h"
#include "ui/DeviceMainDlg.h"
#include "ui/MessageBox.h"
#include "ui/UpdateProblemText.h"
#include "ui/UpdateProgressDlg.h"

namespace vantrel {
namespace {

using namespace Orv;
namespace fs = std::filesystem;

class WindowImagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        OrvTest::StartHeadlessVideo();
        Orv::SetProgramFolderForTesting(FromUtf8(test::BuiltProgramFolder() + "/"));
        for (unsigned font : {111u, 112u, 117u}) RegisterEmbeddedFont(font);
        Manager::SetFont(L"Open Sans", 14);
        LoadSoftwareInfo();  // the theme colour, as start-up reads it
    }
    // The language set by a test would otherwise carry into later tests, so English is put back
    // here.
    void TearDown() override {
        SetLanguageId(kLanguageEnglish);
        Orv::SetProgramFolderForTesting(L"");
    }

    test::UserEnvironment user;
    test::ScopedProgramFolder folder{test::BuiltProgramFolder()};
    // Passed to every comparison as its working folder.
    test::TempDir temp;
};

// The window's home page and its settings page, in both languages, each against its reference image
// (the connected window is drawn over the stand-in, with the pages). VANTREL_REBASELINE=1 writes the
// references instead (look at them before committing).
TEST_F(WindowImagesTest, EachStateInEachLanguageMatchesItsReference) {
    const struct {
        int language;
        const char* tag;
    } languages[] = {{kLanguageEnglish, "en"}, {kLanguagePortuguese, "pt"}};
    // "home" is drawn as first created; every other state first gets a connected display, and
    // "settings" also opens the settings page.
    const char* states[] = {"home", "settings"};
    for (const auto& language : languages) {
        SetLanguageId(language.language);
        for (const char* state : states) {
            SCOPED_TRACE(std::string(state) + " " + language.tag);
            DeviceMainDlg window;
            window.Create({}, L"Vell Mouse", 0x86000000, 0,
                          CRect(0, 0, DeviceMainDlg::kWidth, DeviceMainDlg::kHeight));
            if (std::string(state) != "home") window.SetConnectionDisplay({true, true, true, 1, 52});
            if (std::string(state) == "settings") window.ShowSettingsPage();
            // Pending tasks are run, so the page is laid out and filled before it is rendered.
            OrvTest::Drain();
            Bitmap bitmap(DeviceMainDlg::kWidth, DeviceMainDlg::kHeight);
            window.GetPaintManager().Render(bitmap,
                                            CRect(0, 0, DeviceMainDlg::kWidth, DeviceMainDlg::kHeight));
            // The window is destroyed and drained before the comparison, so the next case starts
            // without this one's window.
            window.DestroyWindow();
            OrvTest::Drain();

            // The reference name joins state and language, e.g. "settings" and "pt" give
            // window-settings-pt.png.
            test::ExpectMatchesReference(bitmap, std::string("window-") + state + "-" + language.tag + ".png",
                                         temp.path());
        }
    }
}

// The update's progress dialog in both languages.
TEST_F(WindowImagesTest, TheUpdateProgressInEachLanguageMatchesItsReference) {
    const struct {
        int language;
        const char* tag;
        int percent;  // -2: the firmware tool runs
    } cases[] = {
        {kLanguageEnglish, "en", 42}, {kLanguagePortuguese, "pt", 7}, {kLanguagePortuguese, "tool-pt", -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        SetLanguageId(c.language);
        // The dialog is given a callback that does nothing.
        UpdateProgressDlg dialog([] {});
        const CRect rect(0, 0, UpdateProgressDlg::kWidth, UpdateProgressDlg::kHeight);
        dialog.Create({}, L"UpdateProgressDlg", 0x96000000, 128, rect);
        // The -2 row shows the tool-running view instead of a percentage.
        if (c.percent == -2)
            dialog.ShowToolRunning();
        else
            dialog.SetProgress(c.percent);
        OrvTest::Drain();
        Bitmap bitmap(rect.Width(), rect.Height());
        dialog.GetPaintManager().Render(bitmap, rect);
        dialog.DestroyWindow();
        OrvTest::Drain();
        test::ExpectMatchesReference(bitmap, std::string("update-progress-") + c.tag + ".png", temp.path());
    }
}

// Failures told in a box wrap inside it: the longest update sentence, and a refused file named by a long
// path, which has no space to break at.
TEST_F(WindowImagesTest, FailureBoxesInEachLanguageMatchTheirReferences) {
    const std::wstring path =
        L"/home/jogador/Documentos/perfis-de-jogo/competitivo/perfil-exportado-1734000000000.xml";
    const struct {
        int language;
        const char* name;
        // The text is built inside the loop after SetLanguageId, so it comes out in that case's
        // language and not in the language active when the table was made.
        std::function<std::wstring()> text;
        int caption;
    } cases[] = {
        {kLanguageEnglish, "update-failure-en",
         [] {
             return UpdateProblemText({update::UpdateProblem::Kind::Unreachable, {}});
         },
         590},
        {kLanguagePortuguese, "update-failure-pt",
         [] {
             return UpdateProblemText({update::UpdateProblem::Kind::Unreachable, {}});
         },
         590},
        {kLanguagePortuguese, "import-failure-pt",
         [&] {
             // The problem text for the long path is formatted into a language text, so the box
             // has to wrap a path that has no spaces.
             return Format(GetLangText(622).c_str(),
                           ExchangeProblemText({ExchangeProblem::Kind::NotReadable, path}));
         },
         621},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetLanguageId(c.language);
        // The caption is also looked up after the language is set.
        CUIMessageBox box(c.text(), GetLangText(c.caption), CUIMessageBox::kOneButton);
        const CRect rect(0, 0, CUIMessageBox::kWidth, CUIMessageBox::kHeight);
        box.Create({}, L"CUIMessageBox", 0x96000000, 128, rect);
        OrvTest::Drain();
        Bitmap bitmap(rect.Width(), rect.Height());
        box.GetPaintManager().Render(bitmap, rect);
        box.DestroyWindow();
        OrvTest::Drain();
        test::ExpectMatchesReference(bitmap, std::string(c.name) + ".png", temp.path());
    }
}

}  // namespace
}  // namespace vantrel
