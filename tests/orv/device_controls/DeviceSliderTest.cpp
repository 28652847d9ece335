// The DPI slider and the lighting slider: the pointer-to-value table at both ends, a range of 0 and a track
// of no pixels, the thumb the pointer finds being the thumb drawn, and images that are missing or empty.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "../../orv/device_controls/SliderTrack.h"
#include "orv/ControlFactory.h"
#include "orv/DPISlider.h"
#include "orv/LightSlider.h"
#include "orv/Notify.h"
#include "orv/controls/DisplayTestSupport.h"
#include "orv/core/ControlTestSupport.h"

namespace Orv {
namespace {

using ControlTest::Notice;

template <class T>
struct Made {
    MadeControl made;
    T* control = nullptr;
};

template <class T>
Made<T> Make(DisplayTest::Dialog& dialog, const wchar_t* name, CRect rect) {
    Made<T> m;
    m.made = ControlRegistry::Make(FactoryScope::Dialog, name, ControlArgs{&dialog, 98, rect});
    m.control = dynamic_cast<T*>(m.made.control);
    return m;
}

// Every pixel of the bitmap outside rect is untouched (transparent).
bool NothingOutside(const Bitmap& bitmap, const CRect& rect) {
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            if (!rect.PtInRect({x, y}) && bitmap.PixelPremultiplied(x, y) != 0) return false;
    return true;
}

TEST(SliderTrackTest, PositionsAndPixelsUndoEachOtherAndNeverDivideByZero) {
    for (int position = 0; position <= 255; ++position)
        EXPECT_EQ(track::PositionAt(track::OffsetOf(position, 736, 255), 736, 255, -1), position) << position;
    EXPECT_EQ(track::OffsetOf(7, 0, 255), 0);
    EXPECT_EQ(track::OffsetOf(7, 736, 0), 0);
    EXPECT_EQ(track::PositionAt(300, 0, 255, 9), 9);
    EXPECT_EQ(track::PositionAt(300, 736, 0, 0), 0);
    EXPECT_EQ(track::OffsetOf(INT_MAX, 1000, INT_MAX), 1000);
    EXPECT_EQ(track::PositionAt(1000, 1000, (long long)INT_MAX * 2, 0), (long long)INT_MAX * 2);
}

// The DPI page's slider: values 1 ... 256 on the ruler from x = 100 to x = 836 of a control 936 wide.
TEST(DPISliderTest, PointerToValueTableAtBothEnds) {
    struct Step {
        const char* name;
        int x;         // relative to the control
        int position;  // afterwards
        std::vector<Notice> notices;
    };
    const Step steps[] = {
        {"the ruler's left end", 100, 0, {{98, NOTIFY_POSITION, 1, 0}}},
        {"left of the ruler", 3, 0, {}},
        {"one step in", 103, 1, {{98, NOTIFY_POSITION, 2, 0}}},
        {"the middle", 468, 128, {{98, NOTIFY_POSITION, 129, 0}}},
        {"the ruler's right end", 836, 255, {{98, NOTIFY_POSITION, 256, 0}}},
        {"right of the ruler", 930, 255, {}},
    };
    DisplayTest::Dialog dialog;
    auto m = Make<DPISlider>(dialog, L"DPISlider", CRect(20, 30, 956, 130));
    ASSERT_NE(m.control, nullptr);
    DPISlider& slider = *m.control;
    EXPECT_EQ(slider.GetMinimum(), 1);
    EXPECT_EQ(slider.GetMaximum(), 256);
    EXPECT_EQ(slider.GetTrackRect(), CRect(120, 70, 856, 100));
    slider.SetProgress(100);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        dialog.notices.clear();
        slider.MoveThumbPos(CPoint(20 + s.x, 60));
        EXPECT_EQ(slider.GetPosition(), s.position);
        EXPECT_EQ(dialog.notices, s.notices);
        // The thumb is centred on its value, below the ruler.
        const CRect thumb = slider.GetThumbRect();
        EXPECT_EQ(thumb.left + thumb.Width() / 2, 120 + track::OffsetOf(s.position, 736, 255));
        EXPECT_EQ(thumb.top, 30 + 70);
    }

    // The program's values: 1 is the left end, 257 and more the right end, below 1 is ignored.
    dialog.notices.clear();
    EXPECT_EQ(slider.SetProgress(1), 0);
    EXPECT_EQ(slider.GetThumbRect().left + 8, 120);
    EXPECT_EQ(slider.SetProgress(0), 0);
    EXPECT_EQ(slider.SetProgress(-5), 0);
    EXPECT_EQ(slider.SetProgress(257), 255);
    EXPECT_EQ(slider.SetProgress(INT_MAX), 255);
    EXPECT_EQ(slider.GetThumbRect().left + 8, 856);
    EXPECT_EQ(slider.SetProgress(32), 31);
    EXPECT_TRUE(dialog.notices.empty()) << "the program's own changes raise nothing";

