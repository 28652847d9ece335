/*
 * Provides the base of the object tree: subclasses name themselves through GetClassNameW, and the
 * default message and update hooks do nothing and return 0.
 */
#include "orv/MObject.h"

#include <cwchar>

namespace Orv {

MObject::~MObject() = default;

// Compares against the dynamic type's own name only, not any base's; a plain MObject has no name,
// so IsClass returns 0 for it.
int MObject::IsClass(const wchar_t* name) {
    const wchar_t* own = GetClassNameW();
    if (!name || !own) return 0;
    return std::wcscmp(name, own) == 0 ? 1 : 0;
}

const wchar_t* MObject::GetClassNameW() {
    return nullptr;
}
const wchar_t* MObject::GetObjectClass() {
    return nullptr;
}
const wchar_t* MObject::BaseObjectClassName() {
    return nullptr;
}
LResult MObject::OnBaseMessage(unsigned, unsigned, WParam, LParam) {
    return 0;
}
LResult MObject::OnControlUpdate(CRect, int, MControl*) {
    return 0;
}

}  // namespace Orv
