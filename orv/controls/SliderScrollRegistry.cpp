// Makes the scroll bars and the slider known by class name to the dialog and panel factories when the library
// loads.
#include <memory>

#include "controls/ControlMakers.h"
#include "orv/ControlFactory.h"
#include "orv/MScroll.h"
#include "orv/MSlider.h"

namespace Orv {

namespace {

using namespace makers;

struct Registrar {
    Registrar() {
        constexpr unsigned both = FactoryScope::Dialog | FactoryScope::Panel;
        ControlRegistry::Register(L"CScrollVertical", both, &MakePlain<CScrollVertical>);
        ControlRegistry::Register(L"CScrollHorizontal", both, &MakePlain<CScrollHorizontal>);
        ControlRegistry::Register(L"MSlider", both, &MakePlain<MSlider>);
    }
};

const Registrar registrar;

}  // namespace

}  // namespace Orv
