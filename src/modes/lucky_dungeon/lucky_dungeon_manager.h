// The lucky dungeon. Only what the shared item widgets read is declared so far.
#pragma once
#include <memory>
#include <set>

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
};

class LuckyDungeonDataModule {
public:
    bool IsLuckySpecialBoxType(ECurrencyType type) const;
};

class LuckyDungeonManager : public BaseManager {
public:
    LuckyDungeonDataModule* Data();
};

}  // namespace cb
