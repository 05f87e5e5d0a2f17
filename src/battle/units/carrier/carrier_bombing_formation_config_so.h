// The settings of the Carrier's bombing formation skin skill, packed as one row: how often a run
// comes, the bombs' damage, radius and rhythm, the two crossing lanes and the formations of one to
// five bombers. Lengths are battlefield units, times seconds.
#pragma once
#include <string_view>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/records/fields.h"

namespace cb {

class CarrierBombingFormationConfigSO {
public:
    static constexpr std::string_view kPath = "CustomSO/SkinSkillConfig/CarrierBombingFormationConfig";

    int _hitThreshold = 22;
    float _damageMultiplier = 0.5f;
    float _explosionRadius = 1.0f;
    float _dropInterval = 0.2f;
    float _dropDownOffset = 0.5f;
    float _dropTrailOffset = 1.2f;
    float _speed = 6.0f;
    float _lifetime = 6.0f;
    engine::Vec2 _leftStart{-3.5f, -4};
    engine::Vec2 _leftEnd{3.5f, 7};
    engine::Vec2 _rightStart{3.5f, -4};
    engine::Vec2 _rightEnd{-3.5f, 7};
    float _formationScale = 0.6f;
    float _widthGrowthPerCount = 0.35f;
    float _dropIntervalJitter = 0.4f;
    float _launchPhaseJitter = 1.0f;
    float _dropScatterRadius = 0.6f;
    float _dropLateralScatter = 1.0f;
    float _densitySearchRadius = 2.5f;
    float _forwardSearchLimit = 1.0f;
    std::vector<engine::Vec2> _formationOffsets1{{0, 0}};
    std::vector<engine::Vec2> _formationOffsets2{{-1, 0}, {1, 0}};
    std::vector<engine::Vec2> _formationOffsets3{{0, 1}, {-1, -1}, {1, -1}};
    std::vector<engine::Vec2> _formationOffsets4{{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    std::vector<engine::Vec2> _formationOffsets5{{0, 2}, {-1, 0}, {1, 0}, {-2, -2}, {2, -2}};
    FIELDS(_hitThreshold, _damageMultiplier, _explosionRadius, _dropInterval, _dropDownOffset,
           _dropTrailOffset, _speed, _lifetime, _leftStart, _leftEnd, _rightStart, _rightEnd, _formationScale,
           _widthGrowthPerCount, _dropIntervalJitter, _launchPhaseJitter, _dropScatterRadius,
           _dropLateralScatter, _densitySearchRadius, _forwardSearchLimit, _formationOffsets1,
           _formationOffsets2, _formationOffsets3, _formationOffsets4, _formationOffsets5)

    int HitThreshold() const { return _hitThreshold; }
    float DamageMultiplier() const { return _damageMultiplier; }
    float ExplosionRadius() const { return _explosionRadius; }
    float DropInterval() const { return _dropInterval; }
    float DropDownOffset() const { return _dropDownOffset; }
    float DropTrailOffset() const { return _dropTrailOffset; }
    float Speed() const { return _speed; }
    float Lifetime() const { return _lifetime; }
    engine::Vec2 LeftStart() const { return _leftStart; }
    engine::Vec2 LeftEnd() const { return _leftEnd; }
    engine::Vec2 RightStart() const { return _rightStart; }
    engine::Vec2 RightEnd() const { return _rightEnd; }
    float FormationScale() const { return _formationScale; }
    float DropIntervalJitter() const { return _dropIntervalJitter; }
    float LaunchPhaseJitter() const { return _launchPhaseJitter; }
    float DropScatterRadius() const { return _dropScatterRadius; }
    float DropLateralScatter() const { return _dropLateralScatter; }
    float DensitySearchRadius() const { return _densitySearchRadius; }
    float ForwardSearchLimit() const { return _forwardSearchLimit; }

    // 1 for one bomber, growing by the widening for each bomber beyond it.
    float GetWidthFactor(int count) const;
    // The formation of that many bombers; one bomber's for a count outside 2 to 5.
    const std::vector<engine::Vec2>& GetFormationOffsets(int count) const;
};

}  // namespace cb
