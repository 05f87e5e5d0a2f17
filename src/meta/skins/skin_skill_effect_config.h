// The tuning of the unit skin skills' effects (super missiles, fan blizzards, electric orbs,
// black holes, reflective shurikens, radiation fields): one packed record, read by the units whose
// skin skill it tunes. A missing record leaves every value at its default.
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/records/fields.h"

namespace cb {

// Tuning values whose member initializers double as the fallback, so a record that sets only a few
// fields still yields a complete object. Load hands out a pointer to const, so holders read the
// values but cannot retune them through it. When Load answers null there is no object at all, and
// a reader who wants the defaults has to construct one.
struct SkinSkillEffectConfigSO {
    // A lookup key for the resource service, which an alias maps to the packed table.
    static constexpr std::string_view kResourcePath = "SOs/SO/SkinSystem/SkinSkillEffectConfig";

    // Multipliers are factors, not percents: 0.25 stands for a quarter and 1 changes nothing.
    // SkinManager's bonuses are in percent, so the two kinds cannot be combined without
    // converting.
    float _scissorLaserDamageMultiplier = 0.25f;
    float _superMissileDirectDamageMultiplier = 0.25f;
    float _superMissileExplosionDamageMultiplier = 0.25f;
    float _fanBlizzardDamageMultiplier = 0.5f;
    // Each default list holds as many angles as its number says and is symmetric around 0. The
    // lengths are not checked after loading, so loop over the list itself and not up to the count.
    std::vector<float> _fanBlizzardAngles1 = {0};
    std::vector<float> _fanBlizzardAngles2 = {-15, 15};
    std::vector<float> _fanBlizzardAngles3 = {-15, 0, 15};
    // An even count has no middle angle: four at a step of 15 start at -22.5 and end at 22.5. The
    // lists for three and five use the same step, while the list for two is 30 apart.
    std::vector<float> _fanBlizzardAngles4 = {-22.5f, -7.5f, 7.5f, 22.5f};
    std::vector<float> _fanBlizzardAngles5 = {-30, -15, 0, 15, 30};
    float _electricOrbDamageMultiplier = 0.5f;
    // Offsets share the height 1.5 and differ only in x, mirrored around 0.
    std::vector<engine::Vec2> _electricOrbPositions1 = {{0, 1.5f}};
    std::vector<engine::Vec2> _electricOrbPositions2 = {{-0.5f, 1.5f}, {0.5f, 1.5f}};
    std::vector<engine::Vec2> _electricOrbPositions3 = {{-0.8f, 1.5f}, {0, 1.5f}, {0.8f, 1.5f}};
    // The row widens more slowly than the count grows: the outer offsets are 1 apart for two, 1.6
    // for three, 2 for four and 2.4 for five.
    std::vector<engine::Vec2> _electricOrbPositions4 = {{-1, 1.5f}, {-0.33f, 1.5f}, {0.33f, 1.5f}, {1, 1.5f}};
    std::vector<engine::Vec2> _electricOrbPositions5 = {
        {-1.2f, 1.5f}, {-0.6f, 1.5f}, {0, 1.5f}, {0.6f, 1.5f}, {1.2f, 1.5f}};
    float _electricOrbSpeed = 15;
    float _electricOrbMaxDistance = 20;
    float _blackHoleDamageMultiplier = 0.25f;
    float _blackHolePullDuration = 1;
    // By default 4 pulls at an interval of 0.25 add up to the duration of 1. Nothing here enforces
    // that relation, so look at all three values when changing one.
    float _blackHolePullInterval = 0.25f;
    float _blackHolePullForce = 0.1f;
    int32_t _blackHolePullCount = 4;
    float _blackHoleRadius = 2;
    float _v4PulseDamageMultiplier = 1;
    float _reflectiveShurikenDamageMultiplier = 0.3f;
    float _reflectiveShurikenSpeed = 15;
    float _reflectiveShurikenLifetime = 5;
    float _vesselRadiationFieldDuration = 5;
    // Distinct from _vesselRadiationFieldRadius below, 2 against 1.5 by default; the two are easy
    // to swap.
    float _vesselRadiationFieldSpawnRadius = 2;
    int32_t _vesselRadiationFieldHitThreshold = 16;
    float _vesselRadiationFieldRadius = 1.5f;
    float _vesselRadiationFieldVfxScalePerRadius = 1;
    float _vesselRadiationFieldDamageMultiplier = 1;
    // The record is read through this list, so a tuning value added above must be named here too,
    // or the asset cannot set it.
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

    float SuperMissileDirectDamageMultiplier() const { return _superMissileDirectDamageMultiplier; }
    // The accessors return the stored value without clamping, so a zero or a negative number in
    // the record reaches the unit as it is.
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
    float ReflectiveShurikenDamageMultiplier() const { return _reflectiveShurikenDamageMultiplier; }
    float ReflectiveShurikenSpeed() const { return _reflectiveShurikenSpeed; }
    float ReflectiveShurikenLifetime() const { return _reflectiveShurikenLifetime; }
    float VesselRadiationFieldDuration() const { return _vesselRadiationFieldDuration; }
    float VesselRadiationFieldSpawnRadius() const { return _vesselRadiationFieldSpawnRadius; }
    int32_t VesselRadiationFieldHitThreshold() const { return _vesselRadiationFieldHitThreshold; }
    float VesselRadiationFieldRadius() const { return _vesselRadiationFieldRadius; }
    float VesselRadiationFieldVfxScalePerRadius() const { return _vesselRadiationFieldVfxScalePerRadius; }
    float VesselRadiationFieldDamageMultiplier() const { return _vesselRadiationFieldDamageMultiplier; }

    // Counts 2 to 5 have their own list; any other count the first.
    const std::vector<float>& GetFanBlizzardAngles(int32_t count) const;
    // The reference stays valid only while the record does, so keep the pointer from Load for as
    // long as the list is in use.
    const std::vector<engine::Vec2>& GetElectricOrbPositions(int32_t count) const;

    // The packed record through the resource service, or none.
    static std::shared_ptr<const SkinSkillEffectConfigSO> Load();
};

}  // namespace cb
