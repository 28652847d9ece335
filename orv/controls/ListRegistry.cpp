// Makes the combo boxes and the list boxes known by class name to the dialog and panel factories when the
// library loads.
#include <memory>

#include "controls/ControlMakers.h"
#include "orv/ComboBoxList.h"
#include "orv/ControlFactory.h"
#include "orv/ListBox.h"
#include "orv/MComboBox.h"

namespace Orv {

namespace {

using namespace makers;

// The drop-down's list is always built enabled.
MadeControl MakeComboList(const ControlArgs& a) {
    return Hand(std::make_unique<CComboBoxList>(a.parent, a.id, a.rect, a.visible, 1));
}

struct Registrar {
    Registrar() {
        constexpr unsigned both = FactoryScope::Dialog | FactoryScope::Panel;
        ControlRegistry::Register(L"MComboBox", both, &MakePlain<MComboBox>);
        ControlRegistry::Register(L"MComboBox2", FactoryScope::Panel, &MakePlain<MComboBox2>);
        ControlRegistry::Register(L"MListBox", both, &MakePlain<MListBox>);
        ControlRegistry::Register(L"DListBox", both, &MakePlain<DListBox>);
        ControlRegistry::Register(L"CComboBoxList", FactoryScope::Dialog, &MakeComboList);
    }
};

const Registrar registrar;

}  // namespace

}  // namespace Orv
