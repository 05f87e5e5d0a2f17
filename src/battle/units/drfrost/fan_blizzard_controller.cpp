/*
 * Places a fan blizzard, turns it to its angle, then runs the shared blizzard set-up with a fixed
 * slow and marks the result as a mini blizzard.
 */
#include "battle/units/drfrost/fan_blizzard_controller.h"

#include <numbers>

#include "engine/physics/polygon_collider.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(FanBlizzardController);

void FanBlizzardController::InitializeAsFanBlizzard(engine::Vec2 position, float rotationAngle, float damage,
                                                    float duration, float width, float damageInterval,
                                                    DrFrostController* sourceUnit, EUnitRaceType unitRace) {
    _rotationAngle = rotationAngle;
    _blizzardWidth = width;
    GetNode()->SetPosition(position);
    // The angle arrives in degrees and is turned into radians: 90 becomes about 1.571.
    GetNode()->SetRotation(rotationAngle * std::numbers::pi_v<float> / 180);
    Initialize(damage, duration, width, damageInterval, kFanSlow, 0, sourceUnit, unitRace);
    _isMiniBlizzard = true;
    // The unit has already multiplied the damage by the fan's share before passing it in.
    _usePrecalculatedDamage = true;
    if (auto* fan = GetNode()->GetComponentInChildren<engine::PolygonCollider>(true)) fan->SetTrigger(true);
}

void FanBlizzardController::SetupBlizzardSize() { GetNode()->SetLocalScale(kScale); }

}  // namespace cb
