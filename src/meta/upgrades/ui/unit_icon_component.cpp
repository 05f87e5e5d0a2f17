#include "meta/upgrades/ui/unit_icon_component.h"

#include "core/assets/resource_utility.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_image.h"

namespace cb {

REGISTER_COMPONENT(UnitIconComponent);

void UnitIconComponent::Initialize(EUnitType unitType) {
    if (!_iconImage) return;
    _iconImage->SetSprite(ResourceUtility::GetUnitIconPath(unitType));
    _iconImage->color = engine::Color::White();
}

}  // namespace cb
