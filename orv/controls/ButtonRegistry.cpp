// Makes the button family known by class name to the dialog and panel factories when the library loads.
#include <memory>

#include "controls/ControlMakers.h"
#include "orv/CheckButton.h"
#include "orv/ColorButton.h"
#include "orv/ControlFactory.h"
#include "orv/ImageButton.h"
#include "orv/MButton.h"
#include "orv/StatusButtons.h"
#include "orv/SwitchButton.h"
#include "orv/TextButton.h"

namespace Orv {

namespace {

using namespace makers;

// TextCheckButton is always built enabled. The members made with MakePlain carry no text of their own; the
// factory's text is not used for them.
MadeControl MakeTextCheck(const ControlArgs& a) {
    // A null factory text becomes an empty string.
    return Hand(
        std::make_unique<TextCheckButton>(a.parent, a.id, a.rect, a.text ? a.text : L"", a.visible, 1));
}

// The constructor does the registering. The namespace-scope registrar below builds it when this
// file's static objects are initialised.
struct Registrar {
    Registrar() {
        // The scope bits decide who may create a class: both lets dialogs and panels do so, panel
        // lets only panels.
        constexpr unsigned both = FactoryScope::Dialog | FactoryScope::Panel;
        constexpr unsigned panel = FactoryScope::Panel;
        // For the classes shown in this document, each registered name equals the one its
        // GetClassNameW returns.
        ControlRegistry::Register(L"MButton", both, &MakeWithText<MButton>);
        ControlRegistry::Register(L"CImageButton", both, &MakeWithText<CImageButton>);
        ControlRegistry::Register(L"CTextButton", both, &MakeWithText<CTextButton>);
        ControlRegistry::Register(L"CCheckButton", both, &MakeWithText<CCheckButton>);
        ControlRegistry::Register(L"CRadioButton", both, &MakeWithText<CRadioButton>);
        ControlRegistry::Register(L"CSelectButton", both, &MakeWithText<CSelectButton>);
        ControlRegistry::Register(L"CColorButton", both, &MakePlain<CColorButton>);
        ControlRegistry::Register(L"CSwitchButton", both, &MakePlain<CSwitchButton>);
        ControlRegistry::Register(L"CIconButton", both, &MakeWithText<CIconButton>);
        ControlRegistry::Register(L"CTimerButton", both, &MakeWithText<CTimerButton>);
        ControlRegistry::Register(L"CHelpButton", both, &MakeWithText<CHelpButton>);
        // Only dialogs can create TextCheckButton, and the six classes below are for panels only.
        ControlRegistry::Register(L"TextCheckButton", FactoryScope::Dialog, &MakeTextCheck);
        ControlRegistry::Register(L"UpgradeButton", panel, &MakeWithText<UpgradeButton>);
        ControlRegistry::Register(L"DownloadButton", panel, &MakeWithText<DownloadButton>);
        ControlRegistry::Register(L"LongPressButton", panel, &MakePlain<LongPressButton>);
        ControlRegistry::Register(L"ColorButtonEx", panel, &MakeWithText<ColorButtonEx>);
        ControlRegistry::Register(L"MButton2", panel, &MakePlain<MButton2>);
        ControlRegistry::Register(L"MButton3", panel, &MakePlain<MButton3>);
    }
};

// Nothing in this file orders this object against static objects in other files.
const Registrar registrar;

}  // namespace

}  // namespace Orv
