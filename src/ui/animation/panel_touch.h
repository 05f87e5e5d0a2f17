// A popup's panel takes no touches while it grows in or shrinks away, and lets them through to the
// dim behind it, but its widgets are drawn as they will stand: a button that waits for its panel is
// not a disabled one, and greying it for the motion made it turn bright at once as the motion ended.
#pragma once

namespace engine {
class UiGroup;
}  // namespace engine

namespace cb {

// Lets the panel's widgets take touches, or holds them off for a motion; nothing without a group.
void SetPanelTouchable(engine::UiGroup* panel, bool touchable);

}  // namespace cb
