/*
 * Flies a boss to a fixed station, where it shoots straight down on a cooldown and, at two health
 * thresholds, charges a heavy hit on the bunker. The flight, the attack loop and the charge are
 * separate coroutines that meet in shared flags: arrival opens both kinds of attack, and a running
 * charge holds the normal shots back. Charges are triggered by hits, through HandleBossDamage.
 * Death and forced stop both end sounds, effects and shakes, but only the death sequence here
 * reports the kill.
 */
#include "battle/enemies/boss/boss_13201_controller.h"

#include <algorithm>

#include "battle/enemies/battle_links.h"
#include "battle/enemies/boss/boss_13201_projectile_controller.h"
#include "battle/enemies/components/enemy_attack_component.h"
#include "battle/enemies/components/enemy_movement_component.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "core/managers/managers.h"
#include "engine/app/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "services/audio/audio_manager.h"
#include "services/camera/camera_shake_manager.h"

namespace cb {

REGISTER_COMPONENT(Boss13201Controller, "_immunityVisualObjects", "_shieldVisual",
                   "_absorptionEnhancementEffect", "_projectileDetectionArea", "_projectileTemplate",
                   "_projectileSpawnPoint", "_moveEffect", "_moveStopEffect");

namespace {
constexpr engine::Vec2 kDown{0, -1};
constexpr float kMoveStartVolume = 0.8f;
constexpr float kMoveLoopVolume = 0.3f;
constexpr float kChargingVolume = 0.8f;
constexpr const char* kChargeEffect = "VFX_Terran_Boss_Charge";
constexpr const char* kLaserEffect = "VFX_Terran_Boss_Laser";
constexpr const char* kDieEffect = "VFX_Terran_Boss_Die";

void SetShown(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}
}  // namespace

engine::Task<> Boss13201Controller::InitializeBossAsync() {
    co_await BaseBossController::InitializeBossAsync();
    // The thresholds must use the scale of HealthPercent(), which they are compared with. Without
    // a data row the fields keep their present values.
    if (EnemyData) {
        _firstChargeHealthThreshold = EnemyData->enemyArg1;
        _secondChargeHealthThreshold = EnemyData->enemyArg2;
        _chargeDamage = EnemyData->enemyArg3;
        _chargeTime = EnemyData->enemyArg4;
    }
    // Every flag must start clear: a leftover _isDying would make Die return at once, and leftover
    // charge flags would suppress the charges.
    _hasReachedPosition = _isAttacking = _isDying = _isChargingAttack = false;
    _hasUsedFirstCharge = _hasUsedSecondCharge = _skipSecondCharge = false;
    DisableBasicMovement();
    InitializeProjectilePool();
    SetShown(_moveEffect, false);
    SetShown(_moveStopEffect, false);
    // The boss's own loop does the shooting, so the common attack component is switched off.
    if (auto* attack = GetEnemyComponent<EnemyAttackComponent>())
        static_cast<IEnemyComponent*>(attack)->SetEnabled(false);
}

void Boss13201Controller::DisableBasicMovement() {
    if (auto* movement = GetEnemyComponent<EnemyMovementComponent>()) {
        // There are two switches, the enemy component's and the engine component's; the qualified
        // call below reaches the engine's one.
        static_cast<IEnemyComponent*>(movement)->SetEnabled(false);
        movement->engine::Component::SetEnabled(false);
    }
    if (_rigidbody2D) {
        // The flight writes the node's position directly, so the body must not be driven by forces
        // or keep an old velocity. As a trigger, the collider still reports overlaps without
        // pushing other bodies.
        _rigidbody2D->SetType(engine::BodyType::Kinematic);
        _rigidbody2D->Stop();
    }
    if (_collider2D) _collider2D->SetTrigger(true);
}

// Without a template the boss makes a bare one, so it can always shoot.
void Boss13201Controller::InitializeProjectilePool() {
    if (_projectileTemplate) return;
    engine::Node* bare = GetNode()->AddChild("Boss13201Projectile");
    bare->AddComponent<Boss13201ProjectileController>();
    // The bare node serves only as a pattern for the pool, so it stays inactive; TakeFromPool
    // wakes what it hands out.
    bare->SetActive(false);
    _projectileTemplate = bare;
}

engine::Vec2 Boss13201Controller::Muzzle() const {
    return _projectileSpawnPoint ? _projectileSpawnPoint->Position() : Position();
}

// The boss is registered and fights while it still flies in.
engine::Task<> Boss13201Controller::PlayEnterAnimationAsync(engine::Vec2) {
    // Not awaited, so the caller goes on at once. The given target is ignored in favour of
    // kStation, and IsBossReady follows later, when the flight has ended.
    PlayBossEnterAnimationBackground().Forget();
    co_return;
}

engine::Task<> Boss13201Controller::PlayBossEnterAnimationBackground() {
    engine::Ref<Boss13201Controller> self(this);
    bool failed = false;
    try {
        StartMoveEffect();
        if (auto shakes = Managers::Find<CameraShakeManager>()) shakes->StartBossMoveShake();
        co_await MoveToTargetWithMoveSpeed(kStation);
        _hasReachedPosition = true;
        // The attack loop may have run the cooldown down during the flight; restarting it puts the
        // first shot one full delay after arrival.
        _attackCooldownTimer = AttackDelay();
        StopShakes();
        co_await StopMoveEffect();
        // Readiness waits for the sound fade and the stop effect. Shots and charges do not: they
        // depend on _hasReachedPosition, set above.
        if (self) IsBossReady = true;
    } catch (...) {
        failed = true;
    }
    if (!failed || !self) co_return;
    // A failed flight is brought to the same end state as a finished one, but without waiting for
    // the stop effect.
    GetNode()->SetPosition(kStation);
    _hasReachedPosition = true;
    _attackCooldownTimer = AttackDelay();
    StopMoveEffectImmediate();
    StopShakes();
    IsBossReady = true;
}

engine::Task<> Boss13201Controller::MoveToTargetWithMoveSpeed(engine::Vec2 target) {
    if (!EnemyData) co_return;
    float speed = EnemyData->moveSpeed;
    engine::Ref<Boss13201Controller> self(this);
    while (self && IsAlive()) {
        engine::Vec2 p = GetNode()->Position();
        engine::Vec2 to = target - p;
        float distance = to.Length();
        if (distance <= kArrivalDistance) {
            GetNode()->SetPosition(target);
            co_return;
        }
        // The step is capped at the distance left, so the boss cannot overshoot: at speed 3 and a
        // 0.1 s frame it moves 0.3, or 0.2 if only 0.2 remains.
        float step = std::min(speed * engine::Time::Delta(), distance);
        GetNode()->SetPosition(p + to / distance * step);
        co_await engine::NextFrame();
    }
}

void Boss13201Controller::StartMoveEffect() {
    SetShown(_moveEffect, true);
    auto audio = Managers::Find<AudioManager>();
    if (!audio) return;
    audio->PlayGameSFXAsync(kMoveStartSound, kMoveStartVolume).Forget();
    // The speed divides the distance below, so a missing or non-positive value becomes 1.
    float speed = EnemyData && EnemyData->moveSpeed > 0 ? EnemyData->moveSpeed : 1;
    // Flight time plus a second to spare: 6 units at speed 2 give 4.
    float walk = (kStation - Position()).Length() / speed + 1;
    // The loop takes a clip path; the one-shots name their clip in the game's effect folder.
    engine::Task<SfxHandle> loop =
        audio->PlaySFXLoopUnscaledAsync(std::string(kSfxFolder) + kMoveLoopSound, walk, kMoveLoopVolume);
    // This method does not wait, so the handle is read only if the task has already finished.
    if (loop.IsDone()) _moveLoopAudioSource = loop.Result();
}

engine::Task<> Boss13201Controller::StopMoveLoopSound() {
    SfxHandle loop = _moveLoopAudioSource;
    // Cleared before the fade, so a second call finds no handle and does not fade the same loop
    // twice.
    _moveLoopAudioSource = {};
    if (!loop) co_return;
    PooledAudioSource* source = loop.Get();
    float from = source->Volume();
    engine::Tweens::To<float>(
        source, [from] { return from; },
        [loop](const float& v) {
            // The handle is asked again at each step, because the source may be gone before the
            // fade ends.
            if (auto* s = loop.Get()) s->SetVolume(v);
        },
        0.0f, kMoveLoopFadeSeconds);
    // The tween itself is not awaited; this wait has the same length, so the loop is stopped once
    // it is silent.
    co_await engine::Delay(kMoveLoopFadeSeconds);
    loop.Stop();
}

engine::Task<> Boss13201Controller::StopMoveEffect() {
    co_await StopMoveLoopSound();
    SetShown(_moveEffect, false);
    SetShown(_moveStopEffect, true);
    co_await engine::DelayMs(kMoveStopEffectMs);
    SetShown(_moveStopEffect, false);
}

void Boss13201Controller::StopMoveEffectImmediate() {
    // Fades the loop in the background if it still has a handle. After StopAllLoopSounds there is
    // none, so there the sound is cut, not faded.
    StopMoveLoopSound().Forget();
    SetShown(_moveEffect, false);
    SetShown(_moveStopEffect, false);
}

void Boss13201Controller::StopAllLoopSounds() {
    _moveLoopAudioSource.Stop();
    _moveLoopAudioSource = {};
    _chargingAudioSource.Stop();
    _chargingAudioSource = {};
}

void Boss13201Controller::StopShakes() {
    if (auto shakes = Managers::Find<CameraShakeManager>()) shakes->StopAllShakes();
}

engine::Task<> Boss13201Controller::StartBossLogicAsync() {
    // The base sets IsBossLogicActive, which the loop tests before its first pass, so it must come
    // first.
    co_await BaseBossController::StartBossLogicAsync();
    StartAttackLoop().Forget();
}

engine::Task<> Boss13201Controller::StartAttackLoop() {
    engine::Ref<Boss13201Controller> self(this);
    _attackCooldownTimer = AttackDelay();
    while (self && IsBossLogicActive && IsAlive()) {
        // Counting stops once the timer reaches zero or less, so waiting builds up no extra shots.
        // It also runs during flight and charge.
        if (_attackCooldownTimer > 0) _attackCooldownTimer -= engine::Time::Delta();
        if (_hasReachedPosition && !_isChargingAttack && !_isAttacking && _attackCooldownTimer <= 0)
            co_await PerformNormalAttack();
        co_await engine::NextFrame();
    }
}

engine::Task<> Boss13201Controller::PerformNormalAttack() {
    if (_isChargingAttack) co_return;
    _isAttacking = true;
    // Restarted before the shot, so a shot that fails still costs a full delay.
    _attackCooldownTimer = AttackDelay();
    try {
        // An exception is swallowed here; otherwise it would end the attack loop and leave
        // _isAttacking set.
        if (IsAlive() && IsBossLogicActive) FireProjectile(kDown, FinalAttackDamage);
    } catch (...) {
    }
    _isAttacking = false;
}

void Boss13201Controller::FireProjectile(engine::Vec2 direction, float damage) {
    engine::Node* node = BattleLinks::TakeFromPool(_projectileTemplate.Get());
    auto* projectile = node ? node->GetComponent<Boss13201ProjectileController>() : nullptr;
    if (!projectile) {
        // A node without the projectile component cannot be used as a shot, so it is destroyed and
        // no sound plays.
        if (node) node->Destroy();
        return;
    }
    projectile->Initialize(Muzzle(), direction, damage, engine::Ref<BaseEnemyController>(this),
                           kProjectileSpeed);
    BattleLinks::PlaySound(kNormalAttackSound, 1, 1);
}

// The charge trigger runs after every non-minion hit, once the boss stands at its station.
void Boss13201Controller::HandleBossDamage(float damage) {
    BaseBossController::HandleBossDamage(damage);
    // Written as a negation so that a health that is not a number also returns here.
    if (!(CurrentHealth > 0) || _isBeingDestroyed || _isReturnedToPool || _isChargingAttack ||
        !_hasReachedPosition)
        return;
    float percent = HealthPercent();
    float threshold = 0;
    // One hit starts one charge at most, and the first always comes before the second. With
    // thresholds 70 and 30, a hit from 80 to 20 starts the first; the second needs another hit
    // after that charge has ended. The test is on the level, not on a crossing, so health lost
    // during the flight counts at the first hit after arrival.
    if (!_hasUsedFirstCharge)
        threshold = _firstChargeHealthThreshold;
    else if (_hasUsedSecondCharge || _skipSecondCharge)
        return;
    else
        threshold = _secondChargeHealthThreshold;
    if (percent <= threshold) StartChargeAttack(!_hasUsedFirstCharge).Forget();
}

engine::Task<> Boss13201Controller::StartChargeAttack(bool isFirstCharge) {
    if (_isChargingAttack) co_return;
    _isChargingAttack = true;
    if (isFirstCharge) {
        // Set before the watcher starts, since its loop runs only while this flag and
        // _isChargingAttack are both set.
        _hasUsedFirstCharge = true;
        CheckForSecondChargeSkip().Forget();
    } else {
        _hasUsedSecondCharge = true;
    }
    try {
        co_await PerformChargeAttack();
    } catch (...) {
    }
    // Reached after a failed charge too; left set, the flag would block normal shots and the
    // second charge.
    _isChargingAttack = false;
}

engine::Task<> Boss13201Controller::CheckForSecondChargeSkip() {
    engine::Ref<Boss13201Controller> self(this);
    while (self && _isChargingAttack && _hasUsedFirstCharge && !_hasUsedSecondCharge) {
        // Watched each frame while the first charge runs: a boss brought this low in that time
        // loses its second charge until it is initialised again.
        if (HealthPercent() <= kSecondChargeSkipPercent) {
            _skipSecondCharge = true;
            co_return;
        }
        co_await engine::NextFrame();
    }
}

engine::Task<> Boss13201Controller::PerformChargeAttack() {
    if (!IsBossLogicActive || !IsAlive()) co_return;
    engine::Vec2 at = Muzzle();
    _isChargingAttack = true;
    engine::Ref<Boss13201Controller> self(this);
    BattleLinks::KeptEffect charge = co_await BattleLinks::PlayKeptEffectAsync(kChargeEffect, at);
    BattleLinks::KeptEffect laser = co_await BattleLinks::PlayKeptEffectAsync(kLaserEffect, at);
    // The boss may have gone while the effects loaded, and its members must not be touched then.
    if (!self) co_return;
    if (auto audio = Managers::Find<AudioManager>()) {
        engine::Task<SfxHandle> charging = audio->PlayGameSFXAsync(kChargingSound, kChargingVolume);
        _chargingAudioSource = co_await charging;
    }
    // Kept in the list so that death or a forced stop can end them before they finish by
    // themselves.
    for (BattleLinks::KeptEffect* effect : {&charge, &laser})
        if (effect->instance) _activeEffects.push_back(*effect);
    if (auto shakes = Managers::Find<CameraShakeManager>()) shakes->StartBossChargeShake(_chargeTime);
    // Lasts as long as the shake, so 1.5 gives 1500 ms. The token ties the wait to ForceBossStop,
    // which cancels it.
    co_await engine::DelayMs(engine::WholeMilliseconds(_chargeTime), BossToken());
    _chargingAudioSource.Stop();
    _chargingAudioSource = {};
    // Everything is tested again because the boss may have died or been stopped, or the bunker
    // fallen, during the wait.
    if (IsBossLogicActive && IsAlive() && BattleLinks::IsBaseAlive()) {
        BattleLinks::PlaySound(kChargingAttackSound, 1, 1);
        BattleLinks::DamageBase(_chargeDamage, this);
        _attackCooldownTimer = AttackDelay();
    }
}

engine::Task<> Boss13201Controller::ClearActiveEffectsSafely() {
    if (_activeEffects.empty()) co_return;
    // The list is emptied before the wait, so a second call meanwhile finds nothing to stop. The
    // clear is needed because a moved-from vector has no guaranteed content.
    std::vector<BattleLinks::KeptEffect> effects = std::move(_activeEffects);
    _activeEffects.clear();
    for (BattleLinks::KeptEffect& effect : effects)
        if (effect.IsPlaying()) effect.Stop();
    co_await engine::DelayMs(kEffectStopWaitMs);
}

void Boss13201Controller::Die() {
    // Later calls during the death sequence end here, so Die starts it once.
    if (_isDying) return;
    _isDying = true;
    IsBossLogicActive = false;
    HandleBossDeathAsync().Forget();
}

engine::Task<> Boss13201Controller::OnBossDefeatedAsync() { co_await HandleBossDeathAsync(); }

// The death is always reported, whatever fails on the way.
engine::Task<> Boss13201Controller::HandleBossDeathAsync() {
    engine::Ref<Boss13201Controller> self(this);
    // Taken before the waits, so the death effect plays where the boss fell.
    engine::Vec2 where = Position();
    _isChargingAttack = _isAttacking = false;
    bool failed = false;
    try {
        co_await ClearActiveEffectsSafely();
        StopAllLoopSounds();
        StopMoveEffectImmediate();
        StopShakes();
        // A position of exactly (0, 0) counts as no position and gets no effect.
        if (where.x != 0 || where.y != 0) BattleLinks::PlayEffect(kDieEffect, where);
        if (auto shakes = Managers::Find<CameraShakeManager>()) shakes->BossDeathShake();
        co_await engine::DelayMs(kDeathDelayMs);
    } catch (...) {
        failed = true;
    }
    if (!self) co_return;
    if (failed) {
        // The failure may have come before any of the steps above, so the clean-up is done again
        // in full before the death is reported.
        _isChargingAttack = _isAttacking = false;
        StopAllLoopSounds();
        StopMoveEffectImmediate();
        StopShakes();
    }
    ExecuteBaseEnemyDeathLogic();
    GetNode()->SetActive(false);
}

void Boss13201Controller::ExecuteBaseEnemyDeathLogic() {
    // Set before the calls below, so whatever they reach sees a boss without health.
    CurrentHealth = 0;
    if (_debuffController) _debuffController->ClearAllDebuffs();
    if (Type() == EEnemyType::Boss) SendBossHealthDeactivateEvent();
    if (!IsSplitEnemy) RecordKillToEnemyBook();
    BattleLinks::HandleEnemyDeath(this);
}

void Boss13201Controller::ForceBossStop() {
    try {
        // Cancels the token and kills the node's tweens first, so a charge in its wait is
        // interrupted before its effects are cleared.
        BaseBossController::ForceBossStop();
        _isAttacking = false;
        // Makes a later Die return at once, so a boss stopped by force does not run the death
        // sequence; InitializeBossAsync clears it.
        _isDying = true;
        _isChargingAttack = false;
        StopAllLoopSounds();
        ClearActiveEffectsSafely().Forget();
        StopMoveEffectImmediate();
        StopShakes();
    } catch (...) {
    }
}

}  // namespace cb
