// The Stormcaller as the factory of mini storms: at a point where an enemy of its side stands, at
// enemies that stay paralysed or were just struck, in the ultra energy ring, and for other units.
#include <cmath>
#include <numbers>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/field/game_clock.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/units/marauder/marauder_controller.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/templer/projectile_effect_controller.h"
#include "battle/units/templer/storm_projectile_controller.h"
#include "battle/units/templer/templer_controller.h"
#include "battle/units/unit_pattern.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/scene/node.h"

namespace cb {

// Nothing is created unless a living enemy with the same side flag as this unit stands within
// kMiniStormReach of the point. Callers may therefore pass any position, even one whose enemy has
// just died.
void TemplerController::CreateMiniStormAtPosition(engine::Vec2 position) {
    DetectionManager* detection = GetDetectionManager();
    if (!_stormTemplate || !detection) return;
    // The buffer is a member refilled by each call, so nothing in it may be relied on after
    // another storm is requested.
    detection->GetDetectedEnemiesNonAlloc(&_detectedBuffer);
    // Squared once here so that the test for each enemy needs no square root; an enemy exactly at
    // the reach still counts.
    const float reachSqr = kMiniStormReach * kMiniStormReach;
    const bool anyNear =
        std::any_of(_detectedBuffer.begin(), _detectedBuffer.end(), [&](const EnemyRef& ref) {
            const BaseEnemyController* enemy = ref.Get();
            return enemy && enemy->IsAlive() && enemy->IsOpponent == IsOpponent &&
                   (enemy->Position() - position).LengthSquared() <= reachSqr;
        });
    if (!anyNear) return;
    StormProjectileController* storm = TakeStorm(position);
    if (!storm) return;
    // The visual hangs on the storm's node and may be null when no prefab or pool is at hand; the
    // storm is launched all the same.
    engine::Node* visual = CreateProjectileEffect(storm->GetNode(), false, true);
    storm->InitializeAsMiniStorm(_currentProjectileSpeed * kMiniStormSpeedFactor, kMiniStormBounces,
                                 kMiniStormReach, this, visual, UnitRace());
    // Rolled once per storm, not per hit: at 25 percent about one storm in four can paralyse.
    if (_paralysisOnMiniLightningEnabled &&
        engine::Random::Global().Range(0.0f, 100.0f) <= _miniLightningParalysisPercent)
        storm->EnableParalysisEffect(_miniLightningParalysisDuration);
    if (_paralyzingEnabled) storm->EnableKnockbackToAllLightning(_paralyzingChange);
    if (_applySlowEnabled) storm->EnableSlowEffect(_slowDuration);
}

// Tracks the enemy for the duration and drops the first storm at once. The entry is stamped with
// the current time, so UpdateParalysisTracker waits a full interval before the next one. Adding an
// enemy again replaces its entry, which restarts both the expiry and the rhythm.
void TemplerController::AddParalyzedEnemyForMiniStorm(BaseEnemyController* enemy, float duration) {
    if (!enemy) return;
    const float now = Now();
    _paralyzedEnemies.InsertOrAssign(enemy,
                                     {EnemyRef(enemy), enemy->SpawnVersion(), now + duration, now, true});
    CreateMiniStormAtPosition(enemy->Position());
}

// The counterpart for struck enemies: each new strike renews the tracking time, drops a storm at
// once and restarts the interval that UpdateDamageTracker measures.
void TemplerController::AddDamagedEnemyForMiniLightning(BaseEnemyController* enemy) {
    if (!enemy || !_miniLightningOnDamageEnabled) return;
    const float now = Now();
    _damagedEnemiesForMiniLightning.InsertOrAssign(
        enemy,
        {EnemyRef(enemy), enemy->SpawnVersion(), now + _miniLightningDamageTrackingDuration, now, true});
    CreateMiniStormAtPosition(enemy->Position());
}

// A paralysed enemy gets a mini storm every second while it stays paralysed and tracked.
void TemplerController::UpdateParalysisTracker() {
    if (!_miniStormOnParalysisEnabled || _paralyzedEnemies.empty()) return;
    const float now = Now();
    // Keys to drop and places for storms are only collected during the walk. Erasing inside the
    // loop would disturb the iteration, and creating storms there could set off changes to the map
    // being walked.
    std::vector<const BaseEnemyController*> drop;
    std::vector<engine::Vec2> storms;
    for (auto& [key, entry] : _paralyzedEnemies) {
        BaseEnemyController* enemy = entry.enemy.Get();
        // Valid() comes first, since the later tests go through the enemy pointer. The debuff is
        // tested besides the time because a paralysis can end before the tracked duration does.
        if (!entry.Valid() || now >= entry.trackedUntil || !enemy->Debuffs() ||
            !enemy->HasDebuff(EDebuffType::Paralysis)) {
            drop.push_back(key);
            continue;
        }
        // An enemy added at 10.0 had its first storm then and gets the next at 11.0. The stamp is
        // the current time, so a long frame yields one storm and not several to catch up.
        if (!entry.hasStormTime || now - entry.lastStormTime >= kParalysedStormInterval) {
            entry.lastStormTime = now;
            entry.hasStormTime = true;
            storms.push_back(enemy->Position());
        }
    }
    for (const BaseEnemyController* key : drop) _paralyzedEnemies.Erase(key);
    for (engine::Vec2 at : storms) CreateMiniStormAtPosition(at);
}

// A recently struck enemy gets a mini storm every half second until its tracking runs out.
void TemplerController::UpdateDamageTracker() {
    if (!_miniLightningOnDamageEnabled || _damagedEnemiesForMiniLightning.empty()) return;
    const float now = Now();
    std::vector<const BaseEnemyController*> drop;
    std::vector<engine::Vec2> storms;
    for (auto& [key, entry] : _damagedEnemiesForMiniLightning) {
        // Only time and validity count here; unlike the paralysis tracker, no debuff has to be
        // present.
        if (!entry.Valid() || now >= entry.trackedUntil) {
            drop.push_back(key);
            continue;
        }
        // An entry without a storm time merely starts its clock here, whereas the paralysis
        // tracker would give it a storm at once.
        if (!entry.hasStormTime) {
            entry.lastStormTime = now;
            entry.hasStormTime = true;
        } else if (now - entry.lastStormTime >= kDamagedStormInterval) {
            // Struck at 4.0, the enemy is due again at 4.5; if the frame comes at 4.52, the
            // following storm is due at 5.02.
            entry.lastStormTime = now;
            storms.push_back(entry.enemy->Position());
        }
    }
    for (const BaseEnemyController* key : drop) _damagedEnemiesForMiniLightning.Erase(key);
    for (engine::Vec2 at : storms) CreateMiniStormAtPosition(at);
}

// Asks for one storm at each point of a ring around the position. Each point passes the enemy
// check of CreateMiniStormAtPosition by itself, so the ring may come out with gaps or empty.
void TemplerController::CreateUltraEnergyMiniLightnings(engine::Vec2 position) {
    if (!IsUltraEnergyMode) return;
    for (int i = 0; i < kUltraRingCount; ++i) {
        // Equal steps round the full circle, starting at angle 0: a count of 4 would give 0, 90,
        // 180 and 270 degrees. The index is made a float first, so the division keeps its
        // fraction.
        const float angle = static_cast<float>(i) * 2 * std::numbers::pi_v<float> / kUltraRingCount;
        CreateMiniStormAtPosition(position +
                                  engine::Vec2{std::cos(angle), std::sin(angle)} * kUltraRingRadius);
    }
}

// Takes a visual from the pool of the matching prefab and fixes it to the parent. Phantom wins
// when both flags are set, in the choice of prefab and of effect type alike. Returns null when any
// step fails, so callers must cope with a projectile that has no visual.
engine::Node* TemplerController::CreateProjectileEffect(engine::Node* parent, bool isPhantom,
                                                        bool isMiniStorm) {
    if (!_objectPoolManager || !parent) return nullptr;
    const std::string& path = isPhantom     ? _phantomEffectPrefab
                              : isMiniStorm ? _miniStormEffectPrefab
                                            : _normalEffectPrefab;
    engine::Node* node = path.empty() ? nullptr : PrefabLibrary::Load(path);
    auto* effectTemplate = node ? node->GetComponent<ProjectileEffectController>() : nullptr;
    if (!effectTemplate) return nullptr;
    ObjectPool<ProjectileEffectController>* pool = _objectPoolManager->GetPool(effectTemplate);
    ProjectileEffectController* effect = pool ? pool->Get() : nullptr;
    if (!effect) return nullptr;
    effect->Initialize(isPhantom     ? EProjectileEffectType::Phantom
                       : isMiniStorm ? EProjectileEffectType::MiniStorm
                                     : EProjectileEffectType::Normal);
    engine::Node* visual = effect->GetNode();
    // A pooled visual still has the pose of its last use, so its local position and rotation are
    // set to zero under the new parent.
    visual->SetParent(parent, false);
    visual->SetLocalPosition({0, 0});
    visual->SetLocalRotation(0);
    // Comes after the move, so that the jump from the old place does not show as a streak.
    effect->ClearTrails();
    return visual;
}

// The old visual fades out while the new one is already in place, so both show for a moment.
// Without a current effect nothing is created either, and the result can be null as in
// CreateProjectileEffect.
engine::Node* TemplerController::SwitchProjectileEffect(engine::Node* projectileTransform,
                                                        engine::Node* currentEffect, bool isPhantom,
                                                        bool isMiniStorm) {
    if (!currentEffect) return nullptr;
    if (auto* visual = currentEffect->GetComponent<ProjectileEffectController>())
        visual->StartFadeOut(StormProjectileController::kVisualFadeSeconds);
    return CreateProjectileEffect(projectileTransform, isPhantom, isMiniStorm);
}

// A null node, or one without the effect component, is left alone.
void TemplerController::ReturnEffectToPool(engine::Node* effect) {
    if (!effect || !_objectPoolManager) return;
    if (auto* visual = effect->GetComponent<ProjectileEffectController>()) visual->ReleasePool();
}

}  // namespace cb

namespace cb {

// The Bruiser of the Templer's side places one floating lightning mine there.
void TemplerController::RequestFloatingLightning(engine::Vec2 position) {
    // With no such partner on this side the request is simply dropped.
    if (auto* marauder = unit_pattern::PartnerOnSide<MarauderController>(IsOpponent))
        marauder->CreateFloatingLightningAtExactPosition(position, 1);
}

}  // namespace cb
