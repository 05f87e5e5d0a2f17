/*
 * Runs the boss's fight from Update, with separate clocks for the basic shot, the counter shot and
 * the summons. Reaching the station opens the basic attack, and the start of the boss logic opens
 * the counter shots and the summoning step. Damage arrives through HandleBossDamage, which may
 * answer with a counter shot and then checks for the phase change; that change switches the
 * summons on. Most steps also ask whether the boss lives and its logic is active, so they fall
 * silent once it is stopped or dead.
 */
#include "battle/enemies/boss/fourth_boss.h"

#include "battle/enemies/battle_links.h"
#include "battle/enemies/components/enemy_attack_component.h"
#include "battle/enemies/components/enemy_projectile.h"
#include "battle/flow/field/game_clock.h"
#include "engine/app/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(FourthBoss, "_immunityVisualObjects", "_shieldVisual", "_absorptionEnhancementEffect",
                   "_projectileDetectionArea", "_basicProjectileTemplate", "_basicProjectileSpawnPoint",
                   "_counterProjectileTemplate", "_projectileSpawnPoint", "_phaseChangeIndicator");

namespace {
constexpr engine::Vec2 kDown{0, -1};
float ShotPitch() { return engine::Random::Global().Range(0.9f, 1.1f); }

// Returns null when the pool gives no node or the node carries no EnemyProjectile; in the second
// case the node is destroyed so that it does not stay on the field. The shot comes back placed but
// not initialised, which is left to the caller.
EnemyProjectile* TakeShot(engine::Node* templateNode, engine::Node* spawnPoint, engine::Vec2 fallback) {
    engine::Node* node = BattleLinks::TakeFromPool(templateNode);
    auto* shot = node ? node->GetComponent<EnemyProjectile>() : nullptr;
    if (!shot) {
        if (node) node->Destroy();
        return nullptr;
    }
    node->SetPosition(spawnPoint ? spawnPoint->Position() : fallback);
    return shot;
}
}  // namespace

engine::Task<> FourthBoss::InitializeBossAsync() {
    co_await BaseBossController::InitializeBossAsync();
    _isBossLogicStarted = _hasReachedPosition = _hasPhaseChanged = _isMinionSpawnActive = false;
    if (EnemyData) {
        _minionSpawnInterval = EnemyData->enemyArg4;
        _counterAttackCooldown = EnemyData->enemyArg2;
        // The row holds a percentage and the check compares fractions: 50 becomes 0.5.
        _phaseHealthThreshold = EnemyData->enemyArg3 / 100;
    }
}

engine::Task<> FourthBoss::StartBossLogicAsync() {
    co_await BaseBossController::StartBossLogicAsync();
    _isBossLogicStarted = true;
    // The cooldown counts from the start of the logic, so early hits go unanswered: with a
    // cooldown of 3 and a start at 10, the first counter can come at 13.
    _lastCounterAttackTime = Now();
}

// This step replaces the walker's: the boss stays where its entrance ends.
void FourthBoss::Update() {
    if (!IsInitialized || !IsAlive()) return;
    if (!_hasReachedPosition) CheckPositionReached();
    if (!_isBossLogicStarted)
        if (auto* attack = GetEnemyComponent<EnemyAttackComponent>(); attack && attack->IsInAttackRange())
            StartBossLogicAsync().Forget();
    if (_hasReachedPosition) UpdateBasicAttack();
    if (_isBossLogicStarted) UpdateMinionSpawn();
}

void FourthBoss::CheckPositionReached() {
    if ((Position() - kStation).Length() > kArrivalDistance) return;
    _hasReachedPosition = true;
    // Set back by a full delay, so the first shot need not wait: with a delay of 2 and arrival at
    // 20, the clock reads 18 and the attack is due at once.
    _lastBasicAttackTime = Now() - AttackDelay();
}

void FourthBoss::UpdateBasicAttack() {
    if (!_hasReachedPosition || !IsAlive() || !IsBossLogicActive) return;
    if (Now() - _lastBasicAttackTime < AttackDelay()) return;
    FireBasicProjectile();
    // Stamped even when no shot could be taken, so the next try comes a delay later and not in the
    // next frame.
    _lastBasicAttackTime = Now();
}

void FourthBoss::FireBasicProjectile() {
    try {
        EnemyProjectile* shot =
            TakeShot(_basicProjectileTemplate.Get(), _basicProjectileSpawnPoint.Get(), Position());
        if (!shot) return;
        shot->Initialize(engine::Ref<BaseEnemyController>(this), kDown,
                         FinalAttackDamage * GetOutgoingDamageMultiplier(), true);
        TryActivateFrostAttack();
        BattleLinks::PlaySound(kAttackSound, 1, ShotPitch());
    } catch (...) {
    }
}

