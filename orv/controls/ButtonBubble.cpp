#include "controls/ButtonBubble.h"

#include "orv/MControl.h"

namespace Orv {

// The window's bubble-tip service is not in the paint manager yet; until it is, the buttons keep their
// hover logic and these two calls show nothing.
bool ShowButtonBubble(MControl& owner, const CString& text, CPoint, int) {
    return owner.GetManager() != nullptr && !text.empty();
}

void HideButtonBubble(MControl&) {}

}  // namespace Orv
