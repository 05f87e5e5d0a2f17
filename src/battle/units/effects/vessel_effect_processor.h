// The Drifter's card effects: the common block and the Drifter's own block each become one call of a
// Drifter hook. The knockback kinds have no rule; the cooldown kinds add seconds.
#pragma once
#include "battle/units/effects/card_effect_processor.h"

namespace cb {

class VesselController;

class VesselEffectProcessor : public ICardEffectProcessor {
public:
    bool ProcessCardEffect(const CardEffectData& effectData, UnitController* targetUnit) override;
    bool SupportsEffect(ECardEffectType effectType) const override;
    bool CanApplyEffect(const CardEffectData& effectData, UnitController* targetUnit) const override;

private:
    static bool ProcessCommonEffect(const CardEffectData& effectData, VesselController* vessel);
    static bool ProcessVesselSpecificEffect(const CardEffectData& effectData, VesselController* vessel);
};

}  // namespace cb
