/*
 * Runs sniping cycles as coroutines on the host minion. CanExecute gates a cycle by target, range
 * and cooldown; OnExecute then fixes the parameters and starts the cycle, which picks an enemy,
 * marks it if the rarity allows, and launches a delayed hit at each interval. Marks that matter
 * later get a tracker coroutine of their own, which deals damage over time and the final burst.
 * _attackedIds spreads the shots of one cycle over different enemies, and _cycleCount carries the
 * damage stack from one cycle to the next. EndCycle reopens the skill and starts the cooldown,
 * while OnCleanup stops the cycle and the trackers and resets the state.
 */
#include "battle/minions/ghost/ghost_sniper_skill.h"

#include <algorithm>
#include <limits>

#include "battle/bunker/base_controller.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/enemies/debuffs/debuff_data_so.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/minions/base_minion_controller.h"
#include "battle/minions/minion_field_math.h"
#include "battle/minions/minion_skill_context.h"
#include "battle/minions/minion_skill_keys.h"
#include "battle/units/ninja/ninja_controller.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "meta/minions/minion_rows.h"

namespace cb {

using minion_math::Now;

void GhostSniperSkill::OnInitialize(MinionSkillContext* context) {
    _lastCycleTime = -kDefaultCycleCooldown;  // a cycle cooldown of up to 12 s is already over
    _isExecutingCycle = false;
    _cycleCount = 0;
    _cycleCoroutine = {};
    _cachedHostComponent = engine::Ref<BaseMinionController>(Host(context));
    _weaknessTrackerCoroutines.clear();
    _attackedIds.clear();
    // Called only to fill _cachedBunker; the position itself is not needed yet.
    BunkerPosition();
    const DebuffDataSO* weakness = DebuffController::Row(EDebuffType::WeaknessHuman);
    // The length of a mark comes from the debuff's own row, read once here, and is 3 s if there is
    // no such row.
    _weaknessDuration = weakness ? weakness->duration : kDefaultWeaknessDuration;
    _cachedAnimator = context ? context->GetSkillData<engine::Ref<engine::Animator>>(minion_keys::Animator)
                              : engine::Ref<engine::Animator>{};
    _attackTriggerHash =
        context ? context->GetSkillData<std::string>(minion_keys::AttackTrigger) : std::string{};
}

float GhostSniperSkill::GetCycleCooldown(MinionSkillContext* context) {
    const MinionSkillDataSO* base = context ? context->BaseAttackData : nullptr;
    // A zero or negative arg1 counts as unset and gives 12 s.
    return base && base->arg1 > 0 ? base->arg1 : kDefaultCycleCooldown;
}

bool GhostSniperSkill::CanExecute(MinionSkillContext* context) {
    if (!context || !IsInitialized() || _isExecutingCycle || !context->CurrentTarget) return false;
    if (context->DistanceToTarget() > context->AttackRange()) return false;
    // The time runs from the end of the last cycle, its tail included: a cycle that ended at 20 s
    // with a cooldown of 12 allows the next one at 32 s.
    return Now() - _lastCycleTime >= GetCycleCooldown(context);
}

bool GhostSniperSkill::CheckAssassinDeployed() {
    auto spawns = Managers::Find<UnitSpawnManager>();
    return spawns && spawns->GetUnitOfType<NinjaController>() != nullptr;
}

engine::Vec2 GhostSniperSkill::BunkerPosition() {
    BaseController* bunker = _cachedBunker.Get();
    // A bunker that has died or gone is looked up again, so the cached reference can outlive a
    // change of bunker. With none at all the result is a default Vec2, and callers can't tell it
    // from a real position.
    if (!bunker || !bunker->IsAlive()) {
        auto bases = Managers::Find<BaseSystemManager>();
        _cachedBunker = engine::Ref<BaseController>(bases ? bases->CurrentBase() : nullptr);
        bunker = _cachedBunker.Get();
    }
    return bunker ? bunker->Position() : engine::Vec2{};
}

GhostSniperSkill::SkillParams GhostSniperSkill::CalculateSkillParams(MinionSkillContext* context) const {
    SkillParams params;
    if (const MinionSkillDataSO* base = context ? context->BaseAttackData : nullptr) {
        // With a row, its four values replace the defaults as they stand, zeros included; a
        // cycleDuration of 0 makes a cycle without shots.
        params.cycleCooldown = base->arg1;
        params.attackInterval = base->arg2;
        params.damageCoef = base->arg3;
        params.cycleDuration = base->arg4;
    }
    const std::vector<const MinionSkillDataSO*> rows = SpecialRows(context);
    if (rows.empty()) return params;  // no mark, and the interval as it stands
    // Gathered in the loop and applied after it, so the mythic row may come before or after the
    // uncommon one.
    float factor = 1;
    for (const MinionSkillDataSO* row : rows) {
        switch (row->skillRarity) {
            case EMinionRarity::Uncommon:
                params.hasWeakness = true;
                params.weaknessDuration = _weaknessDuration;
                // Percent of the base damage for the burst, which happens only with the Ninja
                // deployed.
                params.weaknessAreaCoef = row->arg1 > 0 ? row->arg1 : kDefaultBurstPercent;
                break;
            case EMinionRarity::Rare:
                params.rareStackPercent = row->arg1 > 0 ? row->arg1 : kDefaultStackPercent;
                params.rareMaxStack = row->arg2 > 0 ? row->arg2 : kDefaultStackCap;
                break;
            case EMinionRarity::Epic:
                // Seconds taken off the interval. The default cut turns 0.8 into 0.55, so a cycle
                // of 4 s has room for 8 shots instead of 5.
                params.attackInterval -= row->arg1 > 0 ? row->arg1 : kDefaultEpicCut;
                break;
            case EMinionRarity::Legendary:
                params.hasLegendaryDot = true;
                params.legendaryDotCoef = row->arg1 > 0 ? row->arg1 : kDefaultDotPercent;
                break;
            case EMinionRarity::Mythic:
                // A percentage: 150 becomes a factor of 1.5.
                factor = (row->arg1 > 0 ? row->arg1 : kDefaultMarkFactor) / 100;
                break;
        }
    }
    // The cycle loop advances by this interval, so it has to stay positive however large the epic
    // cut is.
    params.attackInterval = std::max(params.attackInterval, kMinInterval);
    // The factor can only lengthen a mark: 1.5 turns 3 s into 4.5 s, while 1 or less changes
    // nothing.
    if (params.hasWeakness && factor > 1) params.weaknessDuration *= factor;
    // Only marked enemies burst, so without the mark the Ninja is not even looked for.
    params.isAssassinDeployed = params.hasWeakness && CheckAssassinDeployed();
    return params;
}

void GhostSniperSkill::OnExecute(MinionSkillContext* context, engine::Node* target) {
    if (!target) return;
    context->DidExecuteSpecialSkill = true;
    _isExecutingCycle = true;
    // Computed once and handed to the coroutine by value: a Ninja deployed during a cycle counts
    // only from the next one.
    const SkillParams params = CalculateSkillParams(context);
    BaseMinionController* host = _cachedHostComponent.Get();
    // Without a host no coroutine can run. The flag is taken back so that the skill is not blocked
    // for good, and the cooldown starts as after a normal cycle.
    if (!host) {
        _isExecutingCycle = false;
        _lastCycleTime = Now();
        return;
    }
    // The coroutine gets shared pointers to the skill and the context, which keep both alive
    // across its waits.
    _cycleCoroutine =
        ExecuteSniperCycleCoroutine(*host, Self<GhostSniperSkill>(), context->shared_from_this(), params);
}

// Among the listed, the living unshot enemy nearest to the bunker; the first listed wins a tie.
BaseEnemyController* GhostSniperSkill::ChooseUnshot(const std::vector<BaseEnemyController*>& listed,
                                                    engine::Vec2 bunker) const {
    BaseEnemyController* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (BaseEnemyController* enemy : listed) {
        // ListedAround passes on references that may have gone null, so each entry is tested
        // before use.
        if (!enemy || !enemy->IsAlive() || enemy->IsStealthed()) continue;
        if (_attackedIds.contains(EnemyHandle(enemy).Key())) continue;
        const float d = engine::Vec2::Distance(enemy->GetNode()->Position(), bunker);
        if (d < bestDistance) {
            best = enemy;
            bestDistance = d;
        }
    }
    return best;
}

// Base damage, shot damage and the bunker's position are taken once at the start and hold for the
// whole cycle. Time is counted in intervals, not measured, so a late frame doesn't cost a shot.
engine::Routine GhostSniperSkill::ExecuteSniperCycleCoroutine(BaseMinionController& host,
                                                              std::shared_ptr<GhostSniperSkill> self,
                                                              std::shared_ptr<MinionSkillContext> context,
                                                              SkillParams params) {
    const float baseDamage = CalculateDamage(context.get(), {});
    const float shotDamage = self->ShotDamage(baseDamage, params);
    float elapsed = 0;
    self->_attackedIds.clear();
    const engine::Vec2 bunker = self->BunkerPosition();
    while (elapsed < params.cycleDuration) {
        const std::vector<BaseEnemyController*> listed = ListedAround(bunker);
        // With nothing listed, or nobody to pick, the shooting ends early, but the cycle still
        // counts for the stack, waits out its tail and starts the cooldown.
        if (listed.empty()) break;
        BaseEnemyController* enemy = self->ChooseTarget(listed, bunker);
        if (!enemy) break;
        // Noted when the shot is fired and not when it lands; otherwise the next pick, often made
        // before the 0.9 s of flight are over, would choose the same enemy.
        self->_attackedIds.insert(EnemyHandle(enemy).Key());
        self->PlayAttackAnimation();
        // The mark goes on as the shot leaves, before its damage arrives.
        if (params.hasWeakness) self->MarkWeakness(*enemy, shotDamage, baseDamage, params, context.get());
        // Flights overlap, since an interval is usually shorter than 0.9 s. No handle is kept, and
        // a last shot can land after EndCycle: at an interval of 0.1 s the cycle ends 0.6 s after
        // that shot.
        DelayedDamageCoroutine(host, self, EnemyHandle(enemy), shotDamage, context).Forget();
        co_await engine::Delay(params.attackInterval);
        elapsed += params.attackInterval;
    }
    // Raised after the shooting, so the first cycle has no stack.
    ++self->_cycleCount;
    // The skill still counts as executing during this half second, and the cooldown begins only
    // after it.
    co_await engine::Delay(kCycleTailSeconds);
    self->EndCycle();
}

// A shot's damage: the rare rarity's stack grows with each cycle already shot, up to its cap.
float GhostSniperSkill::ShotDamage(float baseDamage, const SkillParams& params) const {
    // With the defaults, three cycles shot give 40 * 3 = 120, so a shot deals (120 + 1200) / 100 =
    // 13.2 times the base damage. From ten cycles on the cap of 400 holds it at 16 times.
    const float stack =
        params.rareStackPercent > 0
            ? std::min(params.rareStackPercent * static_cast<float>(_cycleCount), params.rareMaxStack)
            : 0;
    return baseDamage * (stack + params.damageCoef) / 100;
}

// Every enemy the detection lists around the bunker; none without the detection.
std::vector<BaseEnemyController*> GhostSniperSkill::ListedAround(engine::Vec2 bunker) {
    std::vector<BaseEnemyController*> listed;
    auto detection = Managers::Find<DetectionManager>();
    if (!detection) return listed;
    for (const auto& ref : detection->GetEnemiesInRangeFromPosition(bunker, kSearchRange, false))
        listed.push_back(ref.Get());
    return listed;
}

// The next enemy to shoot; once every listed one has been shot this cycle, the shots of enemies no
// longer listed alive are forgotten and the choice made again.
BaseEnemyController* GhostSniperSkill::ChooseTarget(const std::vector<BaseEnemyController*>& listed,
                                                    engine::Vec2 bunker) {
    if (BaseEnemyController* enemy = ChooseUnshot(listed, bunker)) return enemy;
    std::erase_if(_attackedIds, [&](const std::pair<const void*, uint32_t>& key) {
        return std::none_of(listed.begin(), listed.end(), [&](BaseEnemyController* e) {
            return e && e->IsAlive() && EnemyHandle(e).Key() == key;
        });
    });
    return ChooseUnshot(listed, bunker);
}

void GhostSniperSkill::PlayAttackAnimation() {
    if (engine::Animator* animator = _cachedAnimator.Get(); animator && !_attackTriggerHash.empty())
        animator->SetTrigger(_attackTriggerHash);
}

// The uncommon rarity's mark, tracked for the damage over time or the Ninja's burst.
void GhostSniperSkill::MarkWeakness(BaseEnemyController& enemy, float shotDamage, float baseDamage,
                                    const SkillParams& params, MinionSkillContext* context) {
    // An enemy without a debuff controller gets neither mark nor tracker, but the effect is still
    // shown.
    if (enemy.Debuffs()) {
        enemy.ApplyDebuff(EDebuffType::WeaknessHuman, 1, 1, shotDamage, {}, params.weaknessDuration, 1);
        // A mark with neither damage over time nor a burst to come needs no coroutine; the debuff
        // runs out by itself.
        if (params.hasLegendaryDot || params.isAssassinDeployed)
            StartWeaknessTracker(&enemy, params.weaknessDuration, baseDamage, params, context);
    }
    PlayEffect(EEffectType::MinionGhostSkillHit, enemy.GetNode()->Position());
}

void GhostSniperSkill::EndCycle() {
    _isExecutingCycle = false;
    _cycleCoroutine = {};
    _lastCycleTime = Now();
    // Finished trackers are dropped once per cycle so that the list doesn't grow through the
    // battle; running ones stay, because OnCleanup must be able to stop them.
    std::erase_if(_weaknessTrackerCoroutines, [](const engine::Routine& r) { return !r.IsRunning(); });
}

// The shot lands 0.9 s after it leaves, on the life it was fired at.
engine::Routine GhostSniperSkill::DelayedDamageCoroutine(BaseMinionController&,
                                                         std::shared_ptr<GhostSniperSkill> self,
                                                         EnemyHandle enemy, float damage,
                                                         std::shared_ptr<MinionSkillContext> context) {
    co_await engine::Delay(kShotFlightSeconds);
    BaseEnemyController* target = enemy.Alive();
    // If the enemy died in the meantime, the shot is lost without effect or damage and is not
    // passed to another enemy.
    if (!target) co_return;
    PlayEffect(EEffectType::MinionGhostHit, target->GetNode()->Position(), target->GetNode());
    self->ApplySingleDamage(target->GetNode(), damage, context->RaceType(), context.get(), false);
}

void GhostSniperSkill::StartWeaknessTracker(BaseEnemyController* enemy, float duration, float baseDamage,
                                            const SkillParams& params, MinionSkillContext* context) {
    BaseMinionController* host = _cachedHostComponent.Get();
    if (!host) return;
    _weaknessTrackerCoroutines.push_back(WeaknessTrackerCoroutine(*host, Self<GhostSniperSkill>(),
                                                                  EnemyHandle(enemy), duration, baseDamage,
                                                                  params, context->shared_from_this()));
}

// Waits in steps of one second, and only a full second deals damage over time. A mark of 4.5 s
// ticks at 1, 2, 3 and 4 s and then waits the last 0.5 s without a tick; one of 3 s ticks three
// times.
engine::Routine GhostSniperSkill::WeaknessTrackerCoroutine(BaseMinionController&,
                                                           std::shared_ptr<GhostSniperSkill> self,
                                                           EnemyHandle enemy, float duration,
                                                           float baseDamage, SkillParams params,
                                                           std::shared_ptr<MinionSkillContext> context) {
    float elapsed = 0;
    BaseEnemyController* start = enemy.Get();
    // Kept for the burst in case the enemy dies before the first step is over.
    engine::Vec2 lastPosition = start ? start->GetNode()->Position() : engine::Vec2{};
    bool died = false;
    while (elapsed < duration) {
        const float remaining = duration - elapsed;
        const bool fullSecond = remaining >= 1;
        if (fullSecond) {
            co_await engine::Delay(1);
            elapsed += 1;
        } else {
            co_await engine::Delay(remaining);
            elapsed = duration;
        }
        BaseEnemyController* marked = enemy.Alive();
        // Death is noticed only at the end of a step. An enemy that dies 1.4 s after being marked
        // is missed at 2 s, and its burst lands where it stood at 1 s.
        if (!marked) {
            died = true;
            break;
        }
        lastPosition = marked->GetNode()->Position();
        if (params.hasLegendaryDot && fullSecond)
            self->ApplySingleDamage(marked->GetNode(), baseDamage * params.legendaryDotCoef / 100,
                                    context->RaceType(), context.get(), false);
    }
    // Without the Ninja the tracker served only the damage over time.
    if (!params.isAssassinDeployed) co_return;
    BaseEnemyController* alive = died ? nullptr : enemy.Alive();
    const engine::Vec2 at = alive ? alive->GetNode()->Position() : lastPosition;
    // The default of 2000 percent makes the burst 20 times the base damage, within a radius of 2.
    self->ApplyAreaDamage(at, kBurstRadius, baseDamage * params.weaknessAreaCoef / 100, context->RaceType(),
                          context.get(), false);
    PlayEffect(EEffectType::MinionGhostSkillRange, at);
}

void GhostSniperSkill::OnCleanup() {
    // Stopped before the handles and references go, so that neither the cycle nor a tracker runs
    // on over cleared state.
    _cycleCoroutine.Stop();
    for (engine::Routine& tracker : _weaknessTrackerCoroutines) tracker.Stop();
    _weaknessTrackerCoroutines.clear();
    _cycleCoroutine = {};
    _isExecutingCycle = false;
    // The rare stack starts again from nothing with the next OnInitialize.
    _cycleCount = 0;
    _cachedHostComponent = {};
    _attackedIds.clear();
    _cachedBunker = {};
    _cachedAnimator = {};
    _attackTriggerHash.clear();
}

}  // namespace cb
