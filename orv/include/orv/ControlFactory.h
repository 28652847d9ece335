#pragma once

#include <memory>

#include "orv/Export.h"
#include "orv/Geometry.h"

namespace Orv {

class MControl;
class MObject;

// Which factories accept a class name: a dialog's, a panel's, or both.
namespace FactoryScope {
constexpr unsigned Dialog = 1;
constexpr unsigned Panel = 2;
}  // namespace FactoryScope

struct ControlArgs {
    MObject* parent = nullptr;
    unsigned id = 0;
    CRect rect;
    const wchar_t* text = nullptr;
    int visible = 1;
    int enabled = 1;
};

// A control as a factory hands it over: `owner` owns the object (every control is an MObject) and
// `control` is the same object seen as a control. The list the control goes into takes `owner`.
struct MadeControl {
    std::unique_ptr<MObject> owner;
    MControl* control = nullptr;
};

using ControlFactoryFn = MadeControl (*)(const ControlArgs& args);

// Class name -> factory. Each control family registers itself once (at library start-up); the dialogs and
// panels build controls by name through it. Thread-safe.
class ORV_API ControlRegistry {
public:
    // False for a null or empty name, a null factory, or a name already registered.
    static bool Register(const wchar_t* className, unsigned scopes, ControlFactoryFn factory);
    // Nothing (a null control) for a null, empty or unknown name, or a name the scope does not accept.
    // Names compare exactly, case included.
    static MadeControl Make(unsigned scope, const wchar_t* className, const ControlArgs& args);
    static bool IsRegistered(unsigned scope, const wchar_t* className);
};

}  // namespace Orv
