// The button family in real dialogs, driven by injected input: the press state machine, check boxes and
// radio groups, the keyboard, the countdown and long press on a driven clock, the download fill, and
// handlers that disable or delete the button that is notifying them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orv/CheckButton.h"
#include "orv/ColorButton.h"
#include "orv/Image.h"
#include "orv/ImageButton.h"
#include "orv/MButton.h"
#include "orv/MEdit.h"
#include "orv/MPanel.h"
#include "orv/Notify.h"
#include "orv/StatusButtons.h"
#include "orv/SwitchButton.h"
#include "orv/TextButton.h"
#include "orv/TextInput.h"
#include "orv/controls/DisplayTestSupport.h"
#include "orv/paint/PaintTestSupport.h"

namespace OrvPaintTest {
namespace {

using Codes = std::vector<unsigned>;

// The codes sent by the control id, in the order they were sent; notifications from other controls
// are dropped.
Codes CodesOf(const PaintDialog& dialog, unsigned id) {
    Codes codes;
    for (const auto& [from, code] : dialog.notified)
        if (from == id) codes.push_back(code);
    return codes;
}

// Creates through the dialog's factory. The cast yields null when the name makes another type or
// nothing at all, which is why callers check the result.
template <class T>
T* Make(PaintDialog& dialog, const wchar_t* cls, unsigned id, CRect rect, const wchar_t* text = L"") {
    return dynamic_cast<T*>(dialog.CreateControl(cls, id, rect, text, 1, 1));
}

// Builds a control the way a panel's factory would, owned by the dialog, for the panel-only members.
template <class T>
T* MakePanelOnly(PaintDialog& dialog, const wchar_t* cls, unsigned id, CRect rect) {
    // The fields match the arguments CreateControl takes.
    ControlArgs args{&dialog, id, rect, L"", 1, 1};
    MadeControl made = ControlRegistry::Make(FactoryScope::Panel, cls, args);
    // raw is taken before made is moved into the paint manager, which holds the control from then
    // on.
    T* raw = dynamic_cast<T*>(made.control);
    dialog.GetPaintManager().AddControl(std::move(made), CONTROL_KIND_CONTROL);
    return raw;
}

// A full key press, down and then up, moves the keyboard focus to the next control.
void Tab(PaintDialog& dialog) {
    Key(dialog, Msg::KeyDown, Vk::Tab);
    Key(dialog, Msg::KeyUp, Vk::Tab);
}

// Sends both key-down and key-up for the key, as one real keystroke would.
void Press(PaintDialog& dialog, unsigned vk) {
    Key(dialog, Msg::KeyDown, vk);
    Key(dialog, Msg::KeyUp, vk);
}

class ButtonTest : public PaintTest {};

TEST_F(ButtonTest, EveryMemberIsMadeByItsFactories) {
    struct Case {
        const wchar_t* name;
        bool dialog;
        bool panel;
    };
    const Case cases[] = {
        {L"MButton", true, true},         {L"CImageButton", true, true},    {L"CTextButton", true, true},
        {L"CCheckButton", true, true},    {L"CRadioButton", true, true},    {L"CSelectButton", true, true},
        {L"CColorButton", true, true},    {L"CSwitchButton", true, true},   {L"CIconButton", true, true},
        {L"CTimerButton", true, true},    {L"CHelpButton", true, true},     {L"TextCheckButton", true, false},
        {L"UpgradeButton", false, true},  {L"DownloadButton", false, true}, {L"LongPressButton", false, true},
        {L"ColorButtonEx", false, true},  {L"MButton2", false, true},       {L"MButton3", false, true},
        {L"LCDModeButton", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.name));
        EXPECT_EQ(ControlRegistry::IsRegistered(FactoryScope::Dialog, c.name), c.dialog);
        EXPECT_EQ(ControlRegistry::IsRegistered(FactoryScope::Panel, c.name), c.panel);
        // Each name is built in the dialog scope when registered there and in the panel scope
        // otherwise; LCDModeButton is in neither, so its result is not checked.
        const unsigned scope = c.dialog ? FactoryScope::Dialog : FactoryScope::Panel;
        MadeControl made =
            ControlRegistry::Make(scope, c.name, ControlArgs{nullptr, 5, {0, 0, 40, 20}, L"t", 1, 1});
        if (c.dialog || c.panel) {
            ASSERT_NE(made.control, nullptr);
            // The name a control reports must be the name it was registered under.
            EXPECT_EQ(std::wstring(made.control->GetClassNameW()), c.name);
        }
    }
}

// Press, moves and release, as the mouse delivers them; the state after each step and whether it clicked.
TEST_F(ButtonTest, PressMoveOutAndBackRelease) {
    struct Case {
        const char* what;
        std::vector<CPoint> moves;  // after the press at (50, 20)
        CPoint release;
        bool clicked;
        int stateAfter;
    };
    // out lies well away from the button at (10,10)-(110,40); (60,22) is back inside it.
    const CPoint in{50, 20}, out{300, 200};
    const Case cases[] = {
        {"release inside", {}, in, true, 1},
        {"out and back in", {out, {60, 22}}, in, true, 1},
        {"released outside", {out}, out, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaintDialog dialog;
        dialog.Make();
        auto* button = Make<MButton>(dialog, L"MButton", 7, {10, 10, 110, 40}, L"OK");
        ASSERT_NE(button, nullptr);
        Input(dialog, Msg::MouseMove, in);
        // State 1 is hover, taken before any press; the press turns it into 2.
        EXPECT_EQ(button->GetState(), 1);
        Input(dialog, Msg::LButtonDown, in, MouseKey::Left);
        EXPECT_EQ(button->GetState(), 2);
        for (CPoint p : c.moves) {
            Input(dialog, Msg::MouseMove, p, MouseKey::Left);
            EXPECT_EQ(button->GetState(), 2);  // held: it stays pressed wherever the pointer goes
        }
        Input(dialog, Msg::LButtonUp, c.release);
        // Released inside, the pointer is still over the button, so it returns to 1; released
        // outside, it drops to 0.
        EXPECT_EQ(button->GetState(), c.stateAfter);
        // Every press sends BUTTONDOWN, and CLICK follows only when the release is over the
        // button.
        EXPECT_EQ(CodesOf(dialog, 7),
                  c.clicked ? (Codes{NOTIFY_BUTTONDOWN, NOTIFY_CLICK}) : Codes{NOTIFY_BUTTONDOWN});
    }
}

TEST_F(ButtonTest, StateChangesShowAnotherSlotWithoutRenderingAgain) {
    PaintDialog dialog;
    dialog.Make();
    auto* button = Make<MButton>(dialog, L"MButton", 7, {10, 10, 110, 40}, L"OK");
    Bitmap window(400, 300);
    dialog.GetPaintManager().Render(window, {0, 0, 400, 300});
    // The first full render draws the button once.
    ASSERT_EQ(button->GetRenderCount(), 1);
    Click(dialog, {50, 20});
    Input(dialog, Msg::MouseMove, {300, 200});
    dialog.GetPaintManager().Render(window, {0, 0, 400, 300});
    // The click and the pointer leaving change the state, yet the render count stays 1; only a new
    // title makes the button draw again.
    EXPECT_EQ(button->GetRenderCount(), 1);
    button->SetTitle(L"Apply");
    dialog.GetPaintManager().Render(window, {0, 0, 400, 300});
    EXPECT_EQ(button->GetRenderCount(), 2);
}

TEST_F(ButtonTest, DisabledButtonsIgnoreInputAndKeepTheirCheck) {
    PaintDialog dialog;
    dialog.Make();
    auto* button = Make<MButton>(dialog, L"MButton", 7, {10, 10, 110, 40});
    auto* check = Make<CCheckButton>(dialog, L"CCheckButton", 8, {10, 60, 110, 80}, L"Sound");
    button->SetEnabled(0);
    // Disabled is state 3. Enabling the button again returns it to 0.
    EXPECT_EQ(button->GetState(), 3);
    Click(dialog, {50, 20});
    EXPECT_TRUE(CodesOf(dialog, 7).empty());
    EXPECT_EQ(button->GetState(), 3);
    button->SetEnabled(1);
    EXPECT_EQ(button->GetState(), 0);

    check->SetCheck(1);
    check->SetEnabled(0);
    // A checked box that is disabled reports state 7; its low two bits hold the same 3 as a
    // disabled push button.
    EXPECT_EQ(check->GetState(), 7);
    EXPECT_EQ(check->SetCheck(0), 1);  // a disabled check box keeps its check
    check->SetEnabled(1);
    check->SetCheck(0);
    check->SetEnabled(0);
    // SetCheck returns the resulting check, so a refused change returns the old value, here 0.
    EXPECT_EQ(check->SetCheck(1), 0);
    EXPECT_EQ(check->GetCheck(), 0);
    Click(dialog, {50, 70});
    // A click at (50,70) falls on the disabled check box and must leave it unchecked.
    EXPECT_EQ(check->GetCheck(), 0);
}

// The same groups directly on a dialog and inside a panel: the siblings are the parent's own controls.
TEST_F(ButtonTest, RadioGroupsClearOnlyTheirOwnName) {
    for (bool inPanel : {false, true}) {
        SCOPED_TRACE(inPanel ? "in a panel" : "on the dialog");
        PaintDialog dialog;
        dialog.Make();
        MPanel* panel = nullptr;
        if (inPanel) {
            auto owned = std::make_unique<MPanel>(&dialog, 50, CRect(0, 0, 400, 300));
            panel = owned.get();
            dialog.GetPaintManager().AddControl(MadeControl{std::move(owned), panel}, CONTROL_KIND_CONTROL);
        }
        // In the panel case, controls are created as the panel's own. The panel covers the whole
        // dialog area, so clicks land at the same coordinates in both cases.
        auto make = [&](const wchar_t* cls, unsigned id, CRect rect, const wchar_t* text) {
            return panel ? panel->CreateControl(cls, id, rect, text, 1, 1)
                         : dialog.CreateControl(cls, id, rect, text, 1, 1);
        };
        auto* a1 = dynamic_cast<CRadioButton*>(make(L"CRadioButton", 1, {10, 10, 110, 30}, L"A1"));
        auto* a2 = dynamic_cast<CRadioButton*>(make(L"CRadioButton", 2, {10, 40, 110, 60}, L"A2"));
        auto* b = dynamic_cast<CRadioButton*>(make(L"CRadioButton", 3, {10, 70, 110, 90}, L"B"));
        auto* check = dynamic_cast<CCheckButton*>(make(L"CCheckButton", 4, {10, 100, 110, 120}, L"C"));
        ASSERT_TRUE(a1 && a2 && b && check);
        a1->SetGroupName(L"A");
        a2->SetGroupName(L"A");
        b->SetGroupName(L"B");
        check->SetGroupName(L"A");
        a2->SetCheck(1);
        b->SetCheck(1);
        check->SetCheck(1);
        // The click lands on a1, which clears a2 because they share group A; b is in group B and
        // stays checked.
        Click(dialog, {50, 20});
        EXPECT_EQ(a1->GetCheck(), 1);
        EXPECT_EQ(a2->GetCheck(), 0);
        EXPECT_EQ(b->GetCheck(), 1);
        EXPECT_EQ(check->GetCheck(), 1);  // another class, though of the same group name
        // The radio button sends CLICK alone, with no BUTTONDOWN.
        EXPECT_EQ(CodesOf(dialog, 1), Codes{NOTIFY_CLICK});
        // A check box toggles on each click; a radio button stays checked.
        Click(dialog, {50, 110});
        Click(dialog, {50, 20});
        EXPECT_EQ(check->GetCheck(), 0);
        EXPECT_EQ(a1->GetCheck(), 1);
    }
}

// Space and Enter act only once the keyboard brought the focus, never after a click, never with Shift.
TEST_F(ButtonTest, SpaceAndEnterPressOnlyAfterKeyboardFocus) {
    PaintDialog dialog;
    dialog.Make();
    auto* check = Make<CCheckButton>(dialog, L"CCheckButton", 4, {10, 10, 110, 30}, L"C");
    // A click toggles the box on, but focus given by the pointer is not keyboard focus, so Space
    // does nothing.
    Click(dialog, {50, 20});
    ASSERT_EQ(check->GetCheck(), 1);
    Press(dialog, Vk::Space);
    EXPECT_EQ(check->GetCheck(), 1);
    EXPECT_FALSE(check->HasKeyboardFocus());

    Input(dialog, Msg::LButtonDown, {300, 200}, MouseKey::Left);  // a press on nothing takes the focus away
    Input(dialog, Msg::LButtonUp, {300, 200});
    // The check box is the only control, so Tab gives it the keyboard focus.
    Tab(dialog);
    ASSERT_TRUE(check->HasKeyboardFocus());
    dialog.notified.clear();
    // With Shift held down, Space leaves the box as it is.
    Key(dialog, Msg::KeyDown, Vk::Shift);
    Press(dialog, Vk::Space);
    Key(dialog, Msg::KeyUp, Vk::Shift);
    EXPECT_EQ(check->GetCheck(), 1);
    Press(dialog, Vk::Space);
    EXPECT_EQ(check->GetCheck(), 0);
    Press(dialog, Vk::Return);
    EXPECT_EQ(check->GetCheck(), 1);
    // Only Space (1 to 0) and Return (0 to 1) count, each sending NOTIFY_CHECK_KEY once.
    ASSERT_EQ(dialog.notified.size(), 2u);
    EXPECT_EQ(CodesOf(dialog, 4), (Codes{NOTIFY_CHECK_KEY, NOTIFY_CHECK_KEY}));
    // Its shortcut toggles it wherever the focus is; a push button's shortcut is only taken.
    Input(dialog, Msg::LButtonDown, {300, 200}, MouseKey::Left);
    Input(dialog, Msg::LButtonUp, {300, 200});
    auto* button = Make<MButton>(dialog, L"MButton", 5, {10, 60, 110, 90}, L"OK");
    // The second argument is 0 for both shortcuts.
    check->SetShortcut('S', 0);
    button->SetShortcut('B', 0);
    dialog.notified.clear();
    Press(dialog, 'S');
    Press(dialog, 'B');
    EXPECT_EQ(check->GetCheck(), 0);
    // The check box toggles from 1 to 0 and is the only control to notify.
    EXPECT_EQ(dialog.notified, (std::vector<std::pair<unsigned, unsigned>>{{4, NOTIFY_CHECK_KEY}}));
    // A press takes the ring away again.
    Tab(dialog);
    ASSERT_TRUE(check->HasKeyboardFocus());
    Input(dialog, Msg::LButtonDown, {300, 200}, MouseKey::Left);
    Input(dialog, Msg::LButtonUp, {300, 200});
    EXPECT_FALSE(check->HasKeyboardFocus());
}

TEST_F(ButtonTest, KeyboardPressesEveryKindOfButton) {
    struct Case {
        const wchar_t* cls;
        Codes codes;
    };
    const Case cases[] = {
        {L"MButton", {NOTIFY_CLICK}},
        {L"CRadioButton", {NOTIFY_CHECK_KEY}},
        {L"CSwitchButton", {NOTIFY_CLICK}},
        {L"CColorButton", {NOTIFY_CLICK}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.cls));
        PaintDialog dialog;
        dialog.Make();
        MControl* control = dialog.CreateControl(c.cls, 9, {10, 10, 110, 40}, L"x", 1, 1);
        ASSERT_NE(control, nullptr);
        Tab(dialog);
        Press(dialog, Vk::Space);
        // Space makes a radio button send CHECK_KEY like a check box, while the other kinds send
        // CLICK.
        EXPECT_EQ(CodesOf(dialog, 9), c.codes);
    }
}

// The fault this guards: a handler that deletes or disables the button must not be followed by writes
// into it (ASan sees them), and a disabled button must not show hover.
TEST_F(ButtonTest, HandlersMayDeleteOrDisableTheirButton) {
    struct Case {
        const wchar_t* cls;
        unsigned code;  // the notification whose handler acts
    };
    const Case cases[] = {
        {L"MButton", NOTIFY_BUTTONDOWN},  {L"MButton", NOTIFY_CLICK},
        {L"CCheckButton", NOTIFY_CLICK},  {L"CRadioButton", NOTIFY_CLICK},
        {L"CSwitchButton", NOTIFY_CLICK}, {L"CColorButton", NOTIFY_BUTTONDOWN},
        {L"CTextButton", NOTIFY_CLICK},   {L"CImageButton", NOTIFY_CLICK},
    };
    for (const Case& c : cases) {
        for (bool remove : {true, false}) {
            SCOPED_TRACE(ToUtf8(c.cls) + (remove ? " deleted" : " disabled"));
            PaintDialog dialog;
            dialog.Make();
            MControl* control = dialog.CreateControl(c.cls, 9, {10, 10, 110, 40}, L"x", 1, 1);
            ASSERT_NE(control, nullptr);
            // The handler acts only for control 9 and the case's code. Removing the control
            // deletes it, so every later event must leave it untouched.
            dialog.onNotify = [&](unsigned id, unsigned code, WParam) {
                if (id != 9 || code != c.code) return;
                if (remove)
                    dialog.GetPaintManager().RemoveControl(control);
                else
                    control->SetEnabled(0);
            };
            Click(dialog, {50, 20});
            // A move inside right after the click would show hover on a button that wrongly still
            // reacts.
            Input(dialog, Msg::MouseMove, {52, 22});
            if (remove) {
                EXPECT_EQ(dialog.GetPaintManager().GetControl(9), nullptr);
            } else {
                auto* button = dynamic_cast<ButtonBase*>(control);
                ASSERT_NE(button, nullptr);
                // Only the low two bits are compared, because a checked button's state carries
                // more bits, as the 7 of a checked box shows.
                EXPECT_EQ(button->GetState() & 3, 3);
            }
        }
    }
}

// Titles by elapsed time on a driven clock: ten seconds counted down, the click just after them.
TEST_F(ButtonTest, CountdownTitleFollowsElapsedTime) {
    PaintDialog dialog;
    dialog.Make();
    auto* timer = Make<CTimerButton>(dialog, L"CTimerButton", 9, {10, 10, 160, 40}, L"Reset");
    std::uint64_t now = 5000;
    // The tick source replaces the clock; now starts at 5000, so the steps measure time from
    // SetRun.
    timer->SetTickSource([&] { return now; });
    timer->SetRun(1);
    struct Step {
        std::uint64_t elapsed;
        const wchar_t* title;
        bool clicked;
    };
    // The shown count is 10 minus the whole seconds elapsed: 999 ms still shows 10s, 1000 shows
    // 9s, and exactly 10000 shows 0s. Only past 10000 does the plain title return, together with
    // one CLICK.
    const Step steps[] = {
        {0, L"Reset(10s)", false},   {999, L"Reset(10s)", false},  {1000, L"Reset(9s)", false},
        {9999, L"Reset(1s)", false}, {10000, L"Reset(0s)", false}, {10001, L"Reset", true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.elapsed);
        now = 5000 + s.elapsed;
        timer->OnTimer();
        EXPECT_EQ(timer->GetShownTitle(), s.title);
        EXPECT_EQ(CodesOf(dialog, 9), s.clicked ? Codes{NOTIFY_CLICK} : Codes{});
    }
    // A disabled timer button refuses to start.
    timer->SetEnabled(0);
    timer->SetRun(1);
    EXPECT_EQ(timer->IsRun(), 0);
}

TEST_F(ButtonTest, LongPressRepeatsEvery300MsWhileHeld) {
    PaintDialog dialog;
    dialog.Make();
    auto* button = MakePanelOnly<LongPressButton>(dialog, L"LongPressButton", 9, {10, 10, 60, 40});
    ASSERT_NE(button, nullptr);
    std::uint64_t now = 100;
    button->SetTickSource([&] { return now; });
    Input(dialog, Msg::MouseMove, {20, 20});
    Input(dialog, Msg::LButtonDown, {20, 20}, MouseKey::Left);
    // Four ticks fall at these times after the press, and the test expects exactly two long-press
    // notifications from them.
    for (std::uint64_t t : {300u, 401u, 650u, 702u}) {
        now = 100 + t;
        button->OnTimer();
    }
    EXPECT_EQ(CodesOf(dialog, 9), (Codes{NOTIFY_BUTTONDOWN, NOTIFY_LONGPRESS, NOTIFY_LONGPRESS}));
    Input(dialog, Msg::LButtonUp, {20, 20});
    now += 1000;
    button->OnTimer();
    // After release, the last code is CLICK, even once another tick has passed.
    EXPECT_EQ(CodesOf(dialog, 9).back(), NOTIFY_CLICK);
}

// The in-place edit of ColorButtonEx keeps six hex digits whatever is typed or pasted.
TEST_F(ButtonTest, ColourValueEditKeepsSixHexDigits) {
    PaintDialog dialog;
    dialog.Make();
    auto* button = MakePanelOnly<ColorButtonEx>(dialog, L"ColorButtonEx", 9, {10, 10, 170, 40});
    ASSERT_NE(button, nullptr);
    button->SetShowEdit(1);
    Click(dialog, {100, 25});
    ASSERT_TRUE(button->IsEditing());
    EXPECT_EQ(CodesOf(dialog, 9).front(), NOTIFY_EDIT_BEGIN);
    // Non-hex characters are dropped, letters become upper case, and input stops at six digits. So
    // "zz12abcdef99" keeps 12ABCD.
    for (wchar_t c : std::wstring(L"zz12abcdef99")) Key(dialog, Msg::Char, unsigned(c));
    EXPECT_EQ(button->GetEditText(), L"12ABCD");
    Key(dialog, Msg::KeyDown, Vk::Control);
    Press(dialog, 'A');
    // After Ctrl+A, pasting a mebibyte of f replaces everything and is cut to six digits.
    SetClipboardText(std::string(1 << 20, 'f'));
    Press(dialog, 'V');
    Key(dialog, Msg::KeyUp, Vk::Control);
    EXPECT_EQ(button->GetEditText(), L"FFFFFF");
    Press(dialog, Vk::Return);
    EXPECT_FALSE(button->IsEditing());
    EXPECT_EQ(CodesOf(dialog, 9).back(), NOTIFY_EDIT_END);
}

// Every skin image the buttons are drawn from is in the program folder, as a strip of whole frames.
TEST(ButtonSkinTest, ImagesExistWithWholeFrames) {
    // The check runs only where the program folder is given; without it the test is skipped.
    const char* folder = std::getenv("VANTREL_PROGRAM_DIR");
    if (!folder || !*folder) GTEST_SKIP() << "VANTREL_PROGRAM_DIR is not set";
    const std::pair<const char*, int> images[] = {
        {"img_button.png", 4},    {"img_button2.png", 4},    {"btn_checkbox.png", 8}, {"btn_radiobox.png", 8},
        {"btn_select.png", 4},    {"img_help.png", 4},       {"btn_more.png", 4},     {"btn_reset.png", 4},
        {"btn_switch_on.png", 4}, {"btn_switch_off.png", 4}, {"img_download.png", 2}, {"icon_import.png", 4},
    };
    for (const auto& [name, frames] : images) {
        const Image image = Image::FromFile(std::string(folder) + "/skins/theme1/" + name);
        ASSERT_FALSE(image.IsEmpty()) << name;
        // Frames sit side by side in one strip, so the width must divide evenly by the frame
        // count.
        EXPECT_EQ(image.Width() % frames, 0) << name;
    }
}

}  // namespace
}  // namespace OrvPaintTest

