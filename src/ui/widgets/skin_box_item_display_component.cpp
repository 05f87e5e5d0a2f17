/*
 * Adds a line with the drawing chance to the item cell, written and shown or hidden on request.
 */
#include "ui/widgets/skin_box_item_display_component.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"

namespace cb {

REGISTER_COMPONENT(SkinBoxItemDisplayComponent, "_itemButton", "_itemIcon", "_itemCountText",
                   "_doubleRewardOverlay", "_itemRarityBackground", "_probabilityText");

void SkinBoxItemDisplayComponent::SetProbability(float probability) {
    if (!_probabilityText) return;
    // The value is not multiplied by 100: 0.5 reads 0.50%, so a fraction must be converted by the
    // caller. Two decimals are always written.
    _probabilityText->SetText(engine::Compose("{0:F2}%", probability));
    _probabilityText->GetNode()->SetActive(true);
}

void SkinBoxItemDisplayComponent::HideProbability() {
    if (_probabilityText) _probabilityText->GetNode()->SetActive(false);
}

}  // namespace cb
