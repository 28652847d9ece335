// Makes the scroll bars and the slider known by class name to the dialog and panel factories when the library
// loads.
#include <memory>

#include "orv/ControlFactory.h"
#include "orv/MScroll.h"
#include "orv/MSlider.h"

namespace Orv {

namespace {

template <class T>
MadeControl MakeBar(const ControlArgs& a) {
    auto control = std::make_unique<T>(a.parent, a.id, a.rect, a.visible, a.enabled);
    MControl* raw = control.get();
    return {std::move(control), raw};
}

struct Registrar {
    Registrar() {
        constexpr unsigned both = FactoryScope::Dialog | FactoryScope::Panel;
        ControlRegistry::Register(L"CScrollVertical", both, &MakeBar<CScrollVertical>);
        ControlRegistry::Register(L"CScrollHorizontal", both, &MakeBar<CScrollHorizontal>);
        ControlRegistry::Register(L"MSlider", both, &MakeBar<MSlider>);
    }
};

const Registrar registrar;

}  // namespace

}  // namespace Orv
