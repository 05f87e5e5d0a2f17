// The hero's card effects: each kind of the common block and of the hero's block becomes one call of
// a hero modifier.
#pragma once
#include "battle/units/effects/card_effect_processor.h"

namespace cb {

class MarineController;

class MarineEffectProcessor : public ICardEffectProcessor {
public:
    bool ProcessCardEffect(const CardEffectData& effectData, UnitController* targetUnit) override;
    bool SupportsEffect(ECardEffectType effectType) const override;
    bool CanApplyEffect(const CardEffectData& effectData, UnitController* targetUnit) const override;

private:
    static bool ProcessCommonEffect(const CardEffectData& effectData, MarineController* marine);
    static bool ProcessMarineSpecificEffect(const CardEffectData& effectData, MarineController* marine);
};

}  // namespace cb
