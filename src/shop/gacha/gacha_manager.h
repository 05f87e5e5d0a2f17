// The chip gacha's manager: the boxes' configuration rows and the rarity each box guarantees, which
// the rates popup reads, and a copy of the relic chances for the relic screens. The draws, their
// costs and the gacha's own saved record belong to the shop's chip gacha, which is still to come.
#pragma once
#include <map>
#include <string_view>
#include <vector>

#include "core/managers/base_manager.h"
#include "meta/relics/relic_types.h"
#include "player/tables/currency_tables.h"
#include "shop/gacha/gacha_config_data.h"

namespace cb {

class GachaManager : public BaseManager {
public:
    // Every tenth draw since the box's last chip of its guaranteed rarity is drawn among the
    // guaranteed rarities only.
    static constexpr int32_t GUARANTEED_GACHA_COUNT = 10;
    static constexpr std::string_view kConfigFolder = "ScriptableObjects/GachaConfigData";

    engine::Task<> InitializeAsync() override;

    const std::map<EGachaType, GachaConfigDataSO>& GachaConfigs() const { return _gachaConfigs; }
    // Rare for the Rare box, Epic for every other box.
    static EChipRarityType GetGuaranteedRarity(EGachaType gachaType);
    // A copy of the relic gacha's chances per grade and amount; empty while the relics are not loaded.
    std::vector<RelicGachaProbabilityEntry> GetRelicGachaProbabilities() const;

private:
    void LoadGachaConfigs();

    std::map<EGachaType, GachaConfigDataSO> _gachaConfigs;
};

}  // namespace cb
