// Makes the macro lists and the device status controls known by class name to the dialog and panel
// factories when the library loads.
#include <memory>

#include "controls/ControlMakers.h"
#include "orv/BatteryCtrl.h"
#include "orv/ControlFactory.h"
#include "orv/DeviceList.h"
#include "orv/DeviceState.h"
#include "orv/MacroList.h"
#include "orv/RecordList.h"
#include "orv/ReporteCtrl.h"

namespace Orv {

namespace {

using namespace makers;

// Constructor (parent, id, rect, visible): these controls are always built enabled.
template <class T>
MadeControl MakeVisibleOnly(const ControlArgs& a) {
    return Hand(std::make_unique<T>(a.parent, a.id, a.rect, a.visible));
}

// The connection line and the battery only show: they are always built enabled.
MadeControl MakeDeviceState(const ControlArgs& a) {
    return Hand(std::make_unique<CDeviceState>(a.parent, a.id, a.rect, a.text ? a.text : L"", a.visible, 1));
}

MadeControl MakeBattery(const ControlArgs& a) {
    return Hand(std::make_unique<BatteryCtrl>(a.parent, a.id, a.rect, a.visible, 1));
}

struct Registrar {
    Registrar() {
        constexpr unsigned both = FactoryScope::Dialog | FactoryScope::Panel;
        ControlRegistry::Register(L"CDeviceState", both, &MakeDeviceState);
        ControlRegistry::Register(L"BatteryCtrl", FactoryScope::Dialog, &MakeBattery);
        ControlRegistry::Register(L"MacroList", FactoryScope::Panel, &MakeVisibleOnly<MacroList>);
        ControlRegistry::Register(L"CRecordList", FactoryScope::Panel, &MakeVisibleOnly<CRecordList>);
        ControlRegistry::Register(L"ReporteCtrl", FactoryScope::Panel, &MakeVisibleOnly<ReporteCtrl>);
        ControlRegistry::Register(L"CDeviceList", FactoryScope::Panel, &MakePlain<CDeviceList>);
    }
};

const Registrar registrar;

}  // namespace

}  // namespace Orv
