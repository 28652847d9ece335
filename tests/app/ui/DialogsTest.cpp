// The message box and the wait dialog, run modally over a stand-in main window on the offscreen driver.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <set>
#include <string>

#include "orv/Bitmap.h"
#include "orv/MControlFont.h"
#include "orv/MDialog.h"
#include "orv/MessageLoop.h"
#include "orv/Messages.h"
#include "orv/ResourceCache.h"
#include "orv/String.h"
#include "orv/platform/PlatformTestSupport.h"
#include "platform/IniFile.h"
#include "shell/Language.h"
#include "support/ProgramFolder.h"
#include "support/TempDir.h"
#include "ui/MessageBox.h"
#include "ui/WaitDlg.h"

namespace Orv {
// Rectangles in failure messages as numbers rather than bytes.
void PrintTo(const CRect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
}  // namespace Orv

namespace vantrel {
namespace {

using namespace Orv;

// Where the main window may stand: mostly above and left of the screen, so that its centre is off it.
constexpr CRect kOwnerOffScreen(-1000, -600, 280, 180);

// The main window's stand-in. Its timer lets a test act while a dialog runs modally over it (a disabled
// window still gets its timers).
class Owner : public MDialog {
public:
    void Make(CRect rect) {
        Create({}, L"Owner", 0x86000000, 0, rect);
        ShowWindow(ShowCommand::Show);
        GetSafeHwnd().Activate();
        OrvTest::Drain();
    }
    void OnTimer(unsigned id) override {
        if (id == kTimer && onTick) onTick();
    }
    // Calls `act` every few milliseconds until it returns true; a dialog that never comes up ends the
    // modal loop rather than hanging the test.
    void Every(std::function<bool()> act) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        onTick = [this, act, deadline] {
            if (act()) {
                KillTimer(kTimer);
            } else if (std::chrono::steady_clock::now() > deadline) {
                KillTimer(kTimer);
                ADD_FAILURE() << "the dialog never reached the state the test waits for";
                MessageLoop::Current().PostQuit(0);
            }
        };
        SetTimer(kTimer, 5);
    }

private:
    static constexpr unsigned kTimer = 7;
    std::function<void()> onTick;
};

void Send(WindowHandle window, MessageId id, WParam wParam, LParam lParam) {
    Message m;
    m.window = window;
    m.id = id;
    m.wParam = wParam;
    m.lParam = lParam;
    MessageLoop::Current().InjectInput(m);
}

void ClickAt(WindowHandle window, CPoint p) {
    Send(window, Msg::MouseMove, 0, MakePointParam(p.x, p.y));
    Send(window, Msg::LButtonDown, MouseKey::Left, MakePointParam(p.x, p.y));
    Send(window, Msg::LButtonUp, 0, MakePointParam(p.x, p.y));
}

// The box once it is up and has the input: the active window that is not the owner.
WindowHandle ActiveBox(const Owner& owner) {
    const WindowHandle active = WindowHandle::GetActive();
    return active.IsNull() || active == owner.GetSafeHwnd() ? WindowHandle() : active;
}

CRect CentredIn(CRect area, int width, int height) {
    const int x = area.left + (area.Width() - width) / 2;
    const int y = area.top + (area.Height() - height) / 2;
    return CRect(x, y, x + width, y + height);
}

class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        OrvTest::StartHeadlessVideo();
        OrvTest::Drain();
    }
    void TearDown() override {
        SetLanguageId(kLanguageEnglish);
        OrvTest::Drain();
    }

    // Runs a box of `type` over an owner partly off the screen and lets `answer` act on it once it is up;
    // returns what ShowMessageBox returned.
    int RunBox(int type, std::function<void(WindowHandle)> answer) {
        Owner owner;
        owner.Make(kOwnerOffScreen);
        owner.Every([&owner, answer] {
            const WindowHandle box = ActiveBox(owner);
            if (box.IsNull()) return false;
            // Centred on the owner where it stands, not pushed back onto the screen.
            EXPECT_EQ(box.GetWindowRect(), CentredIn(owner.GetWindowRect(), 430, 230));
            answer(box);
            return true;
        });
        return ShowMessageBox(owner.GetSafeHwnd(), L"Reset the DPI stages?", L"DPI", type);
    }
};

// The buttons sit at fixed places in the 430 x 230 box.
constexpr CPoint kFirstOfTwo(165, 195);
constexpr CPoint kSecondOfTwo(265, 195);
constexpr CPoint kOnlyButton(215, 195);

TEST_F(DialogsTest, ButtonsAnswerByPositionWithOrWithoutTheLanguageFile) {
    const struct {
        int type;
        CPoint button;
        int result;
    } cases[] = {{CUIMessageBox::kTwoButtons, kFirstOfTwo, 1},
                 {CUIMessageBox::kTwoButtons, kSecondOfTwo, 2},
                 {CUIMessageBox::kOneButton, kOnlyButton, 1}};
    test::TempDir empty;
    for (const std::string& folder : {test::BuiltProgramFolder(), empty.path()}) {
        test::ScopedProgramFolder program(folder);
        for (const auto& c : cases) {
            EXPECT_EQ(RunBox(c.type, [&c](WindowHandle box) { ClickAt(box, c.button); }), c.result)
                << "type " << c.type << " at " << c.button.x << " in " << folder;
        }
    }
}

