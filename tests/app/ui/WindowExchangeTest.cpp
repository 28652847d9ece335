#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "app/store/StoreTestSupport.h"
#include "orv/MacroList.h"
#include "platform/FileChooser.h"
#include "shell/Language.h"
#include "support/PagesFixture.h"
#include "text/Utf8.h"
#include "ui/ControlIds.h"
#include "ui/MacroPage.h"
#include "ui/MessageBox.h"
#include "ui/WindowExchange.h"

namespace vantrel {
namespace {

constexpr Orv::MessageId kProfileFileMessage = 1705;

// The desktop's chooser as a script: it holds each question until the test answers it, and answers on a
// thread of its own, as the real one does.
class FakeChooser : public FileChooser {
public:
    bool Choose(const FileChoice& choice, Done done) override {
        std::lock_guard lock(mutex_);
        if (done_) return false;
        asked_.push_back(choice);
        done_ = std::move(done);
        return true;
    }
    void Answer(FileChoiceResult result) {
        Done done;
        {
            std::lock_guard lock(mutex_);
            done = std::move(done_);
            done_ = nullptr;
        }
        ASSERT_TRUE(done) << "nothing was asked";
        std::thread([&done, result] { done(result); }).join();
    }
    std::vector<FileChoice> Asked() {
        std::lock_guard lock(mutex_);
        return asked_;
    }

private:
    std::mutex mutex_;
    std::vector<FileChoice> asked_;
    Done done_;
};

FileChoiceResult Picked(const std::string& path) {
    return {path, {}};
}

std::string Read(const std::string& path) {
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

class WindowExchangeTest : public test::PagesFixture {
protected:
    void SetUp() override {
        PagesFixture::SetUp();
        if (HasFatalFailure()) return;
        window->SetFileChooser(&chooser);
    }
    std::string File(const std::string& name) const { return user.root() / name; }
    test::Rows Dump() { return test::DumpTables(store().DatabaseFile()); }
    void Answer(FileChoiceResult result) {
        chooser.Answer(std::move(result));
        OrvTest::Drain();
    }
    std::wstring Value(int profile, std::wstring_view key) {
        std::wstring value;
        store().GetConfigValue(profile, key, value);
        return value;
    }

    FakeChooser chooser;
    const Question kImportFailed{WindowExchange::kReasonText, WindowExchange::kImportFailedText,
                                 CUIMessageBox::kOneButton};
    const Question kExportFailed{WindowExchange::kReasonText, WindowExchange::kExportFailedText,
                                 CUIMessageBox::kOneButton};
};

// Export from the device bar, import into another profile through message 1705: the store holds the
// file's values, the pages show them and the mouse is sent the profile.
TEST_F(WindowExchangeTest, AnExportedProfileImportedIntoAnotherProfileShowsAndReachesTheMouse) {
    ASSERT_EQ(Profile(), 1);
    ASSERT_TRUE(store().SetConfigValue(1, L"dpi_group0_value", L"2400"));
    ASSERT_TRUE(store().SetConfigValue(1, L"button_respondtime", L"12"));
    Notify(ids::kExport);
    ASSERT_EQ(chooser.Asked().size(), 1u);
    const FileChoice question = chooser.Asked().front();
    EXPECT_EQ(question.mode, FileChoice::Mode::Save);
    EXPECT_EQ(question.filterName, "Mouse (*.xml)");
    EXPECT_EQ(question.pattern, "*.xml");
    Answer(Picked(File("my profile")));  // typed without the extension
    ASSERT_TRUE(std::filesystem::exists(File("my profile.xml")));
    EXPECT_NE(Read(File("my profile.xml")).find("<DPI1 value=\"2400\""), std::string::npos);

    // Profile 2 becomes the active one, as the selector makes it.
    ASSERT_TRUE(store().SetActiveProfile(2));
    window->LoadProfileList();
    ASSERT_NE(Value(2, L"dpi_group0_value"), L"2400");
    window->OnWindowMessage(kProfileFileMessage, 1, 0);
    ASSERT_EQ(chooser.Asked().size(), 2u);
    EXPECT_EQ(chooser.Asked().back().mode, FileChoice::Mode::Open);
    EXPECT_EQ(chooser.Asked().back().filterName, "MouseKey (*.xml)");
    Answer(Picked(File("my profile.xml")));
    EXPECT_TRUE(asked.empty()) << "a box was shown";
    EXPECT_EQ(Value(2, L"dpi_group0_value"), L"2400");
    EXPECT_EQ(Value(2, L"button_respondtime"), L"12");
    Settle();
    EXPECT_EQ(standIn->State().dpi.values[0], 2400);
    EXPECT_EQ(standIn->State().performance.responseTime, 12);
    EXPECT_EQ(window->GetCurrentProfile(), 2);
}

// A file that is refused, or a chooser that cannot be shown, is told in a box over the window; the store
// stays as it was, byte for byte.
TEST_F(WindowExchangeTest, ARefusedFileIsToldAndChangesNothing) {
    test::WriteFile(File("garbage.xml"), "<profile><profileinfo><Mouse_DPI dpi_index=\"x\"");
    test::WriteFile(File("out-of-range.xml"),
                    "<profile><profileinfo name=\"P\"><Mouse_DPI dpi_flag=\"1\" dpi_index=\"99\" "
                    "dpi_count=\"6\"/></profileinfo></profile>");
    const test::Rows before = Dump();
    struct Case {
        const char* name;
        FileChoiceResult answer;
    } cases[] = {
        {"not well-formed", Picked(File("garbage.xml"))},
        {"a value out of range", Picked(File("out-of-range.xml"))},
        {"no such file", Picked(File("missing.xml"))},
        {"no chooser", {"", "No file chooser is available on this desktop."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        Notify(ids::kImport);
        Answer(c.answer);
        EXPECT_EQ(asked, std::vector<Question>{kImportFailed});
        EXPECT_FALSE(window->Exchange().LastFailure().empty());
        EXPECT_EQ(Dump(), before);
    }
    Settle();
    EXPECT_EQ(Dump(), before);
}

// What was wrong is told in the user's language, with the file's own words for the value.
TEST_F(WindowExchangeTest, ARefusalIsToldInTheUsersLanguage) {
    test::WriteFile(File("out-of-range.xml"),
                    "<profile><profileinfo><Mouse_DPI dpi_index=\"99\"/></profileinfo></profile>");
    SetLanguageId(kLanguagePortuguese);
    Notify(ids::kImport);
    Answer(Picked(File("out-of-range.xml")));
    SetLanguageId(kLanguageEnglish);
    EXPECT_EQ(text::ToUtf8(window->Exchange().LastFailure()),
              "Um valor do ficheiro n\xC3\xA3o \xC3\xA9 permitido: <Mouse_DPI dpi_index=\"99\"> (0 ... 5)");
}

TEST_F(WindowExchangeTest, CancelDoesNothingAndASecondClickWhileAskingIsIgnored) {
    const test::Rows before = Dump();
    Notify(ids::kImport);
    Notify(ids::kImport);
    Notify(ids::kExport);
    window->OnWindowMessage(kProfileFileMessage, 1, 0);
    EXPECT_EQ(chooser.Asked().size(), 1u);
    Answer({});
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(window->Exchange().IsChoosing());
    Settle();
    EXPECT_EQ(Dump(), before);
    // Asking again works once the question was answered.
    Notify(ids::kExport);
    EXPECT_EQ(chooser.Asked().size(), 2u);
}

// Message 1705 may name any profile: only the active one is exported (the pages' values are its), and
// another is refused before any file is asked for.
TEST_F(WindowExchangeTest, AnExportOfAProfileThatIsNotActiveIsRefused) {
    for (const Orv::LParam profile : {Orv::LParam(3), Orv::LParam(0), Orv::LParam(1) << 32 | 1}) {
        asked.clear();
        window->OnWindowMessage(kProfileFileMessage, 2, profile);
        EXPECT_EQ(asked, std::vector<Question>{kExportFailed}) << profile;
        EXPECT_TRUE(chooser.Asked().empty());
    }
    EXPECT_NE(window->Exchange().LastFailure().find(L"active"), std::wstring::npos);
    window->OnWindowMessage(kProfileFileMessage, 2, 1);
    ASSERT_EQ(chooser.Asked().size(), 1u);
    Answer(Picked(File("one.xml")));
    EXPECT_TRUE(std::filesystem::exists(File("one.xml")));
    // A file that cannot be written is told too.
    window->OnWindowMessage(kProfileFileMessage, 2, 1);
    asked.clear();
    Answer(Picked(File("no-such-folder/one.xml")));
    EXPECT_EQ(asked, std::vector<Question>{kExportFailed});
}

// The macro page's buttons: the selected macro saved under a proposed name, then added again from its
// file as a new macro, which the page lists and the mouse is sent.
TEST_F(WindowExchangeTest, AMacroSavedAndAddedAgainBecomesASecondMacroOnTheMouse) {
    MacroRecord macro;
    macro.name = L"Burst";
    macro.playTimes = 1;
    const int id = store().AddMacro(macro);
    ASSERT_GT(id, 0);
    for (const MacroEventRecord& event :
         {MacroEventRecord{0, id, 2, 0, 4, 10, L"A"}, MacroEventRecord{0, id, 3, 1, 4, 10, L"A"}})
        ASSERT_GT(store().AddMacroEvent(event), 0);
    window->RefreshPage(DevicePage::Macros);
    window->Macros().SelectMacro(id);
    Notify(MacroPage::kExport);
    ASSERT_EQ(chooser.Asked().size(), 1u);
    const FileChoice question = chooser.Asked().front();
    EXPECT_EQ(question.mode, FileChoice::Mode::Save);
    EXPECT_EQ(question.filterName, "Macros (*.xml)");
    EXPECT_TRUE(question.suggestedName.starts_with("Burst-")) << question.suggestedName;
    EXPECT_TRUE(question.suggestedName.ends_with(".xml")) << question.suggestedName;
    Answer(Picked(File(question.suggestedName)));
    ASSERT_TRUE(std::filesystem::exists(File(question.suggestedName)));

    Notify(MacroPage::kImport);
    ASSERT_EQ(chooser.Asked().size(), 2u);
    EXPECT_EQ(chooser.Asked().back().mode, FileChoice::Mode::Open);
    Answer(Picked(File(question.suggestedName)));
    EXPECT_TRUE(asked.empty());
    std::vector<MacroRecord> macros;
    store().ListMacros(macros);
    ASSERT_EQ(macros.size(), 2u);
    EXPECT_EQ(macros[1].name, L"Burst");
    EXPECT_EQ(Get<Orv::MacroList>(MacroPage::kMacros)->GetItemCount(), 2);
    Settle();
    EXPECT_NE(standIn->State().macros.bytes, sim::MacroArea{}.bytes);
}

// The window closes while the chooser is open: its answer, arriving later, does nothing.
TEST_F(WindowExchangeTest, AnAnswerAfterTheWindowIsGoneDoesNothing) {
    Notify(ids::kExport);
    ASSERT_EQ(chooser.Asked().size(), 1u);
    side.reset();
    window->DestroyWindow();
    window.reset();
    Answer(Picked(File("late.xml")));
    EXPECT_FALSE(std::filesystem::exists(File("late.xml")));
    EXPECT_TRUE(asked.empty());
}

}  // namespace
}  // namespace vantrel
