// One effect of a battle card as the card logic hands it to a unit's effect processor: the effect
// kind and its number (mostly a percentage; each processor's rule says how it reads it).
#pragma once
#include <cstdint>
#include <string>

#include "battle/cards/card_types.h"
#include "core/data/shared_enums.h"

namespace cb {

struct CardEffectData {
    int32_t cardID = 0;
    ECardEffectType effectType{};
    float effectValue = 0;
    ECardType cardType = ECardType::Spawn;
    EUnitType targetUnitType = EUnitType::Marine;
    std::string effectDescription;

    CardEffectData() = default;
    CardEffectData(int32_t id, ECardEffectType type, float value, ECardType card, EUnitType target,
                   std::string description)
        : cardID(id),
          effectType(type),
          effectValue(value),
          cardType(card),
          targetUnitType(target),
          effectDescription(std::move(description)) {}

    // The kind taken as an unsigned number, so that a negative kind is in no block.
    uint32_t RawType() const { return static_cast<uint32_t>(effectType); }
    bool IsCommonEffect() const { return RawType() < 100; }
    // "CardEffect[12]: CommonIncreaseDamage = 10 (Thor)", for diagnostics.
    std::string ToString() const;
};

}  // namespace cb
