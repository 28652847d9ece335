// Makes the display controls known by class name to the dialog and panel factories when the library
// loads.
#include <memory>

#include "controls/ControlMakers.h"
#include "orv/Area.h"
#include "orv/ControlFactory.h"
#include "orv/GifPicture.h"
#include "orv/MLevelCtrl.h"
#include "orv/MPicture.h"
#include "orv/MProgress.h"
#include "orv/MText.h"
#include "orv/PhotoFrame.h"
#include "orv/SliderPicture.h"

namespace Orv {

namespace {

using namespace makers;

// Areas only paint; they are always built enabled.
template <class T>
MadeControl MakeArea(const ControlArgs& a) {
    return Hand(std::make_unique<T>(a.parent, a.id, a.rect, a.visible, 1));
}

// Builds controls whose factory text becomes their title after construction rather than a
// constructor argument; the text is passed to SetControlTitle as it is, null included.
template <class T>
MadeControl MakeTitled(const ControlArgs& a) {
    auto control = std::make_unique<T>(a.parent, a.id, a.rect, a.visible, a.enabled);
    control->SetControlTitle(a.text);
    return Hand(std::move(control));
}

// MText takes its text in the constructor and has no enabled argument, so a.enabled is not used
// for it.
MadeControl MakeText(const ControlArgs& a) {
    return Hand(std::make_unique<MText>(a.parent, a.id, a.rect, a.text, a.visible));
}

struct Registrar {
    Registrar() {
        // Names registered with both bits can be created by dialog factories and panel factories
        // alike.
        constexpr unsigned both = FactoryScope::Dialog | FactoryScope::Panel;
        ControlRegistry::Register(L"CArea", both, &MakeArea<CArea>);
        ControlRegistry::Register(L"CRoundArea", both, &MakeArea<CRoundArea>);
        ControlRegistry::Register(L"MText", both, &MakeText);
        ControlRegistry::Register(L"MPicture", both, &MakePlain<MPicture>);
        ControlRegistry::Register(L"CPhotoFrame", both, &MakePlain<CPhotoFrame>);
        ControlRegistry::Register(L"CSliderPicture", both, &MakePlain<CSliderPicture>);
        ControlRegistry::Register(L"CGifPicture", both, &MakePlain<CGifPicture>);
        ControlRegistry::Register(L"MProgress", both, &MakeTitled<MProgress>);
        ControlRegistry::Register(L"MLevelCtrl", both, &MakeTitled<MLevelCtrl>);
    }
};

// A namespace-scope object whose constructor runs during static initialisation, so the
// registrations happen when the library loads; the order relative to other translation units'
// registrars is unspecified.
const Registrar registrar;

}  // namespace

}  // namespace Orv