namespace Orv::DisplayTest {
namespace {

// The empty-bar colour and the filled-bar colour, one for each frame of the strip.
constexpr Argb kBack = 0xFFC02020;
constexpr Argb kFill = 0xFF20C020;

// Two 24 x 24 frames, so that corners of 8 leave a middle to stretch: the empty bar, then the filled one.
Bitmap TwoFrameStrip() {
    // 48 pixels wide holds two 24-pixel frames side by side.
    Bitmap strip(48, 24);
    Canvas canvas(strip);
    canvas.FillRect(CRect(0, 0, 24, 24), kBack);
    canvas.FillRect(CRect(24, 0, 48, 24), kFill);
    return strip;
}

TEST(ButtonDrawing, DownloadAtHalfFillsTheLeftHundredOfTwoHundredPixels) {
    ControlTest::FakeHost host;
    host.image = TwoFrameStrip();
    Dialog dialog;
    DownloadButton button(&dialog, 3, {0, 0, 200, 30}, L"");
    button.SetManager(&host);
    ASSERT_EQ(button.SetImage(L"download.png", 2), 1);
    button.SetDownloadProcess(50);
    // 50 percent of the 200-pixel width is 100, so the fill covers x from 0 to 99.
    EXPECT_EQ(button.FillRect(), CRect(0, 0, 100, 30));
    const Bitmap out = Render(button, 200, 30);
    // Pixels well inside each half, on row 3, must show that half's colour.
    for (int x : {2, 50, 97}) EXPECT_EQ(out.Pixel(x, 3), kFill) << x;
    for (int x : {102, 150, 197}) EXPECT_EQ(out.Pixel(x, 3), kBack) << x;
    EXPECT_EQ(button.GetSlotCount(), 1);
    button.SetDownloadProcess(250);
    // A value over 100 is clamped to 100.
    EXPECT_EQ(button.GetDownloadProcess(), 100);
    button.SetDownloadProcess(-4);
    // A negative value leaves the button with a slot count of 4, not the 1 it had during the
    // download.
    EXPECT_EQ(button.GetSlotCount(), 4);
}

// Frame counts of 0 or less are one frame: nothing divides by zero and the button still draws.
TEST(ButtonDrawing, FrameCountsOfZeroOrLessDrawOneFrame) {
    // Both 0 and a negative count must load as one frame: SetImage still returns 1, and rendering
    // still produces a bitmap.
    for (int frames : {0, -3}) {
        ControlTest::FakeHost host;
        host.image = TwoFrameStrip();
        Dialog dialog;
        MButton button(&dialog, 3, {0, 0, 40, 20}, L"");
        CCheckButton check(&dialog, 4, {0, 0, 40, 20}, L"c");
        button.SetManager(&host);
        check.SetManager(&host);
        EXPECT_EQ(button.SetImage(L"x.png", frames), 1);
        EXPECT_EQ(check.SetImage(L"x.png", frames), 1);
        // A missing icon file is refused with 0 whatever the frame count.
        EXPECT_EQ(button.SetIconImage(L"/nonexistent.png", frames), 0);
        EXPECT_FALSE(Render(button, 40, 20).IsNull());
        EXPECT_FALSE(Render(check, 40, 20).IsNull());
    }
}

}  // namespace
}  // namespace Orv::DisplayTest
