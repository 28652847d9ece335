#pragma once

#include "orv/MControlFont.h"

namespace Orv {

// The connection line: the state image stretched over the control as a frame, and the title centred on it
// in one line, cut with "..." when it does not fit.
//
// Threads: user-interface thread only.
class ORV_API CDeviceState : public MControlFont {
public:
    CDeviceState(MObject* parent, unsigned id, CRect rect, const wchar_t* title = L"", int visible = 1,
                 int enabled = 1);

    const wchar_t* GetClassNameW() override;
    void DrawControl(Canvas& canvas, CRect clip) override;
};

}  // namespace Orv
