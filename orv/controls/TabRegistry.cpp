// Makes the tab strip and its pages known by class name to the dialog and panel factories when the
// library loads.
#include <memory>

#include "orv/ControlFactory.h"
#include "orv/MTabCtrl.h"

namespace Orv {

namespace {

template <class T>
MadeControl MakeTab(const ControlArgs& a) {
    auto control = std::make_unique<T>(a.parent, a.id, a.rect, a.visible, a.enabled);
    MControl* raw = control.get();
    return {std::move(control), raw};
}

struct Registrar {
    Registrar() {
        constexpr unsigned both = FactoryScope::Dialog | FactoryScope::Panel;
        ControlRegistry::Register(L"MTabCtrl", both, &MakeTab<MTabCtrl>);
        ControlRegistry::Register(L"MTabLayout", both, &MakeTab<MTabLayout>);
    }
};

const Registrar registrar;

}  // namespace

}  // namespace Orv
