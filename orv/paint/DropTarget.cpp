// Files dropped onto the window from a file manager. Dragging out of the window is not offered: no control
// is a drag source.
#include "orv/MessageLoop.h"
#include "orv/PaintManager.h"

namespace Orv {

LResult PaintManager::OnDropFiles(const Message* whole) {
    if (!whole || whole->text.empty() || !dropHandler_) return 0;
    return dropHandler_(whole->text) ? 1 : 0;
}

}  // namespace Orv
