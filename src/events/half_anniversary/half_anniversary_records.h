// The HalfAnniversary event's save record ("halfanniversary") and the rows of its seven balance
// tables. The record's field names are the stored document's keys; the tables arrive as
// {"datas":[...]} with enumerations as their numbers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/records/fields.h"
#include "player/currency/currency_type.h"

namespace cb {

// A shop product's purchases within one period ("20270103", "2027W01", "202701", an edition id).
struct HalfAnniversaryShopPurchaseEntry {
    int32_t productId = 0;
    int32_t count = 0;
    std::string periodKey;
    FIELDS(productId, count, periodKey)
};

struct HalfAnniversarySaveData {
    std::string lastEventId;  // the server edition this progress belongs to
    std::vector<int32_t> haKillRewardClaimedIds;
    bool haFinalRewardClaimed = false;
    int32_t haPendingKillCount = 0;                 // weighted kills the server has not accepted yet
    std::vector<int32_t> haFlipBoardRewardIndexes;  // by card slot: -1 face down, else the row shown
    int32_t haFlipTotalCount = 0;
    int32_t haCurrentFieldFlips = 0;
    int32_t haSelectedGroupIndex = -1;
    int32_t haSkinResetRemainCount = 0;
    int32_t haFieldResetCount = 0;
    std::vector<int32_t> haMileageRewardClaimedIds;
    std::vector<HalfAnniversaryShopPurchaseEntry> haShopPurchases;
    bool haShowcaseSeen = false;
    FIELDS(lastEventId, haKillRewardClaimedIds, haFinalRewardClaimed, haPendingKillCount,
           haFlipBoardRewardIndexes, haFlipTotalCount, haCurrentFieldFlips, haSelectedGroupIndex,
           haSkinResetRemainCount, haFieldResetCount, haMileageRewardClaimedIds, haShopPurchases,
           haShowcaseSeen)
};

// The kinds of battle whose kills count at their own rate.
CB_ENUM(EStageGroupType, int32_t, Normal = 0, Elite = 1, Swarm = 2, Luck = 3, Ark = 4, Vanguard = 5,
        RaceTower = 6, GuildRaid = 7)

// A tier of the server-wide kill count.
struct HalfAnniversaryDataData {
    int32_t id = 0;
    int64_t killEnemyCount = 0;
    ECurrencyType rewardType = ECurrencyType::None;
    int32_t rewardAmount = 0;
    bool isFinalReward = false;
};

struct HalfAnniversaryCountDataData {
    EStageGroupType stageGroup = EStageGroupType::Normal;
    float killCountRate = 0;
};

// One card of the flip board.
struct HalfAnniversaryFlipTableDataData {
    int32_t index = 0;
    bool isSkin = false;  // one of the chosen group's skins, not `currencyType`
    ECurrencyType currencyType = ECurrencyType::None;
    int32_t amount = 0;
    int32_t weight = 0;
    bool IsTarget = false;  // the group's hero skin: finding it completes the board
};

struct HalfAnniversaryFlipGroupDataData {
    int32_t index = 0;
    int32_t order = 0;
    ECurrencyType heroSkinId = ECurrencyType::None;
    ECurrencyType unitSkinId = ECurrencyType::None;
    ECurrencyType weaponSkinId = ECurrencyType::None;
    ESkinRarity skinRarity = ESkinRarity::Legendary;
    int32_t targetUnit = 0;
};

struct HalfAnniversaryFlipCostDataData {
    int32_t index = 0;
    ESkinRarity skinRarity = ESkinRarity::Legendary;
    int32_t startCost = 0;
    int32_t costInc = 0;
};

// A product of the event's shop; one bought in the store has the store's product id.
struct HalfAnniversaryShopDataData {
    int32_t id = 0;
    int32_t purchaseType = 0;
    int32_t rewardAmount = 0;
    bool isAd = false;
    int32_t mileageAmount = 0;
    std::string iapProductId;
    int32_t purchaseLimit = 0;
    int32_t shopCycleType = 0;
    FIELDS(id, purchaseType, rewardAmount, isAd, mileageAmount, iapProductId, purchaseLimit, shopCycleType)
};

}  // namespace cb
