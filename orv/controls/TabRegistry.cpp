// Makes the tab strip and its pages known by class name to the dialog and panel factories when the
// library loads.
#include <memory>

#include "controls/ControlMakers.h"
#include "orv/ControlFactory.h"
#include "orv/MTabCtrl.h"

namespace Orv {

namespace {

using namespace makers;

struct Registrar {
    Registrar() {
        constexpr unsigned both = FactoryScope::Dialog | FactoryScope::Panel;
        ControlRegistry::Register(L"MTabCtrl", both, &MakePlain<MTabCtrl>);
        ControlRegistry::Register(L"MTabLayout", both, &MakePlain<MTabLayout>);
    }
};

const Registrar registrar;

}  // namespace

}  // namespace Orv
