// The weighted rarity tables of the random chip and random equipment rewards, keyed by the reward
// currency's member name. The wallet draws from them when it grants such a reward; the item detail
// popup shows their shares.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/data/equipment_tier.h"
#include "core/data/shared_enums.h"
#include "core/features/box_drop_rates.h"
#include "core/managers/base_manager.h"
#include "engine/records/fields.h"
#include "player/tables/currency_tables.h"

namespace cb {

struct ChipDropDataData {
    std::string id;
    int32_t commonWeight = 0, uncommonWeight = 0, rareWeight = 0, epicWeight = 0, legendaryWeight = 0,
            mysticWeight = 0, specialWeight = 0;
    FIELDS(id, commonWeight, uncommonWeight, rareWeight, epicWeight, legendaryWeight, mysticWeight,
           specialWeight)
    // The seven weights, Common to Transcend.
    std::vector<int32_t> Weights() const {
        return {commonWeight,    uncommonWeight, rareWeight,   epicWeight,
                legendaryWeight, mysticWeight,   specialWeight};
    }
};

struct EquipmentDropDataData {
    std::string id;
    int32_t tier = 1;
    int32_t commonWeight = 0, uncommonWeight = 0, rareWeight = 0, epicWeight = 0, legendaryWeight = 0,
            mysticWeight = 0, specialWeight = 0;
    FIELDS(id, tier, commonWeight, uncommonWeight, rareWeight, epicWeight, legendaryWeight, mysticWeight,
           specialWeight)
    std::vector<int32_t> Weights() const {
        return {commonWeight,    uncommonWeight, rareWeight,   epicWeight,
                legendaryWeight, mysticWeight,   specialWeight};
    }
};

class DropDataManager : public BaseManager, public BoxDropRates {
public:
    static constexpr std::string_view kChipTablePath = "JsonFiles/ChipDropData";
    static constexpr std::string_view kEquipmentTablePath = "JsonFiles/EquipmentDropData";
    static constexpr EquipmentTier kDefaultTier = EquipmentTier::Tier1;

    engine::Task<> InitializeAsync() override;

    const std::unordered_map<std::string, ChipDropDataData>& ChipDropDataCache() const {
        return _chipDropDataCache;
    }
    const std::unordered_map<std::string, EquipmentDropDataData>& EquipmentDropDataCache() const {
        return _equipmentDropDataCache;
    }
    const ChipDropDataData* GetChipDropData(const std::string& id) const;
    const EquipmentDropDataData* GetEquipmentDropData(const std::string& id) const;
    std::optional<BoxDropWeights> ChipBoxWeights(const std::string& box) const override;
    std::optional<BoxDropWeights> EquipmentBoxWeights(const std::string& box) const override;
    EChipRarityType SelectRandomChipRarity(const std::string& id) const override;
    EquipmentRarity SelectRandomEquipmentRarity(const std::string& id) const override;
    EquipmentTier GetEquipmentTier(const std::string& id) const override;

    // No items at all is reported and gives the type's first value (Common for the rarities); it
    // used to read past the end of the list.
    template <typename T>
    static T SelectRandomByWeight(const std::vector<int32_t>& weights, const std::vector<T>& items) {
        if (items.empty()) {
            ReportNoItems();
            return T{};
        }
        return items[PickIndex(weights, items.size())];
    }

    // The tables from their texts, for tests and tools.
    void LoadChipTable(const std::string& text);
    void LoadEquipmentTable(const std::string& text);

private:
    static size_t PickIndex(const std::vector<int32_t>& weights, size_t itemCount);
    static void ReportNoItems();

    std::unordered_map<std::string, ChipDropDataData> _chipDropDataCache;
    std::unordered_map<std::string, EquipmentDropDataData> _equipmentDropDataCache;
};

}  // namespace cb
