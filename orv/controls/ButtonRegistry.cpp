// Makes the button family known by class name to the dialog and panel factories when the library loads.
#include <memory>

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

template <class T>
MadeControl Hand(std::unique_ptr<T> control) {
    MControl* raw = control.get();
    return {std::move(control), raw};
}

template <class T>
MadeControl MakeTitled(const ControlArgs& a) {
    return Hand(std::make_unique<T>(a.parent, a.id, a.rect, a.text ? a.text : L"", a.visible, a.enabled));
}

// These members carry no text of their own; the factory's text is not used.
template <class T>
MadeControl MakePlain(const ControlArgs& a) {
    return Hand(std::make_unique<T>(a.parent, a.id, a.rect, a.visible, a.enabled));
}

// TextCheckButton is always built enabled.
MadeControl MakeTextCheck(const ControlArgs& a) {
    return Hand(
        std::make_unique<TextCheckButton>(a.parent, a.id, a.rect, a.text ? a.text : L"", a.visible, 1));
}

struct Registrar {
    Registrar() {
        constexpr unsigned both = FactoryScope::Dialog | FactoryScope::Panel;
        constexpr unsigned panel = FactoryScope::Panel;
        ControlRegistry::Register(L"MButton", both, &MakeTitled<MButton>);
        ControlRegistry::Register(L"CImageButton", both, &MakeTitled<CImageButton>);
        ControlRegistry::Register(L"CTextButton", both, &MakeTitled<CTextButton>);
        ControlRegistry::Register(L"CCheckButton", both, &MakeTitled<CCheckButton>);
        ControlRegistry::Register(L"CRadioButton", both, &MakeTitled<CRadioButton>);
        ControlRegistry::Register(L"CSelectButton", both, &MakeTitled<CSelectButton>);
        ControlRegistry::Register(L"CColorButton", both, &MakePlain<CColorButton>);
        ControlRegistry::Register(L"CSwitchButton", both, &MakePlain<CSwitchButton>);
        ControlRegistry::Register(L"CIconButton", both, &MakeTitled<CIconButton>);
        ControlRegistry::Register(L"CTimerButton", both, &MakeTitled<CTimerButton>);
        ControlRegistry::Register(L"CHelpButton", both, &MakeTitled<CHelpButton>);
        ControlRegistry::Register(L"TextCheckButton", FactoryScope::Dialog, &MakeTextCheck);
        ControlRegistry::Register(L"UpgradeButton", panel, &MakeTitled<UpgradeButton>);
        ControlRegistry::Register(L"DownloadButton", panel, &MakeTitled<DownloadButton>);
        ControlRegistry::Register(L"LongPressButton", panel, &MakePlain<LongPressButton>);
        ControlRegistry::Register(L"ColorButtonEx", panel, &MakeTitled<ColorButtonEx>);
        ControlRegistry::Register(L"MButton2", panel, &MakePlain<MButton2>);
        ControlRegistry::Register(L"MButton3", panel, &MakePlain<MButton3>);
    }
};

const Registrar registrar;

}  // namespace

}  // namespace Orv
