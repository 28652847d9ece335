// Makes the mouse-button controls known by class name to the panel factory when the library loads.
#include <memory>

#include "controls/ControlMakers.h"
#include "orv/ControlFactory.h"
#include "orv/MouseCtrl.h"
#include "orv/MouseKeyCtrl.h"

namespace Orv {

namespace {

using namespace makers;

struct Registrar {
    Registrar() {
        ControlRegistry::Register(L"MouseCtrl", FactoryScope::Panel, &MakePlain<MouseCtrl>);
        ControlRegistry::Register(L"MouseKeyCtrl", FactoryScope::Panel, &MakePlain<MouseKeyCtrl>);
    }
};

const Registrar registrar;

}  // namespace

}  // namespace Orv
