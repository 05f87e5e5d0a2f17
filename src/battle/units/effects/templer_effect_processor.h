// The Stormcaller's card effects: the two damage kinds, the cooldown kind and the Templer block,
// each one call of a Templer hook.
#pragma once
#include "battle/units/effects/card_effect_processor.h"

namespace cb {

class TemplerEffectProcessor : public ICardEffectProcessor {
public:
    bool ProcessCardEffect(const CardEffectData& effectData, UnitController* targetUnit) override;
    bool SupportsEffect(ECardEffectType effectType) const override;
    bool CanApplyEffect(const CardEffectData& effectData, UnitController* targetUnit) const override;
};

}  // namespace cb
