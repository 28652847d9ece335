/*
 * Tests ControlRegistry, a process-wide table that maps a name and factory scope to a function
 * building a control, and how an MDialog uses it to create and own controls and areas. FakeControl
 * counts its live instances in a static, so ownership shows as that count falling back to zero
 * once the dialog is destroyed. RegisterFakes registers the test names once per process through a
 * function-local static, because a second registration of a name fails.
 */
#include <gtest/gtest.h>

#include "orv/ControlFactory.h"
#include "orv/MControl.h"
#include "orv/MDialog.h"
#include "orv/MObject.h"

namespace Orv {
namespace {

// A minimal control that counts its living instances, so the test sees who owns what.
class FakeControl : public MControl {
public:
    // A copy of the arguments is kept so tests can check what the dialog passed to the factory.
    explicit FakeControl(const ControlArgs& args)
        : MControl(args.parent, args.id, args.rect, args.visible, args.enabled), args(args) {
        ++alive;
    }
    ~FakeControl() override { --alive; }
    void DrawControl(Canvas&, CRect) override {}
    ControlArgs args;
    static inline int alive = 0;
};

// The owner and the control pointer refer to the same object here.
MadeControl MakeFake(const ControlArgs& args) {
    auto object = std::make_unique<FakeControl>(args);
    MControl* control = object.get();
    return {std::move(object), control};
}

// Hands over an owned object but no control pointer. The dialog must count this as a failure and
// still destroy the object, which the alive count checks.
MadeControl MakeBroken(const ControlArgs& args) {
    return {std::make_unique<FakeControl>(args), nullptr};
}

// The registry lives as long as the process, like the control families' own registrations, so the test
// names are registered once for every test and every repetition.
bool RegisterFakes() {
    static const bool registered =
        ControlRegistry::Register(L"TestFake", FactoryScope::Dialog | FactoryScope::Panel, MakeFake) &&
        ControlRegistry::Register(L"TestPanelOnly", FactoryScope::Panel, MakeFake) &&
        ControlRegistry::Register(L"TestBroken", FactoryScope::Dialog, MakeBroken);
    return registered;
}

TEST(ControlFactoryTest, RegistrationRules) {
    ASSERT_TRUE(RegisterFakes());
    // A name already taken, an empty or null name, and a null factory are all refused.
    EXPECT_FALSE(ControlRegistry::Register(L"TestFake", FactoryScope::Dialog, MakeFake));  // taken
    EXPECT_FALSE(ControlRegistry::Register(L"", FactoryScope::Dialog, MakeFake));
    EXPECT_FALSE(ControlRegistry::Register(nullptr, FactoryScope::Dialog, MakeFake));
    EXPECT_FALSE(ControlRegistry::Register(L"TestNull", FactoryScope::Dialog, nullptr));
    EXPECT_TRUE(ControlRegistry::IsRegistered(FactoryScope::Panel, L"TestPanelOnly"));
    // A name registered only for Panel is not visible in Dialog scope. The refused TestNull was
    // never stored.
    EXPECT_FALSE(ControlRegistry::IsRegistered(FactoryScope::Dialog, L"TestPanelOnly"));
    EXPECT_FALSE(ControlRegistry::IsRegistered(FactoryScope::Dialog, L"TestNull"));
}

TEST(ControlFactoryTest, DialogBuildsRegisteredNamesAndOwnsThemUntilDestroyed) {
    ASSERT_TRUE(RegisterFakes());
    // The static counter is reset because other tests and repetitions may have left a count
    // behind.
    FakeControl::alive = 0;
    {
        MDialog dialog;
        struct Case {
            const wchar_t* name;
            bool made;
        };
        // Name lookup is exact and case-sensitive. LCDModeButton is not made by name, and a
        // Panel-only name fails in a dialog.
        const Case cases[] = {
            {L"TestFake", true},       {L"testfake", false},      {L"TestFak", false}, {L"", false},
            {nullptr, false},          {L"LCDModeButton", false},  // never made by name
            {L"TestPanelOnly", false}, {L"TestBroken", false},  // a factory that hands over no control leaves
                                                                // nothing behind
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name ? std::string(c.name, c.name + wcslen(c.name)) : "null");
            EXPECT_EQ(dialog.CreateControl(c.name, 5, CRect(1, 2, 3, 4), L"t", 1, 1) != nullptr, c.made);
        }
        // Only the single TestFake case left a live control.
        EXPECT_EQ(FakeControl::alive, 1);

        // Created with visible 0, so the check below can see the flag reach the factory.
        MControl* area = dialog.CreateArea(L"TestFake", 9, CRect(0, 0, 8, 8), nullptr, 0, 0);
        ASSERT_NE(area, nullptr);
        const auto* fake = dynamic_cast<const FakeControl*>(area);
        ASSERT_NE(fake, nullptr);
        EXPECT_EQ(fake->args.parent, static_cast<MObject*>(&dialog));
        EXPECT_EQ(fake->args.id, 9u);
        EXPECT_EQ(fake->args.visible, 0);
        // Areas are counted apart from controls: one of each here.
        EXPECT_EQ(dialog.GetControlCount(), 1u);
        EXPECT_EQ(dialog.GetAreaCount(), 1u);
    }
    // Leaving the block destroys the dialog, and with it every control and area it owned.
    EXPECT_EQ(FakeControl::alive, 0);
}

}  // namespace
}  // namespace Orv
