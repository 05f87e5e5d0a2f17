// The stand-in for a character that no font draws: a hollow box, so that a missing glyph shows
// as missing instead of vanishing.
#pragma once
#include "engine/text/font_face.h"

namespace engine::missing_glyph {

GlyphMetrics Metrics();
GlyphBitmap Draw(int sizePx, int outlinePx);

}  // namespace engine::missing_glyph