TEST_F(DialogsTest, ClosingWithoutAnAnswerIsNeitherButton) {
    test::ScopedProgramFolder program(test::BuiltProgramFolder());
    using Close = std::function<void(WindowHandle)>;
    const Close escape = [](WindowHandle box) { Send(box, Msg::KeyDown, Vk::Escape, 1); };
    const Close windowManager = [](WindowHandle box) { box.Post(Msg::Close, 0, 0); };
    for (int type : {CUIMessageBox::kOneButton, CUIMessageBox::kTwoButtons, 7}) {
        for (const Close& close : {escape, windowManager}) {
            const int result = RunBox(type, close);
            EXPECT_NE(result, 1) << "type " << type;
            EXPECT_NE(result, 2) << "type " << type;
        }
    }
}

TEST_F(DialogsTest, ButtonTextsComeFromTheCurrentLanguageFile) {
    // The shipped files, and files whose texts 25, 28 and 29 all differ, so that no text stands in for
    // another.
    test::TempDir distinct;
    test::WriteFile(distinct / "language/1033.lan", "[LAN]\n25=Understood\n28=Yes\n29=No\n");
    test::WriteFile(distinct / "language/2070.lan", "[LAN]\n25=Entendido\n28=Sim\n29=N\xC3\xA3o\n");
    Owner owner;
    owner.Make(CRect(100, 100, 1380, 880));
    for (const std::string& folder : {test::BuiltProgramFolder(), distinct.path()}) {
        test::ScopedProgramFolder program(folder);
        for (int language : {kLanguageEnglish, kLanguagePortuguese}) {
            SetLanguageId(language);
            IniFile file;
            ASSERT_EQ(file.Load(folder + "/language/" + std::to_string(language) + ".lan"), ReadStatus::Ok);
            const auto text = [&file](int id) { return file.GetValue(L"LAN", std::to_wstring(id)); };
            const struct {
                int type;
                std::wstring first;
                std::wstring second;  // empty: no second button
            } cases[] = {{CUIMessageBox::kOneButton, text(25), L""},
                         {CUIMessageBox::kTwoButtons, text(28), text(29)},
                         {7, L"", L""}};
            for (const auto& c : cases) {
                CUIMessageBox box(L"text", L"caption", c.type);
                ASSERT_FALSE(
                    box.Create(owner.GetSafeHwnd(), L"MessageBox", 0x86000000, 128, CRect(0, 0, 430, 230))
                        .IsNull());
                auto* first = dynamic_cast<MControlFont*>(box.GetPaintManager().GetControl(33));
                auto* second = dynamic_cast<MControlFont*>(box.GetPaintManager().GetControl(34));
                const std::string where =
                    folder + " " + std::to_string(language) + " type " + std::to_string(c.type);
                EXPECT_EQ(first ? first->GetControlTitle() : CString(), c.first) << where;
                EXPECT_EQ(second ? second->GetControlTitle() : CString(), c.second) << where;
                EXPECT_EQ(first != nullptr, c.type != 7) << where;
                EXPECT_EQ(second != nullptr, c.type == CUIMessageBox::kTwoButtons) << where;
            }
        }
    }
    OrvTest::Drain();
}

// The number of distinct colours in the dialog as it paints now: 1 or 2 (fill and edge) when nothing is
// drawn inside it.
int PaintedColours(WaitDlg& wait) {
    Bitmap picture(WaitDlg::kSize, WaitDlg::kSize);
    wait.GetPaintManager().Render(picture, CRect(0, 0, WaitDlg::kSize, WaitDlg::kSize));
    std::set<Argb> colours;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) colours.insert(picture.Pixel(x, y));
    return int(colours.size());
}

TEST_F(DialogsTest, WaitDialogCentresOnItsOwnerAnimatesAndEndsOnDoOKWithOrWithoutItsImage) {
    test::TempDir empty;
    for (const std::string& folder : {test::BuiltProgramFolder(), empty.path()}) {
        // The skin is found through the library's program folder.
        Orv::SetProgramFolderForTesting(FromUtf8(folder + "/"));
        Owner owner;
        owner.Make(kOwnerOffScreen);
        ASSERT_LT(owner.GetWindowRect().left, 0) << "the owner must stand partly off the screen";
        WaitDlg wait;
        CRect shownAt;
        int colours = 0;
        owner.Every([&] {
            if (!wait.IsWindow() || wait.GetActiveFrame() == 0) return false;
            shownAt = wait.GetWindowRect();
            colours = PaintedColours(wait);
            // The worker's close: a posted request, safe from any thread.
            EXPECT_TRUE(wait.DoOK());
            return true;
        });
        EXPECT_EQ(wait.Run(owner.GetSafeHwnd()), DialogResult::Ok) << folder;
        EXPECT_FALSE(wait.IsWindow());
        EXPECT_EQ(shownAt, CentredIn(owner.GetWindowRect(), WaitDlg::kSize, WaitDlg::kSize)) << folder;
        if (folder == empty.path()) {
            EXPECT_LE(colours, 2);
        } else {
            EXPECT_GT(colours, 2) << "the spinner is not drawn";
        }
    }
    Orv::SetProgramFolderForTesting(L"");
}

}  // namespace
}  // namespace vantrel
