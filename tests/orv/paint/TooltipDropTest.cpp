/*
 * These tests drive a PaintDialog through injected input and check what it shows and receives. The
 * first test follows a tooltip through its timed appearance and its dismissal by a press. The
 * second test follows a dropped file's path to the dialog.
 */
#include "orv/core/TimerTestSupport.h"
#include "orv/paint/PaintTestSupport.h"

namespace OrvPaintTest {
namespace {

using OrvTimerTest::PumpUntil;

TEST_F(PaintTest, ATooltipAppearsAfterTheHoverTimeAndGoesWithAPress) {
    PaintDialog dialog;
    dialog.Make();
    EventProbe* probe = dialog.Add(4, CRect(10, 10, 60, 60));
    probe->SetTooltip(L"Sensitivity stages");
    PaintManager& manager = dialog.GetPaintManager();

    // The control under the pointer becomes the tooltip's target as soon as the move is handled,
    // but the tip window itself waits on a timer.
    Input(dialog, Msg::MouseMove, {20, 20});
    EXPECT_EQ(manager.GetTooltipCtrlID(), 4);
    // PumpUntil keeps the message loop running until the predicate holds, so the hover delay can
    // elapse.
    ASSERT_TRUE(PumpUntil([&] { return manager.GetTipWindow().IsVisible(); }));
    EXPECT_EQ(manager.GetTooltipText(), L"Sensitivity stages");
    const CRect tip = manager.GetTipWindow().GetWindowRect();
    EXPECT_GT(tip.Width(), 20);
    // With the pointer at client (20, 20), the tip's corner is at (32, 40), an offset of (12, 20).
    EXPECT_EQ(tip.TopLeft(), dialog.ClientToScreen(CPoint(32, 40)));  // below and right of the pointer

    Input(dialog, Msg::LButtonDown, {20, 20}, MouseKey::Left);
    EXPECT_FALSE(manager.GetTipWindow().IsVisible());
    Input(dialog, Msg::LButtonUp, {20, 20});
    // Moving outside the probe's rectangle clears the pending target, so the control id drops back
    // to 0.
    Input(dialog, Msg::MouseMove, {200, 200});  // off the control: no tip pending
    EXPECT_EQ(manager.GetTooltipCtrlID(), 0);
}

TEST_F(PaintTest, FilesDroppedOntoTheWindowReachTheDialog) {
    PaintDialog dialog;
    dialog.Make();
    Message m;
    m.window = dialog.GetSafeHwnd();
    m.id = Msg::DropFiles;
    m.text = L"/home/user/profile 1.xml";
    // The path goes in the message's text, and its space shows it arrives as one string. Drain
    // then dispatches the queued message so the dialog can record it.
    MessageLoop::Current().InjectInput(m);
    OrvTest::Drain();
    EXPECT_EQ(dialog.dropped, (std::vector<CString>{L"/home/user/profile 1.xml"}));
}

}  // namespace
}  // namespace OrvPaintTest
