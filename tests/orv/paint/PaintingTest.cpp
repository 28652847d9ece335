#include "orv/Manager.h"
#include "orv/core/TimerTestSupport.h"
#include "orv/paint/PaintTestSupport.h"

namespace OrvPaintTest {
namespace {

using OrvTimerTest::PumpUntil;

TEST_F(PaintTest, AWindowIsPaintedInZOrderOverItsFramedBackground) {
    PaintDialog dialog;
    dialog.Make(CRect(50, 50, 250, 200));
    EventProbe* area = dialog.Add(1, CRect(0, 0, 200, 150), CONTROL_KIND_AREA);
    EventProbe* under = dialog.Add(2, CRect(20, 20, 80, 80));
    EventProbe* over = dialog.Add(3, CRect(50, 50, 120, 120));
    area->colour = 0xFF101010;
    area->SetVisible(0);
    under->colour = 0xFFFF0000;
    over->colour = 0xFF00FF00;

    Bitmap bitmap(200, 150);
    dialog.GetPaintManager().Render(bitmap, CRect(0, 0, 200, 150));
    EXPECT_EQ(bitmap.Pixel(0, 0), ArgbFromColorRef(ColorRefFromArgb(Manager::GetSelectColor())));
    EXPECT_EQ(bitmap.Pixel(5, 5), 0xFF232323u);
    EXPECT_EQ(bitmap.Pixel(30, 30), 0xFFFF0000u);
    EXPECT_EQ(bitmap.Pixel(60, 60), 0xFF00FF00u);  // the later control lies on top
    EXPECT_EQ(area->paints, 0);                    // hidden: never drawn

    // Outside the clip nothing is touched.
    Bitmap partial(200, 150);
    dialog.GetPaintManager().Render(partial, CRect(100, 100, 200, 150));
    EXPECT_EQ(partial.PixelPremultiplied(30, 30), 0u);
    EXPECT_EQ(partial.Pixel(110, 110), 0xFF00FF00u);
}

TEST_F(PaintTest, AChangedControlIsRenderedAgainAloneAndReachesTheWindowInOnePaint) {
    PaintDialog dialog;
    dialog.Make(CRect(50, 50, 250, 200));
    EventProbe* a = dialog.Add(1, CRect(10, 10, 60, 60));
    EventProbe* b = dialog.Add(2, CRect(40, 40, 100, 100));
    ASSERT_TRUE(PumpUntil([&] { return a->paints == 1 && b->paints == 1; }));
    Bitmap* back = dialog.GetSafeHwnd().BackBuffer();
    ASSERT_NE(back, nullptr);

    a->colour = 0xFFABCDEF;
    a->UpdateControl(1, 0);
    b->UpdateControl(0, 0);  // asks for a repaint only: its cache stays
    ASSERT_TRUE(PumpUntil([&] { return back->Pixel(20, 20) == 0xFFABCDEFu; }));
    EXPECT_EQ(a->paints, 2);
    EXPECT_EQ(b->paints, 1);
    // The control above the changed one still shows on top, from its cache.
    EXPECT_EQ(back->Pixel(50, 50), 0xFF3060C0u);
}

TEST_F(PaintTest, TheOverlayStepsToItsTargetWithoutPassingItThenFades) {
    PaintDialog dialog;
    dialog.Make(CRect(50, 50, 350, 250));
    PaintManager& manager = dialog.GetPaintManager();
    const WindowHandle w = dialog.GetSafeHwnd();
    auto tick = [&](unsigned id) { w.Send(Msg::Timer, id); };

    manager.SetProgress(7, L"Saving", CRect());
    EXPECT_EQ(manager.GetOverlay().GetRect(), CRect(0, 140, 300, 198));  // a strip at the bottom
    std::vector<int> shown;
    for (int i = 0; i < 5; ++i) {
        tick(PaintManager::kStepTimer);
        shown.push_back(manager.GetOverlay().GetValue());
    }
    // An odd target is met exactly, not overshot to 8 and stepped past for ever.
    EXPECT_EQ(shown, (std::vector<int>{2, 4, 6, 7, 7}));

    // A target less than 6 ahead shows at once; 100 starts the fade, which lowers alpha by 10 a tick.
    manager.SetProgress(10, L"Saving", CRect());
    EXPECT_EQ(manager.GetOverlay().GetValue(), 10);
    manager.SetProgress(100, L"Done", CRect());
    for (int i = 0; i < 45; ++i) tick(PaintManager::kStepTimer);
    EXPECT_EQ(manager.GetOverlay().GetValue(), 100);
    tick(PaintManager::kFadeTimer);
    EXPECT_EQ(manager.GetOverlay().GetAlpha(), 245);
    for (int i = 0; i < 30; ++i) tick(PaintManager::kFadeTimer);
    EXPECT_EQ(manager.GetOverlay().GetAlpha(), 0);
    EXPECT_EQ(manager.GetOverlay().GetValue(), 0);
    EXPECT_FALSE(manager.GetOverlay().IsShown());

    // The real timers drive the same steps.
    manager.SetMessage(L"Hello", CRect(10, 10, 200, 60), 16);
    EXPECT_TRUE(manager.GetOverlay().IsShown());
    manager.SetProgress(40, L"Loading", CRect());
    ASSERT_TRUE(PumpUntil([&] { return manager.GetOverlay().GetValue() == 40; }));
    Bitmap bitmap(300, 200);
    manager.Render(bitmap, CRect(0, 0, 300, 200));
    EXPECT_EQ(bitmap.Pixel(150, 145), 0xFF141414u);  // the box is drawn
}

}  // namespace
}  // namespace OrvPaintTest
