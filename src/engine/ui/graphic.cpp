#include "engine/ui/graphic.h"

#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const { return GetNode()->GetComponent<RectTransform>(); }

bool Graphic::HitsPoint(Vec2 canvasPoint) const {
    RectTransform* rect = GetRectTransform();
    return rect && rect->ContainsWorldPoint(canvasPoint);
}

}  // namespace engine
