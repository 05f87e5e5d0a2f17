// The registry's rows: one processor per unit kind, in the order in which the factory creates and
// walks them. Each unit family adds its processor's row here as it lands.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "battle/units/effects/card_effect_processor.h"

namespace cb {

struct CardEffectProcessorEntry {
    EUnitType unitType;
    std::function<std::unique_ptr<ICardEffectProcessor>()> create;
};

const std::vector<CardEffectProcessorEntry>& CardEffectProcessorEntries();

// Effect kinds are tested as unsigned numbers, so that a negative kind is in no range.
inline bool InRange(ECardEffectType type, uint32_t low, uint32_t high) {
    const auto raw = static_cast<uint32_t>(type);
    return raw >= low && raw <= high;
}

// The target as a processor's own unit kind while a card may still change it: of that kind, alive,
// and not being destroyed. Null otherwise.
template <class Unit>
Unit* LiveUnitOf(UnitController* target) {
    auto* unit = dynamic_cast<Unit*>(target);
    return unit && !unit->IsDestroyed() && unit->IsAlive() ? unit : nullptr;
}

}  // namespace cb
