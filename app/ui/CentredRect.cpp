/*
 * Centres a rectangle of the given size on the owner's window, else on the screen's usable area,
 * else on that size placed at the origin.
 */
#include "ui/CentredRect.h"

#include "orv/Popup.h"

namespace vantrel {

Orv::CRect CentredOn(Orv::WindowHandle owner, Orv::CPoint size) {
    Orv::CRect area;
    if (owner.IsWindow())
        area = owner.GetWindowRect();
    else if (!Orv::QueryUsableArea(Orv::CPoint(0, 0), area))
        area = Orv::CRect(0, 0, size.x, size.y);
    const int x = area.left + (area.Width() - size.x) / 2;
    const int y = area.top + (area.Height() - size.y) / 2;
    return Orv::CRect(x, y, x + size.x, y + size.y);
}

}  // namespace vantrel
