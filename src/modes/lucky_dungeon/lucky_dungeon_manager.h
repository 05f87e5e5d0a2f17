// The lucky dungeon. Only what the shared item widgets read is declared so far.
#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/values/ordered_map.h"
#include "player/currency/currency_type.h"

namespace cb {

class Chip;
class Equipment;

// What the special boxes of one sweep gave.
struct SpecialBoxRewardPayload {
    ECurrencyType boxType = ECurrencyType::None;
    engine::OrderedMap<ECurrencyType, int32_t> currencies;
    std::set<std::shared_ptr<Chip>> chips;
    std::set<std::shared_ptr<Equipment>> equipments;
    bool HasAny() const { return !currencies.empty() || !chips.empty() || !equipments.empty(); }
    void Clear() { *this = {}; }
};

class LuckyDungeonDataModule {
public:
    bool IsLuckySpecialBoxType(ECurrencyType type) const;
    // The special box of a lucky dungeon stage; false when it has none.
    bool TryGetSpecialBoxForStage(int32_t stageId, ECurrencyType& boxType) const;
};

// The dungeon's achievement for the gear a clear brings.
class LuckyDungeonAchievementModule {
public:
    // The items of tier above 5 and rarity above 1.
    static int32_t CountAchievementEquipment(const std::vector<std::shared_ptr<Equipment>>& equipment);
};

class LuckyDungeonManager : public BaseManager {
public:
    LuckyDungeonDataModule* Data();
    // With a synced server clock: no daily entrance grant yet, or the last one before today.
    bool IsDailyGrantAvailable() const;
    // Draws one reward from the box and grants it; created equipment and chips go to the lists and
    // the payload, other currencies to the payload alone.
    void OpenSpecialBoxInto(ECurrencyType boxType, std::vector<std::shared_ptr<Equipment>>& equipment,
                            std::vector<std::shared_ptr<Chip>>& chips, SpecialBoxRewardPayload& payload);
};

}  // namespace cb
