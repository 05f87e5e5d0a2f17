// The Marauder's mines: floating lightning placed in a fan or at a point, the skin's giga mine
// drops, and the relic's buckshot, vulnerable marks and blasts on marked enemies.
#include <algorithm>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/units/marauder/floating_lightning_controller.h"
#include "battle/units/marauder/giga_floating_mine_controller.h"
#include "battle/units/marauder/marauder_controller.h"
#include "battle/units/marauder/marauder_giga_mine_config.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"
#include "engine/values/numeric.h"
#include "engine/values/stable_sort.h"

namespace cb {

namespace {

// Directions shorter than this count as having no direction, which avoids dividing by a length
// near zero.
constexpr float kDirectionEpsilon = 1e-5f;
constexpr float kFanNear = 0.3f;
constexpr float kFanFarShare = 0.8f;
constexpr float kRelicBuckshotReach = 0.5f;
constexpr float kRelicEffectShare = 0.5f;

// The shared buffer of the relic blasts; each fills and reads it within one call.
std::vector<engine::ColliderId>& RelicExplosionBuffer() {
    static std::vector<engine::ColliderId> buffer;
    return buffer;
}

}  // namespace

// ---- Floating lightning ----

engine::Vec2 MarauderController::GetRandomPositionInFan(engine::Vec2 center, float radius, float fanAngle,
                                                        engine::Vec2 direction) const {
    // The direction is scaled to length one, so its own length never stretches the fan. A
    // direction of almost no length falls back to the right, (1, 0).
    const float length = direction.Length();
    const engine::Vec2 d = length <= kDirectionEpsilon ? engine::Vec2{1, 0} : direction * (1 / length);
    engine::Random& random = engine::Random::Global();
    const float angle = random.Range(-fanAngle / 2, fanAngle / 2);
    const float near = kFanNear, far = radius * kFanFarShare;
    // The bounds are put in order first because a small radius makes far the lower one. Radius 2
    // gives distances from 0.3 to 1.6, while radius 0 gives 0 to 0.3, so a missing data row still
    // places mines close by.
    const float distance = random.Range(std::min(near, far), std::max(near, far));
    return center + RotatedDegrees(d, angle) * distance;
}

// Takes a mine from the source's own pool, moves it and then starts it, so Initialize already runs
// at the final position. A missing pool manager, template, pool or pooled mine means no mine is
// placed, and the caller isn't told.
void MarauderController::PlaceLightning(FloatingLightningController* source, engine::Vec2 at, float damage) {
    ObjectPoolManager* pools = Pools();
    if (!pools || !source) return;
    ObjectPool<FloatingLightningController>* pool = pools->GetPool(source);
    FloatingLightningController* mine = pool ? pool->Get() : nullptr;
    if (!mine) return;
    mine->GetNode()->SetPosition(at);
    mine->Initialize(damage, _knockbackForce * kHalf * _lightningKnockbackMultiplier, DamageResult{});
}

// Mines spread in a fan along the shot, out to the row's own radius.
void MarauderController::CreateFloatingLightning(engine::Vec2 position, int32_t count,
                                                 engine::Vec2 direction) {
    if (!_lightningTemplate || !Pools()) return;
    const float radius = _marauderData ? _marauderData->explosionRadius : 0;
    for (int32_t i = 0; i < count; ++i) {
        const engine::Vec2 at = GetRandomPositionInFan(position, radius, _fanAngle, direction);
        // Damage is worked out anew for each mine because the calculation takes the mine's own
        // position. It starts from baseDamage, not finalDamage, which the giga mines use.
        PlaceLightning(_lightningTemplate.Get(), at,
                       CalculateCurrentDamage(_directHitDamageMultiplier, 0, at).baseDamage *
                           kLightningShare * _lightningDamageMultiplier);
    }
}

void MarauderController::CreateFloatingLightningAtExactPosition(engine::Vec2 position, int32_t count) {
    if (!_lightningTemplate || !Pools()) return;
    // All mines share one point here, so a single calculation serves the whole loop. A count of
    // zero or less places nothing.
    const float damage = CalculateCurrentDamage(_directHitDamageMultiplier, 0, position).baseDamage *
                         kLightningShare * _lightningDamageMultiplier;
    for (int32_t i = 0; i < count; ++i) PlaceLightning(_lightningTemplate.Get(), position, damage);
}

// ---- Giga mines ----

void MarauderController::InitializeGigaMineSkinSkill() {
    // Everything is reset before the checks, so any early return leaves the skill off and no
    // counts from an earlier setup remain.
    _gigaMineAttackCounter = _gigaMineRequiredAttackCount = _gigaMineCount = 0;
    _hasGigaMineSkill = false;
    if (!_gigaMineConfig || !PrefabLibrary::Load(_gigaMineConfig->MinePath()) ||
        !Managers::Find<SkinManager>())
        return;
    // The summed skin values are the number of mines in each drop. A sum below one keeps the skill
    // off.
    const int32_t count = SumSkinValues(SkinSkills(ESkinSkillCategoryType::SpecialAttackOnHit));
    if (count < 1) return;
    _gigaMineCount = count;
    _hasGigaMineSkill = true;
    // A configured count of zero or less becomes 1, meaning a drop on every counted attack.
    _gigaMineRequiredAttackCount = std::max(1, _gigaMineConfig->RequiredAttackCount());
}

void MarauderController::TryTriggerGigaMine() {
    if (!_hasGigaMineSkill || !_gigaMineConfig || _gigaMineRequiredAttackCount < 1 || _gigaMineCount < 1)
        return;
    // With 16 attacks required, the first fifteen calls end here. The sixteenth sets the counter
    // back to zero and drops the mines, so the next drop needs a full sixteen again.
    if (++_gigaMineAttackCounter < _gigaMineRequiredAttackCount) return;
    _gigaMineAttackCounter = 0;
    SpawnGigaMines();
}

// One roll for the whole drop: nearest enemies first, the rest at random points of the area.
void MarauderController::SpawnGigaMines() {
    std::vector<EnemyRef> enemies = GetFieldAliveEnemies();
    std::erase_if(enemies, [](const EnemyRef& e) { return !e || !e->IsAlive(); });
    // The damage and the critical flag are taken once, at the unit's own position, and handed to
    // every mine of the drop. Either all of them are critical or none is.
    const DamageResult result = CalculateCurrentDamage(_directHitDamageMultiplier, 0, WorldPosition());
    const float damage =
        result.finalDamage * kHalf * _lightningDamageMultiplier * _gigaMineConfig->DamageMultiplier();
    const engine::Vec2 here = WorldPosition();
    // Squared distances rank the enemies in the same order as real ones and need no square root.
    // The stable sort keeps enemies at equal distance in the order the field listed them.
    std::vector<std::pair<float, EnemyRef>> ranked;
    for (const EnemyRef& enemy : enemies)
        ranked.emplace_back((enemy->GetNode()->Position() - here).LengthSquared(), enemy);
    engine::StableSort(ranked, [](const auto& a, const auto& b) { return a.first < b.first; });
    // With three mines and two living enemies, two mines go to the enemies and the loop further
    // down places the third at random. With more enemies than mines, only the nearest get one.
    const int32_t onEnemies = std::min(_gigaMineCount, static_cast<int32_t>(ranked.size()));
    for (int32_t i = 0; i < onEnemies; ++i) {
        const engine::Vec2 at = ranked[static_cast<size_t>(i)].second->GetNode()->Position();
        // The mine lands below the enemy's position by the configured offset. An offset of 0.5
        // puts the mine for an enemy at y 2 at y 1.5.
        SpawnSingleGigaMine({at.x, at.y - _gigaMineConfig->EnemyYOffset()}, damage, result.isCritical);
    }
    engine::Random& random = engine::Random::Global();
    const engine::Vec2 low = _gigaMineConfig->RandomSpawnAreaMin(),
                       high = _gigaMineConfig->RandomSpawnAreaMax();
    // The area's corners are used as they are, not relative to the unit. With the default settings
    // x falls between -5 and 5 and y between -2 and 3, wherever the Marauder stands.
    for (int32_t i = onEnemies; i < _gigaMineCount; ++i) {
        const float x = random.Range(low.x, high.x);
        const float y = random.Range(low.y, high.y);
        SpawnSingleGigaMine({x, y}, damage, result.isCritical);
    }
}

void MarauderController::SpawnSingleGigaMine(engine::Vec2 position, float damage, bool isCritical) {
    engine::Node* node = PrefabLibrary::Instantiate(_gigaMineConfig->MinePath(), position.x, position.y);
    auto* mine = node ? node->GetComponent<GigaFloatingMineController>() : nullptr;
    // A prefab without the mine component is destroyed again, otherwise its node would stay in the
    // scene with nothing to run it.
    if (!mine) {
        if (node) node->Destroy();
        return;
    }
    mine->Initialize(damage, isCritical, UnitRace(), _gigaMineConfig);
}

// ---- The relic ----

void MarauderController::TriggerRelicBuckshot(BaseEnemyController* firstTarget, engine::Vec2 direction) {
    if (!_relicBuckshotEnabled || !firstTarget) return;
    const float length = direction.Length();
    // Without a usable direction the shot goes straight up, unlike the mine fan, which falls back
    // to the right.
    const engine::Vec2 d = length <= kDirectionEpsilon ? engine::Vec2{0, 1} : direction * (1 / length);
    // The shot starts half a unit past the first target's centre, along the direction of flight. A
    // target at (0, 3) hit by an upward shot gives a start at (0, 3.5).
    FirePenetratingBuckshotsFromPosition(firstTarget->GetNode()->Position() + d * kRelicBuckshotReach, 1, d);
}

void MarauderController::OnRelicBuckshotHit(BaseEnemyController* enemy) {
    // Dead enemies are skipped, so a hit that already killed its target leaves no mark.
    if (!enemy || !enemy->IsAlive() || !_relicVulnerableEnabled) return;
    enemy->ApplyDebuff(EDebuffType::Vulnerable, 1, 1, 0, engine::Ref<UnitController>(this),
                       _relicVulnerableDuration, 1);
}

// The mark is not spent: every hit on a marked enemy blasts and leaves mines again.
void MarauderController::TryTriggerVulnerableMineExplosion(BaseEnemyController* enemy) {
    if (!_relicMineEnabled || !enemy || !enemy->HasDebuff(EDebuffType::Vulnerable)) return;
    // The position is read before the blast because the blast can kill this enemy. The mines then
    // use the stored point and the enemy isn't touched again.
    const engine::Vec2 at = enemy->GetNode()->Position();
    ApplyRelicExplosion(at);
    for (int32_t i = 0; i < _relicMineCount; ++i) SpawnRelicFloatingMine(at);
}

void MarauderController::ApplyRelicExplosion(engine::Vec2 position) {
    const float radius = _explosionRadius * _explosionRangeMultiplier;
    if (EffectManager* effects = Effects()) {
        // The effect is scaled to half the blast radius, so a radius of 3 plays at scale 1.5.
        // Damage reaches the full radius and doesn't depend on the effect manager being there.
        const float scale = radius * kRelicEffectShare;
        effects->PlayEffectWithScaleUnawaited(EEffectType::VFX_Marauder_Explosion, position,
                                              {scale, scale, scale}, {}, {});
    }
    const float damage = CalculateExplosionDamage(_explosionDamageMultiplier, position);
    std::vector<engine::ColliderId>& buffer = RelicExplosionBuffer();
    // Transforms are synced before the query so that the overlap test works with the nodes'
    // current positions.
    engine::Physics::SyncTransforms();
    const int found = std::min(
        PhysicsQueryUtil::OverlapCircle(position, radius, PhysicsQueryUtil::EnemyLayerMask(), buffer),
        kRelicExplosionBufferSize);
    // The hits are copied out of the shared buffer before any damage is dealt. Should TakeDamage
    // lead to another relic blast, that blast refills the buffer without disturbing the loop
    // below.
    std::vector<engine::Ref<engine::Collider>> colliders;
    for (int i = 0; i < found; ++i)
        colliders.push_back(engine::Physics::OwnerOf(buffer[static_cast<size_t>(i)]));
    for (const auto& collider : colliders) {
        BaseEnemyController* enemy = EnemyBodyOf(collider.Get());
        // The living check comes right before each hit, since an earlier hit in this loop may have
        // changed the enemy's state.
        if (enemy && enemy->IsAlive())
            enemy->TakeDamage(damage, UnitRace(), EUnitType::Marauder, engine::Vec2{});
    }
}

void MarauderController::SpawnRelicFloatingMine(engine::Vec2 position) {
    // Relic mines carry the explosion damage at this point, without the lightning share and
    // multiplier used for the fan mines. Their template is the active one, and PlaceLightning does
    // nothing if it is null.
    PlaceLightning(ActiveLightningTemplate(), position,
                   CalculateExplosionDamage(_explosionDamageMultiplier, position));
}

}  // namespace cb
