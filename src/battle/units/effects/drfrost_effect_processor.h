// DrFrost's card effects: the common block and DrFrost's own block each become one hook call.
#pragma once
#include "battle/units/effects/card_effect_processor.h"

namespace cb {

class DrFrostController;

class DrFrostEffectProcessor : public ICardEffectProcessor {
public:
    bool ProcessCardEffect(const CardEffectData& effectData, UnitController* targetUnit) override;
    bool SupportsEffect(ECardEffectType effectType) const override;
    bool CanApplyEffect(const CardEffectData& effectData, UnitController* targetUnit) const override;

private:
    static bool ProcessCommonEffect(const CardEffectData& effectData, DrFrostController* frost);
    static bool ProcessDrFrostSpecificEffect(const CardEffectData& effectData, DrFrostController* frost);
};

}  // namespace cb
