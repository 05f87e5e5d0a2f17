// What one opened special box (the lucky dungeon's) gave, for the result screens and the rewards
// popup.
#pragma once
#include <cstdint>
#include <memory>
#include <set>

#include "engine/values/ordered_map.h"
#include "player/currency/currency_type.h"

namespace cb {

class Chip;
class Equipment;

struct SpecialBoxRewardPayload {
    ECurrencyType boxType = ECurrencyType::None;
    engine::OrderedMap<ECurrencyType, int32_t> currencies;
    std::set<std::shared_ptr<Chip>> chips;
    std::set<std::shared_ptr<Equipment>> equipments;
    bool HasAny() const { return !currencies.empty() || !chips.empty() || !equipments.empty(); }
    void Clear() { *this = {}; }
};

}  // namespace cb
