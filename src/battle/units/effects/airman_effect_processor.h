// The Gale's card effects: each kind of its accepted set becomes one call of a Gale hook with
// the card's value as it stands; the hooks do their own scaling.
#pragma once
#include "battle/units/effects/card_effect_processor.h"

namespace cb {

class AirManEffectProcessor : public ICardEffectProcessor {
public:
    bool ProcessCardEffect(const CardEffectData& effectData, UnitController* targetUnit) override;
    bool SupportsEffect(ECardEffectType effectType) const override;
    bool CanApplyEffect(const CardEffectData& effectData, UnitController* targetUnit) const override;
};

}  // namespace cb
