// The Marauder's card effects: the common block and the Marauder's own block each become one call.
#pragma once
#include "battle/units/effects/card_effect_processor.h"

namespace cb {

class MarauderController;

class MarauderEffectProcessor : public ICardEffectProcessor {
public:
    bool ProcessCardEffect(const CardEffectData& effectData, UnitController* targetUnit) override;
    bool SupportsEffect(ECardEffectType effectType) const override;
    bool CanApplyEffect(const CardEffectData& effectData, UnitController* targetUnit) const override;

private:
    static bool ProcessCommonEffect(const CardEffectData& effectData, MarauderController* marauder);
    static bool ProcessMarauderSpecificEffect(const CardEffectData& effectData, MarauderController* marauder);
};

}  // namespace cb
