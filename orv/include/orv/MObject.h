#pragma once

#include "orv/Export.h"
#include "orv/Geometry.h"
#include "orv/Messages.h"

namespace Orv {

class MControl;

// The root of everything a control can notify: dialogs, panels and controls. The virtual operations keep
// their order because subclasses in the program override them by position in the class layout they
// were designed against.
class ORV_API MObject {
public:
    virtual ~MObject();
    // 1 when name equals GetClassNameW() character by character; 0 otherwise, also for null names.
    virtual int IsClass(const wchar_t* name);
    virtual const wchar_t* GetClassNameW();
    virtual const wchar_t* GetObjectClass();
    virtual const wchar_t* BaseObjectClassName();
    // The notification entry a control calls on its parent.
    virtual LResult OnBaseMessage(unsigned id, unsigned code, WParam wParam, LParam lParam);
    // A control asks its parent to repaint rect.
    virtual LResult OnControlUpdate(CRect rect, int update, MControl* control);
};

}  // namespace Orv
