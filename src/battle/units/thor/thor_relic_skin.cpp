// Thor's powers from the player's collection: the relic's rank effects and its blasts where the
// hammer ends, and the skin skills (the pulse ring after every few strikes, the multi-attack).
#include <algorithm>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/units/thor/thor_controller.h"
#include "battle/units/thor/thor_skin_skill_ring.h"
#include "core/managers/managers.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"
#include "engine/values/numeric.h"
#include "engine/values/stable_sort.h"
#include "meta/skins/skin_manager.h"

namespace cb {

namespace {

// Ranks are matched exactly, so a row of any other rank, such as 3, changes nothing.
constexpr int32_t kRankDamageAndBlast = 0;
constexpr int32_t kRankExtraDuration = 5;
constexpr int32_t kRankSplitBlasts = 10;
constexpr float kPercent = 0.01f;

}  // namespace

void ThorController::OnApplyRelicRankEffect(const RelicSkillDataData& row) {
    switch (row.rank) {
        case kRankDamageAndBlast:
            _relicHammerBuffEnabled = true;
            _relicHammerDamageBonus = row.arg1;
            _relicHammerExplosionDamage = row.arg2;
            // The bonus is in percent and is added, not multiplied: an arg1 of 20 raises a
            // multiplier of 1.0 to 1.2. Applying the same row again would add it again.
            _damageMultiplier += kPercent * row.arg1;
            break;
        case kRankExtraDuration:
            _relicHammerExtraDuration = row.arg1;
            break;
        case kRankSplitBlasts:
            _relicSplitExplosionEnabled = true;
            _relicSplitExplosionCount = engine::SaturatingCast(row.arg1);
            _relicSplitExplosionRatio = row.arg2;
            break;
        default:
            break;
    }
}

// The main blast is awaited before the split blasts start. They are then launched without waiting
// for one another, each at its own random point around the hammer's end.
engine::Task<> ThorController::OnRelicHammerExplosion(engine::Vec2 position) {
    if (!_relicHammerBuffEnabled) co_return;
    const DamageResult r = CalculateCurrentDamage(1, 0, position);
    // With a final damage of 200 and a relic value of 50 the main blast deals 100; a split ratio
    // of 30 then makes each split blast deal 30.
    const float damage = r.finalDamage * (_relicHammerExplosionDamage * kPercent);
    co_await ApplyRelicHammerAoEAsync(position, damage);
    if (!_relicSplitExplosionEnabled || _relicSplitExplosionCount <= 0) co_return;
    for (int32_t i = 0; i < _relicSplitExplosionCount; ++i) {
        const engine::Vec2 u = InsideUnitCircle();
        // The random offset grows with the damage radius, so a larger blast also scatters its
        // split blasts wider.
        const engine::Vec2 at{position.x + u.x * kRelicSplitSpread * _damageRadius,
                              position.y + u.y * kRelicSplitSpread * _damageRadius};
        ApplyRelicHammerAoEAsync(at, damage * (_relicSplitExplosionRatio * kPercent)).Forget();
    }
}

// Every collider in the radius whose enemy lives on Thor's side takes the blast; no critical hits.
engine::Task<> ThorController::ApplyRelicHammerAoEAsync(engine::Vec2 center, float damage) {
    // An empty mask means it has not been looked up yet; the first blast resolves the layer name
    // and later ones reuse the result.
    if (_relicEnemyLayerMask == engine::LayerMask::None())
        _relicEnemyLayerMask = engine::Physics::World().Layers().Mask({"Enemy"});
    std::vector<engine::ColliderId> found;  // local: a kill may set off another blast
    engine::Physics::World().OverlapCircle(center, _damageRadius, {_relicEnemyLayerMask}, found);
    // The cap applies to colliders, before they are matched to enemies, so colliders without an
    // enemy use up places too.
    if (found.size() > RELIC_HAMMER_HIT_BUFFER_SIZE) found.resize(RELIC_HAMMER_HIT_BUFFER_SIZE);
    // Handles are gathered before any damage is dealt, because one hit may kill enemies further
    // down the list; Alive() then skips those.
    std::vector<EnemyHandle> victims;
    for (engine::ColliderId id : found)
        if (BaseEnemyController* enemy = EnemyBodyOf(id)) victims.emplace_back(enemy);
    for (const EnemyHandle& handle : victims) {
        // Tested on each turn, since the damage just dealt may have consequences that remove Thor.
        if (IsDestroyed()) co_return;
        BaseEnemyController* enemy = handle.Alive();
        if (enemy && enemy->IsOpponent == IsOpponent)
            enemy->TakeDamage(damage, UnitRace(), false, EUnitType::Thor, center);
    }
    if (!_effectManager) co_return;
    // The effect is scaled against its base radius, so a damage radius twice that size draws it at
    // scale 2.
    const float scale = _damageRadius / RELIC_VFX_BASE_RADIUS;
    co_await _effectManager->PlayEffectWithScaleAsync(EEffectType::VFX_Thor_Relic_Skill, center,
                                                      {scale, scale, 1}, {}, {});
}

// ---- skin skills ----

void ThorController::InitializeSkinSkills() {
    auto skins = Managers::Find<SkinManager>();
    if (!skins) return;
    std::vector<float> multiAttack, pulse;
    for (const EquippedSkinSkill& entry : skins->GetEquippedSkillsByCategoryForUnit(
             EUnitType::Thor, ESkinSkillCategoryType::MultiAttackEveryFourth))
        if (entry.skill) multiAttack.push_back(entry.skill->GetEffectValue());
    for (const EquippedSkinSkill& entry : skins->GetEquippedSkillsByCategoryForUnit(
             EUnitType::Thor, ESkinSkillCategoryType::SpecialAttackOnHit))
        if (entry.skill) pulse.push_back(entry.skill->GetEffectValue());
    // Reading the equipped skills is kept apart from applying them: ApplySkinSkillValues needs
    // only the plain numbers, not the skin manager.
    ApplySkinSkillValues(multiAttack, pulse);
}

void ThorController::ApplySkinSkillValues(const std::vector<float>& multiAttackValues,
                                          const std::vector<float>& pulseValues) {
    if (!multiAttackValues.empty()) {
        _hasMultiAttackSkill = true;
        // Several equipped skills add up: values of 1 and 2 give three extra attacks.
        for (float value : multiAttackValues) _multiAttackExtraCount += engine::SaturatingCast(value);
        _thorAttackCounter = 0;
    }
    // This reset has to come before the early return and the sum below: without pulse values the
    // skill ends up off, and with them the count starts from zero.
    InitializePulseCircleSkill();
    if (pulseValues.empty()) return;
    for (float value : pulseValues) _pulseCircleCount += engine::SaturatingCast(value);
    // Both a ring to spawn and the settings row are needed; values that sum to less than 1 leave
    // the skill off.
    _hasPulseCircleSkill = _pulseCircleCount >= 1 && _pulseCircleConfig;
}

void ThorController::InitializePulseCircleSkill() {
    _pulseCircleCount = 0;
    _pulseHitCounter = 0;
    _hasPulseCircleSkill = false;
}

void ThorController::NotifyHammerMainHit(engine::Vec2 hitPosition) {
    if (!_hasPulseCircleSkill || !_pulseCircleConfig) return;
    ++_pulseHitCounter;
    // A requirement of 1, 0 or less means a pulse on every strike.
    const int32_t required = _pulseCircleConfig->HitRequired() < 2 ? 1 : _pulseCircleConfig->HitRequired();
    if (_pulseHitCounter < required) return;
    // With a requirement of 4, strikes one to three only count; the fourth brings the counter to
    // 4, takes it back to 0 and spawns the rings. Subtracting keeps any surplus, which setting it
    // to zero would lose.
    _pulseHitCounter -= required;
    SpawnPulseCircles(hitPosition);
}

void ThorController::SpawnPulseCircles(engine::Vec2 origin) {
    if (_pulseCircleCount < 1 || !_pulseCircleConfig || !_objectPoolManager) return;
    engine::Node* node = PrefabLibrary::Load(_pulseCircleConfig->RingTemplate());
    // The ring component on the loaded prefab is the key to the pool, so a prefab without one
    // yields no rings.
    ThorSkinSkillRing* ringTemplate = node ? node->GetComponent<ThorSkinSkillRing>() : nullptr;
    if (!ringTemplate) return;
    // The list is a member reused between pulses, and CollectPulseSpawnPositions fills it up to a
    // total size, so leftovers would take the place of new rings.
    _pulseSpawnPositions.clear();
    CollectPulseSpawnPositions(origin, _pulseCircleCount, _pulseSpawnPositions);
    ObjectPool<ThorSkinSkillRing>* pool = _objectPoolManager->GetPool(ringTemplate);
    if (!pool) return;
    for (engine::Vec2 centre : _pulseSpawnPositions)
        if (ThorSkinSkillRing* ring = pool->Get()) ring->Activate(centre, this, _pulseCircleConfig);
}

// One ring on each of the enemies nearest to the hit, the rest scattered close to it.
void ThorController::CollectPulseSpawnPositions(engine::Vec2 origin, int32_t count,
                                                std::vector<engine::Vec2>& out) {
    std::vector<EnemyHandle> enemies;
    for (const EnemyRef& ref : GetFieldAliveEnemies())
        if (ref && ref->IsAlive()) enemies.emplace_back(ref.Get());
    engine::StableSort(enemies, [&](const EnemyHandle& a, const EnemyHandle& b) {
        return (a.Get()->Position() - origin).LengthSquared() <
               (b.Get()->Position() - origin).LengthSquared();
    });
    // With a count of 3 and two living enemies, two rings sit on the enemies and the loop below
    // scatters the third around the hit.
    const size_t onEnemies = std::min(static_cast<size_t>(std::max(0, count)), enemies.size());
    for (size_t i = 0; i < onEnemies; ++i) out.push_back(enemies[i].Get()->Position());
    // Without settings the spread is 0, which puts the remaining rings exactly on the hit point.
    const float spread = _pulseCircleConfig ? _pulseCircleConfig->FallbackSpawnRadius() : 0;
    while (static_cast<int32_t>(out.size()) < count) {
        const engine::Vec2 u = InsideUnitCircle();
        out.push_back({origin.x + u.x * spread, origin.y + u.y * spread});
    }
}

}  // namespace cb
