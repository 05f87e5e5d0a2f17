/*
 * Registers the filter buttons as components, naming the fields each one has wired, and supplies
 * the two Initialize overrides that differ from the shared base. Both overrides hand the value,
 * callback and all-button on to FilterButtonBase and blank one text argument.
 */
#include "ui/widgets/filter/filter_buttons.h"

#include "core/assets/resource_utility.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(EquipmentFilterButton, "_iconImage", "_checkOverlay", "_label");
REGISTER_COMPONENT(EquipmentRarityFilterButton, "_iconImage", "_checkOverlay", "_label");
REGISTER_COMPONENT(EquipmentTierFilterButton, "_iconImage", "_checkOverlay", "_label");
REGISTER_COMPONENT(UnitFilterButton, "_iconImage", "_checkOverlay", "_label");
REGISTER_COMPONENT(EquipmentFilterAllButton, "_label", "_checkOverlay");
REGISTER_COMPONENT(EquipmentRarityAllFilterButton, "_label", "_checkOverlay");
REGISTER_COMPONENT(EquipmentTierFilterAllButton, "_label", "_checkOverlay");
REGISTER_COMPONENT(UnitFilterAllButton, "_label", "_checkOverlay");
REGISTER_COMPONENT(EquipmentFilterLiteAllButton, "_label");

engine::Color EquipmentRarityFilterButton::SetColorByRarity(EquipmentRarity rarity) {
    return ResourceUtility::GetRarityColor(rarity);
}

void EquipmentRarityFilterButton::Initialize(EquipmentRarity data, const std::string&,
                                             const std::string& label, Changed onChanged,
                                             FilterAllButton<EquipmentRarity>* allButton) {
    // The caller's icon argument is ignored and an empty one goes to the base, since a colour
    // stands in for the picture.
    FilterButtonBase::Initialize(data, {}, label, std::move(onChanged), allButton);
    // Tinting comes after the base call, so the rarity colour is the last one written to the icon.
    if (_iconImage) _iconImage->color = SetColorByRarity(data);
}

void UnitFilterButton::Initialize(EUnitType data, const std::string& icon, const std::string&,
                                  Changed onChanged, FilterAllButton<EUnitType>* allButton) {
    FilterButtonBase::Initialize(data, icon, {}, std::move(onChanged), allButton);
}

}  // namespace cb
