// The small raised button that list and spin cells draw at their right edge.
#pragma once

#include "framework/platform.h"

namespace qv {

struct Canvas;

// Draws the face over `button` less its top row of pixels, which is the grid line's, with the top
// left `glyphSize` of `glyph` in its middle.
void DrawButtonFace(const Canvas& canvas, const RECT& button, HBITMAP glyph, SIZE glyphSize);

}  // namespace qv
