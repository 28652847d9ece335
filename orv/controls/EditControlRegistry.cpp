// Makes the edit controls known by class name to the dialog and panel factories when the library loads.
#include <memory>

#include "controls/ControlMakers.h"
#include "orv/ControlFactory.h"
#include "orv/MEdit.h"
#include "orv/MRichEdit.h"
#include "orv/NumberEdit.h"
#include "orv/SpinButton.h"

namespace Orv {

namespace {

using namespace makers;

// The factory's text is the tip of an MEdit and the initial text of the rich edits.
struct Registrar {
    Registrar() {
        constexpr unsigned both = FactoryScope::Dialog | FactoryScope::Panel;
        ControlRegistry::Register(L"MEdit", both, &MakeWithText<MEdit>);
        ControlRegistry::Register(L"MRichEdit", both, &MakeWithText<MRichEdit>);
        ControlRegistry::Register(L"MEditEx", both, &MakeWithText<MEditEx>);
        ControlRegistry::Register(L"CLogonEdit", both, &MakeWithText<CLogonEdit>);
        ControlRegistry::Register(L"MSpinButton", both, &MakePlain<MSpinButton>);
        ControlRegistry::Register(L"CSpinButton", both, &MakePlain<CSpinButton>);
        ControlRegistry::Register(L"NumberEdit", FactoryScope::Panel, &MakePlain<NumberEdit>);
        ControlRegistry::Register(L"NumberEdit2", FactoryScope::Panel, &MakePlain<NumberEdit2>);
    }
};

const Registrar registrar;

}  // namespace

}  // namespace Orv
