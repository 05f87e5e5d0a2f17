// The tuning of the unit skin skills' special attacks (scissor laser, super missiles, fan blizzard,
// electric orbs, black holes, the four-way pulse, reflective shurikens, radiation fields), one packed
// asset at "SOs/SO/SkinSystem/SkinSkillEffectConfig". A field the asset leaves out keeps the default
// written here.
#pragma once
#include <string_view>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/records/fields.h"

namespace cb {

// An offset in the plane with the depth the asset writes beside it.
struct SkinSkillOffset {
    // z is kept so that the asset's three numbers can all be read. Plane() drops it, so a depth
    // set in the asset has no effect on a position taken through Plane().
    float x = 0, y = 0, z = 0;
    FIELDS(x, y, z)
    engine::Vec2 Plane() const { return {x, y}; }
};

// Plain tuning data: the fields are filled from the asset, the accessors hand them out, and
// nothing in here changes them afterwards. The struct has no loader of its own; kPath is the key
// to ask the resource service for.
struct SkinSkillEffectConfigSO {
    // The alias is registered under this constant, so a changed path carries over to the
    // registration without a second edit.
    static constexpr std::string_view kPath = "SOs/SO/SkinSystem/SkinSkillEffectConfig";

    // Damage multipliers are plain factors, so 0.25 means a quarter of the amount they are applied
    // to, and 1 leaves it as it is.
    float _scissorLaserDamageMultiplier = 0.25f;
    float _superMissileDirectDamageMultiplier = 0.25f;
    float _superMissileExplosionDamageMultiplier = 0.25f;
    float _fanBlizzardDamageMultiplier = 0.5f;
    // The set number is the count it serves. An asset may replace a set with one of another length
    // and nothing here checks it, so take the number of angles from the returned vector.
    std::vector<float> _fanBlizzardAngles1{0};
    std::vector<float> _fanBlizzardAngles2{-15, 15};
    std::vector<float> _fanBlizzardAngles3{-15, 0, 15};
    // Four angles 15 apart straddle the centre, so none is 0; the odd sets do contain 0. The outer
    // angles span 30 for two or three, 45 for four and 60 for five.
    std::vector<float> _fanBlizzardAngles4{-22.5f, -7.5f, 7.5f, 22.5f};
    std::vector<float> _fanBlizzardAngles5{-30, -15, 0, 15, 30};
    float _electricOrbDamageMultiplier = 0.5f;
    // Default offsets lie on a straight row at height 1.5 and depth 0, centred on x = 0.
    std::vector<SkinSkillOffset> _electricOrbPositions1{{0, 1.5f, 0}};
    std::vector<SkinSkillOffset> _electricOrbPositions2{{-0.5f, 1.5f, 0}, {0.5f, 1.5f, 0}};
    std::vector<SkinSkillOffset> _electricOrbPositions3{{-0.8f, 1.5f, 0}, {0, 1.5f, 0}, {0.8f, 1.5f, 0}};
    // Steps of about 0.67 give a row 2 wide. The step shrinks as the count grows, from 1 for two
    // offsets to 0.6 for five, which keeps the widest row at 2.4.
    std::vector<SkinSkillOffset> _electricOrbPositions4{
        {-1, 1.5f, 0}, {-0.33f, 1.5f, 0}, {0.33f, 1.5f, 0}, {1, 1.5f, 0}};
    std::vector<SkinSkillOffset> _electricOrbPositions5{
        {-1.2f, 1.5f, 0}, {-0.6f, 1.5f, 0}, {0, 1.5f, 0}, {0.6f, 1.5f, 0}, {1.2f, 1.5f, 0}};
    float _electricOrbSpeed = 15;
    // At the default speed of 15 this distance is covered in about 1.33 units of time.
    float _electricOrbMaxDistance = 20;
    float _blackHoleDamageMultiplier = 0.25f;
    float _blackHolePullDuration = 1;
    // Interval, count and duration agree by default, 0.25 times 4 being 1, but they are
    // independent fields; changing one alone breaks the match.
    float _blackHolePullInterval = 0.25f;
    float _blackHolePullForce = 0.1f;
    int32_t _blackHolePullCount = 4;
    float _blackHoleRadius = 2;
    float _v4PulseDamageMultiplier = 1;
    float _reflectiveShurikenDamageMultiplier = 0.3f;
    float _reflectiveShurikenSpeed = 15;
    float _reflectiveShurikenLifetime = 5;
    float _vesselRadiationFieldDuration = 5;
    // Not the size of the field, which is _vesselRadiationFieldRadius.
    float _vesselRadiationFieldSpawnRadius = 2;
    int32_t _vesselRadiationFieldHitThreshold = 16;
    float _vesselRadiationFieldRadius = 1.5f;
    // A factor per unit of radius: with the default 1, a radius of 1.5 gives a scale of 1.5. A
    // separate factor lets the visual be matched without touching the radius.
    float _vesselRadiationFieldVfxScalePerRadius = 1;
    float _vesselRadiationFieldDamageMultiplier = 1;
    // These names tie the members to the asset's entries. A member left off the list would keep
    // its default whatever the asset says, and a renamed member no longer matches an entry under
    // the old name.
    FIELDS(_scissorLaserDamageMultiplier, _superMissileDirectDamageMultiplier,
           _superMissileExplosionDamageMultiplier, _fanBlizzardDamageMultiplier, _fanBlizzardAngles1,
           _fanBlizzardAngles2, _fanBlizzardAngles3, _fanBlizzardAngles4, _fanBlizzardAngles5,
           _electricOrbDamageMultiplier, _electricOrbPositions1, _electricOrbPositions2,
           _electricOrbPositions3, _electricOrbPositions4, _electricOrbPositions5, _electricOrbSpeed,
           _electricOrbMaxDistance, _blackHoleDamageMultiplier, _blackHolePullDuration,
           _blackHolePullInterval, _blackHolePullForce, _blackHolePullCount, _blackHoleRadius,
           _v4PulseDamageMultiplier, _reflectiveShurikenDamageMultiplier, _reflectiveShurikenSpeed,
           _reflectiveShurikenLifetime, _vesselRadiationFieldDuration, _vesselRadiationFieldSpawnRadius,
           _vesselRadiationFieldHitThreshold, _vesselRadiationFieldRadius,
           _vesselRadiationFieldVfxScalePerRadius, _vesselRadiationFieldDamageMultiplier)

