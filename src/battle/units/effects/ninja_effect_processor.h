// The Shade's card effects: the two damage kinds and the Shade's block, each one call of a Shade
// hook; counts are rounded to the nearest whole number, halves to the even one.
#pragma once
#include "battle/units/effects/card_effect_processor.h"

namespace cb {

class NinjaEffectProcessor : public ICardEffectProcessor {
public:
    bool ProcessCardEffect(const CardEffectData& effectData, UnitController* targetUnit) override;
    bool SupportsEffect(ECardEffectType effectType) const override;
    bool CanApplyEffect(const CardEffectData& effectData, UnitController* targetUnit) const override;
};

}  // namespace cb
