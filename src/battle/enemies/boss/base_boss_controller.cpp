/*
 * Carries a boss from its start through entrance, hits and phases to its end. Each TakeDamage
 * overload lets the common enemy code apply the hit, then calls HandleBossDamage, which compares
 * the health fraction now with the one kept from the hit before. Die and ForceStop both switch the
 * boss logic off before handing over to the common enemy code. Initialisation renews the
 * cancellation source that a forced stop cancels.
 */
#include "battle/enemies/boss/base_boss_controller.h"

#include "core/managers/managers.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "services/camera/camera_resolution_manager.h"

namespace cb {

REGISTER_COMPONENT(BaseBossController, "_immunityVisualObjects", "_shieldVisual",
                   "_absorptionEnhancementEffect", "_projectileDetectionArea");

namespace {
constexpr engine::Vec2 kCanvasSize{1440, 3040};
constexpr int kFallbackWaitMs = 1000;
constexpr int kBlinkPairs = 5;
constexpr float kBlinkAlpha = 0.3f;
constexpr float kBlinkSeconds = 0.1f;
constexpr float kFadeOutSeconds = 0.5f;
}  // namespace

engine::Task<> BaseBossController::InitializeAsync(int32_t enemyID, EnemyRow enemyData) {
    co_await BaseEnemyController::InitializeAsync(enemyID, enemyData);
    // Seeds the stored fraction from the initialised health, so the first hit is not compared with
    // a value left from earlier.
    _lastHealthFraction = HealthFraction();
    co_await InitializeBossAsync();
}

engine::Task<> BaseBossController::InitializeBossAsync() {
    // Cancel ends the waits that still hold the old token; Renew then gives this run a fresh one,
    // since a source cancelled by ForceBossStop would stop new waits too.
    _bossCancellationTokenSource->Cancel();
    _bossCancellationTokenSource.Renew();
    if (IsInitialized && Type() == EEnemyType::Boss) InitializeBossHealthBar();
    co_return;
}

engine::Vec2 BaseBossController::GetDesiredSpawnPosition() {
    auto cameras = Managers::Find<CameraResolutionManager>();
    engine::Camera* main = cameras ? cameras->MainCamera() : nullptr;
    if (!main) return kSpawnFallback;
    // The point is in canvas units: x = 1440 / 2 = 720, y = 3040 * 0.7 = 2128.
    return main->ScreenToWorld({kCanvasSize.x / 2, kCanvasSize.y * kSpawnScreenHeightFraction});
}

// Moves in while it swells and settles; real time, so the game speed does not change it.
engine::Task<> BaseBossController::PlayEnterAnimationAsync(engine::Vec2 targetPosition) {
    bool fallback = false;
    try {
        engine::Node* node = GetNode();
        // With the default 2 s, the boss swells to 1.2 in the first second and settles to 1 in the
        // next, while the move spans both.
        float half = _enterAnimationDuration / 2;
        engine::Sequence* entrance = engine::Tweens::MakeSequence(node);
        entrance->Append(engine::Tweens::Move(node, targetPosition, _enterAnimationDuration)
                             ->SetEase(engine::Ease::OutQuad));
        entrance->Join(engine::Tweens::ScaleTo(node, {kEnterPeakScale, kEnterPeakScale}, half)
                           ->SetEase(engine::Ease::OutBack));
        entrance->Insert(half, engine::Tweens::ScaleTo(node, {1, 1}, half)->SetEase(engine::Ease::InBack));
        entrance->SetUnscaled(true);
        co_await entrance->AsTask();
    } catch (...) {
        fallback = true;
    }
    // The wait stands here because C++ allows no co_await inside a catch block; it holds the
    // caller for the entrance's length.
    if (fallback) co_await engine::RealDelayMs(engine::WholeMilliseconds(_enterAnimationDuration));
    IsBossReady = true;
}

engine::Task<> BaseBossController::StartBossLogicAsync() {
    IsBossLogicActive = true;
    co_return;
}

void BaseBossController::ForceBossStop() {
    IsBossLogicActive = false;
    IsBossReady = false;
    engine::Tweens::Kill(GetNode());
    _bossCancellationTokenSource->Cancel();
}

void BaseBossController::OnPhaseChange(float) { ++CurrentPhase; }

void BaseBossController::CheckPhaseChange(float previousFraction, float currentFraction) {
    // Fires only on the way down: with 0.5, a step from 0.6 to 0.5 counts, one from 0.5 to 0.4
    // does not.
    if (_phaseChangeHealthThreshold < previousFraction && currentFraction <= _phaseChangeHealthThreshold)
        OnPhaseChange(currentFraction);
}

// The boss keeps the fraction after each hit, so the crossing test has the one from before.
void BaseBossController::HandleBossDamage(float) {
    float current = HealthFraction();
    float previous = _lastHealthFraction;
    // Stored before the early return, so it is current after every handled hit. Healing shows only
    // at the next hit.
    _lastHealthFraction = current;
    if (!IsAlive() || !_hasMultiplePhases) return;
    CheckPhaseChange(previous, current);
}

void BaseBossController::TakeDamage(float damage, EUnitRaceType race, bool isCritical, EUnitType unit,
                                    engine::Vec2 source) {
    // Keeps the object valid until HandleBossDamage has read its members, even if the hit ends the
    // boss.
    engine::ObjectPin pin(this);
    BaseEnemyController::TakeDamage(damage, race, isCritical, unit, source);
    HandleBossDamage(damage);
}
void BaseBossController::TakeDamage(float damage, EUnitRaceType race, EUnitType unit, engine::Vec2 source) {
    engine::ObjectPin pin(this);
    BaseEnemyController::TakeDamage(damage, race, unit, source);
    HandleBossDamage(damage);
}
void BaseBossController::TakeDamage(float damage, EUnitRaceType race, bool isCritical, engine::Vec2 source) {
    engine::ObjectPin pin(this);
    BaseEnemyController::TakeDamage(damage, race, isCritical, source);
    HandleBossDamage(damage);
}
void BaseBossController::TakeDamage(float damage, EUnitRaceType race, engine::Vec2 source) {
    engine::ObjectPin pin(this);
    BaseEnemyController::TakeDamage(damage, race, source);
    HandleBossDamage(damage);
}

void BaseBossController::Die() {
    IsBossLogicActive = false;
    OnBossDefeatedAsync().Forget();
}

engine::Task<> BaseBossController::OnBossDefeatedAsync() {
    // The qualified call matters: a plain Die() would come back to the override and start the
    // defeat again.
    BaseEnemyController::Die();
    co_return;
}

void BaseBossController::ForceStop() {
    ForceBossStop();
    BaseEnemyController::ForceStop();
}

// Five blinks and a fade: 1.5 s of real time in all.
engine::Task<> BaseBossController::PlayBossDeathAnimation() {
    engine::SpriteRenderer* sprite = SpriteRenderer();
    if (!sprite) {
        co_await engine::RealDelayMs(kFallbackWaitMs);
        co_return;
    }
    bool fallback = false;
    try {
        auto alphaTo = [sprite](float alpha, float seconds) {
            // Tweens the alpha alone, from its current value, so the sprite keeps its tint.
            return engine::Tweens::To<float>(
                sprite, [sprite] { return sprite->color.a; },
                [sprite](const float& a) { sprite->color.a = a; }, alpha, seconds);
        };
        engine::Sequence* blink = engine::Tweens::MakeSequence(GetNode());
        // Each pair ends at full alpha, so the closing fade starts from an opaque sprite.
        for (int i = 0; i < kBlinkPairs; ++i) {
            blink->Append(alphaTo(kBlinkAlpha, kBlinkSeconds));
            blink->Append(alphaTo(1, kBlinkSeconds));
        }
        blink->Append(alphaTo(0, kFadeOutSeconds));
        blink->SetUnscaled(true);
        co_await blink->AsTask();
    } catch (...) {
        fallback = true;
    }
    if (fallback) co_await engine::RealDelayMs(kFallbackWaitMs);
}

}  // namespace cb
