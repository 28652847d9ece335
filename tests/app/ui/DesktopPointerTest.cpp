// The private backend the test keeps the desktop's settings in.
#define G_SETTINGS_ENABLE_BACKEND

#include <gio/gio.h>
#include <gio/gsettingsbackend.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orv/MSlider.h"
#include "orv/Notify.h"
#include "platform/GLibPtr.h"
#include "platform/PointerSettings.h"
#include "support/PagesFixture.h"
#include "support/SystemSchemas.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

using namespace Orv;

constexpr unsigned kSpeedSlider = 228;

// The pointer panel over GNOME's own settings, kept in a private in-memory backend: what the user moves
// on the page changes the desktop's setting as GNOME's tools read it.
class DesktopPointerTest : public test::PagesFixture {
protected:
    DesktopPointerTest() {
        schemas_ = test::SystemSchemas();
        if (!schemas_) return;
        schema_.reset(
            g_settings_schema_source_lookup(schemas_.get(), "org.gnome.desktop.peripherals.mouse", TRUE));
        if (!schema_) return;
        backend_.reset(g_memory_settings_backend_new());
        gnome_ = GnomePointerSettings::Create(folder_ / "pointer.ini", backend_.get(), schemas_.get());
    }
    void SetUp() override {
        if (!gnome_) GTEST_SKIP() << "GNOME's mouse schema is not installed";
        test::PagesFixture::SetUp();
    }
    PointerSettings* Desktop() override { return gnome_.get(); }
    double GnomeSpeed() {
        const GObjectPtr<GSettings> raw(g_settings_new_full(schema_.get(), backend_.get(), nullptr));
        return g_settings_get_double(raw.get(), "speed");
    }

    test::TempDir folder_;
    GSettingsSchemaSourcePtr schemas_;
    GSettingsSchemaPtr schema_;
    GObjectPtr<GSettingsBackend> backend_;
    std::unique_ptr<GnomePointerSettings> gnome_;
};

TEST_F(DesktopPointerTest, MovingTheSpeedSliderChangesTheDesktopsSetting) {
    auto* slider = Get<MSlider>(kSpeedSlider);
    ASSERT_NE(slider, nullptr);
    // Position 14 is speed 15, half way from GNOME's middle to its fastest.
    slider->SetProgress(14);
    Notify(kSpeedSlider, NOTIFY_POSITION, 14);
    Notify(kSpeedSlider, NOTIFY_CLICK);
    Settle();
    EXPECT_NEAR(GnomeSpeed(), 0.5, 1e-9);
    EXPECT_EQ(Stored(L"mouse_speed"), L"15");
}

}  // namespace
}  // namespace vantrel
