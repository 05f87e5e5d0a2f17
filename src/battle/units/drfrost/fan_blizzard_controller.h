// A small blizzard of the fan skin skill: a narrow wedge turned toward an enemy, slowing by half
// and carrying none of the unit's cards.
#pragma once
#include "battle/units/drfrost/blizzard_controller.h"

namespace cb {

class FanBlizzardController : public BlizzardController {
public:
    static constexpr float kFanSlow = 0.5f;
    // Whatever the width, the wedge keeps the size its template is drawn for at this scale.
    static constexpr engine::Vec2 kScale{0.9f, 0.2f};

    void InitializeAsFanBlizzard(engine::Vec2 position, float rotationAngle, float damage, float duration,
                                 float width, float damageInterval, DrFrostController* sourceUnit,
                                 EUnitRaceType unitRace);
    // A fan blizzard never carries card flags.
    void ApplyCardFlags(const BlizzardCardFlags&) override {}

protected:
    void SetupBlizzardSize() override;

private:
    float _rotationAngle = 0;
    float _blizzardWidth = 0;
};

}  // namespace cb
