// The pulse ring's settings row: how many hammer strikes make a pulse, how wide and how fast its
// rings grow and shrink, the band that hurts, the share of Thor's damage, the spread of rings
// that find no enemy to sit on, and the ring's template.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/records/fields.h"

namespace cb {

struct ThorPulseCircleConfigSO {
    static constexpr std::string_view kPath = "CustomSO/SkinSkillConfig/ThorPulseCircleConfig";

    int32_t _hitRequired = 4;
    float _maxRadius = 1.5f;
    float _expandDuration = 1;
    float _shrinkDuration = 1;
    float _bandThickness = 0.3f;
    float _damageMultiplier = 0.5f;
    float _fallbackSpawnRadius = 0.5f;
    std::string _ringTemplate = "Prefabs/Units/ThorSkinSkillRing";
    FIELDS(_hitRequired, _maxRadius, _expandDuration, _shrinkDuration, _bandThickness, _damageMultiplier,
           _fallbackSpawnRadius, _ringTemplate)

    int32_t HitRequired() const { return _hitRequired; }
    float MaxRadius() const { return _maxRadius; }
    float ExpandDuration() const { return _expandDuration; }
    float ShrinkDuration() const { return _shrinkDuration; }
    float BandThickness() const { return _bandThickness; }
    float DamageMultiplier() const { return _damageMultiplier; }
    float FallbackSpawnRadius() const { return _fallbackSpawnRadius; }
    const std::string& RingTemplate() const { return _ringTemplate; }
};

}  // namespace cb
