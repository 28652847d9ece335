#include <gtest/gtest.h>

#include "orv/DPIControl.h"
#include "orv/MComboBox.h"
#include "orv/MouseCtrl.h"
#include "support/PagesFixture.h"

namespace vantrel {
namespace {

using namespace Orv;

// A receiver whose mouse is heard only after the program started: the mouse connects through the
// receiver's news, not through an arrival.
class ReceiverPagesTest : public test::PagesFixture {
protected:
    ConnectionKind Link() const override { return kConnectionReceiver; }
};

TEST_F(ReceiverPagesTest, TheMouseHeardAfterTheStartHasItsPagesLoaded) {
    Settle();
    auto* buttons = Get<MouseCtrl>(89);
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->GetItemCount(), 6) << "the button page shows the model's buttons";
    auto* sleep = Get<MComboBox>(217);
    ASSERT_NE(sleep, nullptr);
    ASSERT_GE(sleep->GetCurSel(), 0) << "the performance page shows the profile's sleep time";
    EXPECT_EQ(std::to_wstring(sleep->GetCurData()), Stored(L"sleep_light"));
    auto* stages = Get<DPIControl>(97);
    ASSERT_NE(stages, nullptr);
    EXPECT_EQ(std::to_wstring(stages->GetDPIValue(0)), Stored(L"dpi_group0_value"));
    EXPECT_EQ(Get<MComboBox>(162)->GetCount(), 7) << "the lighting page lists the profile's effects";
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

class PagesWithoutDeviceSideTest : public test::PagesFixture {};

// The window outlives its device side at the program's end; what its controls still say then must reach
// neither the gone worker nor the gone store.
TEST_F(PagesWithoutDeviceSideTest, ControlsReachNothingOnceTheDeviceSideHasGone) {
    side.reset();
    for (const auto& [id, code] : {std::pair{98u, Orv::NOTIFY_CLICK}, std::pair{162u, Orv::NOTIFY_CLICK},
                                   std::pair{220u, Orv::NOTIFY_CLICK}, std::pair{213u, Orv::NOTIFY_EDIT_END},
                                   std::pair{65u, Orv::NOTIFY_CLICK}})
        Notify(id, code);
    OrvTest::Drain();
    EXPECT_EQ(window->GetActions().queueTask, nullptr);
}

}  // namespace
}  // namespace vantrel
