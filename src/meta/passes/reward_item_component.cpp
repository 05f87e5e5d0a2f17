#include "meta/passes/reward_item_component.h"

#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(RewardItemComponent, "iconRect");

engine::RectTransform* RewardItemComponent::IconRectTransform() const { return iconRect.Get(); }

}  // namespace cb