    float ScissorLaserDamageMultiplier() const { return _scissorLaserDamageMultiplier; }
    // Values come back exactly as stored, with no range check, so a caller that divides by an
    // interval or a count must handle zero itself.
    float SuperMissileDirectDamageMultiplier() const { return _superMissileDirectDamageMultiplier; }
    float SuperMissileExplosionDamageMultiplier() const { return _superMissileExplosionDamageMultiplier; }
    float FanBlizzardDamageMultiplier() const { return _fanBlizzardDamageMultiplier; }
    float ElectricOrbDamageMultiplier() const { return _electricOrbDamageMultiplier; }
    float ElectricOrbSpeed() const { return _electricOrbSpeed; }
    float ElectricOrbMaxDistance() const { return _electricOrbMaxDistance; }
    float BlackHoleDamageMultiplier() const { return _blackHoleDamageMultiplier; }
    float BlackHolePullDuration() const { return _blackHolePullDuration; }
    float BlackHolePullInterval() const { return _blackHolePullInterval; }
    float BlackHolePullForce() const { return _blackHolePullForce; }
    int32_t BlackHolePullCount() const { return _blackHolePullCount; }
    float BlackHoleRadius() const { return _blackHoleRadius; }
    float V4PulseDamageMultiplier() const { return _v4PulseDamageMultiplier; }
    float ReflectiveShurikenDamageMultiplier() const { return _reflectiveShurikenDamageMultiplier; }
    float ReflectiveShurikenSpeed() const { return _reflectiveShurikenSpeed; }
    float ReflectiveShurikenLifetime() const { return _reflectiveShurikenLifetime; }
    float VesselRadiationFieldDuration() const { return _vesselRadiationFieldDuration; }
    float VesselRadiationFieldSpawnRadius() const { return _vesselRadiationFieldSpawnRadius; }
    int32_t VesselRadiationFieldHitThreshold() const { return _vesselRadiationFieldHitThreshold; }
    float VesselRadiationFieldRadius() const { return _vesselRadiationFieldRadius; }
    float VesselRadiationFieldVfxScalePerRadius() const { return _vesselRadiationFieldVfxScalePerRadius; }
    float VesselRadiationFieldDamageMultiplier() const { return _vesselRadiationFieldDamageMultiplier; }

    // Sets 2 to 5 for those counts, set 1 for any other.
    const std::vector<float>& GetFanBlizzardAngles(int count) const;
    // The elements carry a depth; use Plane() on them where a two-dimensional offset is needed.
    // The reference is tied to the lifetime of this object.
    const std::vector<SkinSkillOffset>& GetElectricOrbPositions(int count) const;
};

}  // namespace cb
