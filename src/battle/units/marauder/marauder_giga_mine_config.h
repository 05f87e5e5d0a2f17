// The settings of the Marauder skin's giga mines: the mine template (by path), how many aimed
// shells bring a drop, where mines fall, how hard and wide they blast and what they sound like.
#pragma once
#include <memory>
#include <string>

#include "engine/math/vec2.h"
#include "engine/records/fields.h"

namespace cb {

struct MarauderGigaMineConfigSO {
    std::string _minePath = "Prefabs/Units/MarauderGigaMine";
    int32_t _requiredAttackCount = 16;
    float _enemyYOffset = 0.5f;
    engine::Vec2 _randomSpawnAreaMin{-5, -2};
    engine::Vec2 _randomSpawnAreaMax{5, 3};
    float _damageMultiplier = 5;
    float _scale = 2.5f;
    float _explosionRadius = 2;
    float _beepDuration = 3;
    std::string _beepSoundKey;
    std::string _explosionSoundKey;
    FIELDS(_minePath, _requiredAttackCount, _enemyYOffset, _randomSpawnAreaMin, _randomSpawnAreaMax,
           _damageMultiplier, _scale, _explosionRadius, _beepDuration, _beepSoundKey, _explosionSoundKey)

    const std::string& MinePath() const { return _minePath; }
    int32_t RequiredAttackCount() const { return _requiredAttackCount; }
    float EnemyYOffset() const { return _enemyYOffset; }
    engine::Vec2 RandomSpawnAreaMin() const { return _randomSpawnAreaMin; }
    engine::Vec2 RandomSpawnAreaMax() const { return _randomSpawnAreaMax; }
    float DamageMultiplier() const { return _damageMultiplier; }
    float Scale() const { return _scale; }
    float ExplosionRadius() const { return _explosionRadius; }
    float BeepDuration() const { return _beepDuration; }
    const std::string& BeepSoundKey() const { return _beepSoundKey; }
    const std::string& ExplosionSoundKey() const { return _explosionSoundKey; }

    // The packed record at a resource path, or none.
    static std::shared_ptr<const MarauderGigaMineConfigSO> Load(const std::string& path);
};

}  // namespace cb
