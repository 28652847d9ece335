#pragma once

// The factory functions the registries share: each family's registry names its classes and picks the
// maker that matches their constructor.
#include <memory>

#include "orv/ControlFactory.h"

namespace Orv::makers {

template <class T>
MadeControl Hand(std::unique_ptr<T> control) {
    MControl* raw = control.get();
    return {std::move(control), raw};
}

// Constructor (parent, id, rect, visible, enabled).
template <class T>
MadeControl MakePlain(const ControlArgs& a) {
    return Hand(std::make_unique<T>(a.parent, a.id, a.rect, a.visible, a.enabled));
}

// Constructor (parent, id, rect, text, visible, enabled); a missing text is an empty one.
template <class T>
MadeControl MakeWithText(const ControlArgs& a) {
    return Hand(std::make_unique<T>(a.parent, a.id, a.rect, a.text ? a.text : L"", a.visible, a.enabled));
}

}  // namespace Orv::makers
