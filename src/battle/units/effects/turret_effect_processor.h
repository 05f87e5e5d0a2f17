// The Turret's card effects: the common block and the Turret's own block each become one hook call.
#pragma once
#include "battle/units/effects/card_effect_processor.h"

namespace cb {

class TurretController;

class TurretEffectProcessor : public ICardEffectProcessor {
public:
    bool ProcessCardEffect(const CardEffectData& effectData, UnitController* targetUnit) override;
    bool SupportsEffect(ECardEffectType effectType) const override;
    bool CanApplyEffect(const CardEffectData& effectData, UnitController* targetUnit) const override;

private:
    static bool ProcessCommonEffect(const CardEffectData& effectData, TurretController* turret);
    static bool ProcessTurretSpecificEffect(const CardEffectData& effectData, TurretController* turret);
};

}  // namespace cb
