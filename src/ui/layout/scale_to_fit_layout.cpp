#include "ui/layout/scale_to_fit_layout.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/rect_transform.h"

namespace cb {

REGISTER_COMPONENT(ScaleToFitLayout);

float ScaleToFitLayout::FitScale(engine::Vec2 design, engine::Vec2 box) {
    if (design.x <= 0 || design.y <= 0) return 1;
    return std::max(0.0f, std::min(box.x / design.x, box.y / design.y));
}

// Heights are settled last: by the second axis the box has both of its sides.
void ScaleToFitLayout::Arrange(int axis, std::span<engine::RectTransform* const> children) {
    if (axis != 1) return;
    const engine::Vec2 box{OwnSize(0), OwnSize(1)};
    for (engine::RectTransform* child : children) {
        const float scale = FitScale(child->Size(), box);
        engine::Node* node = child->GetNode();
        if (node->LocalScale() != engine::Vec2{scale, scale}) node->SetLocalScale(scale);
    }
}

}  // namespace cb
