// The layout settings a widget's text is drawn with, for code that lays a text out as the widget
// would without drawing it (a measure, a check of what a screen shows).
#pragma once
#include "engine/math/rect.h"
#include "engine/text/text_layout.h"

namespace engine {

class UiText;

// The widget's fields as settings for a text laid out in `area`, in the widget's local units.
TextSettings SettingsOf(const UiText& field, const Rect& area);

}  // namespace engine
