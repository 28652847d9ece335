// The bubble tips of the help and image buttons: shown while the pointer is on the button, hidden when it
// leaves, and a button never hides a bubble it does not own.
#include <gtest/gtest.h>

#include "orv/ImageButton.h"
#include "orv/PaintManager.h"
#include "orv/paint/PaintTestSupport.h"

namespace OrvPaintTest {
namespace {

class ButtonBubbleTest : public PaintTest {};

TEST_F(ButtonBubbleTest, HoverShowsTheTitleAndLeavingHidesIt) {
    struct Case {
        const wchar_t* cls;
        const wchar_t* title;
        bool shown;
    };
    const Case cases[] = {
        {L"CHelpButton", L"Lift-off distance", true},
        {L"CHelpButton", L"", false},  // nothing to say: no bubble
        {L"CImageButton", L"More", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.cls) + " '" + ToUtf8(c.title) + "'");
        PaintDialog dialog;
        dialog.Make();
        MControl* button = dialog.CreateControl(c.cls, 9, {10, 10, 34, 34}, c.title, 1, 1);
        ASSERT_NE(button, nullptr);
        if (auto* image = dynamic_cast<CImageButton*>(button)) image->SetAlrBladderMode(AIRBLADDER_RIGHT);
        PaintManager& manager = dialog.GetPaintManager();
        Input(dialog, Msg::MouseMove, {20, 20});
        EXPECT_EQ(manager.GetAirBladderOwner(), c.shown ? 9 : 0);
        Input(dialog, Msg::MouseMove, {300, 200});
        EXPECT_EQ(manager.GetAirBladderOwner(), 0);
    }
}

}  // namespace
}  // namespace OrvPaintTest
