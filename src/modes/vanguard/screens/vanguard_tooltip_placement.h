// The duel screens' hint bubble opens to the right and up from what it explains; next to the right
// or top edge of its screen that would push it out, so it is moved back inside.
#pragma once

namespace engine {
class Node;
}  // namespace engine

namespace cb {

class InputDismissTooltip;

// Moves the shown bubble back inside the area's rectangle (the area and the bubble share a scale).
void KeepTooltipInside(InputDismissTooltip* tooltip, engine::Node* area);

}  // namespace cb
