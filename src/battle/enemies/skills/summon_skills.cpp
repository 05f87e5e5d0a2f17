/*
 * Runs the skills that bring in, swallow or revive enemies. The summoner and the absorber are
 * driven by UpdateSkill, which counts frame time and then acts; the transformation is driven by
 * OnDeath. Work that spans several frames runs in forgotten coroutines that hold the skill by
 * shared_ptr and look at the owner again after waiting, since it may have died meanwhile.
 * Initialize and Reset put timers and flags back to their starting values.
 */
#include "battle/enemies/skills/summon_skills.h"

#include <algorithm>
#include <cmath>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/battle_links.h"
#include "battle/flow/field/direction.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/physics/collider.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"

namespace cb {

// Summon minions: two repeating timers from the first frame on.
void SummonMinionsSkill::Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) {
    BaseEnemySkill::Initialize(owner, row);
    _summonCooldown = _moveCooldown = 0;
    _initialized = true;
}
void SummonMinionsSkill::Reset() {
    _initialized = false;
    _summonCooldown = _moveCooldown = 0;
}
void SummonMinionsSkill::UpdateSkill() {
    if (!HasRow()) return;
    // The forgotten tasks below need shared ownership, or the skill could be freed while one of
    // them is suspended.
    auto self = std::static_pointer_cast<SummonMinionsSkill>(shared_from_this());
    // A timer at zero is only loaded, not fired, so the first summon comes Arg1 seconds after the
    // first update: with Arg1 = 5, five seconds in. An Arg1 of zero or less takes the else branch
    // every frame and never summons. The move timer below works alike with Arg2.
    if (_summonCooldown > 0) {
        _summonCooldown -= engine::Time::Delta();
        if (_summonCooldown <= 0) {
            SummonAsync(self).Forget();
            _summonCooldown = Arg1();
        }
    } else {
        _summonCooldown = Arg1();
    }
    if (_moveCooldown > 0) {
        _moveCooldown -= engine::Time::Delta();
        if (_moveCooldown <= 0) {
            TeleportAsync(self).Forget();
            _moveCooldown = Arg2();
        }
    } else {
        _moveCooldown = Arg2();
    }
}

engine::Task<> SummonMinionsSkill::SummonAsync(std::shared_ptr<SummonMinionsSkill> skill) {
    if (!skill->HasRow() || !skill->IsOwnerAlive()) co_return;
    engine::Random& random = engine::Random::Global();
    // The 4 is the length of kMinionIds; a longer or shorter list needs both changed.
    int32_t id = kMinionIds[random.Below(4)];
    float r = random.Range(1.0f, 2.0f);
    float angle = random.Range(0.0f, 360.0f) * kRadiansPerDegree;
    engine::Vec2 at = skill->OwnerPosition() + engine::Vec2{std::cos(angle), std::sin(angle)} * r;
    // The random offset may point past the side of the field: an owner at x = 2 with an offset of
    // 1.5 gives 3.5, pulled back to 2.27. Only x is limited.
    at.x = std::clamp(at.x, -kHalfWidth, kHalfWidth);
    skill->SetTrigger("SummonMinions");
    BattleLinks::PlayEffect(kSummonEffect, at);
    co_await BattleLinks::SpawnSingleEnemyAtPositionAsync(id, at, false);
}

engine::Task<> SummonMinionsSkill::TeleportAsync(std::shared_ptr<SummonMinionsSkill> skill) {
    if (!skill->HasRow() || !skill->IsOwnerAlive()) co_return;
    // The height is fixed before the wait, so the jump is purely sideways. The movement stop of
    // 0.8 s outlasts both 300 ms steps, which keeps the owner from walking between them.
    engine::Vec2 target{engine::Random::Global().Range(-kHalfWidth, kHalfWidth), skill->OwnerPosition().y};
    skill->ApplyMovementStop(kTeleportStopSeconds);
    skill->SetTrigger("TeleportOut");
    co_await engine::DelayMs(kTeleportStepMs);
    // The owner may have died or lost its row during the wait; moving its node is only right if
    // both still hold.
    if (!skill->HasRow() || !skill->IsOwnerAlive()) co_return;
    skill->OwnerNode()->SetPosition(target);
    skill->SetTrigger("TeleportIn");
    co_await engine::DelayMs(kTeleportStepMs);
}

