// Two small helpers on scene objects: the component of a type, added when missing, and the bottom
// edge of a layout rectangle moved on its own.
#pragma once
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"

namespace cb {

struct SceneObjectEx {
    // The node's component of type T, added when it has none.
    template <class T>
    static T* GetOrAddComponent(engine::Node* node) {
        return node->GetOrAddComponent<T>();
    }
};

struct RectTransformEX {
    // Moves the rectangle's bottom edge to `bottom` from the bottom of its anchors; the other edges
    // stay where they are.
    static void SetBottom(engine::RectTransform& rect, float bottom) {
        const engine::Vec2 size = rect.spec.sizeDelta;
        const engine::Vec2 pivot = rect.spec.pivot;
        const engine::Vec2 position = rect.spec.anchoredPosition;
        const float currentBottom = position.y - size.y * pivot.y;
        const float shift = bottom - currentBottom;
        rect.SetSizeDelta({size.x, size.y - shift});
        rect.SetAnchoredPosition({position.x, position.y + shift * (1 - pivot.y)});
    }
};

}  // namespace cb
