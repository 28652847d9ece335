#pragma once

#include "orv/Geometry.h"
#include "orv/Messages.h"

namespace Orv {
class MPanel;
}  // namespace Orv

namespace vantrel {

class PageContext;

// One device page of the main window (buttons, DPI, lighting, performance): built once on its layout,
// placed when the window sizes, loaded from the store when a profile loads and translated on a language
// switch. The window hands every control notification to each page in turn until one takes it.
//
// Threads: the user-interface thread only.
class DeviceTabPage {
public:
    explicit DeviceTabPage(PageContext& context) : context_(context) {}
    virtual ~DeviceTabPage() = default;
    DeviceTabPage(const DeviceTabPage&) = delete;
    DeviceTabPage& operator=(const DeviceTabPage&) = delete;

    // Creates the page's controls on its layout, with their construction state.
    virtual void Build(Orv::MPanel& page) = 0;
    // Places the controls in `page`, the layout's rectangle in window coordinates.
    virtual void Layout(Orv::CRect page) = 0;
    // Shows the active profile's stored values.
    virtual void Load() = 0;
    virtual void ApplyTexts() = 0;
    // A notification of control `id`; false when the control is not the page's.
    virtual bool OnNotify(unsigned id, unsigned code, Orv::WParam wParam, Orv::LParam lParam) = 0;
    // A message of the window before the window and its controls see it (a page that waits for a key
    // reads the key messages here); true when the page took it and nobody else may.
    virtual bool OnWindowMessage(Orv::MessageId, Orv::WParam, Orv::LParam) { return false; }

protected:
    PageContext& context_;
};

}  // namespace vantrel
