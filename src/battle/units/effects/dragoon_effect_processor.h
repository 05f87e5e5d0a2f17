// The Dragoon's card effects: each kind of its own block becomes one hook of the Dragoon. The
// common block reaches it too, but changes nothing for the Dragoon.
#pragma once
#include "battle/units/effects/card_effect_processor.h"

namespace cb {

class DragoonController;

class DragoonEffectProcessor : public ICardEffectProcessor {
public:
    bool ProcessCardEffect(const CardEffectData& effectData, UnitController* targetUnit) override;
    bool SupportsEffect(ECardEffectType effectType) const override;
    bool CanApplyEffect(const CardEffectData& effectData, UnitController* targetUnit) const override;

private:
    static bool ProcessDragoonEffect(const CardEffectData& effectData, DragoonController* dragoon);
};

}  // namespace cb
