/*
 * Takes the box around the bubble's corners in the area's local space and shifts the bubble by
 * just enough to bring that box back inside.
 */
#include "modes/vanguard/screens/vanguard_tooltip_placement.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "ui/widgets/text/input_dismiss_tooltip.h"

namespace cb {

void KeepTooltipInside(InputDismissTooltip* tooltip, engine::Node* area) {
    engine::RectTransform* root = tooltip ? tooltip->_root.Get() : nullptr;
    auto* areaRect = area ? area->GetComponent<engine::RectTransform>() : nullptr;
    if (!root || !areaRect) return;
    root->Apply();
    engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (engine::Vec2 corner : root->WorldCorners()) {
        const engine::Vec2 p = area->InverseTransformPoint(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const engine::Rect outer = areaRect->LocalRect();
    engine::Vec2 shift{0, 0};
    if (hi.x > outer.Right()) shift.x = outer.Right() - hi.x;
    // Tested after the right-hand shift, so the left edge wins for a bubble too wide to fit: with
    // an area from 0 to 100 and a bubble from 20 to 130, the shift is first -30, then -20.
    if (lo.x + shift.x < outer.Left()) shift.x = outer.Left() - lo.x;
    if (hi.y > outer.Top()) shift.y = outer.Top() - hi.y;
    if (lo.y + shift.y < outer.Bottom()) shift.y = outer.Bottom() - lo.y;
    if (shift.x == 0 && shift.y == 0) return;
    root->SetAnchoredPosition(root->AnchoredPosition() + shift);
    root->Apply();
}

}  // namespace cb
