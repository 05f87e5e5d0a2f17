// The filter buttons of the game's dimensions: equipment slot, rarity and tier, and unit.
#pragma once
#include "core/data/equipment_tier.h"
#include "core/data/shared_enums.h"
#include "ui/widgets/filter/filter_button_base.h"

namespace cb {

class EquipmentFilterButton : public FilterButtonBase<EquipmentType> {};

// Shows its rarity by tinting the icon rather than by a picture.
class EquipmentRarityFilterButton : public FilterButtonBase<EquipmentRarity> {
public:
    void Initialize(EquipmentRarity data, const std::string& icon, const std::string& label,
                    Changed onChanged, FilterAllButton<EquipmentRarity>* allButton) override;
    static engine::Color SetColorByRarity(EquipmentRarity rarity);
};

class EquipmentTierFilterButton : public FilterButtonBase<EquipmentTier> {};

// Units are told apart by their picture; the label is always hidden.
class UnitFilterButton : public FilterButtonBase<EUnitType> {
public:
    void Initialize(EUnitType data, const std::string& icon, const std::string& label, Changed onChanged,
                    FilterAllButton<EUnitType>* allButton) override;
};

class EquipmentFilterAllButton : public FilterAllButton<EquipmentType> {};
class EquipmentRarityAllFilterButton : public FilterAllButton<EquipmentRarity> {};
class EquipmentTierFilterAllButton : public FilterAllButton<EquipmentTier> {};
class UnitFilterAllButton : public FilterAllButton<EUnitType> {};
class EquipmentFilterLiteAllButton : public FilterAllClickButton<EquipmentType> {};

}  // namespace cb
