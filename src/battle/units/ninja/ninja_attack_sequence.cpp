// How the Shade attacks: a start, its chains side by side, an end, then its cooldown. A chain
// strikes its first enemy and then, every 300 ms, the best enemy near the Shade that no other chain
// holds, until its strikes are spent or it finds none.
#include <limits>
#include <unordered_set>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/game_clock.h"
#include "battle/units/ninja/ninja_controller.h"
#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/app/random.h"
#include "engine/scene/node.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/waits.h"
#include "engine/values/numeric.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/skins/skin_manager.h"
#include "services/audio/audio_utils.h"

namespace cb {

namespace {

constexpr const char* kStrikeSound = "Ninja";
constexpr std::string_view kAttackStart = "AttackStart";
constexpr std::string_view kAttackStartFlipped = "AttackStartFlipped";
constexpr std::string_view kAttackEnd = "AttackEnd";
constexpr float kMinPitch = 0.9f;
constexpr float kMaxPitch = 1.1f;
constexpr int kAttacksPerSkinBonus = 4;

engine::Animator* AnimatorOf(engine::Node* node) {
    return node->GetComponentInChildren<engine::Animator>(true);
}

}  // namespace

// What the chains of one sequence share: the enemies held by some chain for its next strike.
struct NinjaController::SequenceState {
    // The pointers serve as keys only and are never followed through the set. A chain's opening
    // enemy isn't entered, so several chains may open on the same one.
    std::unordered_set<const BaseEnemyController*> engagedTargets;
};

engine::CancelToken NinjaController::GetAttackToken() const {
    // A forced stop or Cleanup leaves the source cancelled. Without the renewal, the next sequence
    // would start with a cancelled token and end at its first wait.
    if (_attackCts->IsCancelled()) _attackCts.Renew();
    return _attackCts->Token();
}

void NinjaController::ExecuteAttack(BaseEnemyController* target) {
    if (_isAttacking) return;
    UnitController::ExecuteAttack(target);
}

void NinjaController::AttackTarget(BaseEnemyController* target) {
    if (_isAttacking) return;
    EnemyRef chosen(target);
    // A missing or dead target is replaced by the best one the search finds. With a detection
    // manager the search has no range limit, so the replacement may stand beyond BaseRange.
    if (!target || !target->IsAlive()) {
        chosen = GetDetectionManager()
                     ? GetPriorityTargetFieldAware(std::numeric_limits<float>::max(), CanDetectStealth(),
                                                   GetPriorityTargetSetting(), GetNode()->Position())
                     : GetPriorityTarget();
        if (!chosen || !chosen->IsAlive()) return;
    }
    PerformAttackSequence(chosen).Forget();
}

engine::Task<> NinjaController::PerformAttackSequence(EnemyRef target) {
    if (_isAttacking) co_return;
    // Set before the first wait, so that an attack asked for meanwhile is turned away. Every way
    // out below goes through FinalReset, which clears it; without that the unit could not attack
    // again.
    _isAttacking = true;
    const engine::CancelToken token = GetAttackToken();
    try {
        // The kill bonus lives for one sequence: HandleDamageOnKill builds it up, StrikeModifier
        // reads it, and the next sequence starts from 0.
        if (_currentDamageOnKillBonus > 0) _currentDamageOnKillBonus = 0;
        ResetUniqueEnemyCounter();
        // The streak follows the opening target of the sequence. Enemies that the chains move on
        // to neither start nor break it.
        UpdateConsecutiveHitStreak(target.Get());
        CheckAndApplyBlizzardCombo(target.Get());
        // The limit counts the strikes after a chain's first one. A count of 3 gives up to 4
        // strikes a chain, and with the combo up to 7. It is read after the combo check, because
        // that decides the flag for this sequence.
        const int32_t extraLimit = _isBlizzardComboActive ? _maxAttackCount * 2 : _maxAttackCount;
        // Without an animator there is no start to wait for.
        if (AnimatorOf(GetNode())) {
            SetAnimationState(IsFlipSprite ? kAttackStartFlipped : kAttackStart);
            co_await engine::DelayMs(kAnimationMs, token);
        }
        // The unit may have died or been destroyed during the start animation. It then strikes
        // nothing and goes straight to the reset.
        if (!IsDestroyed() && IsAlive()) {
            // Waits for the slowest chain, so the end animation and the cooldown come after the
            // last strike of them all.
            co_await engine::WhenAll(StartAttackChains(target, extraLimit, token));
            co_await engine::DelayMs(kAnimationMs, token);
            SetAnimationState(kAttackEnd);
            // The sequence still counts as running at this point, so PickAdditionalAttackTarget
            // yields no target until FinalReset has cleared the flag.
            TryTriggerAdditionalAttacks();
        }
    } catch (const engine::TaskCanceled&) {
        // A cancelled wait is an ordinary end and stops here. Any other exception gets the same
        // reset and is then passed on, so no failure leaves the unit stuck in its attack.
        FinalReset();
        co_return;
    } catch (...) {
        FinalReset();
        throw;
    }
    FinalReset();
}

// The main chains at the target, then one a shadow, each from an enemy in range in turn (the
// target when there is none); all of them share one sequence's record of what was struck.
std::vector<engine::Task<>> NinjaController::StartAttackChains(const EnemyRef& target, int32_t extraLimit,
                                                               engine::CancelToken token) {
    // Called once a sequence, because the count itself rolls the clone chance and advances the
    // skin counter.
    const int32_t shadows = CountShadowChains();
    auto sequence = std::make_shared<SequenceState>();
    std::vector<engine::Task<>> chains;
    // Extra main attacks are whole chains on the same target: with 1 extra, two chains open on it
    // and each has the full limit.
    for (int32_t i = 0; i < 1 + _extraMainAttacks; ++i)
        chains.push_back(PerformAttackChain(target, extraLimit, sequence, token));
    if (shadows < 1 || !GetDetectionManager()) return chains;
    const std::vector<EnemyRef> inRange = GetEnemiesInRangeFieldAware(BaseRange, CanDetectStealth());
    for (int32_t i = 0; i < shadows; ++i) {
        EnemyRef start = target;
        // The index wraps round when shadows outnumber enemies: 3 shadows over 2 enemies open on
        // the first, the second and the first again. A pick that is gone or dead leaves the shadow
        // on the main target.
        if (!inRange.empty())
            if (const EnemyRef& pick = inRange[static_cast<size_t>(i) % inRange.size()];
                pick && pick->IsAlive())
                start = pick;
        chains.push_back(PerformAttackChain(start, extraLimit, sequence, token));
    }
    return chains;
}

// The cooldown counts from the end of the sequence.
void NinjaController::FinalReset() {
    _isBlizzardComboActive = false;
    _isAttacking = false;
    CurrentState = EUnitState::Idle;
    // Dating the attack back shortens the wait: with a pending reduction of 2, the attack counts
    // as made 2 earlier. The reduction is then spent, so it helps one cooldown only.
    _lastAttackTime = Now() - _pendingCooldownReduction;
    _pendingCooldownReduction = 0;
}

int32_t NinjaController::CountShadowChains() {
    int32_t shadows = _cardShadowCloneCount;
    // The roll includes its bound, so a roll of exactly 0 would pass a chance of 0; the first test
    // rules that out. One roll decides over all the chip's clones together.
    if (_chipShadowCloneChance > 0 && engine::Random::Global().Range(0.0f, 100.0f) <= _chipShadowCloneChance)
        shadows += _chipShadowCloneCount;
    if (auto skins = Managers::Find<SkinManager>()) {
        const std::vector<EquippedSkinSkill> multi = skins->GetEquippedSkillsByCategoryForUnit(
            EUnitType::Ninja, ESkinSkillCategoryType::MultiAttackEveryFourth);
        // The counter moves only while such a skill is equipped. It goes 1, 2, 3, and the fourth
        // sequence takes the bonus and starts again from 0. The effect values of several skills
        // add up.
        if (!multi.empty() && ++_attackCounter >= kAttacksPerSkinBonus) {
            _attackCounter = 0;
            for (const EquippedSkinSkill& entry : multi)
                if (entry.skill) shadows += engine::SaturatingCast<int32_t>(entry.skill->GetEffectValue());
        }
    }
    return shadows;
}

engine::Task<> NinjaController::PerformAttackChain(EnemyRef target, int32_t remainingExtraAttacks,
                                                   std::shared_ptr<SequenceState> sequence,
                                                   engine::CancelToken token) {
    EnemyRef current = target;
    bool reserved = false;
    bool first = true;
    while (true) {
        // Ends the chain when its opening enemy has died before the strike; no other enemy is
        // looked for in its place.
        if (!current || !current->IsAlive()) {
            if (reserved) sequence->engagedTargets.erase(current.Get());
            co_return;
        }
        // The result is not used: a strike that came to nothing because its enemy fell during the
        // delay still takes its place in the chain.
        co_await PerformSingleAttack(current, token, first);
        // The hold lasts for the strike alone. Released before the pause, the enemy can be picked
        // again, by this chain too, so a lone enemy can take every strike.
        if (reserved) sequence->engagedTargets.erase(current.Get());
        if (remainingExtraAttacks < 1) co_return;
        co_await engine::DelayMs(kChainPauseMs, token);
        --remainingExtraAttacks;
        // Searched after the pause, so that the choice rests on who is alive and near at that
        // moment. The enemy returned is already held for this chain.
        BaseEnemyController* next = AcquireNextExtraAttackTarget(*sequence);
        if (!next) co_return;
        current = EnemyRef(next);
        reserved = true;
        first = false;
    }
}

int NinjaController::GetPriorityRank(const BaseEnemyController* enemy) const {
    // With priority off, or for an enemy without data, the rank is the common one; when all ranks
    // are equal, distance alone decides.
    if (!GetPriorityTargetSetting() || !enemy->EnemyData) return 2;
    switch (enemy->EnemyData->enemyType) {
        case EEnemyType::Boss:
            return 0;
        case EEnemyType::Elite:
            return 1;
        default:
            return 2;
    }
}

// Picks the lowest rank and, among equals, the nearest; with priority on, a boss at distance 5
// beats a common enemy at 1. Nothing is awaited between the search and the insert, so no other
// chain of the sequence gets a turn in between.
BaseEnemyController* NinjaController::AcquireNextExtraAttackTarget(SequenceState& sequence) {
    if (!GetDetectionManager()) return nullptr;
    const engine::Vec2 here = GetNode()->Position();
    BaseEnemyController* best = nullptr;
    int bestRank = std::numeric_limits<int>::max();
    float bestDistance = std::numeric_limits<float>::max();
    for (const EnemyRef& ref : GetEnemiesInRangeFieldAware(kChainReach, CanDetectStealth())) {
        BaseEnemyController* enemy = ref.Get();
        if (!enemy || !enemy->IsAlive() || sequence.engagedTargets.contains(enemy)) continue;
        const int rank = GetPriorityRank(enemy);
        // Squared distances sort like real ones and need no root.
        const float distance = (enemy->Position() - here).LengthSquared();
        if (rank < bestRank || (rank == bestRank && distance < bestDistance)) {
            best = enemy;
            bestRank = rank;
            bestDistance = distance;
        }
    }
    if (!best || !sequence.engagedTargets.insert(best).second) return nullptr;
    return best;
}

// The health part falls with the enemy's health: a maximum of 200 gives 2 at full health, 1.5 at
// half and nearly 1 close to death. The other parts are added, not multiplied: at half health, a
// damage multiplier of 0.2 and a kill bonus of 30 make 1.5 + 0.2 + 0.3 = 2.
float NinjaController::StrikeModifier(const BaseEnemyController* target) const {
    float health = 1;
    if (_enemyHealthBasedDamageMax > 0 && target && target->FinalMaxHealth > 0) {
        const float ratio = std::clamp(target->CurrentHealth / target->FinalMaxHealth, 0.0f, 1.0f);
        health = 1 + (_enemyHealthBasedDamageMax / 100 - 1) * ratio;
    }
    float modifier = health + _damageMultiplier;
    if (_damageOnKillMax > 0 && _currentDamageOnKillBonus > 0) modifier += _currentDamageOnKillBonus / 100;
    return modifier;
}

engine::Task<bool> NinjaController::PerformSingleAttack(EnemyRef target, engine::CancelToken token,
                                                        bool isFirstAttack) {
    // Taken before the first wait, to tell the enemy aimed at from a later spawn in the same
    // object. The value -1 stands for no target and fails the check below.
    const int64_t version = target ? static_cast<int64_t>(target->SpawnVersion()) : -1;
    auto stillValid = [&] {
        return version >= 0 && IsTargetStillValid(target, static_cast<uint32_t>(version));
    };
    if (!stillValid()) co_return false;
    co_await engine::DelayMs(kStrikeDelayMs, token);
    // Both sides may have changed during the strike delay, so everything is checked again before
    // the enemy is touched.
    if (IsDestroyed() || !IsAlive() || !stillValid()) co_return false;
    BaseEnemyController* enemy = target.Get();
    // Copied now, because the effects below still need the place when the damage has removed the
    // enemy.
    const engine::Vec2 hitPosition = enemy->Position();
    AudioUtils::RequestPlaySFX(kStrikeSound, 1, engine::Random::Global().Range(kMinPitch, kMaxPitch));
    ApplyWeaknessDebuff(enemy);
    if (isFirstAttack) ApplyMovementStopEffect(enemy);
    const bool aliveBefore = enemy->IsAlive();
    // Worked out before the damage, so the health part sees the enemy as it stood before this
    // strike.
    const float modifier = StrikeModifier(enemy);
    // The call also advances the streak, so it must be made once a strike.
    const float finalMultiplier = ConsecutiveHitMultiplier(enemy);
    if (DamageCalculationManager* calculator = GetDamageCalculationManager()) {
        const DamageResult result = calculator->CalculateUnitDamage(
            EUnitType::Ninja, modifier, 0, hitPosition, false, IsOpponent, finalMultiplier);
        enemy->TakeDamage(result.finalDamage, UnitRace(), result.isCritical, UnitType(), hitPosition);
    }
    // From here on the reference is asked anew for each call, since the damage may have ended the
    // enemy. The execution comes after the damage and so judges the health this strike has left.
    TryExecuteLowHealth(target.Get());
    OnMainAttackHit(target.Get(), hitPosition);
    TryFireRelicExtraShuriken(target.Get(), hitPosition);
    if (auto effects = Managers::Find<EffectManager>())
        effects->PlayEffectUnawaited(_currentHitEffect, hitPosition);
    if (_hasExplosionOnAttack) CreateExplosionEffect(hitPosition);
    HandleWrathLightningOnKill(hitPosition);
    if (_shurikenThrowChance > 0) ThrowShurikensAfterAttack(hitPosition, target.Get());
    if (IsUltraEnergyMode) CreateCircularShurikens(hitPosition);
    // A pooled enemy back in play under the same object is not the one struck.
    auto goneOrDead = [&] {
        const BaseEnemyController* now = target.Get();
        return !now || now->SpawnVersion() != static_cast<uint32_t>(version) || !now->IsAlive();
    };
    bool killed = false;
    // Outside ultra energy the kill is decided at once. In ultra energy an enemy still standing is
    // watched for a while, and the chain's next strike waits for the outcome, up to the timeout.
    if (!IsUltraEnergyMode) {
        killed = aliveBefore && goneOrDead();
    } else if (aliveBefore && goneOrDead()) {
        killed = true;
    } else {
        killed = co_await WaitForDelayedKillAsync(target, token, kDelayedKillTimeoutMs, kDelayedKillCheckMs,
                                                  hitPosition);
    }
    // The kill bonus grows after the strike, so it helps later strikes and never the one that
    // killed.
    if (killed) HandleDamageOnKill();
    co_return killed;
}

engine::Task<bool> NinjaController::WaitForDelayedKillAsync(EnemyRef target, engine::CancelToken token,
                                                            int timeoutMs, int checkIntervalMs,
                                                            engine::Vec2) {
    if (!target) co_return true;
    const uint32_t version = target->SpawnVersion();
    // Checks after each interval until the timeout is reached: 500 with an interval of 200 checks
    // at 200, 400 and 600. The interval must be above 0, as nothing else ends the loop for a
    // surviving enemy. Any death or respawn in that time counts as a kill, whoever caused it.
    for (int elapsed = 0; elapsed < timeoutMs; elapsed += checkIntervalMs) {
        co_await engine::DelayMs(checkIntervalMs, token);
        const BaseEnemyController* now = target.Get();
        if (!now || now->SpawnVersion() != version || !now->IsAlive()) co_return true;
    }
    co_return false;
}

void NinjaController::ApplyWeaknessDebuff(BaseEnemyController* target) {
    // An enemy that already bears the debuff is left as it is; the debuff is neither stacked nor
    // renewed from here.
    if (!_hasWeaknessDebuff || !target || target->HasDebuff(EDebuffType::WeaknessHuman)) return;
    target->ApplyDebuff(EDebuffType::WeaknessHuman, 1, 1, BaseDamage, engine::Ref<UnitController>(this),
                        std::nullopt, 1);
}

void NinjaController::ApplyMovementStopEffect(BaseEnemyController* target) {
    auto chips = Managers::Find<ChipEffectManager>();
    if (!chips || !target) return;
    float seconds = 0;
    // The chips' seconds add up to a single stop: 0.5 and 0.3 hold the enemy for 0.8.
    for (const AppliedChipEffect& effect : chips->GetAppliedEffects(EUnitType::Ninja, IsOpponent))
        if (effect.effectType == EChipEffectType::NinjaDamageAndParalyze) seconds += effect.subEffectValue;
    if (seconds > 0) target->ApplyMovementStop(seconds);
}

void NinjaController::TryExecuteLowHealth(BaseEnemyController* target) {
    if (!_executeChipActive || !target || !target->IsAlive()) return;
    const EEnemyType type = target->Type();
    // Elites and bosses are exempt. The test for maximum health also guards the division below.
    if (type == EEnemyType::Elite || type == EEnemyType::Boss || target->FinalMaxHealth <= 0) return;
    // Health exactly at the threshold is not low enough.
    if (target->CurrentHealth / target->FinalMaxHealth >= EXECUTE_HEALTH_THRESHOLD) return;
    if (engine::Random::Global().Range(0.0f, 100.0f) < EXECUTE_CHANCE_PERCENT) target->Die();
}

void NinjaController::CreateExplosionEffect(engine::Vec2 centre) {
    // The bonus is a percentage of the base radius: 50 makes it one and a half times as wide. The
    // enemy just struck isn't left out, so if it is still alive and in the circle it takes the
    // blast as well.
    const float radius = kExplosionBaseRadius * (1 + _explosionRadiusBonus / 100);
    std::vector<engine::ColliderId> found;
    const int count =
        PhysicsQueryUtil::OverlapCircle(centre, radius, PhysicsQueryUtil::EnemyLayerMask(), found);
    DamageCalculationManager* calculator = GetDamageCalculationManager();
    std::vector<std::pair<engine::Ref<BaseEnemyController>, uint32_t>> handled;
    for (int i = 0; i < count && calculator; ++i) {
        BaseEnemyController* enemy = EnemyBodyOf(found[static_cast<size_t>(i)]);
        if (!enemy || !enemy->IsAlive()) continue;
        // An enemy with several colliders in the circle is found once for each, yet must take the
        // blast once.
        if (std::any_of(handled.begin(), handled.end(),
                        [enemy](const auto& e) { return e.first.Get() == enemy; }))
            continue;
        handled.emplace_back(enemy, enemy->SpawnVersion());
        const DamageResult result =
            calculator->CalculateUnitDamage(EUnitType::Ninja, _damageMultiplier + _explosionDamageBonus, 0,
                                            enemy->Position(), false, IsOpponent, 1);
        enemy->TakeDamage(result.finalDamage * kExplosionShare, UnitRace(), result.isCritical, UnitType(),
                          centre);
    }
    if (auto effects = Managers::Find<EffectManager>())
        effects->PlayEffectUnawaited(EEffectType::VFX_Ninja_Explo, centre);
}

void NinjaController::UpdateConsecutiveHitStreak(BaseEnemyController* target) {
    if (!_consecutiveHitChipActive || !target) return;
    // The same object with the same spawn version is the same enemy, so the streak carries over
    // from the last sequence. A respawn in the same object starts again from 0.
    if (_consecutiveTargetId == target &&
        _consecutiveTargetSpawnVersion == static_cast<int64_t>(target->SpawnVersion()))
        return;
    _consecutiveTargetId = target;
    _consecutiveTargetSpawnVersion = target->SpawnVersion();
    _consecutiveHitCount = 0;
}

float NinjaController::ConsecutiveHitMultiplier(BaseEnemyController* target) {
    if (!_consecutiveHitChipActive || !target || _consecutiveTargetId != target ||
        _consecutiveTargetSpawnVersion != static_cast<int64_t>(target->SpawnVersion()))
        return 1;
    // The count is read before it grows, so the first strike gets no bonus: at 10 a hit the
    // multipliers run 1, 1.1, 1.2, up to the cap. Strikes on other enemies get 1 and leave the
    // count alone.
    const float bonus = std::min(_consecutiveHitBonusPerHit * static_cast<float>(_consecutiveHitCount),
                                 CONSECUTIVE_HIT_MAX_BONUS);
    ++_consecutiveHitCount;
    return 1 + bonus / 100;
}

void NinjaController::HandleDamageOnKill() {
    if (_damageOnKillMax > 0)
        _currentDamageOnKillBonus = std::min(_currentDamageOnKillBonus + kKillBonusStep, _damageOnKillMax);
}

// The chip's extra attacks: each a whole new sequence, never one beside a running sequence.
FamilyUnitController::AdditionalAttackTiming NinjaController::GetAdditionalAttackTiming() const {
    return {kChipExtraStartMs, kChipExtraPauseMs, EAdditionalPause::AfterHit};
}

NinjaController::EnemyRef NinjaController::PickAdditionalAttackTarget() {
    return _isAttacking ? EnemyRef() : GetPriorityTarget();
}

engine::Task<> NinjaController::MakeAdditionalAttack(EnemyRef target) {
    // Starts the sequence without waiting for it, so this task is over while the strikes still
    // run.
    AttackTarget(target.Get());
    co_return;
}

void NinjaController::OnForceStop() {
    // Cleared here at once, without relying on the cancelled sequence to reach its own reset.
    _isAttacking = false;
    _attackCts->Cancel();
    _currentDamageOnKillBonus = 0;
    _consecutiveTargetId = nullptr;
    _consecutiveHitCount = 0;
    // Spawn versions are unsigned, so -1 matches none of them.
    _consecutiveTargetSpawnVersion = -1;
    SetAnimationState(kAttackEnd);
    UnitController::OnForceStop();
}

// Ends the waits of a running sequence; GetAttackToken renews the source should the unit attack
// again.
void NinjaController::Cleanup() { _attackCts->Cancel(); }

}  // namespace cb