void FourthBoss::HandleBossDamage(float damage) {
    BaseBossController::HandleBossDamage(damage);
    if (_isBossLogicStarted && Now() - _lastCounterAttackTime >= _counterAttackCooldown) {
        FireCounterProjectileAsync().Forget();
        _lastCounterAttackTime = Now();
    }
    CheckPhaseChangeInternal();
}

// The counter shot waits a second at the muzzle, harmless, before it flies.
engine::Task<> FourthBoss::FireCounterProjectileAsync() {
    // The boss may be destroyed during the wait below. This handle is tested before any member is
    // touched afterwards, so it has to stay first in that condition.
    engine::Ref<FourthBoss> self(this);
    try {
        EnemyProjectile* taken =
            TakeShot(_counterProjectileTemplate.Get(), _projectileSpawnPoint.Get(), Position());
        if (!taken) co_return;
        // The shot can vanish during the wait as well, so it is held by a handle and not by the
        // raw pointer.
        engine::Ref<EnemyProjectile> shot(taken);
        BattleLinks::PlaySound(kCounterSound, 1, ShotPitch());
        co_await engine::DelayMs(kCounterDelayMs);
        if (!shot) co_return;
        // A shot that is still there is either launched or given back; left alone it would hang at
        // the muzzle. Its damage is the row's figure as it stands, without the outgoing multiplier
        // that the basic shot applies.
        if (self && IsAlive() && IsBossLogicActive)
            shot->Initialize(engine::Ref<BaseEnemyController>(this), kDown,
                             EnemyData ? EnemyData->enemyArg1 : kNoRowCounterDamage, false);
        else
            shot->ReleasePool();
    } catch (...) {
    }
}

void FourthBoss::CheckPhaseChangeInternal() {
    if (_hasPhaseChanged || !IsAlive() || !IsBossLogicActive || FinalMaxHealth <= 0) return;
    // Reaching the threshold exactly counts: at 0.5, health of 600 in 1000 does nothing and 500
    // changes the phase. The maximum was checked above, so this does not divide by zero.
    if (_phaseHealthThreshold < CurrentHealth / FinalMaxHealth) return;
    // Raised before the change is carried out, so a further hit arriving meanwhile cannot start it
    // twice.
    _hasPhaseChanged = true;
    OnPhaseChangeInternal();
    if (_phaseChangeIndicator) _phaseChangeIndicator->SetActive(true);
}

void FourthBoss::OnPhaseChangeInternal() {
    BattleLinks::PlaySound(kPhaseSound, 1, 1);
    _isMinionSpawnActive = true;
    // Moved back by one interval, so the first minion is due at the next summoning step and not an
    // interval later.
    _lastMinionSpawnTime = Now() - _minionSpawnInterval;
    OnPhaseChange(HealthFraction());
}

void FourthBoss::UpdateMinionSpawn() {
    if (!_isMinionSpawnActive || !IsBossLogicActive || !IsAlive()) return;
    if (Now() - _lastMinionSpawnTime < _minionSpawnInterval) return;
    // Stamped before the summon starts, since that may take several frames and the following ones
    // must not begin another.
    _lastMinionSpawnTime = Now();
    SpawnMinionAsync().Forget();
}

engine::Task<> FourthBoss::SpawnMinionAsync() {
    if (!BattleLinks::HasEnemyManager() || !IsBossLogicActive || !IsAlive()) co_return;
    try {
        co_await BattleLinks::SpawnSingleEnemyAsync(kMinionId, false);
    } catch (...) {
    }
}

void FourthBoss::ForceBossStop() {
    // The boss's own switches go down before the base stop, so neither summons nor basic shots are
    // open while that runs.
    _isMinionSpawnActive = false;
    _hasReachedPosition = false;
    BaseBossController::ForceBossStop();
}

engine::Task<> FourthBoss::OnBossDefeatedAsync() {
    _isMinionSpawnActive = false;
    if (auto* sprite = SpriteRenderer()) sprite->color = {1, 1, 1, 0};
    BattleLinks::PlayEffect(kDieEffect, Position());
    co_await BaseBossController::OnBossDefeatedAsync();
}

void FourthBoss::OnDestroy() {
    _isMinionSpawnActive = false;
    BaseBossController::OnDestroy();
}

}  // namespace cb
