// The Archon's card effects: each kind of its own block, and the common damage cards, become one
// hook of the Archon. The other common cards change nothing for it.
#pragma once
#include "battle/units/effects/card_effect_processor.h"

namespace cb {

class ArchonController;

class ArchonEffectProcessor : public ICardEffectProcessor {
public:
    bool ProcessCardEffect(const CardEffectData& effectData, UnitController* targetUnit) override;
    bool SupportsEffect(ECardEffectType effectType) const override;
    bool CanApplyEffect(const CardEffectData& effectData, UnitController* targetUnit) const override;

private:
    static bool ProcessCommonEffect(const CardEffectData& effectData, ArchonController* archon);
    static bool ProcessArchonSpecificEffect(const CardEffectData& effectData, ArchonController* archon);
};

}  // namespace cb
