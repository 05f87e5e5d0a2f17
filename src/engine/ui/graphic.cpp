#include "engine/ui/graphic.h"

#include "engine/scene/component_kinds.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Asked for as the graphic draws, every frame.
RectTransform* Graphic::GetRectTransform() const {
    return FirstOfKind<RectTransform>(GetNode()->Components());
}

bool Graphic::HitsPoint(Vec2 canvasPoint) const {
    RectTransform* rect = GetRectTransform();
    return rect && rect->ContainsWorldPoint(canvasPoint);
}

}  // namespace engine
