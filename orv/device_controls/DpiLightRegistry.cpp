// Makes the DPI and lighting controls known by class name to the dialog and panel factories when the
// library loads: the sliders in both, the stage cards and the palette in panels only.
#include <memory>

#include "controls/ControlMakers.h"
#include "orv/ControlFactory.h"
#include "orv/DPIControl.h"
#include "orv/DPISlider.h"
#include "orv/LightSlider.h"
#include "orv/PaletteBar.h"

namespace Orv {

namespace {

using namespace makers;

// The palette takes no enabled flag: it is built enabled.
MadeControl MakePalette(const ControlArgs& a) {
    return Hand(std::make_unique<PaletteBar>(a.parent, a.id, a.rect, a.visible));
}

struct Registrar {
    Registrar() {
        constexpr unsigned both = FactoryScope::Dialog | FactoryScope::Panel;
        ControlRegistry::Register(L"LightSlider", both, &MakePlain<LightSlider>);
        ControlRegistry::Register(L"DPISlider", both, &MakePlain<DPISlider>);
        ControlRegistry::Register(L"PaletteBar", FactoryScope::Panel, &MakePalette);
        ControlRegistry::Register(L"DPIControl", FactoryScope::Panel, &MakePlain<DPIControl>);
    }
};

const Registrar registrar;

}  // namespace

}  // namespace Orv
