// The rows of the card table and its three side tables. The card table comes from the server as a
// balance table (raw rows whose effect kinds are member names) and is packed with the game in the
// same form; the side tables are packed only. Rows keep their address for as long as the card
// service lives: screens and payloads compare them by identity.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/cards/card_types.h"
#include "engine/records/fields.h"

namespace cb {

// One battle card.
struct CardDataSO {
    int32_t cardID = 0;
    std::string cardName;         // text key
    std::string cardDescription;  // text key; keywords are links whose id is the keyword
    ECardType cardType = ECardType::Spawn;
    EUnitType targetUnit = EUnitType::Marine;
    std::vector<ECardEffectType> effectTypes;
    std::vector<float> effectValues;  // one per effect, same position
    int32_t weight = 0;
    int32_t maxCount = 0;        // above 0: times it may be taken in one battle
    int32_t cardRank = 0;        // above 0: in-battle rank the unit must have reached
    int32_t unitLevelLimit = 0;  // above 0: out-of-battle unit level required
    std::vector<int32_t> parentCardIDs;
    EUnitRankType combineCondition = EUnitRankType::None;
    FIELDS(cardID, cardName, cardDescription, cardType, targetUnit, effectTypes, effectValues, weight,
           maxCount, cardRank, unitLevelLimit, parentCardIDs, combineCondition)
};

// One row as the balance table writes it.
struct CardBalanceData {
    int32_t cardID = 0;
    std::string cardName;
    std::string cardDescription;
    int32_t cardType = 0;
    int32_t targetUnit = 0;
    std::vector<std::string> effectTypes;
    std::vector<float> effectValues;
    int32_t weight = 0;
    int32_t maxCount = 0;
    int32_t cardRank = 0;
    int32_t unitLevelLimit = 0;
    int32_t combineCondition = 0;
    std::vector<int32_t> parentCardIDs;
    FIELDS(cardID, cardName, cardDescription, cardType, targetUnit, effectTypes, effectValues, weight,
           maxCount, cardRank, unitLevelLimit, combineCondition, parentCardIDs)

    // The run-time row. An effect name that does not parse is dropped together with its value, so
    // the effects after it keep theirs.
    CardDataSO ToCardData() const;
};

struct CardBalanceDataWrapper {
    std::optional<std::vector<CardBalanceData>> datas;
    FIELDS(datas)
};

// A setting of the face-down elite offers for a range of battle levels.
struct EliteRewardDataSO {
    int32_t settingID = 0;
    std::string settingName;
    std::string settingDescription;
    float bonusSelectionChance = 0;
    float allCardsChance = 0;
    int32_t adSelectionPerStage = 0;
    int32_t cardChoiceCount = 0;
    int32_t minLevel = 0;
    int32_t maxLevel = 0;
    bool isActive = false;
    FIELDS(settingID, settingName, settingDescription, bonusSelectionChance, allCardsChance,
           adSelectionPerStage, cardChoiceCount, minLevel, maxLevel, isActive)
};

// Which unit's card the first stages recommend: lower priority is preferred.
struct UnitPrioritySO {
    int32_t unitId = 0;
    int32_t priority = 0;
    FIELDS(unitId, priority)
};

// Per-stage multipliers of each unit's card weights; 0 takes a unit's cards out of the draw.
struct UnitWeightSettingSO {
    int32_t stageID = 0;
    float marine = 1;
    float turret = 1;
    float archon = 1;
    float drFrost = 1;
    float marauder = 1;
    float templer = 1;
    float dragoon = 1;
    float vessel = 1;
    float carrier = 1;
    float ninja = 1;
    float thor = 1;
    float airMan = 1;
    FIELDS(stageID, marine, turret, archon, drFrost, marauder, templer, dragoon, vessel, carrier, ninja, thor,
           airMan)

    // The column of a unit; nothing for the bunker and values without a column.
    std::optional<float> ColumnOf(EUnitType unitType) const;
};

}  // namespace cb
