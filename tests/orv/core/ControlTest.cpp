/*
 * Exercises MControl and MPanel through the Probe test control and the FakeDialog and FakeHost
 * helpers, which record repaint requests, notices, focus, hover, cursor, tooltip and animation. It
 * covers what setters ask to repaint, how notices travel up through panels, panel content sizing
 * and scrolling, draw order and caching, lookup, removal and its unlinking, hit tests, images, and
 * the conversion of layout values. Most tests build a tree with AddProbe and then read back what
 * the dialog or host recorded. The expected values therefore depend on the order in which children
 * were added.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>

#include "ControlTestSupport.h"
#include "orv/MScroll.h"
#include "orv/Notify.h"

namespace Orv {
namespace {

using namespace ControlTest;

TEST(ControlTest, NotificationCodesKeepTheirValues) {
    struct Case {
        unsigned code;
        unsigned value;
    };
    const Case cases[] = {
        {NOTIFY_BUTTONDOWN, 1}, {NOTIFY_CLICK, 2},     {NOTIFY_ITEM_RCLICK, 5},   {NOTIFY_CHECK_KEY, 7},
        {NOTIFY_POSITION, 8},   {NOTIFY_SELECT, 9},    {NOTIFY_EDIT_CHANGED, 26}, {NOTIFY_COLOR, 27},
        {NOTIFY_SPIN, 28},      {NOTIFY_EDIT_END, 29}, {NOTIFY_EDIT_BEGIN, 30},   {NOTIFY_EDIT_ICON, 31},
        {NOTIFY_LONGPRESS, 32},
    };
    // Pins each notification code to its number, so renumbering the codes fails here.
    for (const Case& c : cases) EXPECT_EQ(c.code, c.value);
}

// Every setter asks the parent to repaint (with cache invalidation) exactly once, paints nothing itself,
// and does nothing at all when the value does not change.
TEST(ControlTest, SettersOnlyInvalidateAndOnlyOnChange) {
    struct Case {
        const char* name;
        std::function<void(Probe&)> change;
        CRect expected;
    };
    const CRect start(10, 10, 50, 30);
    // The expected rectangle is the area asked to be repainted. For SetRect it is the union of the
    // old and new rectangles: (10,10,50,30) ∪ (40,20,80,40) = (10,10,80,40).
    const Case cases[] = {
        {"SetRect", [](Probe& p) { p.SetRect(CRect(40, 20, 80, 40)); }, CRect(10, 10, 80, 40)},
        {"SetRect xywh", [](Probe& p) { p.SetRect(0, 0, 20, 20); }, CRect(0, 0, 50, 30)},
        {"SetVisible", [](Probe& p) { p.SetVisible(0); }, start},
        {"SetEnabled", [](Probe& p) { p.SetEnabled(0); }, start},
        {"SetTitle", [](Probe& p) { p.SetTitle(L"Hello"); }, start},
        {"SetAlignment", [](Probe& p) { p.SetAlignment(DT_CENTER); }, start},
        {"SetVAlignment", [](Probe& p) { p.SetVAlignment(DT_BOTTOM); }, start},
        {"SetTextColor", [](Probe& p) { p.SetTextColor(0xFF00FF00); }, start},
        {"SetFont", [](Probe& p) { p.SetFont(L"Open Sans", 20, FONT_STYLE_BOLD); }, start},
        {"SetFontWidth", [](Probe& p) { p.SetFontWidth(11); }, start},
        {"SetTextFont", [](Probe& p) { p.SetTextFont(L"Other"); }, start},
        {"SetTextRenderingHint", [](Probe& p) { p.SetTextRenderingHint(3); }, start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDialog dialog;
        Probe probe(&dialog, 9, start);
        c.change(probe);
        ASSERT_EQ(dialog.updates.size(), 1u);
        EXPECT_EQ(dialog.updates[0], (Update{c.expected, 1, &probe}));
        EXPECT_EQ(probe.paints, 0);
        // The same value a second time must add nothing, except for the two SetRect forms noted
        // below.
        c.change(probe);
        EXPECT_EQ(dialog.updates.size(),
                  c.name == std::string("SetRect") || c.name == std::string("SetRect xywh")
                      ? 2u  // a rectangle set again still repaints its union
                      : 1u);
    }
}

TEST(ControlTest, HiddenControlsRequestNoRepaintExceptWhenShown) {
    FakeDialog dialog;
    // The last argument 0 creates the probe hidden.
    Probe probe(&dialog, 3, CRect(0, 0, 10, 10), 0);
    probe.SetTitle(L"x");
    probe.SetEnabled(0);
    // Title, enable and a non-forced update on a hidden control request no repaint.
    probe.UpdateControl(1, 0);
    EXPECT_TRUE(dialog.updates.empty());
    probe.UpdateControl(1, 1);  // forced
    probe.SetVisible(1);
    // One request comes from the forced update and one from being shown.
    EXPECT_EQ(dialog.updates.size(), 2u);
    probe.SetVisible(0, 0);  // hide without repaint
    EXPECT_EQ(dialog.updates.size(), 2u);
    EXPECT_FALSE(probe.IsVisible());
}

TEST(ControlTest, NotificationsClimbThroughPanelsWithTheSpeakersIdentifier) {
    FakeDialog dialog;
    // The probe sits two panels deep: outer holds inner, and inner holds the probe.
    MPanel outer(&dialog, 100, CRect(0, 0, 100, 100));
    auto* inner = new MPanel(&outer, 101, CRect(0, 0, 50, 50));
    outer.AddControl({std::unique_ptr<MObject>(inner), inner}, CONTROL_KIND_CONTROL);
    Probe* probe = AddProbe(*inner, 55, CRect(0, 0, 10, 10));

    // The notice reaches the dialog with the probe's id 55, not a panel's id, and the arguments 3
    // and −4 are unchanged. The dialog's result 7 comes back to the sender.
    EXPECT_EQ(probe->SendMessageW(NOTIFY_CLICK, 3, -4), 7);
    ASSERT_EQ(dialog.notices.size(), 1u);
    EXPECT_EQ(dialog.notices[0], (Notice{55, NOTIFY_CLICK, 3, -4}));

    Probe orphan(nullptr, 1, CRect());
    // A control with no parent has nowhere to send, and returns 0.
    EXPECT_EQ(orphan.SendMessageW(NOTIFY_CLICK), 0);
}

TEST(ControlTest, PanelLayoutTakesContentSizeFromLastChildAndScrollsWithinIt) {
    FakeDialog dialog;
    MPanel panel(&dialog, 10, CRect(100, 100, 200, 200));
    // Ids 1 and 2 are skipped when sizing, so the last other child, 31, sets the content to 350 −
    // 100 = 250 high and 150 − 100 = 50 wide.
    AddProbe(panel, 1, CRect(195, 100, 200, 900));  // a scroll-bar identifier never sizes the content
    AddProbe(panel, 30, CRect(100, 100, 400, 500));
    AddProbe(panel, 31, CRect(100, 100, 150, 350));  // the last one wins, even if smaller
    AddProbe(panel, 2, CRect(100, 195, 900, 200));
    panel.SetRect(panel.GetRect());
    EXPECT_EQ(panel.GetVirtualHeight(), 250);
    EXPECT_EQ(panel.GetVirtualWidth(), 50);

    // The bar's position runs over the content (250) in steps of 20; the panel shows the hidden 150 pixels
    // in proportion.
    struct Step {
        unsigned direction;
        int times;
        int expectedY;
        int handled;
    };
    // Each step moves the position 20 of 250, and the panel maps that onto its hidden 150 pixels:
    // 20 × 150 / 250 = 12. Twelve steps reach 144. The next is clamped to 150 and then returns 0.
    // Scrolling up from 150 gives 138. Scrolling up at the top returns 0.
    const Step steps[] = {{0, 1, 0, 0},   {1, 1, 12, 1},  {1, 1, 24, 1}, {1, 10, 144, 1},
                          {1, 1, 150, 1}, {1, 1, 150, 0}, {0, 1, 138, 1}};
    for (const Step& s : steps) {
        for (int i = 0; i < s.times; ++i)
            EXPECT_EQ(panel.OnControlScroll(0, s.direction, CPoint()), s.handled);
        EXPECT_EQ(panel.GetScrollY(), s.expectedY);
    }
    EXPECT_TRUE(panel.GetScrollVertical()->IsVisible());
    EXPECT_FALSE(panel.GetScrollHorizontal()->IsVisible());
    CPoint point(120, 120);
    EXPECT_EQ(panel.OnMousePointChange(point), 1);
    // A point is mapped into content coordinates by adding the scroll offset: 120 + 138 = 258.
    EXPECT_EQ(point, CPoint(120, 258));

    // With scrolling off, neither the wheel nor point mapping is handled.
    panel.SetEnableScroll(0);
    EXPECT_EQ(panel.OnControlScroll(0, 1, CPoint()), 0);
    point = CPoint(120, 120);
    EXPECT_EQ(panel.OnMousePointChange(point), 0);

    // Shrinking the content pulls the scroll position back into range.
    panel.SetEnableScroll(1);
    // The content shrinks to 120 high, leaving 20 hidden, so the offset of 138 is pulled back to
    // 20.
    panel.GetControl(31)->SetRect(CRect(100, 100, 150, 220));
    panel.SetRect(panel.GetRect());
    EXPECT_EQ(panel.GetScrollY(), 20);
    // Content that fits hides the bar and scrolls nothing.
    panel.GetControl(31)->SetRect(CRect(100, 100, 150, 180));
    panel.SetRect(panel.GetRect());
    EXPECT_EQ(panel.GetScrollY(), 0);
    EXPECT_FALSE(panel.GetScrollVertical()->IsVisible());
    EXPECT_EQ(panel.OnControlScroll(0, 1, CPoint()), 0);
}

TEST(ControlTest, DraggingThePanelsBarScrollsItsContentAndTellsNobodyElse) {
    FakeDialog dialog;
    MPanel panel(&dialog, 10, CRect(0, 0, 100, 100));
    // 400 pixels of content in a 100-pixel panel leaves 300 hidden.
    Probe* content = AddProbe(panel, 30, CRect(0, 0, 90, 400));
    panel.SetRect(panel.GetRect());
    const CRect thumb = panel.GetScrollVertical()->GetThumbRect();
    ASSERT_EQ(thumb, CRect(95, 0, 100, 50));  // a short track gives its thumb all but 50 pixels

    const CPoint grip(97, 10);
    // The press at y = 10 falls on the thumb, which spans 0 to 50.
    panel.OnLButtonDown(0, grip);
    panel.OnMouseMove(0, CPoint(97, 35));
    panel.OnLButtonUp(0, CPoint(97, 35));
    // 25 of the track's free 50 pixels: half of the hidden 300.
    EXPECT_EQ(panel.GetScrollY(), 150);
    // The bar's position change is handled by the panel itself, so the dialog gets no notice.
    EXPECT_TRUE(dialog.notices.empty());
    // The bar itself stays where it is; the content under it moved.
    CPoint point(50, 50);
    // 50 + 150 = 200. Scrolling offsets the mapping, and the child's own rectangle stays as it
    // was.
    panel.OnMousePointChange(point);
    EXPECT_EQ(point, CPoint(50, 200));
    EXPECT_EQ(content->GetRect(), CRect(0, 0, 90, 400));
}

TEST(ControlTest, PanelPassesEnabledStateToChildrenThatDiffer) {
    FakeDialog dialog;
    MPanel panel(&dialog, 10, CRect(0, 0, 100, 100));
    Probe* on = AddProbe(panel, 20, CRect(0, 0, 10, 10));
    Probe* off = AddProbe(panel, 21, CRect(0, 0, 10, 10));
    // `off` is disabled on its own first, so the two children differ before the panel changes.
    off->SetControlEnabled(0);
    panel.SetEnabled(0);
    EXPECT_FALSE(on->IsEnabled());
    EXPECT_FALSE(off->IsEnabled());
    // Re-enabling the panel also enables `off`, which had been disabled separately.
    panel.SetEnabled(1);
    EXPECT_TRUE(on->IsEnabled());
    EXPECT_TRUE(off->IsEnabled());
}

TEST(ControlTest, DrawsAreasThenItselfThenChildrenInListOrderSkippingHidden) {
    Bitmap target(100, 100);
    Canvas canvas(target);
    FakeDialog dialog;
    std::vector<unsigned> log;
    Probe root(&dialog, 1, CRect(0, 0, 100, 100));
    root.drawLog = &log;
    for (auto [id, kind, visible] : {std::tuple{10u, CONTROL_KIND_CONTROL, 1},
                                     {11u, CONTROL_KIND_AREA, 1},
                                     {12u, CONTROL_KIND_CONTROL, 0},
                                     {13u, CONTROL_KIND_CONTROL, 1},
                                     {14u, CONTROL_KIND_AREA, 0}}) {
        Probe* p = AddProbe(root, id, CRect(0, 0, 50, 50), kind);
        p->drawLog = &log;
        p->SetControlVisible(visible);
    }
    AddProbe(root, 15, CRect(60, 60, 70, 70))->drawLog = &log;
    root.Draw(canvas, CRect(0, 0, 55, 55));  // 15 lies outside the clip
    // Visible areas are drawn first (11; 14 is hidden), then the root itself (1), then visible
    // controls in list order (10, 13). 12 is hidden and 15 lies outside the clip.
    EXPECT_EQ(log, (std::vector<unsigned>{11, 1, 10, 13}));
}

TEST(ControlTest, LaterOverlappingSiblingIsDrawnOnTopAndLosesItsCacheWithTheEarlierOne) {
    Bitmap target(40, 40);
    Canvas canvas(target);
    FakeDialog dialog;
    FakeHost host;
    MPanel panel(&dialog, 1, CRect(0, 0, 40, 40));
    panel.SetManager(&host);
    panel.InitControl(&host);
    Probe* below = AddProbe(panel, 10, CRect(0, 0, 20, 20));
    Probe* above = AddProbe(panel, 11, CRect(10, 10, 30, 30));
    Probe* apart = AddProbe(panel, 12, CRect(30, 0, 40, 10));
    below->colour = 0xFFFF0000;
    above->colour = 0xFF0000FF;
    panel.Draw(canvas, panel.GetRect());
    // At (15,15) the two siblings overlap and the later one, blue, is on top. At (5,5) only the
    // red one covers.
    EXPECT_EQ(target.Pixel(15, 15), 0xFF0000FFu);
    EXPECT_EQ(target.Pixel(5, 5), 0xFFFF0000u);

    // Invalidating the lower sibling also drops the cache of the one overlapping it. The sibling
    // that lies apart keeps its cache.
    below->UpdateControl(1, 0);
    EXPECT_FALSE(below->GetUpdate());
    EXPECT_FALSE(above->GetUpdate());
    EXPECT_TRUE(apart->GetUpdate());
    above->UpdateControl(1, 0);  // the earlier sibling keeps its cache
    apart->SetUpdate(1, 0);
    panel.Draw(canvas, panel.GetRect());
    below->SetUpdate(1, 0);
    // Invalidating the later sibling leaves the earlier one cached. The host is then asked to
    // repaint the panel's rectangle.
    above->UpdateControl(1, 0);
    EXPECT_TRUE(below->GetUpdate());
    ASSERT_FALSE(host.invalid.empty());
    EXPECT_EQ(host.invalid.back(), (Update{panel.GetRect(), 1, nullptr}));
}

TEST(ControlTest, DrawingIsCachedUntilInvalidatedOrResized) {
    Bitmap target(50, 50);
    Canvas canvas(target);
    FakeDialog dialog;
    Probe probe(&dialog, 1, CRect(5, 5, 25, 25));
    struct Step {
        const char* name;
        std::function<void()> before;
        int paints;
    };
    // `paints` counts real paints; a draw served from the cache leaves it unchanged. A resize
    // repaints, and a hidden control is not drawn at all.
    const Step steps[] = {
        {"first draw", [] {}, 1},
        {"cached", [] {}, 1},
        {"invalidated", [&] { probe.SetUpdate(0, 0); }, 2},
        {"cached again", [] {}, 2},
        {"resized", [&] { probe.SetControlRect(CRect(5, 5, 35, 35)); }, 3},
        {"hidden", [&] { probe.SetControlVisible(0); }, 3},
        // A change made while hidden shows once the control does.
        {"changed while hidden, shown",
         [&] {
             probe.UpdateControl(1, 0);
             probe.SetControlVisible(1);
         },
         4},
        {"hidden again", [&] { probe.SetControlVisible(0); }, 4},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.before();
        target.Clear(0);
        probe.Draw(canvas, CRect(0, 0, 50, 50));
        EXPECT_EQ(probe.paints, s.paints);
    }
    probe.SetControlVisible(1);
    target.Clear(0);
    probe.Draw(canvas, CRect(0, 0, 50, 50));
    // A pixel inside the resized rectangle carries the cached paint; one outside it stays cleared.
    EXPECT_EQ(target.Pixel(30, 30), 0xFF102030u);  // composited from the cache
    EXPECT_EQ(target.Pixel(40, 40), 0u);
}

TEST(ControlTest, GetControlSearchesDepthFirstControlsBeforeAreas) {
    FakeDialog dialog;
    Probe root(&dialog, 1, CRect());
    Probe* area = AddProbe(root, 7, CRect(), CONTROL_KIND_AREA);
    Probe* first = AddProbe(root, 2, CRect());
    Probe* nested = AddProbe(*first, 7, CRect());
    Probe* later = AddProbe(root, 7, CRect());
    AddProbe(*area, 8, CRect());
    // Id 7 is found nested under `first` before `later`, and before the area that was added first,
    // because the search goes depth-first through controls before areas.
    EXPECT_EQ(root.GetControl(7), nested);
    EXPECT_EQ(root.GetControl(2), first);
    // Id 8 exists only under an area, and is still found.
    EXPECT_NE(root.GetControl(8), nullptr);
    EXPECT_EQ(root.GetControl(99), nullptr);
    root.RemoveControl(first);
    // With `first` removed, the next match for 7 is the later sibling.
    EXPECT_EQ(root.GetControl(7), later);
}

TEST(ControlTest, RemovalUnlinksTheControlAndItsDescendantsEverywhere) {
    FakeDialog dialog;
    FakeHost host;
    Probe root(&dialog, 1, CRect(0, 0, 100, 100));
    root.SetManager(&host);
    Probe* child = AddProbe(root, 2, CRect());
    Probe* grandchild = AddProbe(*child, 3, CRect());
    Probe* area = AddProbe(*child, 4, CRect(), CONTROL_KIND_AREA);
    for (Probe* p : {child, grandchild, area}) p->SetManager(&host);
    root.SetActiveChild(child);
    child->SetActiveChild(grandchild);
    host.focus = child;
    host.hover = grandchild;

    const int before = Probe::alive;
    root.RemoveControl(child);
    // Removing `child` destroys three Probes: the child, its grandchild and its area.
    EXPECT_EQ(Probe::alive, before - 3);
    EXPECT_EQ(root.GetActiveChild(), nullptr);
    // Focus and hover pointing at the removed subtree are cleared, and each removed control is
    // reported to the host as forgotten.
    EXPECT_EQ(host.focus, nullptr);
    EXPECT_EQ(host.hover, nullptr);
    std::vector<MControl*> forgotten = host.forgotten;
    for (MControl* c :
         {static_cast<MControl*>(child), static_cast<MControl*>(grandchild), static_cast<MControl*>(area)})
        EXPECT_NE(std::find(forgotten.begin(), forgotten.end(), c), forgotten.end());
    EXPECT_TRUE(root.GetControls().empty());

    // Removing a control that is already gone, or null, must do nothing.
    root.RemoveControl(child);  // already gone: nothing happens
    root.RemoveControl(nullptr);
}

TEST(ControlTest, ForgetDescendantClearsActiveChildrenAllTheWayDown) {
    FakeDialog dialog;
    Probe root(&dialog, 1, CRect());
    Probe* child = AddProbe(root, 2, CRect());
    Probe* grandchild = AddProbe(*child, 3, CRect());
    child->SetActiveChild(grandchild);
    root.SetActiveChild(child);
    // Only the chain below the forgotten control is cleared. `child` is itself not forgotten, so
    // it stays the root's active child.
    root.ForgetDescendant(grandchild);
    EXPECT_EQ(child->GetActiveChild(), nullptr);
    EXPECT_EQ(root.GetActiveChild(), child);
}

// Handlers that delete controls while a notification or a list walk is running: the dying controls leave
// their lists at once and are destroyed only after the outermost dispatch. ASan catches any use after free.
TEST(ControlTest, HandlersMayDeleteControlsDuringNotificationsAndWalks) {
    struct Case {
        const char* name;
        std::function<void(MPanel&, Probe*, Probe*)> run;
        int removed;
    };
    const Case cases[] = {
        {"handler deletes the sender",
         [](MPanel& panel, Probe* a, Probe*) {
             // The handler removes the sender while the sender's own notification is still
             // running.
             static_cast<FakeDialog*>(panel.GetParantObject())->onNotice = [&panel, a](const Notice&) {
                 const int alive = Probe::alive;
                 panel.RemoveControl(a);
                 EXPECT_EQ(Probe::alive, alive);  // still alive while its notification runs
             };
             a->SendMessageW(NOTIFY_CLICK);
         },
         1},
        {"handler clears the whole panel",
         [](MPanel& panel, Probe* a, Probe*) {
             static_cast<FakeDialog*>(panel.GetParantObject())->onNotice = [&panel](const Notice&) {
                 // Both probes are removed from inside the handler, so the count drops by 2.
                 panel.ClearAllControls();
             };
             a->SendMessageW(NOTIFY_CLICK);
         },
         2},
        {"drawing removes a later sibling",
         [](MPanel& panel, Probe* a, Probe* b) {
             bool bDrawn = false;
             b->onDraw = [&bDrawn](Probe&) { bDrawn = true; };
             // `a` is drawn before `b`. Removing `b` during that draw means the walk no longer
             // reaches it.
             a->onDraw = [&panel, b](Probe&) {
                 panel.RemoveControl(b);
                 EXPECT_TRUE(b->IsRemoved());  // out of the list, not yet freed
             };
             Bitmap target(50, 50);
             Canvas canvas(target);
             panel.Draw(canvas, panel.GetRect());
             EXPECT_FALSE(bDrawn);
         },
         1},
        {"window message walk removes itself and adds a control",
         [](MPanel& panel, Probe* a, Probe*) {
             // A message walk in which the visited control removes itself and adds another: one
             // removed, one added, so the net change is 0.
             a->onWindowMessage = [&panel](Probe& self) {
                 panel.RemoveControl(&self);
                 AddProbe(panel, 40, CRect());
             };
             // 0x9999 is a message nobody handles, so the walk returns 0.
             EXPECT_EQ(panel.OnWindowMessage(0x9999, 0, 0), 0);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDialog dialog;
        {
            MPanel panel(&dialog, 1, CRect(0, 0, 50, 50));
            Probe* a = AddProbe(panel, 10, CRect(0, 0, 20, 20));
            Probe* b = AddProbe(panel, 11, CRect(10, 10, 30, 30));
            const int before = Probe::alive;
            c.run(panel, a, b);
            EXPECT_EQ(Probe::alive, before - c.removed);
        }
        // Every probe, including any added during a case, is freed when the panel goes out of
        // scope.
        EXPECT_EQ(Probe::alive, 0);
    }
}

TEST(ControlTest, PanelFactoryAttachesOnlyWhenThePanelIsAttached) {
    static bool registered = ControlRegistry::Register(L"TestControlProbe", FactoryScope::Panel, MakeProbe);
    ASSERT_TRUE(registered);
    FakeDialog dialog;
    FakeHost host;
    MPanel panel(&dialog, 1, CRect(0, 0, 50, 50));
    // Created before the panel is attached, so the control gets no manager, though its parent is
    // already the panel.
    MControl* early = panel.CreateControl(L"TestControlProbe", 5, CRect(), L"t", 1, 1);
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->GetManager(), nullptr);
    EXPECT_EQ(early->GetParantObject(), &panel);

    panel.SetManager(&host);
    panel.InitControl(&host);
    // After attaching, a newly created area gets the panel's manager straight away.
    MControl* area = panel.CreateArea(L"TestControlProbe", 6, CRect(), nullptr, 1, 1);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetManager(), &host);
    EXPECT_EQ(panel.GetAreas(), std::vector<MControl*>{area});
    // The panel's own two scroll bars come first in its control list, ahead of the control created
    // earlier.
    const std::vector<MControl*> children{panel.GetScrollVertical(), panel.GetScrollHorizontal(), early};
    EXPECT_EQ(panel.GetControls(), children);
    EXPECT_EQ(panel.GetScrollVertical()->GetManager(), &host);

    EXPECT_EQ(panel.CreateControl(L"", 7, CRect(), nullptr, 1, 1), nullptr);
    EXPECT_EQ(panel.CreateControl(L"NoSuchControl", 7, CRect(), nullptr, 1, 1), nullptr);
    const int alive = Probe::alive;
    // A list kind of 5 is not one the panel knows. The call fails, and the probe the factory built
    // is destroyed.
    EXPECT_EQ(panel.CreateControl(5, &panel, L"TestControlProbe", 8, CRect(), nullptr, 1, 1), nullptr);
    EXPECT_EQ(Probe::alive, alive);  // an unknown list kind leaks nothing
}

TEST(ControlTest, ImagesNeedAManagerAndSurviveZeroFrames) {
    FakeDialog dialog;
    FakeHost host;
    Probe probe(&dialog, 1, CRect(0, 0, 10, 10));
    // Without a manager there is nothing to load the image from, so SetImage fails.
    EXPECT_EQ(probe.SetImage(L"skin.png", 4), 0);
    probe.SetManager(&host);
    EXPECT_EQ(probe.SetImage(L"missing.png", 4), 0);  // the host finds nothing
    host.image = Bitmap(80, 20);
    struct Case {
        int frames;
        int frameWidth;
    };
    // An 80 × 20 image split into 4 frames gives 20-pixel frames. Zero or negative frame counts
    // keep the full 80-pixel width.
    for (const Case& c : {Case{4, 20}, Case{0, 80}, Case{-3, 80}}) {
        EXPECT_EQ(probe.SetImage(L"skin.png", c.frames), 1);
        EXPECT_EQ(probe.GetFrameWidth(), c.frameWidth);
        EXPECT_EQ(probe.GetImageHeight(), 20);
    }
    // The resource form with 2 frames gives 80 / 2 = 40.
    EXPECT_EQ(probe.SetImage(7, L"PNG", 2), 1);
    EXPECT_EQ(probe.GetFrameWidth(), 40);
}

TEST(ControlTest, ShortcutCursorTooltipAndFocus) {
    FakeDialog dialog;
    FakeHost host;
    Probe probe(&dialog, 4, CRect(0, 0, 10, 10));
    probe.SetManager(&host);
    EXPECT_EQ(probe.OnControlKeyDown('A', 1, 0), 0);
    probe.SetShortcut('A', 2);
    // The shortcut fires only when the key and the modifier value 2 both match.
    EXPECT_EQ(probe.OnControlKeyDown('A', 1, 2), 1);
    EXPECT_EQ(probe.OnControlKeyDown('A', 1, 0), 0);
    EXPECT_EQ(probe.OnControlKeyDown('B', 1, 2), 0);

    struct CursorCase {
        const wchar_t* name;
        int id;
    };
    // An unknown name leaves the previous cursor id in place, so `bogus` still reads as the id set
    // by `hand`.
    for (const CursorCase& c : {CursorCase{L"hand", 32649}, CursorCase{L"bogus", 32649},
                                CursorCase{L"sizens", 32645}, CursorCase{L"arrow", 32512}}) {
        probe.SetCursorEx(c.name);
        EXPECT_EQ(probe.GetCursor(), c.id);
    }
    // The rectangle's right edge is exclusive, so x = 10 is outside a control whose rectangle ends
    // at 10.
    EXPECT_EQ(probe.OnControlSetCursor(0, CPoint(10, 5)), 0);  // right edge is outside
    EXPECT_EQ(probe.OnControlSetCursor(0, CPoint(9, 5)), 1);
    // The host receives the id last set, from `arrow`.
    EXPECT_EQ(host.cursor, 32512);

    probe.SetTooltip(L"tip", CRect());
    // The tooltip is recorded under the control's id 4, and clearing it resets the owner to 0.
    EXPECT_EQ(host.tooltipOwner, 4u);
    probe.ClearTooltip();
    EXPECT_EQ(host.tooltipOwner, 0u);
    probe.AddMTimer();
    EXPECT_EQ(host.animated, std::vector<MControl*>{&probe});
    host.focus = &probe;
    EXPECT_TRUE(probe.IsFocusControl());
}

TEST(ControlTest, HitTestFindsTheTopMostControlAndDescendsIntoScrolledPanels) {
    FakeDialog dialog;
    MPanel root(&dialog, 1, CRect(0, 0, 200, 200));
    Probe* below = AddProbe(root, 10, CRect(0, 0, 50, 50));
    Probe* above = AddProbe(root, 11, CRect(25, 25, 75, 75));
    Probe* mute = AddProbe(root, 12, CRect(60, 0, 100, 20));
    mute->SetRresponse(0);
    auto* panel = new MPanel(&root, 13, CRect(100, 100, 150, 150));
    root.AddControl({std::unique_ptr<MObject>(panel), panel}, CONTROL_KIND_CONTROL);
    Probe* inPanel = AddProbe(*panel, 20, CRect(100, 100, 150, 200));
    Probe* deep = AddProbe(*panel, 21, CRect(100, 160, 150, 200));
    panel->SetRect(panel->GetRect());
    // The content is 100 pixels in a 50-pixel panel, leaving 50 hidden. Two scroll steps move it
    // up by 20.
    panel->OnControlScroll(0, 1, CPoint());  // content moves up by 2 x 20 / 100 of its hidden 50 pixels
    panel->OnControlScroll(0, 1, CPoint());
    Probe* hidden = AddProbe(root, 14, CRect(0, 0, 10, 10));
    hidden->SetControlVisible(0);

    struct Case {
        CPoint point;
        MControl* expected;
    };
    // (30,30) and (50,50) go to the later `above`; `below` ends at 50, exclusive. (70,10) hits
    // only the non-responding control, which gives null. Inside the panel, y is shifted by 20: 120
    // → 140 lands in `inPanel`, and 145 → 165 lands in the later `deep`. (150,150) is past the
    // panel's exclusive edge.
    const Case cases[] = {
        {{5, 5}, below},       {{30, 30}, above},  {{70, 10}, nullptr},   {{50, 50}, above},
        {{120, 120}, inPanel}, {{120, 145}, deep}, {{150, 150}, nullptr}, {{199, 199}, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(root.FindControlAt(c.point), c.expected) << c.point.x << "," << c.point.y;

    // GetTopControl climbs parents up to the root panel, not to the dialog above it.
    EXPECT_EQ(deep->GetTopControl(), &root);
    EXPECT_EQ(root.GetTopControl(), &root);
}

TEST(ControlTest, PositionItemModes) {
    struct Case {
        POSITION_ITEM item;
        int expected;
    };
    // With a span of 100 to 200: {0,0,5} gives 105 and {0,1,5} gives 195, 5 in from each end. Mode
    // 1 lands 5 either side of 150. Mode 2 at 150 expects 200, the end of the span.
    const Case cases[] = {
        {{0, 0, 5}, 105},
        {{0, 1, 5}, 195},
        {{1, 0, 5}, 155},
        {{1, 1, 5}, 145},
        {{2, 0, 50}, 150},
        {{2, 0, 150}, 200},
        {{3, 0, 5}, 0},
        // Values a layout file may hold that no int can: saturated, never cast as they are.
        {{0, 0, 1e30f}, INT_MAX},
        {{0, 1, 1e30f}, INT_MIN},
        {{1, 0, -1e30f}, INT_MIN},
        {{0, 0, std::numeric_limits<float>::quiet_NaN()}, 0},
        {{2, 0, -1e30f}, INT_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(MControl::PositionItem2Value(c.item, 100, 200), c.expected);
}

TEST(ControlTest, ParentVisibilityStopsAtTheDialog) {
    FakeDialog dialog;
    MPanel panel(&dialog, 1, CRect());
    Probe* probe = AddProbe(panel, 2, CRect());
    EXPECT_TRUE(probe->IsParentVisible());
    // Hiding the panel makes its child report an invisible parent, even though the child itself is
    // still visible.
    panel.SetControlVisible(0);
    EXPECT_FALSE(probe->IsParentVisible());
    Probe orphan(nullptr, 3, CRect());
    // A control with no parent at all reports false.
    EXPECT_FALSE(orphan.IsParentVisible());
}

}  // namespace
}  // namespace Orv
