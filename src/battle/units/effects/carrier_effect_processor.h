// The Carrier's card effects: the common block and the Carrier's own block each become one call of
// a Carrier hook. The knockback effects and the Carrier cards without a hook change nothing and
// say so.
#pragma once
#include "battle/units/effects/card_effect_processor.h"

namespace cb {

class CarrierController;

class CarrierEffectProcessor : public ICardEffectProcessor {
public:
    bool ProcessCardEffect(const CardEffectData& effectData, UnitController* targetUnit) override;
    bool SupportsEffect(ECardEffectType effectType) const override;
    bool CanApplyEffect(const CardEffectData& effectData, UnitController* targetUnit) const override;

private:
    static bool ProcessCommonEffect(const CardEffectData& effectData, CarrierController* carrier);
    static bool ProcessCarrierSpecificEffect(const CardEffectData& effectData, CarrierController* carrier);
};

}  // namespace cb
