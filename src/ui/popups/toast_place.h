// Where a toast stands: at its template's height, above the middle of the screen, unless a popup's
// title lies there, which it then stands above.
#pragma once
#include "engine/math/rect.h"

namespace cb {

class UIManager;

// The bottom that a toast occupying `toast` is moved up to so that it covers no title of an open
// popup, its own when none lies under it; both in world units, as the titles' rectangles are.
float ToastBottomClearOfPopupTitles(UIManager& screens, const engine::Rect& toast);

}  // namespace cb
