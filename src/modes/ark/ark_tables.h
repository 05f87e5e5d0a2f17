// The Ark mode's packed tables, one row type each, and the kinds of module effect.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/table_converters.h"
#include "engine/records/fields.h"
#include "engine/values/enum_names.h"
#include "meta/patrol/patrol_records.h"
#include "player/currency/currency_type.h"
#include "shop/time_limited/time_limited_shop_data.h"

namespace cb {

// The numeric value binds a module row to its effect.
CB_ENUM(EModuleType, int32_t, None = 0, CardCountAttackBonus, IceEnemyDamageBonus, NatureEnemyDamageBonus,
        VoidEnemyDamageBonus, AlienEEnemyDamageBonus, MachineEnemyDamageBonus, FireEnemyDamageBonus,
        SeaEnemyDamageBonus, AttackToHealthBonus, TimeBasedDamageBonus, SuicideEnemyDamageReduction,
        StageStartCardSelection, LowHealthCardSelection, HealthThresholdCooldownReset, EliteHealthReduction,
        EliteEnemyDamageReduction, TimedRandomUnitCooldownBonus, HealOnKillChance, NormalEnemyCountReduction,
        StartBattleShield, LowHealthDamageBonus, ModuleCountDamageBonus, PeriodicHealthRegen,
        TimedImmunityBonus, BunkerDamageReduction, TimedRandomUnitsDamageBonus, PeriodicCardSelection,
        ArkGemRewardBonus, SpecialGachaCostCap, GachaGoldBonus, StatUpgradeGoldCostCap,
        StageRewardDoubleChance, PeriodicEnemySlowdown, PeriodicEnemyDamage, NormalGachaExtraCardChance,
        GachaExtraSlot, VanguardTimedCatchupCardSelection, VanguardRoundStartCardSelection,
        VanguardChipGachaRefresh, VanguardPatrolMaxTimeCap)

// A row of the Ark patrol's rewards: the main patrol's row shape, from the Ark's own folder.
using ArkPatrolDataSO = PatrolRewardDataSO;

struct ArkModuleDataSO {
    int32_t moduleId = 0;
    std::string moduleName;         // a text key
    std::string moduleDescription;  // a text key, a format of the effect values
    EModuleType moduleType = EModuleType::None;
    std::vector<float> effectValues;
    int32_t weight = 0;
    FIELDS(moduleId, moduleName, moduleDescription, moduleType, effectValues, weight)
};

// The weights of one draw kind's result categories: index 1 the normal draw, 2 the special draw.
struct ArkGachaConfigDataSO {
    int32_t index = 0;
    std::string gachaTypeName;
    int32_t commonWeight = 0;
    int32_t chainWeight = 0;
    int32_t promotionWeight = 0;
    int32_t comboWeight = 0;
    int32_t moduleWeight = 0;
    FIELDS(index, gachaTypeName, commonWeight, chainWeight, promotionWeight, comboWeight, moduleWeight)
};

// A row of the Ark shop: a currency bundle sold in the store, or taken for an advert from a stock
// that regains one every `adCoolTime` hours up to `maxCount`.
struct ArkShopDataSO {
    int32_t index = 0;
    std::string productId;
    ECurrencyType productType = ECurrencyType::None;
    EShopCycleType shopCycleType = EShopCycleType::Daily;
    int32_t rewardAmount = 0;
    int32_t maxCount = 0;
    bool isAd = false;
    int32_t adCoolTime = 0;
    FIELDS(index, productId, productType, shopCycleType, rewardAmount, maxCount, isAd, adCoolTime)
};

// A milestone of the stage ladder, paid once the season's best stage reaches it.
struct ArkStageRewardDataSO {
    int32_t index = 0;
    int32_t reqStage = 0;
    ECurrencyType currencyType = ECurrencyType::None;
    int32_t amount = 0;
    FIELDS(index, reqStage, currencyType, amount)
};

// The prices of the unit slots (in their offering order 1, 3, 0, 4) and of the unit ranks.
struct ArkOptionData1SO {
    int32_t index = 0;
    int32_t slotUnlockCost1 = 0;
    int32_t slotUnlockCost2 = 0;
    int32_t slotUnlockCost3 = 0;
    int32_t slotUnlockCost4 = 0;
    int32_t rankUnlockCost2 = 0;
    int32_t rankUnlockCost3 = 0;
    FIELDS(index, slotUnlockCost1, slotUnlockCost2, slotUnlockCost3, slotUnlockCost4, rankUnlockCost2,
           rankUnlockCost3)
};

// 1 the normal attack upgrade, 2 the gold draw, 3 the premium upgrade, 4 the gem draw.
struct ArkOptionData2SO {
    int32_t index = 0;
    ECurrencyType currencyType = ECurrencyType::None;
    int32_t cost = 0;
    int32_t increasePerUse = 0;
    FIELDS(index, currencyType, cost, increasePerUse)
};

struct ArkRankingGroupSO {
    int32_t index = 0;
    int32_t startRanking = 0;
    int32_t endRanking = 0;  // inclusive; 0 leaves the band open
    int32_t minClearStage = 0;
    FIELDS(index, startRanking, endRanking, minClearStage)
};

// A reward band from `rank` to the next row's.
struct ArkRankingDataSO {
    int32_t rank = 0;
    ECurrencyType currency1Type = ECurrencyType::None;
    int32_t rank1Count = 0;
    ECurrencyType currency2Type = ECurrencyType::None;
    int32_t rank2Count = 0;
    ECurrencyType currency3Type = ECurrencyType::None;
    int32_t rank3Count = 0;
    ECurrencyType currency4Type = ECurrencyType::None;
    int32_t rank4Count = 0;
    int32_t rewardFrameId = 0;
    int32_t minClearStage = 0;
    FIELDS(rank, currency1Type, rank1Count, currency2Type, rank2Count, currency3Type, rank3Count,
           currency4Type, rank4Count, rewardFrameId, minClearStage)
};

}  // namespace cb
