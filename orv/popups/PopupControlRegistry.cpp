// Makes the menu's row control known by class name when the library loads.
#include <memory>

#include "orv/ControlFactory.h"
#include "orv/MenuWnd.h"

namespace Orv {

namespace {

MadeControl MakeMenuItem(const ControlArgs& a) {
    auto item = std::make_unique<MenuItem>(a.parent, a.id, a.rect, a.visible, a.enabled);
    item->SetControlTitle(a.text);
    MControl* raw = item.get();
    return {std::move(item), raw};
}

struct Registrar {
    Registrar() {
        ControlRegistry::Register(L"MenuItem", FactoryScope::Dialog | FactoryScope::Panel, &MakeMenuItem);
    }
};

const Registrar registrar;

}  // namespace

}  // namespace Orv
