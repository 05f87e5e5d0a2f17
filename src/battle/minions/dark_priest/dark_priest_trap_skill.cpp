/*
 * Runs a timed trap spawner whose traps report back through callbacks. Initialization reads the
 * skill rows into fields; when the period is over, a spot is picked, a pooled trap is set up
 * there, and its flags are fixed at spawn and travel by value with its callbacks. An explosion
 * comes back to HandleExplosion, which deals the damage and starts the repeated blasts and splits
 * as routines. Those routines share ownership of the skill and its context, while the callbacks
 * hold them weakly. The position helpers read the cached config directly, so it has to be resolved
 * before they run or they use their defaults.
 */
#include "battle/minions/dark_priest/dark_priest_trap_skill.h"

#include <algorithm>
#include <cmath>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/effects/effect_instance.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/effects/kept_effect.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/minions/base_minion_controller.h"
#include "battle/minions/dark_priest/minion_dark_config_so.h"
#include "battle/minions/dark_priest/minion_dark_trap_component.h"
#include "battle/minions/minion_field_math.h"
#include "battle/minions/minion_skill_context.h"
#include "battle/minions/minion_skill_keys.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/unit_controller.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/values/numeric.h"
#include "meta/minions/minion_rows.h"

namespace cb {

using minion_math::Now;

namespace {

// Right, left, up, down: the order in which split traps leave.
constexpr engine::Vec2 SPLIT_DIRECTIONS[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// Shared by all instances of the skill; its content lasts until the next pick.
std::vector<BaseEnemyController*>& EnemyPickBuffer() {
    static std::vector<BaseEnemyController*> buffer = [] {
        std::vector<BaseEnemyController*> list;
        list.reserve(16);
        return list;
    }();
    return buffer;
}

std::vector<engine::ColliderId>& OverlapBuffer() {
    static std::vector<engine::ColliderId> buffer = [] {
        std::vector<engine::ColliderId> list;
        list.reserve(DarkPriestTrapSkill::kOverlapCapacity);
        return list;
    }();
    return buffer;
}

// A Legendary count: the nearest integer, halves to even, and at least 1.
int RoundedCount(float value) {
    // 2.5 gives 2, 3.5 gives 4 and 0.4 gives 1. The floor of 1 also keeps the interval usable as a
    // divisor in SpawnTrap.
    const int32_t n = engine::SaturatingCast<int32_t>(engine::RoundHalfEven(value));
    return n < 2 ? 1 : n;
}

}  // namespace

// A null config is ignored, so one stored earlier stays in place.
void DarkPriestTrapSkill::SetDarkConfig(MinionSkillContext* context,
                                        std::shared_ptr<const MinionDarkConfigSO> config) {
    if (context && config) context->SetSkillData(minion_keys::DarkConfig, std::move(config));
}

// The first config found is kept for the life of the skill; one stored later under the same key is
// not picked up.
const MinionDarkConfigSO* DarkPriestTrapSkill::ResolveConfig(MinionSkillContext* context) {
    if (!_config && context)
        _config = context->GetSkillData<std::shared_ptr<const MinionDarkConfigSO>>(minion_keys::DarkConfig);
    return _config.get();
}

// ---- set-up ----

void DarkPriestTrapSkill::OnInitialize(MinionSkillContext* context) {
    _objectPoolManager = Managers::Find<ObjectPoolManager>();
    // Must come before the Mythic check below, which reads a flag set here.
    CacheSkillParams(context);
    // The period starts now, so the first trap comes one full cooldown after initialization.
    _lastSpawnTime = Now();
    if (_hasMythic) TryReduceAllUnitCooldowns();
}

// Everything is reset before the rows are read, so a second initialization does not keep bonuses
// from the first. Without a base row the cooldown stays 0, which stops OnCanExecute from allowing
// a trap.
void DarkPriestTrapSkill::CacheSkillParams(MinionSkillContext* context) {
    const MinionSkillDataSO* base = context ? context->BaseAttackData : nullptr;
    _spawnCooldown = base ? base->arg1 : 0;
    _trapLifetime = base ? base->arg2 : 0;
    _baseDamageCoef = base ? base->arg3 : 0;
    _baseDetectionRadius = base ? base->arg4 : 0;
    _baseExplosionRadius = base ? base->arg5 : 0;
    _hasUncommon = _hasRare = _hasEpic = _hasLegendary = _hasMythic = false;
    _healthThreshold = _healthDamageBonus = _apostleSpawnDelay = _splitOffset = 0;
    _cdReduceChance = _cdReduceAmount = 0;
    _rangeMultiplier = 1;
    _multiHitInterval = _multiHitCount = 1;
    _trapSpawnCounter = 0;
    // Minus infinity leaves the window open, so the first draw need not wait.
    _lastMythicCdReduceTime = -std::numeric_limits<float>::infinity();
    for (const MinionSkillDataSO* row : SpecialRows(context)) {
        switch (row->skillRarity) {
            case EMinionRarity::Uncommon:
                _hasUncommon = true;
                _healthThreshold = row->arg1;
                _healthDamageBonus = row->arg2;
                break;
            case EMinionRarity::Rare:
                _hasRare = true;
                // The argument is a percentage: 25 gives a multiplier of 1.25.
                _rangeMultiplier = 1 + row->arg1 / 100;
                break;
            case EMinionRarity::Epic:
                _hasEpic = true;
                _splitOffset = row->arg1;
                break;
            case EMinionRarity::Legendary:
                _hasLegendary = true;
                _multiHitInterval = RoundedCount(row->arg1);
                _multiHitCount = RoundedCount(row->arg2);
                break;
            case EMinionRarity::Mythic:
                _hasMythic = true;
                _cdReduceChance = row->arg1;
                _cdReduceAmount = row->arg2;
                break;
        }
    }
}

// ---- the period ----

void DarkPriestTrapSkill::OnSkillUpdate(MinionSkillContext*) {
    if (_hasMythic) TryReduceAllUnitCooldowns();
}

// Also loads the config for the spawn that follows, because picking a spot reads the cached
// pointer without resolving it.
bool DarkPriestTrapSkill::OnCanExecute(MinionSkillContext* context) {
    const MinionDarkConfigSO* config = ResolveConfig(context);
    if (!config || config->TrapPrefab().empty() || !(_spawnCooldown > 0)) return false;
    return Now() - _lastSpawnTime >= _spawnCooldown;
}

void DarkPriestTrapSkill::OnExecute(MinionSkillContext* context, engine::Node*) {
    // The target passed in is not used; the skill picks its own spot.
    SpawnTrap(context, PickRandomSpawnPosition(context), false, ESpawnSource::Main);
    // The period restarts even if no trap could be made, so a failed spawn waits a full cooldown
    // before the next try.
    _lastSpawnTime = Now();
}

// ---- where traps go ----

BaseEnemyController* DarkPriestTrapSkill::PickRandomEnemyInRange(engine::Vec2 origin, float range) const {
    std::vector<BaseEnemyController*>& picks = EnemyPickBuffer();
    picks.clear();
    std::vector<engine::ColliderId>& buffer = OverlapBuffer();
    const int found =
        PhysicsQueryUtil::OverlapCircle(origin, range, PhysicsQueryUtil::EnemyLayerMask(), buffer);
    // The count is capped at the buffer's planned size, and colliders that lead to no living enemy
    // are dropped.
    for (int i = 0; i < std::min(found, kOverlapCapacity); ++i)
        if (BaseEnemyController* enemy = minion_math::LivingEnemyOf(buffer[static_cast<size_t>(i)]))
            picks.push_back(enemy);
    if (picks.empty()) return nullptr;
    // The empty case has returned above, so there is at least one index to draw.
    return picks[engine::Random::Global().Below(static_cast<uint32_t>(picks.size()))];
}

// Tries three ways in turn: beside a random enemy in range, a random spot at least the minimum
// distance from the minion, then a fixed distance in a random direction. The distance is tested
// before clamping, so the valid area can still pull a spot closer.
engine::Vec2 DarkPriestTrapSkill::PickRandomSpawnPosition(MinionSkillContext* context) const {
    const engine::Vec2 origin = context ? context->Position() : engine::Vec2{};
    const float range = context ? context->AttackRange() : MinionSkillContext::DefaultRange;
    const MinionDarkConfigSO* config = _config.get();
    const float minDistance = config ? config->SpawnAreaMinDistance() : kDefaultMinDistance;
    if (BaseEnemyController* enemy = PickRandomEnemyInRange(origin, range)) {
        // A negative radius counts as 0, which puts the trap right on the enemy.
        const float scatter =
            std::max(config ? config->SpawnNearEnemyRadius() : kDefaultNearEnemyRadius, 0.0f);
        return ClampToValidArea(
            enemy->GetNode()->Position() + minion_math::RandomInsideUnitCircle() * scatter, context);
    }
    // The tries are limited because a minimum distance near or above the range would make most or
    // all draws fail.
    for (int i = 0; i < kRandomSpotTries; ++i) {
        const engine::Vec2 offset = minion_math::RandomInsideUnitCircle() * range;
        if (offset.Length() >= minDistance) return ClampToValidArea(origin + offset, context);
    }
    const engine::Vec2 direction = minion_math::UnitOrZero(minion_math::RandomInsideUnitCircle());
    // With a range of 4 and a minimum of 0.3 the trap goes 2 units out; a minimum above half the
    // range wins instead.
    return ClampToValidArea(origin + direction * std::max(minDistance, range * 0.5f), context);
}

// Each coordinate is capped by its upper bound, then raised to its lower one.
engine::Vec2 DarkPriestTrapSkill::ClampToValidArea(engine::Vec2 position, MinionSkillContext* context) const {
    const MinionDarkConfigSO* config = _config.get();
    if (!config) return position;
    // The attack range serves as the upper y bound but never falls below MinY. With a range of 3
    // and MinY of -1, y = 5 becomes 3 and y = -2 becomes -1. Without a context both bounds are
    // MinY.
    const float maxY = std::max(config->MinY(), context ? context->AttackRange() : config->MinY());
    // Nested min and max give the lower bound when the bounds are reversed, a case std::clamp
    // leaves undefined.
    position.x = std::max(std::min(position.x, config->MaxX()), config->MinX());
    position.y = std::max(std::min(position.y, maxY), config->MinY());
    return position;
}

// ---- traps ----

MinionDarkTrapComponent* DarkPriestTrapSkill::SpawnTrap(MinionSkillContext* context, engine::Vec2 position,
                                                        bool isSmall, ESpawnSource source) {
    const MinionDarkConfigSO* config = ResolveConfig(context);
    // Empty after OnCleanup, so a split or follow-up that lands later creates no trap.
    ObjectPoolManager* pools = _objectPoolManager.Get();
    if (!config || !pools) return nullptr;
    // The pool is looked up on the first spawn and kept; while the result is null, each spawn
    // looks again.
    if (!_trapPool) {
        engine::Node* templateNode =
            config->TrapPrefab().empty() ? nullptr : PrefabLibrary::Load(config->TrapPrefab(), true);
        auto* trapTemplate = templateNode ? templateNode->GetComponent<MinionDarkTrapComponent>() : nullptr;
        _trapPool = pools->GetPool(trapTemplate);
    }
    MinionDarkTrapComponent* trap = _trapPool ? _trapPool->Get() : nullptr;
    if (!trap) return nullptr;
    const float s = isSmall ? config->SplitChildScale() : 1;
    trap->GetNode()->SetPosition(position);
    // Radii and collision threshold take both scales: a base radius of 2 on a half-size trap with
    // a 1.25 multiplier becomes 1.25. The visual scale argument is the size alone.
    trap->Initialize(config->ActivationDelay(), _trapLifetime, _baseDetectionRadius * s * _rangeMultiplier,
                     _baseExplosionRadius * s * _rangeMultiplier, s, config->DetectionPollInterval(),
                     config->TrapMoveSpeed(), config->CollisionThreshold() * s * _rangeMultiplier,
                     config->DrawGizmos(), config->DetectionColor(), config->ExplosionColor());
    TrapFlags flags;
    flags.scale = s;
    flags.isSmall = isSmall;
    // Periodic traps alone advance the counter, so splits and follow-ups do not shift the rhythm.
    // With an interval of 3, the third, sixth and ninth are multi-hit.
    if (!isSmall && source == ESpawnSource::Main && _hasLegendary) {
        ++_trapSpawnCounter;
        flags.isMultiHit = _trapSpawnCounter % _multiHitInterval == 0;
    }
    // Small traps do not split again, which ends the chain after one generation.
    flags.canSplit = !isSmall && _hasEpic;
    // A follow-up trap cannot call for another, though it can still split.
    flags.isApostleEligible =
        !isSmall && source != ESpawnSource::Apostle && _hasUncommon && _apostleSpawnDelay > 0;
    BindTrapCallbacks(trap, context, flags);
    return trap;
}

// The trap's callbacks end with the minion; they reach the skill only while it lives.
void DarkPriestTrapSkill::BindTrapCallbacks(MinionDarkTrapComponent* trap, MinionSkillContext* context,
                                            TrapFlags flags) {
    // A pooled trap may still carry the handlers of its last use; without clearing, one explosion
    // would be handled twice.
    trap->OnActivated.Clear();
    trap->OnExploded.Clear();
    trap->OnExpired.Clear();
    BaseMinionController* owner = Host(context);
    if (!owner) return;
    // Weak references, so that a trap waiting in the pool does not keep the skill or its context
    // alive.
    std::weak_ptr<DarkPriestTrapSkill> weakSelf = Self<DarkPriestTrapSkill>();
    std::weak_ptr<MinionSkillContext> weakContext = context->shared_from_this();
    // The Templer is looked for when the trap arms, not when it is placed, so one deployed in
    // between counts.
    trap->OnActivated.Connect(owner, [weakSelf, weakContext, flags](MinionDarkTrapComponent* armed) {
        auto self = weakSelf.lock();
        auto live = weakContext.lock();
        if (self && live && flags.isApostleEligible && IsTemplerActive())
            self->ScheduleApostleAdditionalTrap(live.get(), armed);
    });
    trap->OnExploded.Connect(
        owner, [weakSelf, weakContext, flags](engine::Vec2 at, const std::vector<BaseEnemyController*>& hits,
                                              MinionDarkTrapComponent* exploded) {
            auto self = weakSelf.lock();
            auto live = weakContext.lock();
            if (!self || !live) return;
            // Cancelled before the blast is handled, so a trap that has exploded no longer sends a
            // follow-up.
            self->CancelApostleTimer(exploded);
            self->HandleExplosion(live.get(), at, hits, flags);
        });
    trap->OnExpired.Connect(owner, [weakSelf](MinionDarkTrapComponent* expired) {
        if (auto self = weakSelf.lock()) self->CancelApostleTimer(expired);
    });
}

// Raises damage while the enemy's health share is at or above the threshold. With a threshold of
// 80 and a bonus of 50, a hit of 100 deals 150 at 90 of 100 health and 100 at 79. The maximum is
// checked first because it is the divisor.
float DarkPriestTrapSkill::ApplyUncommonBonus(BaseEnemyController* enemy, float damage) const {
    if (!_hasUncommon || !(_healthDamageBonus > 0) || !enemy || !(enemy->FinalMaxHealth > 0)) return damage;
    if (enemy->CurrentHealth / enemy->FinalMaxHealth * 100 >= _healthThreshold)
        return damage * (1 + _healthDamageBonus / 100);
    return damage;
}

void DarkPriestTrapSkill::HandleExplosion(MinionSkillContext* context, engine::Vec2 position,
                                          const std::vector<BaseEnemyController*>& hits, TrapFlags flags) {
    // The trap's size scales damage as well as the effect, so a half-size trap uses half the
    // coefficient; the Rare multiplier enlarges the effect but not the damage.
    const float damage = CoefficientDamage(context, _baseDamageCoef * flags.scale);
    const float effectScale = _rangeMultiplier * flags.scale;
    PlayEffectWithScale(EEffectType::VFX_Minion_Dark_Trap_Explo, position, {effectScale, effectScale});
    std::vector<EnemyHandle> caught;  // the trap's list is cleared when this returns
    // Handles are taken before the first damage, while the lives they record are still those the
    // blast caught.
    if (flags.isMultiHit)
        for (BaseEnemyController* enemy : hits) caught.emplace_back(enemy);
    for (BaseEnemyController* enemy : hits) {
        // Checked per enemy, since an earlier hit in this loop may have had consequences for a
        // later one.
        if (!enemy || !enemy->IsAlive()) continue;
        enemy->TakeMinionDamage(ApplyUncommonBonus(enemy, damage), context->RaceType(), context->MinionId(),
                                position);
        PlayHitEffect(enemy->GetNode()->Position());
    }
    // The count is added to the blast just dealt: a count of 2 makes three blasts in all, at 0,
    // 0.3 and 0.6 seconds.
    if (flags.isMultiHit && _multiHitCount > 0)
        if (BaseMinionController* host = Host(context))
            ApplyMultiHitAsync(*host, Self<DarkPriestTrapSkill>(), context->shared_from_this(), position,
                               std::move(caught), damage, effectScale)
                .Forget();
    if (flags.canSplit) SpawnSplitTraps(context, position);
}

// The enemies of the first blast, wherever they are now, as long as that life lasts.
engine::Routine DarkPriestTrapSkill::ApplyMultiHitAsync(BaseMinionController&,
                                                        std::shared_ptr<DarkPriestTrapSkill> self,
                                                        std::shared_ptr<MinionSkillContext> context,
                                                        engine::Vec2 position,
                                                        std::vector<EnemyHandle> targets, float damage,
                                                        float effectScale) {
    // The health bonus is judged anew for each blast: an enemy pushed below the threshold by the
    // first takes plain damage from the next. The effect stays at the blast's position even when
    // the enemies have moved on.
    for (int i = 0; i < self->_multiHitCount; ++i) {
        co_await engine::Delay(kMultiHitGapSeconds);
        PlayEffectWithScale(EEffectType::VFX_Minion_Dark_Trap_Explo, position, {effectScale, effectScale});
        for (const EnemyHandle& handle : targets) {
            // Gives null once the recorded life has ended, so a new enemy in the same object is
            // not hit.
            BaseEnemyController* enemy = handle.Alive();
            if (!enemy) continue;
            enemy->TakeMinionDamage(self->ApplyUncommonBonus(enemy, damage), context->RaceType(),
                                    context->MinionId(), position);
            self->PlayHitEffect(enemy->GetNode()->Position());
        }
    }
}

void DarkPriestTrapSkill::SpawnSplitTraps(MinionSkillContext* context, engine::Vec2 origin) {
    if (!(_splitOffset > 0)) return;
    BaseMinionController* host = Host(context);
    if (!host) return;
    const MinionDarkConfigSO* config = _config.get();
    // The cap matches the four entries of SPLIT_DIRECTIONS; a larger count would read past the
    // array. A count of 2 sends traps right and left.
    const int count = std::min(config ? config->SplitCount() : kMaxSplits, kMaxSplits);
    const float childScale = config ? config->SplitChildScale() : kDefaultSplitScale;
    for (int i = 0; i < count; ++i) {
        // Clamped one by one: from x = 1.5 with an offset of 1 and MaxX of 2, the right trap lands
        // at x = 2.
        const engine::Vec2 target = ClampToValidArea(origin + SPLIT_DIRECTIONS[i] * _splitOffset, context);
        LaunchSplitTrapAsync(*host, Self<DarkPriestTrapSkill>(), context->shared_from_this(), origin, target,
                             childScale)
            .Forget();
    }
}

engine::Routine DarkPriestTrapSkill::LaunchSplitTrapAsync(BaseMinionController&,
                                                          std::shared_ptr<DarkPriestTrapSkill> self,
                                                          std::shared_ptr<MinionSkillContext> context,
                                                          engine::Vec2 origin, engine::Vec2 target,
                                                          float childScale) {
    // The small trap appears when the wisp is done. Without an effect manager the transition
    // returns at once and the trap is placed without a flight.
    co_await MoveTransitionEffectAsync(self->_config, origin, target, childScale, {});
    self->SpawnTrap(context.get(), target, true, ESpawnSource::Split);
}

// The dark wisp that carries a trap to where it lands; it is stopped on arrival or cancellation
// rather than left on the field.
engine::Task<> DarkPriestTrapSkill::MoveTransitionEffectAsync(
    std::shared_ptr<const MinionDarkConfigSO> config, engine::Vec2 startPos, engine::Vec2 endPos,
    float scaleMultiplier, engine::CancelToken token) {
    auto effects = Managers::Find<EffectManager>();
    if (!effects) co_return;
    EffectManager::EffectRef effect = co_await effects->PlayEffectWithDurationAsync(
        EEffectType::VFX_Minion_Dark_Trap_Black, startPos, -1, {}, {});
    if (!effect) co_return;
    // A destructor does the stopping, so it happens on each return below and also when the
    // suspended coroutine is destroyed.
    struct StopOnExit {
        KeptEffect wisp;
        ~StopOnExit() { wisp.Stop(); }
    } stop{KeptEffect::Of(effect)};
    engine::Node* node = effect->GetNode();
    node->SetLocalScale(node->LocalScale() * scaleMultiplier);
    const float duration = config ? config->TransitionEffectDuration() : kDefaultTransitionSeconds;
    float elapsed = 0;
    while (elapsed < duration) {
        // The effect can disappear between frames, so it is tested before its node is used again.
        if (token.IsCancelled() || !effect) co_return;
        // Time is added before the move, so the last step reaches t = 1 and, without a curve, the
        // exact end position. A duration of 0 skips the loop.
        elapsed += engine::Time::Delta();
        float t = duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1;
        // The curve remaps progress along the straight line; clamping its value keeps the wisp
        // between start and end.
        if (config && !config->TransitionArcCurve().Empty())
            t = std::clamp(config->TransitionArcCurve().Evaluate(t), 0.0f, 1.0f);
        effect->GetNode()->SetPosition(engine::Vec2::Lerp(startPos, endPos, t));
        try {
            co_await engine::NextFrame(token);
        } catch (const engine::TaskCanceled&) {
            // Cancellation ends the task normally and not with an exception, so a caller with a
            // token must test it after waiting.
            co_return;
        }
    }
}

// ---- the follow-up trap ----

bool DarkPriestTrapSkill::IsTemplerActive() {
    auto spawns = Managers::Find<UnitSpawnManager>();
    return spawns && spawns->GetSpawnedUnit(EUnitType::Templer) != nullptr;
}

void DarkPriestTrapSkill::ScheduleApostleAdditionalTrap(MinionSkillContext* context,
                                                        MinionDarkTrapComponent* trap) {
    BaseMinionController* host = Host(context);
    if (!host || !trap) return;
    // Linked to the minion's destruction, so the token fires either from CancelApostleTimer or
    // when the minion goes.
    auto cancel = std::make_shared<engine::CancelSource>(engine::CancelSource::Linked(host->DestroyToken()));
    ApostleTimer timer{engine::Ref<MinionDarkTrapComponent>(trap), {}, cancel};
    auto existing = std::find_if(_apostleTimers.begin(), _apostleTimers.end(),
                                 [trap](const ApostleTimer& t) { return t.trap.Get() == trap; });
    // An existing entry is replaced without being cancelled.
    if (existing != _apostleTimers.end()) _apostleTimers.erase(existing);
    // Stored before the routine is started, so that the routine's clean-up finds its entry however
    // early it ends.
    _apostleTimers.push_back(timer);
    engine::Routine routine =
        ApostleAdditionalTrapAsync(*host, Self<DarkPriestTrapSkill>(), context->shared_from_this(),
                                   engine::Ref<MinionDarkTrapComponent>(trap), _apostleSpawnDelay, cancel);
    // Found again by its source, because the routine may have removed the entry or the vector may
    // have moved it.
    for (ApostleTimer& entry : _apostleTimers)
        if (entry.cancel == cancel) entry.routine = routine;
}

engine::Routine DarkPriestTrapSkill::ApostleAdditionalTrapAsync(
    BaseMinionController&, std::shared_ptr<DarkPriestTrapSkill> self,
    std::shared_ptr<MinionSkillContext> context, engine::Ref<MinionDarkTrapComponent> trap, float delay,
    std::shared_ptr<engine::CancelSource> cancel) {
    // Removes the routine's own entry on any exit. It matches the source and not the trap, so a
    // routine that was replaced does not delete its successor's entry. The raw pointer stays valid
    // because the self parameter outlives this local.
    struct RemoveEntry {
        DarkPriestTrapSkill* skill;
        std::shared_ptr<engine::CancelSource> cancel;
        ~RemoveEntry() {
            std::erase_if(skill->_apostleTimers,
                          [this](const ApostleTimer& t) { return t.cancel == cancel; });
        }
    } remove{self.get(), cancel};
    co_await engine::Delay(delay);
    // During the delay the trap may have gone, exploded or returned to an unarmed state, so its
    // state is read again before a follow-up leaves from it.
    MinionDarkTrapComponent* origin = trap.Get();
    if (cancel->IsCancelled() || !origin || !origin->IsActivated() || origin->IsExploded() ||
        !context->Transform())
        co_return;
    const engine::Vec2 start = origin->GetNode()->Position();
    const engine::Vec2 arrival = self->PickApostleArrivalPosition(context.get(), start);
    co_await MoveTransitionEffectAsync(self->_config, start, arrival, 1, cancel->Token());
    // The transition returns quietly when cancelled; without this test a cancelled follow-up would
    // still place its trap.
    if (cancel->IsCancelled()) co_return;
    self->SpawnTrap(context.get(), arrival, false, ESpawnSource::Apostle);
}

// Takes the first of four random spots far enough from the start. If none is, it goes 1.5 times
// the distance in a random direction, 2.25 units for the default of 1.5; clamping to the valid
// area can shorten that.
engine::Vec2 DarkPriestTrapSkill::PickApostleArrivalPosition(MinionSkillContext* context,
                                                             engine::Vec2 start) const {
    const MinionDarkConfigSO* config = _config.get();
    const float distance = config ? config->ApostleMinTransitionDistance() : kDefaultApostleDistance;
    for (int i = 0; i < kRandomSpotTries; ++i) {
        const engine::Vec2 candidate = PickRandomSpawnPosition(context);
        if (engine::Vec2::Distance(candidate, start) >= distance) return candidate;
    }
    engine::Vec2 direction = minion_math::UnitOrZero(minion_math::RandomInsideUnitCircle());
    // A draw at the exact centre has no direction, so up is used; otherwise the trap would land on
    // its start.
    if (direction.LengthSquared() == 0) direction = {0, 1};
    return ClampToValidArea(start + direction * (distance * kApostleFallbackFactor), context);
}

void DarkPriestTrapSkill::CancelApostleTimer(MinionDarkTrapComponent* trap) {
    auto found = std::find_if(_apostleTimers.begin(), _apostleTimers.end(),
                              [trap](const ApostleTimer& t) { return t.trap.Get() == trap; });
    if (found == _apostleTimers.end()) return;
    // Copied out and erased before stopping, because ending the routine runs its clean-up, which
    // edits the same vector and would invalidate the iterator.
    ApostleTimer timer = *found;
    _apostleTimers.erase(found);
    timer.cancel->Cancel();
    timer.routine.Stop();
}

void DarkPriestTrapSkill::CancelAllApostleTimers() {
    std::vector<ApostleTimer> timers;
    // Swapped into a local list for the same reason: the routines' clean-up then works on the
    // member while this loop walks its own copy.
    timers.swap(_apostleTimers);
    for (ApostleTimer& timer : timers) {
        timer.cancel->Cancel();
        timer.routine.Stop();
    }
}

// ---- Mythic: shorter cooldowns for every unit ----

// A failed draw keeps the window open, so the draw repeats every frame until one succeeds.
void DarkPriestTrapSkill::TryReduceAllUnitCooldowns() {
    if (Now() - _lastMythicCdReduceTime < kCooldownReduceWindow) return;
    // The chance is a percentage: 15 succeeds on draws below 15, and 0 does not succeed at all.
    if (!(engine::Random::Global().Range(0.0f, 100.0f) < _cdReduceChance)) return;
    // Set before the manager is looked up, so a successful draw uses up the ten seconds even when
    // there are no units to help.
    _lastMythicCdReduceTime = Now();
    auto spawns = Managers::Find<UnitSpawnManager>();
    if (!spawns) return;
    for (UnitController* unit : spawns->GetAllSpawnedUnits())
        if (unit) unit->ReduceCooldown(_cdReduceAmount);
}

void DarkPriestTrapSkill::OnCleanup() {
    // Pending follow-ups are stopped before the pool references are dropped. The config and the
    // values read from the rows stay until the next initialization.
    CancelAllApostleTimers();
    _trapPool = nullptr;
    _objectPoolManager = {};
}

}  // namespace cb