// Enemy absorption: once, ten seconds after spawn, the nearest normal enemy ahead within reach.
void EnemyAbsorptionSkill::Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) {
    BaseEnemySkill::Initialize(owner, row);
    Reset();
}
void EnemyAbsorptionSkill::Reset() {
    _timer = 0;
    _triggered = false;
    // The effect belongs to the owner rather than the skill, so one left on by an earlier
    // absorption must be put out here.
    if (BaseEnemyController* owner = Owner(); owner && owner->_absorptionEnhancementEffect)
        owner->_absorptionEnhancementEffect->SetActive(false);
}
void EnemyAbsorptionSkill::UpdateSkill() {
    if (_triggered) return;
    _timer += engine::Time::Delta();
    if (_timer < kTrySeconds) return;
    // Set before the search, so the single try is spent even when no target is found.
    _triggered = true;
    if (BaseEnemyController* target = FindTarget()) Absorb(target);
}

BaseEnemyController* EnemyAbsorptionSkill::FindTarget() const {
    BaseEnemyController* owner = Owner();
    if (!owner) return nullptr;
    engine::Vec2 from = owner->Position();
    float cone = std::cos(kMaxAngleDegrees * kRadiansPerDegree);
    BaseEnemyController* best = nullptr;
    float bestDistance = 0;
    for (const auto& ref : BattleLinks::AliveEnemies()) {
        BaseEnemyController* enemy = ref.Get();
        if (!enemy || enemy == owner || !enemy->IsAlive() || !enemy->EnemyData ||
            enemy->Type() != EEnemyType::Normal)
            continue;
        auto* collider = enemy->GetNode()->GetComponent<engine::Collider>();
        // Reach is measured to the nearest point of the collider, so a large enemy counts as soon
        // as its edge is within Arg1. The angle test below uses its centre instead.
        engine::Vec2 nearest = collider ? collider->ClosestPoint(from) : enemy->Position();
        float distance = (nearest - from).Length();
        if (distance > Arg1()) continue;
        engine::Vec2 d = enemy->Position() - from;
        float length = d.Length();
        // Ahead means down the field, hence -d.y. The cosine of 45 degrees is about 0.707: an
        // offset of (1, -2) gives 2 / 2.24 = 0.89 and passes, (2, -1) gives 0.45 and fails.
        // Centres that coincide skip the test, which would divide by almost zero.
        if (length > 1e-5f && -d.y / length < cone) continue;
        if (!best || distance < bestDistance) {
            best = enemy;
            bestDistance = distance;
        }
    }
    return best;
}

// The absorber takes over the target's health and attack; the target's kill counts as any other.
void EnemyAbsorptionSkill::Absorb(BaseEnemyController* target) {
    BaseEnemyController* owner = Owner();
    if (!owner || !target->IsAlive()) return;
    SetTrigger("EnemyAbsorption");
    // Both values must be read before the target's health is zeroed below. An owner at 300 that
    // absorbs 120 goes on with 420; no maximum is applied here.
    owner->CurrentHealth += target->CurrentHealth;
    owner->FinalAttackDamage += target->FinalAttackDamage;
    if (owner->_absorptionEnhancementEffect) owner->_absorptionEnhancementEffect->SetActive(true);
    BattleLinks::PlayEffectFollowing(kBiteEffect, target->GetNode());
    target->CurrentHealth = 0;
    target->Die();
}

// Death transform: the first death becomes a pause and a return at a share of full health.
void DeathTransformSkill::Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) {
    BaseEnemySkill::Initialize(owner, row);
    Reset();
}
void DeathTransformSkill::Reset() {
    _hasTransformed = false;
    _isTransforming = false;
}
bool DeathTransformSkill::OnDeath() {
    // Answers true just for the death that starts the transformation; a later death gets false.
    if (_hasTransformed || !Owner()) return false;
    TransformAsync(std::static_pointer_cast<DeathTransformSkill>(shared_from_this())).Forget();
    return true;
}
engine::Task<> DeathTransformSkill::TransformAsync(std::shared_ptr<DeathTransformSkill> skill) {
    skill->_hasTransformed = true;
    skill->_isTransforming = true;
    // Arg2 is a percentage of full health: 30 of 1000 returns the enemy with 300. It is set ahead
    // of the wait, so the owner has health again during the pause.
    skill->Owner()->CurrentHealth = skill->FinalMaxHealth() * skill->Arg2() / 100;
    skill->SetTrigger("Transform");
    skill->ApplyMovementStop(skill->Arg1());
    co_await engine::Delay(skill->Arg1());
    if (skill->IsOwnerAlive()) skill->_isTransforming = false;
}
// The bonus starts after the pause. With Arg4 = 50 the factor is 1 before the first death, still 1
// while transforming, and 1.5 from then on.
float DeathTransformSkill::GetMoveSpeedMultiplier() {
    return _hasTransformed && !_isTransforming ? 1 + Arg4() / 100 : 1;
}

}  // namespace cb
