/*
 * Runs a boss that stands still and casts on a timer. StartBossLogicAsync starts the clock, Update
 * sends off PerformAttackAsync whenever the attack delay is over, and that coroutine waits for the
 * animation before it hits. Since boss or bunker may fall during the wait, CanStrike is asked
 * again before each hit. DisableDefaultMovementAndAttack also serves other bosses that replace the
 * standard step.
 */
#include "battle/enemies/boss/third_boss.h"

#include "battle/enemies/battle_links.h"
#include "battle/enemies/components/enemy_attack_component.h"
#include "battle/enemies/components/enemy_movement_component.h"
#include "battle/flow/field/game_clock.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(ThirdBoss, "_immunityVisualObjects", "_shieldVisual", "_absorptionEnhancementEffect",
                   "_projectileDetectionArea", "_bossBody");

// Works on the enemy's parts, so it has to run after these exist; both bosses call it once the
// base has been initialized. A part that is not there is passed over.
void DisableDefaultMovementAndAttack(BaseEnemyController& boss) {
    if (auto* movement = boss.GetEnemyComponent<EnemyMovementComponent>())
        static_cast<IEnemyComponent*>(movement)->SetEnabled(false);
    if (auto* attack = boss.GetEnemyComponent<EnemyAttackComponent>())
        static_cast<IEnemyComponent*>(attack)->SetEnabled(false);
}

engine::Task<> ThirdBoss::InitializeBossAsync() {
    co_await BaseBossController::InitializeBossAsync();
    _animator = GetNode()->GetComponentInChildren<engine::Animator>(true);
    DisableDefaultMovementAndAttack(*this);
}

void ThirdBoss::PlayState(const char* state) {
    if (auto* animator = _animator.Get()) animator->Play(state);
}

engine::Task<> ThirdBoss::PlayEnterAnimationAsync(engine::Vec2 targetPosition) {
    GetNode()->SetPosition(targetPosition);
    PlayState(ANIM_START);
    co_await engine::DelayMs(kStartAnimationMs);
    BattleLinks::PlaySound(kSpawnSound, 1, 1);
    // Set only when the start animation has had its 2.5 seconds.
    IsBossReady = true;
}

engine::Task<> ThirdBoss::StartBossLogicAsync() {
    co_await BaseBossController::StartBossLogicAsync();
    _isAttackActive = true;
    // The first cast comes a full attack delay after the start, not at once.
    _lastAttackTime = Now();
}

// This step replaces the walker's: the boss stands and casts.
void ThirdBoss::Update() {
    if (!IsInitialized || !IsAlive() || !IsBossLogicActive) return;
    if (!_isAttackActive || !BattleLinks::IsBaseAlive()) return;
    float delay = EnemyData ? EnemyData->attackDelay : 0;
    if (Now() - _lastAttackTime < delay) return;
    // Counted from the start of the cast, not from its hits. With a delay of 3 seconds casts begin
    // at 3 and 6 seconds, and their hits land at 4 and 7.
    _lastAttackTime = Now();
    PerformAttackAsync().Forget();
}

bool ThirdBoss::CanStrike() const { return IsAlive() && IsBossLogicActive && BattleLinks::IsBaseAlive(); }

engine::Task<> ThirdBoss::PerformAttackAsync() {
    if (!CanStrike()) co_return;
    // The boss may be destroyed during the one second wait, so the reference is tested before
    // CanStrike reads a member.
    engine::Ref<ThirdBoss> self(this);
    try {
        PlayState(ANIM_ATTACK);
        BattleLinks::PlaySound(kAttackSound, 1, 1);
        co_await engine::DelayMs(engine::WholeMilliseconds(ATTACK_DELAY_BEFORE_DAMAGE));
        // Two hits, each through the bunker's own defences; each checks again.
        if (self && CanStrike()) DealDamageToBunker();
        if (self && CanStrike()) DealDamageToBunker();
    } catch (...) {
    }
}

void ThirdBoss::DealDamageToBunker() {
    // The first hit of a cast may bring the bunker down, so it is asked about right before the
    // damage.
    if (BattleLinks::IsBaseAlive())
        BattleLinks::DamageBase(FinalAttackDamage * GetOutgoingDamageMultiplier(), this);
}

void ThirdBoss::ForceBossStop() {
    _isAttackActive = false;
    BaseBossController::ForceBossStop();
}

engine::Task<> ThirdBoss::OnBossDefeatedAsync() {
    _isAttackActive = false;
    // Hides the body alone; the boss's own node stays active for the rest of the defeat.
    if (_bossBody) _bossBody->SetActive(false);
    BattleLinks::PlayEffect(kDieEffect, {});
    co_await BaseBossController::OnBossDefeatedAsync();
}

void ThirdBoss::OnDestroy() {
    _isAttackActive = false;
    BaseBossController::OnDestroy();
}

}  // namespace cb