    // A press jumps the thumb and drags it; the release raises the click.
    dialog.notices.clear();
    slider.OnControlLButtonDown(0, CPoint(20 + 100, 80));
    slider.OnControlMouseMove(MouseKey::Left, CPoint(2000, 80));
    slider.OnControlMouseMove(MouseKey::Left, CPoint(3000, 80));
    slider.OnControlLButtonUp(0, CPoint(3000, 80));
    EXPECT_EQ(dialog.notices,
              (std::vector<Notice>{
                  {98, NOTIFY_POSITION, 1, 0}, {98, NOTIFY_POSITION, 256, 0}, {98, NOTIFY_CLICK, 0, 0}}));
}

// A range of 0 keeps every position at the left end; a track of no pixels keeps the position wherever the
// pointer goes. Nothing is raised, nothing divides by zero and nothing is drawn outside the control.
TEST(DeviceSliderTest, ARangeOfZeroAndATrackOfNoPixels) {
    struct Case {
        const char* name;
        const wchar_t* type;
        CRect rect;
        int minimum, maximum;
    };
    const Case cases[] = {
        {"DPI slider, range 0", L"DPISlider", CRect(0, 0, 936, 100), 5, 5},
        {"DPI slider, maximum below the minimum", L"DPISlider", CRect(0, 0, 936, 100), 9, 3},
        {"DPI slider, 200 pixels: no room for a ruler", L"DPISlider", CRect(0, 0, 200, 100), 1, 256},
        {"DPI slider, no size at all", L"DPISlider", CRect(0, 0, 0, 0), 1, 256},
        {"light slider, range 0", L"LightSlider", CRect(0, 0, 300, 24), 0, 0},
        {"light slider, as narrow as its thumb", L"LightSlider", CRect(0, 0, 10, 24), 0, 255},
        {"light slider, no size at all", L"LightSlider", CRect(0, 0, 0, 0), 0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayTest::Dialog dialog;
        auto m = Make<DeviceSlider>(dialog, c.type, c.rect);
        ASSERT_NE(m.control, nullptr);
        DeviceSlider& slider = *m.control;
        slider.SetRange(c.minimum, c.maximum);
        const int before = slider.GetPosition();
        for (int x : {-50, 0, 5, 150, 5000}) {
            slider.OnControlLButtonDown(0, CPoint(x, 10));
            slider.OnControlMouseMove(MouseKey::Left, CPoint(x, 10));
            EXPECT_EQ(slider.GetPosition(), before) << x;
            slider.OnControlLButtonUp(0, CPoint(x, 10));
        }
        for (const Notice& n : dialog.notices) EXPECT_EQ(n.code, NOTIFY_CLICK);
        EXPECT_GE(slider.GetTrackRect().Width(), 0);
        slider.SetProgress(c.maximum);
        Bitmap drawn = DisplayTest::Render(slider, 1000, 200);
        EXPECT_TRUE(NothingOutside(drawn, c.rect));
    }
}

// The lighting page's slider: 0 ... 10 at 5 at first; SetProgress caps at maximum − minimum and ignores
// what lies below the minimum; a drag past the end stops there and says so once.
TEST(LightSliderTest, ProgressAndDragStopAtTheEnds) {
    DisplayTest::Dialog dialog;
    auto m = Make<LightSlider>(dialog, L"LightSlider", CRect(0, 0, 210, 24));
    ASSERT_NE(m.control, nullptr);
    LightSlider& slider = *m.control;
    EXPECT_EQ(slider.GetPosition(), 5);
    EXPECT_EQ(slider.SetProgress(-3), 5);
    EXPECT_EQ(slider.SetProgress(200), 10);
    slider.SetRange(20, 30);
    EXPECT_EQ(slider.GetPosition(), 10);
    EXPECT_EQ(slider.SetProgress(19), 10) << "below the minimum";
    EXPECT_EQ(slider.SetProgress(25), 5);
    EXPECT_EQ(slider.SetProgress(35), 10) << "capped at maximum - minimum, not at the maximum";
    slider.SetProgress(20);
    dialog.notices.clear();
    slider.OnControlLButtonDown(0, CPoint(5, 12));
    for (int x = 100; x <= 400; x += 50) slider.OnControlMouseMove(MouseKey::Left, CPoint(x, 12));
    slider.OnControlLButtonUp(0, CPoint(400, 12));
    int atEnd = 0;
    for (const Notice& n : dialog.notices)
        if (n.code == NOTIFY_POSITION && n.wParam == 30) ++atEnd;
    EXPECT_EQ(atEnd, 1);
    EXPECT_EQ(slider.GetPosition(), 10);
    EXPECT_EQ(dialog.notices.back().code, unsigned(NOTIFY_CLICK));
}

class DeviceSliderImageTest : public DisplayTest::SkinFolderTest {};

// The thumb the pointer finds is the thumb drawn, whatever the image's shape; images that are missing,
// empty or narrower than their frames leave a usable slider with its marker and rail.
TEST_F(DeviceSliderImageTest, TheThumbFoundIsTheThumbDrawnAndBadImagesAreRefused) {
    ControlTest::FakeHost host;
    DisplayTest::Dialog dialog;
    auto m = Make<LightSlider>(dialog, L"LightSlider", CRect(0, 0, 200, 30));
    ASSERT_NE(m.control, nullptr);
    LightSlider& slider = *m.control;
    EXPECT_EQ(slider.SetThumbImage(L"img_lightslider_bar.png"), 0) << "no window yet";
    slider.SetManager(&host);

    EXPECT_EQ(slider.SetThumbImage(L"missing.png"), 0);
    EXPECT_EQ(slider.SetImage(L"missing.png", 1), 0);
    EXPECT_FALSE(slider.HasThumbImage());
    EXPECT_FALSE(slider.HasTrackImage());
    EXPECT_EQ(slider.GetThumbRect().Width(), 10);
    Bitmap plain = DisplayTest::Render(slider, 300, 60);
    EXPECT_TRUE(NothingOutside(plain, slider.GetRect()));

    // A thumb taller than wide (8 x 14): the box found by the pointer is 8 x 14, its bottom 2 pixels up.
    host.image = Bitmap(8, 14);
    host.image.Clear(0xFF00FF00);
    EXPECT_EQ(slider.SetThumbImage(L"thumb.png"), 1);
    slider.SetProgress(5);
    const CRect thumb = slider.GetThumbRect();
    EXPECT_EQ(thumb.Width(), 8);
    EXPECT_EQ(thumb.Height(), 14);
    EXPECT_EQ(thumb.bottom, 28);
    const Bitmap drawn = DisplayTest::Render(slider, 300, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 300; ++x)
            if (drawn.Pixel(x, y) == 0xFF00FF00) {
                EXPECT_TRUE(thumb.PtInRect({x, y})) << x << "," << y;
            }
    EXPECT_EQ(drawn.Pixel(thumb.left, thumb.top), 0xFF00FF00);
    EXPECT_EQ(drawn.Pixel(thumb.right - 1, thumb.bottom - 1), 0xFF00FF00);
    slider.OnControlMouseMove(0, CPoint(thumb.left, thumb.top));
    EXPECT_EQ(slider.GetState(), 1);
    slider.OnControlMouseMove(0, CPoint(thumb.left, thumb.top - 1));
    EXPECT_EQ(slider.GetState(), 0);

    // The DPI slider: a strip narrower than its frames is refused, and so is an empty background file.
    auto d = Make<DPISlider>(dialog, L"DPISlider", CRect(0, 0, 936, 100));
    ASSERT_NE(d.control, nullptr);
    d.control->SetManager(&host);
    host.image = Bitmap(2, 13);
    host.image.Clear(0xFFFFFFFF);
    EXPECT_EQ(d.control->SetImage(L"img_dpi_bar.png", 3), 0);
    EXPECT_EQ(d.control->GetThumbRect().Width(), 16);
    host.image = Bitmap();
    EXPECT_EQ(d.control->SetImage(L"img_dpi_bar.png", 1), 0);
    Write(L"empty.png", {});
    EXPECT_EQ(d.control->SetBkgImage(L"empty.png"), 0);
    EXPECT_EQ(d.control->SetBkgImage(L"missing.png"), 0);
    EXPECT_EQ(d.control->SetBkgImage(nullptr), 0);
    Bitmap tiny(1, 1);
    tiny.Clear(0xFF808080);
    EXPECT_EQ(d.control->SetBkgImage(WritePng(L"tiny.png", tiny)), 1);
    Bitmap ruler = DisplayTest::Render(*d.control, 1000, 200);
    EXPECT_TRUE(NothingOutside(ruler, d.control->GetRect()));
}

}  // namespace
}  // namespace Orv
