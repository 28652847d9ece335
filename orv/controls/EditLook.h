#pragma once

// Drawing shared by the edit controls: the frame strip (or, without one, the dark rounded field the skins
// imitate) and the selection colour.

#include "orv/Bitmap.h"
#include "orv/Canvas.h"
#include "orv/Color.h"
#include "orv/Geometry.h"
#include "orv/MControl.h"

namespace Orv {

// Frame `frame` of a strip of `frames` equal frames, stretched over dest as a nine-grid with corners of
// `corner` pixels. Without an image: a rounded field in `fill`, its outline in the accent while editing.
void DrawEditFrame(Canvas& canvas, const Bitmap* strip, int frames, int frame, const CRect& dest, int corner,
                   Argb fill, bool editing);
// The selection behind the text: the accent, half transparent.
Argb SelectionColour();
// The icon strip a field shows beside its text, loaded through the window's image cache: false, with nothing
// changed, for no file, no frames, an unattached control or a strip narrower than its frame count.
bool LoadIconStrip(MControl& control, const wchar_t* file, int frames, const Bitmap*& icon, int& iconFrames);
// The text colour of a disabled field.
constexpr Argb kDisabledText = 0xFF808080;

}  // namespace Orv
