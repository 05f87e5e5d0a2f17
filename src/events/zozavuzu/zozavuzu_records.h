// The Zozavuzu event's save record ("zozavuzu") and the outcome of one spin. The record's field
// names are the stored document's keys.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/records/fields.h"
#include "engine/values/ordered_map.h"
#include "player/currency/currency_type.h"

namespace cb {

class Chip;
class Equipment;

struct ZozavuzuSaveData {
    int32_t seasonNumber = 0;  // 0: never prepared
    int64_t lastSeasonResetTimestamp = 0;
    std::vector<int32_t> gbClaimedIndexes;  // the rows paid in the current field
    int32_t gbSeasonTotalSpins = 0;
    int32_t gbCurrentFieldSpins = 0;  // since the last jackpot; holds the jackpot back
    int32_t gbFieldResetCount = 0;
    int32_t gbIapPurchaseIndex = 0;  // the next store product among the season's price rows
    int32_t gbEventStartLevel = 0;   // the level group of the whole season; 0 until taken
    int64_t gbDailyGemClaimTimestamp = 0;
    bool gbSkipAnimationEnabled = false;
    int32_t gbTutorialSeenSeason = 0;  // carried
    FIELDS(seasonNumber, lastSeasonResetTimestamp, gbClaimedIndexes, gbSeasonTotalSpins, gbCurrentFieldSpins,
           gbFieldResetCount, gbIapPurchaseIndex, gbEventStartLevel, gbDailyGemClaimTimestamp,
           gbSkipAnimationEnabled, gbTutorialSeenSeason)
};

struct ZozavuzuSpinResult {
    bool Success = false;
    std::string ErrorMessage;
    int32_t WinningIndex = 0;
    ECurrencyType RewardType = ECurrencyType::None;  // for a skin box, the skin granted
    int32_t RewardAmount = 0;
    bool IsTargetItem = false;
    engine::OrderedMap<ECurrencyType, int32_t> ObtainedRewards;
    std::vector<std::shared_ptr<Chip>> GeneratedChips;
    std::vector<std::shared_ptr<Equipment>> GeneratedEquipments;
};

}  // namespace cb
