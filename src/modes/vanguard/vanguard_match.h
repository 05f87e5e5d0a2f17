// The duel mode's match as the client plays it: its kind, the opponent as the screens show it, the
// opponent's loadout and chips, and a resumed battle's round progress; and what a settled match
// leaves for the tier progress popup. Also the reward rows a finished match pays from.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/records/fields.h"
#include "meta/chips/chip.h"
#include "player/currency/currency_type.h"
#include "server/services/vanguard_records.h"
#include "server/services/vanguard_tier.h"

namespace cb {

CB_ENUM(EVanguardMode, int32_t, None = 0, Match = 1, Duel = 2)
CB_ENUM(EVanguardDuelRewardCondition, int32_t, Always = 0, OnWin = 1, OnLose = 2)

// One side of a match, or a duel candidate, as the intro, the HUD and the result show it.
struct VanguardDuelOpponent {
    std::string nickName;
    int32_t profileIcon = 0;
    int32_t profileFrame = 0;
    int32_t tier = 0;  // an EVanguardTier value
    int32_t attack = 0;
    int32_t chipCount = 0;
    int32_t medalCount = 0;
    std::string candidateId;
    int32_t appliedPassType = 0;
    int32_t winPoint = 0;
};

struct VanguardActiveMatch {
    EVanguardMode mode = EVanguardMode::None;
    std::string battleId;
    int64_t matchSeed = 0;
    VanguardDuelOpponent opponent;
    std::optional<VanguardLoadoutDto> opponentLoadout;
    std::vector<Chip> opponentChips;
    std::optional<VanguardRoundProgressDto> roundProgress;
};

// One row of the tier progress popup: a text key, the points it brings and the key's argument.
struct VanguardScoreEntry {
    std::string key;
    int32_t amount = 0;
    int32_t extra = 0;
};

struct VanguardTierProgressData {
    int32_t prevTier = 0;
    int32_t prevPoints = 0;
    int32_t newTier = 0;
    int32_t newPoints = 0;
    int32_t medalCount = 0;
    std::vector<VanguardScoreEntry> scoreEntries;
    bool isDoubleScore = false;
    std::function<void()> onClosed;
};

struct VanguardStageRewardDataSO {
    int32_t clearCount = 0;
    ECurrencyType rewardType1 = ECurrencyType::None;
    int32_t rewardAmount1 = 0;
    ECurrencyType rewardType2 = ECurrencyType::None;
    int32_t rewardAmount2 = 0;
    bool isExtraReward = false;
    FIELDS(clearCount, rewardType1, rewardAmount1, rewardType2, rewardAmount2, isExtraReward)
};

struct VanguardDuelRewardDataSO {
    int32_t index = 0;
    ECurrencyType rewardType = ECurrencyType::None;
    int32_t rewardAmount = 0;
    EVanguardDuelRewardCondition duelRewardCondition = EVanguardDuelRewardCondition::Always;
    FIELDS(index, rewardType, rewardAmount, duelRewardCondition)
};

// A row of the unit pool: the unit's ban id and its kind's member name.
struct VanguardUnitBanDataSO {
    int32_t id = 0;
    std::string UnitType;
    int32_t weight = 0;
    EUnitRaceType unitRaceType = EUnitRaceType::None;
    FIELDS(id, UnitType, weight, unitRaceType)
};

}  // namespace cb
