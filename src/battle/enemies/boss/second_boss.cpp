/*
 * Runs a boss that gives birth in two ways: waves started by a timer in Update, and bursts started
 * by lost health after a hit in TakeDamage. Both run as coroutines that nobody awaits, and they
 * meet in _isSpecialSkillActive: a burst keeps new waves from starting and ends a running one at
 * its next check. The calls have to come in order: InitializeBossAsync renews the cancel source,
 * PlayEnterAnimationAsync sets the drift direction, StartBossLogicAsync switches on movement and
 * waves. Stopping, defeat and destruction cancel the source, which ends both kinds of birth.
 */
#include "battle/enemies/boss/second_boss.h"

#include <cmath>

#include "battle/enemies/battle_links.h"
#include "battle/enemies/boss/third_boss.h"
#include "battle/flow/field/game_clock.h"
#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/values/numeric.h"
#include "services/camera/camera_resolution_manager.h"

namespace cb {

REGISTER_COMPONENT(SecondBoss, "_immunityVisualObjects", "_shieldVisual", "_absorptionEnhancementEffect",
                   "_projectileDetectionArea");

namespace {
// Degrees to radians, for the drift angle, which the row gives in degrees.
constexpr float kDegToRad = 3.14159265358979f / 180;
constexpr float kFadeInScale = 0.5f;
constexpr float kFadeInSeconds = 1;
constexpr engine::Vec2 kWaveBirthOffset{0, -1.1f};
// Lies near the place where a wave minion comes to rest: born 1.1 below the boss and dropped by a
// further 0.6, it ends 1.7 below.
constexpr engine::Vec2 kWaveEffectOffset{0, -1.77f};
constexpr engine::Vec2 kBurstBirthOffset{0, -0.4f};
constexpr engine::Vec2 kMinionDrop{0, -0.6f};
constexpr float kMinionStartScale = 0.3f;
constexpr float kMinionFadeSeconds = 1.5f;
constexpr float kTopMargin = 0.5f;
// The top right corner in screen units; CheckWallCollisionAndBounce turns it into a world height
// for the upper limit.
constexpr engine::Vec2 kCanvasTopRight{1440, 3040};
}  // namespace

engine::Task<> SecondBoss::InitializeBossAsync() {
    co_await BaseBossController::InitializeBossAsync();
    // Ends any wave or burst still waiting from earlier use. Coroutines keep the token they took
    // at their start, so the renewed source cannot bring them back to life.
    _cancellationTokenSource->Cancel();
    _cancellationTokenSource.Renew();
    _animator = GetNode()->GetComponentInChildren<engine::Animator>(true);
    DisableDefaultMovementAndAttack(*this);
    // Without this reset an object used again would count the quarters lost before and hold back
    // its first bursts.
    _healthThresholdsTriggered = 0;
    _isSpecialSkillActive = false;
    // Stands only until StartSpecialLogic reads the cooldown from the enemy's row.
    _specialLogicCooldown = 10;
    PlayState(ANIM_IDLE);
}

void SecondBoss::PlayState(const char* state) {
    if (auto* animator = _animator.Get()) animator->Play(state);
}

engine::Vec2 SecondBoss::GetDesiredSpawnPosition() {
    return {engine::Random::Global().Range(0, 2) == 0 ? -kSideX : kSideX, kSpawnY};
}

engine::Task<> SecondBoss::PlayEnterAnimationAsync(engine::Vec2 targetPosition) {
    GetNode()->SetPosition(targetPosition);
    co_await PlayBossFadeInAnimation();
    // The side of the start position decides the heading, so this takes the same position the node
    // was set to. The boss stays put until StartBossLogicAsync sets _isMovementActive.
    InitializeDiagonalMovement(targetPosition);
}

// Real time: the fade-in runs on during a pause.
engine::Task<> SecondBoss::PlayBossFadeInAnimation() {
    engine::Node* node = GetNode();
    bool failed = false;
    try {
        node->SetLocalScale(kFadeInScale);
        engine::SpriteRenderer* sprite = SpriteRenderer();
        engine::Sequence* fade = engine::Tweens::MakeSequence(node);
        fade->Append(engine::Tweens::ScaleTo(node, {1, 1}, kFadeInSeconds)->SetEase(engine::Ease::OutBack));
        if (sprite) {
            // The sprite's own alpha is kept as the goal before it is set to 0, so a sprite that
            // is meant to be half transparent fades in to that value and not to 1.
            float alpha = sprite->color.a;
            sprite->color.a = 0;
            fade->Join(engine::Tweens::To<float>(
                           sprite, [] { return 0.0f; }, [sprite](const float& a) { sprite->color.a = a; },
                           alpha, kFadeInSeconds)
                           ->SetEase(engine::Ease::OutQuad));
        }
        fade->SetUnscaled(true);
        co_await fade->AsTask();
    } catch (...) {
        failed = true;
    }
    if (failed) node->SetLocalScale(1);
}

// Turns the angle below the horizontal into a unit vector that points inwards and down. With 20
// degrees a start at x = -1.55 gives about (0.94, -0.34), and a start at x = 1.55 gives (-0.94,
// -0.34). An angle of zero or less in the row falls back to kDefaultAngle.
void SecondBoss::InitializeDiagonalMovement(engine::Vec2 start) {
    if (!EnemyData) return;
    float a = EnemyData->enemyArg4 > 0 ? EnemyData->enemyArg4 : kDefaultAngle;
    _movementAngle = a;
    float r = a * kDegToRad;
    engine::Vec2 d =
        start.x < 0 ? engine::Vec2{std::cos(r), -std::sin(r)} : engine::Vec2{-std::cos(r), -std::sin(r)};
    float length = d.Length();
    _movementDirection = length <= 1e-5f ? engine::Vec2{} : d / length;
}

engine::Task<> SecondBoss::StartBossLogicAsync() {
    // The base goes first, because the first wave starts right below and gives up if
    // IsBossLogicActive is not set by then.
    co_await BaseBossController::StartBossLogicAsync();
    _isMovementActive = true;
    StartSpecialLogic();
}

// Sends the first wave at once and counts the cooldown from now, so with enemyArg2 = 8 the second
// wave is due 8 seconds after the start.
void SecondBoss::StartSpecialLogic() {
    if (!EnemyData) return;
    _isSpecialLogicActive = true;
    _specialLogicCooldown = EnemyData->enemyArg2;
    _lastSpecialLogicTime = Now();
    ExecuteSpecialLogicAsync().Forget();
}

// This step replaces the walker's: the boss drifts and births by itself.
void SecondBoss::Update() {
    if (!IsInitialized || !IsAlive() || !IsBossLogicActive) return;
    UpdateDiagonalMovement();
    UpdateSpecialLogic();
}

void SecondBoss::UpdateDiagonalMovement() {
    if (!_isMovementActive || !IsBossLogicActive || !EnemyData) return;
    engine::Node* node = GetNode();
    // The height is tested before the step, so the last step may end slightly below kMinYPosition.
    // The drift then stays off, while waves and bursts go on from where the boss stands.
    if (node->Position().y <= kMinYPosition) {
        _isMovementActive = false;
        return;
    }
    node->SetPosition(node->Position() + _movementDirection * (EnemyData->moveSpeed * engine::Time::Delta()));
    CheckWallCollisionAndBounce();
}

void SecondBoss::CheckWallCollisionAndBounce() {
    auto cameras = Managers::Find<CameraResolutionManager>();
    engine::Camera* main = cameras ? cameras->MainCamera() : nullptr;
    if (!main) return;
    float top = main->ScreenToWorld(kCanvasTopRight).y;
    engine::Vec2 p = Position();
    // Turns only when the boss is still heading outwards. Without the test of the direction, a
    // boss that is past the limit would flip on each step and stick to the side.
    if ((p.x <= -kSideX && _movementDirection.x < 0) || (p.x >= kSideX && _movementDirection.x > 0))
        _movementDirection.x = -_movementDirection.x;
    if (p.y >= top - kTopMargin && _movementDirection.y > 0) _movementDirection.y = -_movementDirection.y;
}

void SecondBoss::UpdateSpecialLogic() {
    if (!_isSpecialLogicActive || !IsBossLogicActive) return;
    if (Now() < _lastSpecialLogicTime + _specialLogicCooldown) return;
    // The time is stamped before the wave is tried. A wave refused because a burst is running is
    // therefore skipped, and the next try comes a full cooldown later.
    _lastSpecialLogicTime = Now();
    ExecuteSpecialLogicAsync().Forget();
}

engine::Task<> SecondBoss::ExecuteSpecialLogicAsync() {
    if (!EnemyData || !IsBossLogicActive || _isSpecialSkillActive) co_return;
    engine::CancelToken token = _cancellationTokenSource->Token();
    if (token.IsCancelled() || !BattleLinks::HasEnemyManager()) co_return;
    // The boss can be destroyed during a wait, so this reference is tested after each one before a
    // member is touched.
    engine::Ref<SecondBoss> self(this);
    int32_t count = engine::RoundToInt<int32_t>(EnemyData->enemyArg1);
    float gap = EnemyData->enemyArg3;
    try {
        // Births enemyArg1 minions one after another. Each turn waits for the attack animation,
        // then for the minion's whole fade-in, then for a random pause of up to enemyArg3 seconds,
        // which is left out after the last one.
        for (int32_t i = 0;
             i < count && self && IsBossLogicActive && !_isSpecialSkillActive && !token.IsCancelled(); ++i) {
            try {
                PlayState(ANIM_ATTACK);
                co_await engine::DelayMs(engine::WholeMilliseconds(SPAWN_DELAY), token);
                if (!self) co_return;
                engine::Vec2 birth = Position() + kWaveBirthOffset;
                BattleLinks::PlayEffect(kSpawnEffect, Position() + kWaveEffectOffset);
                BattleLinks::PlaySound(kSpawnSound, 1, 1);
                co_await SpawnMinionWithFadeInAsync(kMinionId, birth, token);
                // SpawnMinionWithFadeInAsync swallows a cancellation, so the token has to be asked
                // here.
                if (!self || token.IsCancelled()) co_return;
                PlayState(ANIM_IDLE);
                if (i + 1 < count) co_await engine::Delay(engine::Random::Global().Range(0.0f, gap), token);
            } catch (const engine::TaskCanceled&) {
                // Cancelling must end the whole wave, so it passes on to the outer handler. Any
                // other failure costs one minion, and the loop goes on with the next.
                throw;
            } catch (...) {
                if (self) PlayState(ANIM_IDLE);
            }
        }
    } catch (const engine::TaskCanceled&) {
    }
}

// Each TakeDamage overload asks this first, so hits on a hidden or dead boss neither reach the
// base nor start a burst.
bool SecondBoss::CanTakeHit() const { return GetNode()->ActiveInHierarchy() && IsAlive(); }

void SecondBoss::TakeDamage(float damage, EUnitRaceType race, bool isCritical, EUnitType unit,
                            engine::Vec2 source) {
    if (!CanTakeHit()) return;
    BaseBossController::TakeDamage(damage, race, isCritical, unit, source);
    // Comes after the base call because it compares the health left after this hit.
    CheckHealthThresholds();
}
void SecondBoss::TakeDamage(float damage, EUnitRaceType race, EUnitType unit, engine::Vec2 source) {
    if (!CanTakeHit()) return;
    BaseBossController::TakeDamage(damage, race, unit, source);
    CheckHealthThresholds();
}
void SecondBoss::TakeDamage(float damage, EUnitRaceType race, bool isCritical, engine::Vec2 source) {
    if (!CanTakeHit()) return;
    BaseBossController::TakeDamage(damage, race, isCritical, source);
    CheckHealthThresholds();
}
void SecondBoss::TakeDamage(float damage, EUnitRaceType race, engine::Vec2 source) {
    if (!CanTakeHit()) return;
    BaseBossController::TakeDamage(damage, race, source);
    CheckHealthThresholds();
}

// Several quarters lost in one hit, or during a burst, give one burst.
void SecondBoss::CheckHealthThresholds() {
    if (!IsAlive() || !IsBossLogicActive || !EnemyData || _isSpecialSkillActive || FinalMaxHealth <= 0)
        return;
    // Whole quarters lost so far: at 45 of 100 health, 0.55 / 0.25 = 2.2 gives 2. If none was
    // counted before, the count jumps from 0 to 2 with one burst, and the next is due at 25
    // health.
    auto lost = static_cast<int32_t>(std::floor((1 - CurrentHealth / FinalMaxHealth) / HEALTH_THRESHOLD));
    if (_healthThresholdsTriggered >= lost) return;
    _healthThresholdsTriggered = lost;
    ExecuteHealthBasedSpecialSkillAsync().Forget();
}

engine::Task<> SecondBoss::ExecuteHealthBasedSpecialSkillAsync() {
    if (_isSpecialSkillActive || !EnemyData || !IsBossLogicActive) co_return;
    engine::CancelToken token = _cancellationTokenSource->Token();
    if (token.IsCancelled()) co_return;
    engine::Ref<SecondBoss> self(this);
    // Set before the first wait, so that a hit during the burst cannot start a second one. Each
    // way out must clear it again, or neither waves nor bursts would start any more.
    _isSpecialSkillActive = true;
    float duration = EnemyData->enemyArg5;
    int32_t total = engine::RoundToInt<int32_t>(EnemyData->enemyArg6);
    if (!BattleLinks::HasEnemyManager()) {
        _isSpecialSkillActive = false;
        co_return;
    }
    try {
        PlayState(ANIM_ATTACK_LOOP);
        float start = Now();
        int32_t births = 0;
        // The pause between births: 10 seconds for 5 minions gives 2. The fade-in of each minion
        // is awaited as well, so births lie further apart than this, and the loop ends at the
        // count or the duration, whichever comes first.
        float interval = total > 0 ? duration / static_cast<float>(total) : 0;
        bool ended = false;
        while (!ended && Now() - start < duration && IsBossLogicActive && IsAlive() && !token.IsCancelled() &&
               births < total) {
            engine::Vec2 birth = Position() + kBurstBirthOffset;
            BattleLinks::PlayEffect(kSpawnEffect, birth);
            co_await SpawnMinionWithFadeInAsync(kMinionId, birth, token);
            ++births;
            if (!self || token.IsCancelled()) {
                ended = true;
                break;
            }
            if (births < total) co_await engine::DelayMs(engine::WholeMilliseconds(interval), token);
        }
        if (self && !token.IsCancelled()) PlayState(ANIM_IDLE);
    } catch (const engine::TaskCanceled&) {
    } catch (...) {
        if (self) PlayState(ANIM_IDLE);
    }
    if (self) _isSpecialSkillActive = false;
}

engine::Task<> SecondBoss::SpawnMinionWithFadeInAsync(int32_t enemyId, engine::Vec2 position,
                                                      engine::CancelToken token) {
    // Failures end here and do not reach the caller: a minion that could not be born or faded in
    // must not break off the wave or burst.
    if (token.IsCancelled()) co_return;
    try {
        engine::Ref<BaseEnemyController> minion =
            co_await BattleLinks::SpawnSingleEnemyAtPositionAsync(enemyId, position, false);
        if (!minion || token.IsCancelled()) co_return;
        co_await PlayMinionFadeInAnimation(minion, position);
    } catch (...) {
    }
}

engine::Task<> SecondBoss::PlayMinionFadeInAnimation(engine::Ref<BaseEnemyController> minion,
                                                     engine::Vec2 start) {
    if (!minion) co_return;
    engine::Node* node = minion->GetNode();
    // A minion slides 0.6 down while it grows, so one born at height 0.9 comes to rest at 0.3.
    engine::Vec2 target = start + kMinionDrop;
    bool failed = false;
    try {
        node->SetLocalScale(kMinionStartScale);
        engine::Sequence* fade = engine::Tweens::MakeSequence(node);
        fade->Append(engine::Tweens::Move(node, target, kMinionFadeSeconds)->SetEase(engine::Ease::OutQuad));
        fade->Join(engine::Tweens::ScaleTo(node, {1, 1}, kMinionFadeSeconds)->SetEase(engine::Ease::OutBack));
        fade->SetUnscaled(true);
        co_await fade->AsTask();
    } catch (...) {
        failed = true;
    }
    // If the animation breaks off, the minion is put straight into its end state, so it does not
    // stay small or halfway. It may have gone during the wait, hence the second test.
    if (failed && minion) {
        minion->GetNode()->SetLocalScale(1);
        minion->GetNode()->SetPosition(target);
    }
}

engine::Task<> SecondBoss::OnBossDefeatedAsync() {
    _isMovementActive = false;
    _isSpecialLogicActive = false;
    // Cancelled before the base's own defeat step is awaited, so that a waiting wave or burst does
    // not go on giving birth for a dead boss.
    _cancellationTokenSource->Cancel();
    // Only the picture vanishes here, through its alpha; the die effect takes its place at the
    // same position.
    if (auto* sprite = SpriteRenderer()) sprite->color = {1, 1, 1, 0};
    BattleLinks::PlayEffect(kDieEffect, Position());
    co_await BaseBossController::OnBossDefeatedAsync();
}

void SecondBoss::ForceBossStop() {
    _isMovementActive = false;
    _isSpecialLogicActive = false;
    // The source is not renewed here, so after a stop no wave or burst can start until
    // InitializeBossAsync has run again.
    _cancellationTokenSource->Cancel();
    BaseBossController::ForceBossStop();
}

void SecondBoss::OnDestroy() {
    // Waiting coroutines can outlive the boss; the cancelled token tells them to end.
    _cancellationTokenSource->Cancel();
    _isMovementActive = false;
    _isSpecialLogicActive = false;
    BaseBossController::OnDestroy();
}

}  // namespace cb
