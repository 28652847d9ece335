#pragma once

#include <string_view>

#include "orv/Geometry.h"
#include "platform/PointerSettings.h"

namespace Orv {
class MPanel;
class MText;
}  // namespace Orv

namespace vantrel {

class PageContext;

// The desktop pointer section of the performance page: speed, enhanced precision, wheel scrolling and
// double-click time. The active profile keeps the values; the desktop gets them only through the device
// worker (task 20), each task carrying the values it applies, so the desktop's settings are written from
// one thread and in the order the user changed them.
//
// Threads: the user-interface thread only.
class PointerPanel {
public:
    explicit PointerPanel(PageContext& context) : context_(context) {}
    PointerPanel(const PointerPanel&) = delete;
    PointerPanel& operator=(const PointerPanel&) = delete;

    void Build(Orv::MPanel& page);
    // `area`: the section's rectangle in window coordinates.
    void Layout(Orv::CRect area);
    void ApplyTexts();
    // Shows the desktop's values as they are now; nothing is stored or applied.
    void ShowDesktop();
    // Shows the active profile's stored values and applies all of them to the desktop.
    void LoadProfile();
    // A notification of control `id`; false when the control is not the panel's.
    bool OnNotify(unsigned id, unsigned code);

private:
    void Show(const PointerSettingValues& values);
    void ShowSpeed(int speed);
    void ShowWheel(const WheelScrolling& wheel);
    void ShowDoubleClick(int milliseconds);
    void Store(std::wstring_view key, std::wstring_view value);
    void Apply(const PointerSettingChanges& changes);
    // Whether the slider `id` is being dragged: its moves are stored, and the release applies them.
    bool Dragging(unsigned id);

    void OnSpeed(unsigned code);
    void OnPrecision();
    void OnWheelMode();
    void OnWheelSlider(unsigned code);
    void OnWheelEdit();
    void OnDoubleClick(unsigned code);

    PageContext& context_;
    Orv::MPanel* page_ = nullptr;
    // The speed slider's two scale ends share one id, so they are kept here rather than found.
    Orv::MText* slowEnd_ = nullptr;
    Orv::MText* fastEnd_ = nullptr;
    WheelMode shownMode_ = WheelMode::Lines;
};

}  // namespace vantrel
