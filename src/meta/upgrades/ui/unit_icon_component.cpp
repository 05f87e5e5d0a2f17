/*
 * Turns a unit type into a sprite path through a fixed table and puts that sprite on the button's
 * image. Initialize stores the type and draws at once; UpdateUI draws the stored type again and
 * does nothing before the first Initialize.
 */
#include "meta/upgrades/ui/unit_icon_component.h"

#include "core/assets/resource_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/values/enum_names.h"

namespace cb {

REGISTER_COMPONENT(UnitIconComponent);

namespace {
constexpr const char* kIconFolder = "Sprites/UI/Icons/Unit/";
// A type missing from this table gets no path, so Refresh leaves its image alone; a new icon needs
// an entry here as well as a sprite named after the enumerator.
constexpr EUnitType kWithIcon[] = {
    EUnitType::Marine,  EUnitType::Turret,  EUnitType::Archon, EUnitType::DrFrost, EUnitType::Marauder,
    EUnitType::Templer, EUnitType::Dragoon, EUnitType::Vessel, EUnitType::Carrier, EUnitType::Bunker,
    EUnitType::Ninja,   EUnitType::Thor,    EUnitType::AirMan};
}  // namespace

std::optional<std::string> UnitIconComponent::IconPath(EUnitType unitType) {
    for (EUnitType unit : kWithIcon)
        if (unit == unitType) return kIconFolder + engine::EnumName(unitType);
    return std::nullopt;
}

void UnitIconComponent::Initialize(EUnitType unitType) {
    _unitType = unitType;
    Refresh();
}

void UnitIconComponent::UpdateUI() { Refresh(); }

// A missing picture leaves the image as it was.
void UnitIconComponent::Refresh() {
    if (!_unitButton || !_unitType) return;
    const std::optional<std::string> path = IconPath(*_unitType);
    if (!path) return;
    std::optional<Sprite> sprite = ResourceUtility::LoadSprite(*path);
    auto* image = _unitButton->GetNode()->GetComponent<engine::UiImage>();
    if (!sprite || !image) return;
    image->SetSprite(sprite->path);
    image->color = engine::Color::White();
}

}  // namespace cb
