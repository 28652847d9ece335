#pragma once

// Popup windows (menus, drop-downs) at the platform level: where they go on the screen and which of them
// are open. Override-redirect windows never receive focus events, so the platform keeps the open popups
// itself and closes the top one when the user presses outside every popup, presses Esc, or the popup's
// owner loses the focus. The press that closed a popup is not delivered (nor its release), as desktop
// menus behave.

#include <cstddef>

#include "orv/Export.h"
#include "orv/Geometry.h"
#include "orv/Window.h"

namespace Orv {

// The rectangle of a popup of `size` beside `anchor` (screen coordinates; an empty rectangle stands for a
// point): below the anchor with its left edges aligned; above it when it would leave the bottom of
// `usable`, to the left (right edges aligned) when it would leave the right. What still does not fit is
// moved inside `usable`, its top-left corner winning when the popup is larger than the area.
ORV_API CRect PlacePopup(const CRect& anchor, CPoint size, const CRect& usable);

// The usable area (without panels and docks) of the display holding the point; false without video.
ORV_API bool QueryUsableArea(CPoint point, CRect& area);

// PlacePopup on the display holding the anchor; the unplaced rectangle without video.
ORV_API CRect PlacePopupOnScreen(const CRect& anchor, CPoint size);

// The open popups: windows of kind PopupMenu that are shown. The top one is the last shown.
ORV_API WindowHandle TopPopup();
ORV_API std::size_t OpenPopupCount();

// Hides the popup at once and posts it Close, so whatever closes it (a press outside, Esc, an item's
// handler) returns before the popup's own Close handler runs. False for a dead window.
ORV_API bool ClosePopup(WindowHandle popup);

}  // namespace Orv
