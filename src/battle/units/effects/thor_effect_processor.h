// Thor's card effects: the common block (the cooldown increase excepted, which Thor ignores) and
// Thor's own block, each turned into one call of a Thor hook.
#pragma once
#include "battle/units/effects/card_effect_processor.h"

namespace cb {

class ThorController;

class ThorEffectProcessor : public ICardEffectProcessor {
public:
    bool ProcessCardEffect(const CardEffectData& effectData, UnitController* targetUnit) override;
    bool SupportsEffect(ECardEffectType effectType) const override;
    bool CanApplyEffect(const CardEffectData& effectData, UnitController* targetUnit) const override;

private:
    static bool ProcessCommonEffect(const CardEffectData& effectData, ThorController* thor);
    static bool ProcessThorSpecificEffect(const CardEffectData& effectData, ThorController* thor);
};

}  // namespace cb
