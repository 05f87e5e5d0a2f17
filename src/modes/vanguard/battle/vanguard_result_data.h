// What the duel's result screen shows: the outcome, both players, the rewards and each round's
// damage with each side's three most damaging units.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/data/shared_enums.h"
#include "meta/chips/chip.h"
#include "player/currency/currency_type.h"

namespace cb {

struct VanguardTurretDmgEntry {
    EUnitType unitType = EUnitType::Marine;
    int32_t level = 0;
    double damage = 0;
};

struct VanguardResultRoundData {
    int32_t roundNumber = 0;
    bool selfWon = false;
    double selfTotalDmg = 0;
    double opponentTotalDmg = 0;
    std::vector<VanguardTurretDmgEntry> selfTurrets;
    std::vector<VanguardTurretDmgEntry> opponentTurrets;
};

struct VanguardPlayerSummary {
    std::string nickName;
    int32_t profileIcon = 0;
    int32_t profileFrame = 0;
    int32_t appliedPassType = 0;
    int32_t attack = 0;
    int32_t chipCount = 0;
    int32_t tier = 0;
    int32_t medalCount = 0;
    std::vector<Chip> chips;
};

struct VanguardGameResultData {
    bool isWin = false;
    int32_t selfScore = 0;
    int32_t opponentScore = 0;
    VanguardPlayerSummary self;
    VanguardPlayerSummary opponent;
    std::vector<std::pair<ECurrencyType, int32_t>> rewards;
    int32_t extraRewardCurrent = 0;
    int32_t extraRewardMax = 0;
    std::vector<VanguardResultRoundData> rounds;
};

}  // namespace cb
