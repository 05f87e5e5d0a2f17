/*
 * Grows and shrinks a pooled damage ring frame by frame and strikes enemies as its edge passes
 * them. Activate arms a spawned ring with its owner and config; Update turns elapsed time into a
 * radius and a node scale, then hands the old and new radius to DamageStep, which tests enemy
 * distances against that span. The set of struck enemies is emptied between the phases, so an
 * enemy can be struck in both. The ring goes back to its pool after the shrink, or as soon as its
 * owner is gone or dead.
 */
#include "battle/units/thor/thor_skin_skill_ring.h"

#include <algorithm>
#include <cmath>

#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/units/thor/thor_controller.h"
#include "core/managers/managers.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(ThorSkinSkillRing);

namespace {
// Floor for the phase durations, which are divisors: a configured duration of zero ends the phase
// almost at once instead of dividing by zero.
constexpr float kMinPhaseSeconds = 0.0001f;
}

void ThorSkinSkillRing::Awake() {
    PooledObject::Awake();
    // Taken before the first SetScaleFactor, which overwrites the node's scale; each later scale
    // is a multiple of this one.
    _baseScale = GetNode()->LocalScale();
}

void ThorSkinSkillRing::Activate(engine::Vec2 position, ThorController* ownerThor,
                                 std::shared_ptr<const ThorPulseCircleConfigSO> config) {
    GetNode()->SetPosition(position);
    _ownerThor = engine::Ref<ThorController>(ownerThor);
    _config = std::move(config);
    _enemyManager = Managers::Find<EnemyManager>();
    _elapsed = 0;
    _currentRadius = 0;
    _phase = Phase::Expanding;
    _hitThisPhase.clear();
    SetScaleFactor(0);
}

void ThorSkinSkillRing::SetScaleFactor(float t) { GetNode()->SetLocalScale(_baseScale * t); }

void ThorSkinSkillRing::Update() {
    if (_phase == Phase::Idle) return;
    ThorController* owner = _ownerThor.Get();
    if (!_config || !owner || !owner->IsAlive()) {
        ReturnToPool();
        return;
    }
    const float previous = _currentRadius;
    _elapsed += engine::Time::Delta();
    if (_phase == Phase::Expanding) {
        const float t =
            std::clamp(_elapsed / std::max(_config->ExpandDuration(), kMinPhaseSeconds), 0.0f, 1.0f);
        _currentRadius = _config->MaxRadius() * t;
        SetScaleFactor(t);
        DamageStep(previous, _currentRadius);
        // Damage can send the ring back to its pool, which sets it to Idle; without the second
        // test such a ring would be revived as Shrinking.
        if (t >= 1 && _phase == Phase::Expanding) {
            _phase = Phase::Shrinking;
            _elapsed = 0;
            _hitThisPhase.clear();
        }
        return;
    }
    const float t = std::clamp(_elapsed / std::max(_config->ShrinkDuration(), kMinPhaseSeconds), 0.0f, 1.0f);
    _currentRadius = _config->MaxRadius() * (1 - t);
    SetScaleFactor(1 - t);
    DamageStep(previous, _currentRadius);
    if (t >= 1) ReturnToPool();
}

bool ThorSkinSkillRing::EdgeHits(float previousRadius, float currentRadius, float distance, float halfBand) {
    // The product is zero or negative when the distance lies between the two radii, whichever way
    // the ring moves. From 1.0 to 1.4 an enemy at 1.2 gives -0.04, a hit; one at 1.5 gives 0.05
    // and is hit if half the band is about 0.1 or more.
    return (previousRadius - distance) * (currentRadius - distance) <= 0 ||
           std::abs(currentRadius - distance) <= halfBand;
}

void ThorSkinSkillRing::DamageStep(float previousRadius, float currentRadius) {
    ThorController* owner = _ownerThor.Get();
    if (!_enemyManager || !owner || !_config) return;
    auto detection = Managers::Find<DetectionManager>();
    if (!detection) return;
    const float halfBand = _config->BandThickness() * 0.5f;
    const engine::Vec2 center = GetNode()->Position();
    _reusableHits.clear();
    for (const auto& ref : detection->GetAliveEnemiesByField(owner->IsOpponent)) {
        BaseEnemyController* enemy = ref.Get();
        if (!enemy || !enemy->IsAlive()) continue;
        EnemyHandle handle(enemy);
        if (_hitThisPhase.contains(handle.Key())) continue;
        const float d = (enemy->Position() - center).Length();
        if (EdgeHits(previousRadius, currentRadius, d, halfBand)) {
            _reusableHits.push_back(handle);
            _hitThisPhase.insert(handle.Key());
        }
    }
    const std::vector<EnemyHandle> hits = _reusableHits;  // a kill may start another ring's step
    for (const EnemyHandle& handle : hits) {
        // Checked anew for each hit, since the damage before it may have ended the owner or
        // despawned this ring, and a despawned ring has no config left to read.
        owner = _ownerThor.Get();
        if (!owner || _phase == Phase::Idle) return;
        BaseEnemyController* enemy = handle.Alive();
        if (!enemy) continue;
        const DamageResult r = owner->CalculateCurrentDamage(owner->DamageMultiplier(), 0, enemy->Position());
        enemy->TakeDamage(r.finalDamage * _config->DamageMultiplier(), owner->UnitRace(), r.isCritical,
                          owner->UnitType(), center);
    }
}

void ThorSkinSkillRing::OnSpawn() {
    _currentRadius = 0;
    _phase = Phase::Idle;
    _elapsed = 0;
    _hitThisPhase.clear();
    _reusableHits.clear();
}

void ThorSkinSkillRing::OnDespawn() {
    _phase = Phase::Idle;
    _ownerThor = {};
    _config.reset();
    _hitThisPhase.clear();
    _reusableHits.clear();
}

}  // namespace cb
