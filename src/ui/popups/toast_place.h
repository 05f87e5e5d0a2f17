// Where a toast stands: at its template's height, above the middle of the screen, unless a popup's
// title or a screen's power figure lies there, which it then stands above.
#pragma once
#include "engine/math/rect.h"

namespace cb {

class UIManager;

// The bottom that a toast occupying `toast` is moved up to so that it covers no title of an open
// popup and no power figure of an open screen, its own when none lies under it; both in world
// units, as the screens' rectangles are.
float ToastBottomClearOfTitlesAndPower(UIManager& screens, const engine::Rect& toast);

}  // namespace cb
