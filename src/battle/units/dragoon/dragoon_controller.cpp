// The Dragoon's own life: identity, set-up from its row, the cooldown clock, the chain-lightning
// attack from cast to cooldown, target choice, the damage tick, the main beam and the clean-ups.
#include "battle/units/dragoon/dragoon_controller.h"

#include <cmath>
#include <numbers>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/field/game_clock.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/units/unit_pattern.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/render/particle_emitter.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/skins/unit_skin_manager.h"
#include "services/audio/audio_utils.h"

namespace cb {

// Runs one attack as a coroutine. ExecuteAttack checks the clock, AttackTarget renews the cancel
// source and raises the generation, and StartChainLightning casts, hands over to RunActivePhase
// and ends in CloseAttack, which starts the cooldown. Waits and hits run in that coroutine, while
// Update redraws the beams every frame; the two meet in _currentTarget, _currentLaser and the move
// tweens. A stop cancels the token and clears the beams at once, and the sleeping coroutine closes
// later, using its generation to tell whether the state is still its own.
REGISTER_COMPONENT(DragoonController, "_laserStartPoint _animator");

namespace {

constexpr int kCastMs = 500;
constexpr int kPollMs = 16;
constexpr float kLoopSoundDelaySeconds = 5;
constexpr float kLoopSoundFadeSeconds = 0.3f;
constexpr float kCastEffectExtraLifetime = 1;
// A factor on the swing's time, so a value below 1 makes the first swing shorter.
constexpr float kFirstMoveFactor = 0.8f;
constexpr float kNearStart = 0.1f;
constexpr float kEffectSnapDistance = 0.1f;
constexpr float kWaveJitterMin = 0.8f;
constexpr float kWaveJitterMax = 1.2f;
constexpr float kNearestFallbackRange = 15;
constexpr int kUltraEnergyBranches = 3;
constexpr int32_t kAlienCooldownBuff = 100018;
constexpr int32_t kDurationBuff = 100022;
constexpr int32_t kExtraAttackWaitMs = 500;
constexpr int32_t kExtraAttackSpacingMs = 500;

// Checks the node as well as the pointer, since an enemy object can still exist while its node is
// switched off.
bool NodeActive(const BaseEnemyController* enemy) {
    return enemy && enemy->GetNode() && enemy->GetNode()->ActiveInHierarchy();
}

}  // namespace

// Falls back to Human until InitializeAsync has stored a row, so the race can be asked for early.
EUnitRaceType DragoonController::UnitRace() const {
    return _dragoonData ? _dragoonData->unitRaceType : EUnitRaceType::Human;
}

// _isLightningActive matters here because _nextFireTime is not moved until the attack closes:
// during the cast and the beam the old deadline has already passed, and the clock alone would
// allow a second attack.
bool DragoonController::CanAttack() const {
    return IsAlive() && !_isLightningActive && IsInitialized && engine::Time::GameTime() >= _nextFireTime;
}

bool DragoonController::CanAttackNow() { return engine::Time::GameTime() >= _nextFireTime; }

// ---- creation and set-up -------------------------------------------------------------------------

void DragoonController::Awake() {
    UnitController::Awake();
    if (!_animator) _animator = engine::Ref<engine::Animator>(GetNode()->GetComponent<engine::Animator>());
    _laserLineTemplate = NodeRef(PrefabLibrary::Load(_laserLineTemplatePath));
    auto skins = Managers::Find<UnitSkinManager>();
    auto resources = Managers::Find<ResourceManager>();
    // The skin replaces the line template when its path is non-empty and the prefab loads;
    // otherwise the base line loaded above stays.
    if (skins && resources)
        if (std::optional<std::string> path = skins->GetEquippedSkinProjectilePrefabPath(EUnitType::Dragoon);
            path && !path->empty())
            if (engine::Node* skinned = PrefabLibrary::Load(*path)) _laserLineTemplate = NodeRef(skinned);
    _connectEffectTemplate = NodeRef(PrefabLibrary::Load(_connectEffectTemplatePath));
    _startEffectTemplate = NodeRef(PrefabLibrary::Load(_startEffectTemplatePath));
    _explosionEffectTemplate = NodeRef(PrefabLibrary::Load(_explosionEffectTemplatePath));
    // Comes last, once all four templates are settled, the skin's line included.
    FillPools();
}

// The Dragoon keeps the unit skin's look out of its own animation: only the base start behaviour.
void DragoonController::Start() { StartBehavior(); }

engine::Task<> DragoonController::InitializeAsync(UnitRow unitData, int32_t slotIndex) {
    const DragoonDataSO* row = unitData.As<DragoonDataSO>();
    if (!row) co_return;
    // Keeps its own copy of the row before the first wait, so nothing after a suspension depends
    // on the caller's data. InitializeUnitSpecific and UnitRace read this copy.
    _dragoonData = std::shared_ptr<const DragoonDataSO>(std::make_shared<DragoonDataSO>(*row));
    co_await InitializeBase(slotIndex);
    co_await InitializeUnitSpecific(unitData);
}

// Ignores its argument and dereferences _dragoonData without a check, so InitializeAsync must have
// stored the row first. The order inside matters too: the buffs change cooldown and duration
// before the two base values are recorded.
engine::Task<> DragoonController::InitializeUnitSpecific(UnitRow) {
    const DragoonDataSO& row = *_dragoonData;
    CalculateBaseDamage(1, 0);
    BaseCooldown = row.cooldown;
    BaseRange = row.range;
    // A percentage taken off the cooldown: 20 turns 10 s into 8 s.
    if (std::optional<int32_t> v =
            unit_pattern::ActiveHordeBuffPercent(kAlienCooldownBuff, HordeBuffEffectType::AlienTypeCooldown))
        BaseCooldown *= 1 - static_cast<float>(*v) / 100;
    // Bonuses multiply one after another rather than adding up. A duration of 5 with a buff of 20
    // and a chip total of 10 gives 5 * 1.2 * 1.1 = 6.6 s.
    _lineDuration = unit_pattern::UpgradeParameterOr(EUnitType::Dragoon, "duration", row.duration);
    if (std::optional<int32_t> v =
            unit_pattern::ActiveHordeBuffPercent(kDurationBuff, HordeBuffEffectType::ZeusDragonDuration);
        v && *v >= 1)
        _lineDuration *= 1 + static_cast<float>(*v) / 100;
    if (auto chips = Managers::Find<ChipEffectManager>()) {
        const float v = chips->GetTotalEffectValue(EUnitType::Dragoon,
                                                   EChipEffectType::DragoonDurationPercent, IsOpponent);
        if (v > 0) _lineDuration *= 1 + v / 100;
    }
    // Recorded after every bonus above, because ApplyKillStatsBoostToCurrentAttack resets
    // _lineDuration to this value. Taken any earlier, the first reset would drop the buff and the
    // chip.
    _baseDuration = _lineDuration;
    _maxChains = row.deflectCount;
    _branchLimit = 0;
    _segmentCount = 20;
    // The matching base for the cooldown, already reduced by the buff. DecreaseLaserCooldown has
    // to change both fields, or the next kill boost would undo the card.
    _baseCooldownForKillBoost = BaseCooldown;
    _chainRange = BaseRange * 0.5f;
    _chainDelay = row.damageInterval;
    SetupComponents();
    if (DetectionManager* detection = GetDetectionManager()) detection->UpdateMaxDetectionRange(BaseRange);
    _nextFireTime = 0;
    InitializeSkinSkills();
    co_return;
}

void DragoonController::SetupComponents() {
    UnitController::SetupComponents();
    if (_laserStartPoint) _laserStartPoint->SetLocalPosition({0, 0});
    if (_animator) SetAnimationState("Idle");
}

// ---- cooldown ---------------------------------------------------------------------------------------

void DragoonController::ApplyCooldownAfterChainLightning() {
    // The deadline is the cooldown divided by the acceleration, less the reduction saved up in the
    // meantime. At time 100 with a cooldown of 6, an acceleration of 1.5 and 1 s pending, it is
    // 100 + 4 - 1 = 103. The pending part is then zeroed so that it counts for one cooldown.
    const float now = Now();
    _nextFireTime = now + BaseCooldown / GetCooldownAcceleration() - _pendingCooldownReduction;
    _pendingCooldownReduction = 0;
}

void DragoonController::AccelerateCooldown(float accelerationPercent) {
    unit_pattern::AccelerateDeadlineClock(_nextFireTime, accelerationPercent);
}

// Passes both the deadline and the pending amount, since a reduction can arrive while an attack is
// running and the next deadline does not exist yet.
void DragoonController::ReduceCooldown(float seconds) {
    unit_pattern::ReduceDeadlineClock(_nextFireTime, _pendingCooldownReduction, seconds);
}

void DragoonController::ActivateUltraEnergyMode() {
    // Without this return a second call would add the extra branches again. The flag is read once
    // more after the base call, so the branches come only if the mode really switched on.
    if (IsUltraEnergyMode) return;
    UnitController::ActivateUltraEnergyMode();
    if (IsUltraEnergyMode) _branchLimit += kUltraEnergyBranches;
}

// ---- the attack -------------------------------------------------------------------------------------

void DragoonController::ExecuteAttack(BaseEnemyController* target) {
    if (!CanAttack() || !CanAttackNow() || _isLightningActive) return;
    NotifyAttackToHordeDungeon();
    CurrentState = EUnitState::Attacking;
    AttackTarget(target);
}

// Does not look at the cooldown; ExecuteAttack does that. PerformChipExtraAttack relies on this to
// fire while the clock is still running.
void DragoonController::AttackTarget(BaseEnemyController* target) {
    if (!target || _isLightningActive) return;
    // Cancelling before renewing ends an earlier attack that is still asleep on the old token; the
    // new attack then takes its token from a fresh source.
    _chainLightningCancellationTokenSource->Cancel();
    _chainLightningCancellationTokenSource.Renew();
    _hasAttackSource = true;
    // Raised before the coroutine starts, so the new attack records its own number and an older
    // one finds a mismatch in CloseAttack.
    ++_attackGeneration;
    StartChainLightning(EnemyRef(target)).Forget();
}

// The target passed in opens the attack but is not kept: the beam picks its own through
// FindBestTarget after the cast, when the first enemy may be dead or out of range.
engine::Task<> DragoonController::StartChainLightning(EnemyRef) {
    if (_isLightningActive || !_hasAttackSource) co_return;
    // Token and generation are copied into the coroutine because AttackTarget may renew the source
    // and raise the counter while this attack sleeps.
    const engine::CancelToken token = _chainLightningCancellationTokenSource->Token();
    const uint64_t generation = _attackGeneration;
    SetAnimationState("Attack_Cast");
    PlayAttackStartSound();
    // Set before the first wait, so that CanAttack and AttackTarget refuse another attack from the
    // cast onwards.
    _isLightningActive = true;
    CheckAndActivateMultiAttack();
    ClearCurrentLaser();
    CleanupDeadTargetsFromTracking();
    // The damage stack belongs to one attack: with no previous target and a multiplier of 1, the
    // first hit carries no stack bonus.
    _previousTarget = {};
    _currentDamageMultiplier = 1;
    if (_attackedStatsBoostEnabled && engine::Random::Global().Range(0.0f, 1.0f) <= 0.2f)
        ApplyKillStatsBoostToCurrentAttack();
    // Spends the stacks still banked from recorded kills. Three stacks turn a 5 s beam into 6.5 s
    // and a 6 s cooldown into 6.9 s; with none, both return to their base. Clearing the processed
    // kills lets this attack count its own.
    if (_killStatsBoostEnabled) {
        ApplyKillStatsBoostToCurrentAttack();
        _processedKillsThisAttack.Clear();
    }
    // Must follow the stats boost, since the lifetime uses the final duration. A 5 s beam gives 6
    // s, which covers the 0.5 s cast and leaves 0.5 s over.
    SpawnEffect(_startEffectTemplate.Get(), StartPosition(), _laserStartPoint.Get(),
                _lineDuration + kCastEffectExtraLifetime);
    bool cancelled = false;
    try {
        co_await engine::DelayMs(kCastMs, token);
        co_await RunActivePhase(token);
    } catch (const engine::TaskCanceled&) {
        cancelled = true;
    } catch (...) {
        // Any other failure still releases the attack state and starts the cooldown before it
        // travels on; otherwise _isLightningActive would stay set and the unit could not attack
        // again.
        CloseAttack(generation, true);
        throw;
    }
    // The token is asked as well, because the active loop can also end through its own condition
    // without throwing.
    CloseAttack(generation, cancelled || token.IsCancelled());
}

// From "Attack_Active" to the end of the duration; a cancellation leaves through its waits.
engine::Task<> DragoonController::RunActivePhase(engine::CancelToken token) {
    // A guard object, so the beams are removed on a normal end, a cancellation and any other
    // exception alike.
    struct ClearBeams {
        DragoonController* self;
        ~ClearBeams() { self->ClearAllBeams(); }
    } clearBeams{this};

    SetAnimationState("Attack_Active");
    StartAttackLoopSoundTimer(token).Forget();
    CreateAllBeams();
    const double start = engine::Time::GameTime();
    // _lineDuration is read on every pass, so a change during the attack moves its end. The limit
    // is tested between ticks, and a tick already begun is played out.
    while (engine::Time::GameTime() - start < _lineDuration && !token.IsCancelled()) {
        if (!IsValid(_currentTarget)) {
            EnemyRef candidate = FindBestTarget();
            if (candidate && candidate != _currentTarget) {
                co_await MoveLaserToTarget(candidate);
                // The enemy can die while the beam swings towards it. The loop then looks for
                // another at once, without a hit or a pause.
                if (!IsValid(candidate)) continue;
            }
        }
        // Reached when no enemy was found, or when the move could not take the target because
        // there is no line. Waiting one interval here keeps the loop from spinning without a
        // pause.
        if (!IsValid(_currentTarget)) {
            _currentTarget = {};
            co_await engine::DelayMs(engine::WholeMilliseconds(_chainDelay), token);
            continue;
        }
        HitWithAllBeams(_currentTarget.Get());
        const Interval interval = co_await WatchIntervalAsync(token);
        if (interval.moveTo) co_await MoveLaserToTarget(interval.moveTo);
        // The watch returns early when it found a replacement, and the remainder is made up here.
        // With an interval of 0.2 s and a switch after 0.05 s, 150 ms are still waited; the swing
        // comes on top of that.
        if (interval.elapsed < _chainDelay)
            co_await engine::DelayMs(engine::WholeMilliseconds(_chainDelay - interval.elapsed), token);
    }
}

// The main beam goes first because CreateSingleLaser calls ClearCurrentLaser, which also removes
// the auxiliary and refraction beams. Created earlier, an auxiliary beam would be wiped again.
void DragoonController::CreateAllBeams() {
    CreateSingleLaser();
    if (_auxiliaryLaserEnabled) CreateAuxiliaryLaser();
    TryCreateChipAuxiliaryLasers();
    CreateSkillExtraLasersIfActive();
    CreateRelicExtraLaserIfActive();
}

// The refraction beams have no call of their own here, as ClearCurrentLaser takes them along.
void DragoonController::ClearAllBeams() {
    ClearCurrentLaser();
    if (_auxiliaryLaserEnabled) ClearAuxiliaryLaser();
    ClearChipAuxiliaryLasers();
    ClearSkillExtraLasers();
    ClearRelicExtraLaser();
}

void DragoonController::HitWithAllBeams(BaseEnemyController* target) {
    ApplyDamageToTarget(target);
    OnMainLaserHitForPenetratingSkill(target);
    ApplyRefractionDamageToAllTargets();
    if (_auxiliaryLaserEnabled) ProcessAuxiliaryLaserImmediate(target);
    ProcessChipAuxiliaryLasersImmediate(target);
    ProcessSkillExtraLasersImmediate(target);
    ProcessRelicExtraLaserImmediate(target);
}

// The target is watched on every poll, and a dead one is replaced at once; so is the auxiliary
// beam's. Each poll adds the game time that really passed, so the pace holds at any game speed.
engine::Task<DragoonController::Interval> DragoonController::WatchIntervalAsync(engine::CancelToken token) {
    Interval interval;
    while (interval.elapsed < _chainDelay && !token.IsCancelled()) {
        if (!IsValid(_currentTarget)) {
            EnemyRef candidate = FindBestTarget();
            if (candidate && candidate != _currentTarget) {
                // Emptied so that the caller's move sets the new target. With no candidate the
                // polling goes on, and an enemy that appears later in the interval is still picked
                // up.
                _currentTarget = {};
                interval.moveTo = candidate;
                co_return interval;
            }
        }
        if (_auxiliaryLaserEnabled && _auxiliaryLaser && _auxiliaryLaser->target &&
            !IsValid(_auxiliaryLaser->target)) {
            EnemyRef main = _currentTarget ? _currentTarget : FindBestTarget();
            if (main) {
                EnemyRef next = FindAuxiliaryTarget(main.Get());
                if (next && next != _auxiliaryLaser->target) {
                    // The test above needs a non-empty target, so emptying it stops the next poll
                    // from ordering the same move again while the beam has none.
                    _auxiliaryLaser->target = {};
                    MoveAuxiliaryLaserToTargetAsync(next);
                }
            }
        }
        const double before = engine::Time::GameTime();
        co_await engine::DelayMs(kPollMs, token);
        interval.elapsed += static_cast<float>(engine::Time::GameTime() - before);
    }
    co_return interval;
}

// Runs however the attack ended. A cancelled attack starts no chip extra attack: a stopped unit
// must not fire again on its own. An attack that a newer one replaced leaves the newer one's state
// alone.
void DragoonController::CloseAttack(uint64_t generation, bool cancelled) {
    // Counted before the generation test, so a cancelled or replaced attack counts too.
    IncrementAttackCounter();
    if (generation != _attackGeneration) return;
    // Has to be cleared before the extra attacks are requested, because AttackTarget returns at
    // once while it is set.
    _isLightningActive = false;
    ApplyCooldownAfterChainLightning();
    StopAttackLoopSound();
    SetAnimationState("Idle");
    if (!cancelled && !IsDestroyed()) TryTriggerAdditionalAttacks();
}

void DragoonController::TryTriggerAdditionalAttacks() {
    // The spacing equals a cast plus a beam phase: a 5 s duration gives 5000 + 500 = 5500 ms. It
    // uses the duration of the attack that has just closed, kill boost included.
    const int32_t spacing = engine::WholeMilliseconds(_lineDuration) + kExtraAttackSpacingMs;
    unit_pattern::RunChipExtraAttacks(
        engine::Ref<DragoonController>(this),
        {{EChipEffectType::AdditionalAttackOnAttack, kExtraAttackWaitMs, spacing}})
        .Forget();
}

// True means that a living target was handed to AttackTarget, which still declines by itself if
// another attack is running.
bool DragoonController::PerformChipExtraAttack() {
    EnemyRef target = FindBestTarget();
    if (!target || !target->IsAlive()) return false;
    AttackTarget(target.Get());
    return true;
}

bool DragoonController::IsValid(const EnemyRef& enemy) const {
    BaseEnemyController* e = enemy.Get();
    return e && NodeActive(e) && e->IsAlive();
}

engine::Vec2 DragoonController::StartPosition() const {
    return _laserStartPoint ? _laserStartPoint->Position() : GetNode()->Position();
}

UnitController::EnemyRef DragoonController::FindBestTarget() {
    // Once the source is cancelled, the search returns nothing until AttackTarget renews it. A
    // stopped unit therefore finds no target for a chip extra attack either.
    if (!IsAlive() || !_hasAttackSource || _chainLightningCancellationTokenSource->IsCancelled()) return {};
    if (!GetDetectionManager()) return {};
    const engine::Vec2 origin = StartPosition();
    if (EnemyRef best =
            GetPriorityTargetFieldAware(BaseRange, CanDetectStealth(), GetPriorityTargetSetting(), origin))
        return best;
    // Used when the priority search comes back empty. It has its own fixed range, so with a
    // BaseRange below 15 the beam can reach further here than its first choice would allow.
    return GetNearestEnemyFieldAware(kNearestFallbackRange, CanDetectStealth(), origin);
}

void DragoonController::ApplyDamageToTarget(BaseEnemyController* target) {
    if (!target || !target->IsAlive()) return;
    // Holds a checked reference beside the raw pointer, because the hit below may remove the
    // enemy.
    EnemyRef held(target);
    float modifier = _additionalDamageMultiplier;
    if (_damageStackEnabled) {
        if (held != _previousTarget) {
            // A new target restarts the stack unless the target-switch card is on; with it, the
            // multiplier carries over to the next enemy.
            if (!_targetSwitchDamageStackEnabled) _currentDamageMultiplier = 1;
            _previousTarget = held;
        }
        // Bonuses add up instead of multiplying: a card bonus of 0.2 and a stack of 1.3 give 0.2 +
        // 0.3 = 0.5.
        modifier = _additionalDamageMultiplier + (_currentDamageMultiplier - 1);
    }
    const DamageResult result = CalculateCurrentDamage(modifier, 0, target->Position());
    const float relicFactor = GetRelicDualStrikeDamageMultiplier(target);
    const bool wasAlive = target->IsAlive();
    target->TakeDamage(result.finalDamage * relicFactor, UnitRace(), result.isCritical, EUnitType::Dragoon,
                       {});
    // Raised after the hit, so each hit uses the stack built by those before it. With a cap of 1.5
    // and an increment of 0.2, 1.4 becomes 1.5 and stays there.
    if (_damageStackEnabled)
        _currentDamageMultiplier =
            std::min(_currentDamageMultiplier + _damageStackIncrement, _maxDamageMultiplier);
    // Past this point the raw pointer is used again, so an enemy that the hit removed ends the
    // method here.
    if (!held) return;
    if (wasAlive && !target->IsAlive() && _killStatsBoostEnabled) RecordKillForStatsBoost(target);
    // The card effects need a living target, while the calls after them also receive one that was
    // just killed; TryApplyMaxHealthReductionOnParalysis turns it away itself.
    if (target->IsAlive()) ApplyCardEffects(target);
    TryCreateRefractionOnSlow(target);
    TryApplyMaxHealthReductionOnParalysis(target);
    TryApplyRelicExtraHit(target, target->Position());
}

// ---- the main beam ----------------------------------------------------------------------------------

void DragoonController::CreateSingleLaser() {
    if (!_laserLineTemplate) return;
    ClearCurrentLaser();
    _currentLaser = TakeLine();
    if (!_currentLaser) return;
    // The end starts at the muzzle, which is how SwingMainBeam recognises the first swing and
    // shortens it.
    _currentLaserEndPos = StartPosition();
    _currentSignedWave = RandomWaveSign();
}

engine::Task<> DragoonController::MoveLaserToTarget(EnemyRef target) {
    if (!_currentLaser || !IsValid(target)) co_return;
    // Set before the swing, not after it, so that the watch and the Update methods already see the
    // new target while the beam is on its way.
    _currentTarget = target;
    _currentTargetVersion = target->SpawnVersion();
    const engine::Vec2 from = StartPosition();
    // Old tweens are stopped first; two running swings would both write the end position and the
    // wave.
    SafeKillSequence(_laserMoveSequence);
    SafeKillSequence(_effectMoveSequence);
    if (!_currentLaser->Enabled()) {
        _currentLaser->SetEnabled(true);
        CreateConnectEffectAtTarget(target->Position());
    }
    engine::Tween* beamTween = SwingMainBeam(target, from);
    // Beam and effect move at the same time, so waiting for one and then the other lasts as long
    // as the longer of the two.
    std::optional<engine::Task<>> effectDone;
    if (engine::Tween* effectTween = SlideConnectEffect(target)) effectDone = effectTween->AsTask();
    co_await beamTween->AsTask();
    if (effectDone) co_await *effectDone;
    if (!IsValid(target)) {
        // Cleared only if it is still this enemy, as the field may have changed during the wait.
        if (_currentTarget == target) _currentTarget = {};
        co_return;
    }
    if (_branchLimit > 0) CreateRefractionLasers(target.Get());
}

// The beam's end swings from where it is to the target, its wave turning toward the side that
// suits the new line; the first swing from the muzzle is quicker.
engine::Tween* DragoonController::SwingMainBeam(const EnemyRef& target, engine::Vec2 from) {
    const engine::Vec2 endStart = _currentLaserEndPos;
    const float newWave = CalculateOptimalWaveDirection(from, target->Position());
    const float startWave = _currentSignedWave;
    // Despite its name, _laserMoveSpeed is a duration: 0.1 means a swing of 0.1 s, or 0.08 s from
    // the muzzle. A larger value is slower.
    const float moveTime = engine::Vec2::Distance(endStart, StartPosition()) < kNearStart
                               ? _laserMoveSpeed * kFirstMoveFactor
                               : _laserMoveSpeed;
    const LineRef line = _currentLaser;
    engine::Tween* beamTween = engine::Tweens::To<float>(
        this, [] { return 0.0f; },
        [this, line, target, endStart, startWave, newWave, from](const float& p) {
            // If the target dies on the way, the beam stops where it is while the tween runs out,
            // so MoveLaserToTarget still gets its end.
            if (!line || !target || !target->IsAlive()) return;
            // The target's position is read anew at each step, so the beam lands on a moving
            // enemy. The wave is blended the same way: from -0.9 to 1.1 it is 0.1 halfway, so the
            // bow flattens before it turns over.
            _currentLaserEndPos = endStart + (target->Position() - endStart) * p;
            _currentSignedWave = startWave + (newWave - startWave) * p;
            UpdateLineRenderer(line.Get(), from, _currentLaserEndPos, _currentSignedWave);
        },
        1.0f, moveTime);
    beamTween->SetEase(engine::Ease::OutQuad);
    _laserMoveSequence = engine::Ref<engine::Tween>(beamTween);
    return beamTween;
}

// The connect effect slides after the beam unless it is already on the target; null when it
// stays.
engine::Tween* DragoonController::SlideConnectEffect(const EnemyRef& target) {
    const bool slides =
        _currentConnectEffect &&
        engine::Vec2::Distance(_currentConnectEffect->Position(), target->Position()) > kEffectSnapDistance;
    // An effect that CreateConnectEffectAtTarget has just placed on the target is at distance 0
    // and takes this way out.
    if (!slides) return nullptr;
    const NodeRef effect = _currentConnectEffect;
    const engine::Vec2 effectStart = effect->Position();
    engine::Tween* effectTween = engine::Tweens::To<float>(
        this, [] { return 0.0f; },
        [effect, target, effectStart](const float& p) {
            if (!effect || !target || !target->IsAlive()) return;
            effect->SetPosition(effectStart + (target->Position() - effectStart) * p);
        },
        1.0f, _effectMoveSpeed);
    effectTween->SetEase(engine::Ease::OutQuad);
    _effectMoveSequence = engine::Ref<engine::Tween>(effectTween);
    return effectTween;
}

void DragoonController::CreateConnectEffectAtTarget(engine::Vec2 position) {
    if (!_connectEffectTemplate) return;
    if (_currentConnectEffect) ReturnToConnectEffectPool(_currentConnectEffect.Get());
    _currentConnectEffect = TakeConnectEffect(position);
}

void DragoonController::UpdateCurrentLaser() {
    if (!_currentLaser || !_currentLaser->Enabled() || !_currentTarget) return;
    if (!_currentTarget->IsAlive()) {
        _currentTarget = {};
        return;
    }
    // While the swing runs, its tween owns the line; drawing here as well would snap the end onto
    // the target. Afterwards this keeps beam and effect on a moving enemy.
    if (!IsTweenRunning(_laserMoveSequence)) {
        UpdateLineRenderer(_currentLaser.Get(), StartPosition(), _currentTarget->Position(),
                           _currentSignedWave);
        if (_currentConnectEffect) _currentConnectEffect->SetPosition(_currentTarget->Position());
    }
}

// Tweens go first because their setters still write to the line and the effect. Both nodes are
// then destroyed and the references emptied, so a second call finds nothing to remove and a new
// attack has to take a new line.
void DragoonController::ClearCurrentLaser() {
    SafeKillSequence(_laserMoveSequence);
    SafeKillSequence(_effectMoveSequence);
    if (_currentLaser) {
        _currentLaser->SetEnabled(false);
        _currentLaser->GetNode()->Destroy();
    }
    _currentLaser = {};
    if (_currentConnectEffect) _currentConnectEffect->Destroy();
    _currentConnectEffect = {};
    _currentTarget = {};
    ClearRefractionLasers();
    if (_auxiliaryLaserEnabled) ClearAuxiliaryLaser();
    CleanupDeadTargetsFromTracking();
}

void DragoonController::Update() {
    UnitController::Update();
    UpdateCurrentLaser();
    if (_auxiliaryLaserEnabled) UpdateAuxiliaryLaser();
    UpdateChipAuxiliaryLasers();
    UpdateRefractionLasers();
    UpdateSkillExtraLasers();
    UpdateRelicExtraLaser();
}

// A bow that leans away from the middle of the field, with a little random strength.
float DragoonController::CalculateOptimalWaveDirection(engine::Vec2 from, engine::Vec2 to) {
    const engine::Vec2 toward = to - from;
    const float length = toward.Length();
    const engine::Vec2 d = length > kShortestDirection ? toward / length : engine::Vec2{};
    const engine::Vec2 midpoint = (from + to) * 0.5f;
    const float midLength = midpoint.Length();
    const engine::Vec2 c = midLength > kShortestDirection ? -midpoint / midLength : engine::Vec2{};
    // The sign tells on which side of the beam the field's middle, the origin, lies. From (-1,2)
    // to (1,2), d is (1,0), c is (0,-1) and v is 1, so the wave is positive; the same line at y =
    // -2 gives -1 and a negative wave. A zero-length beam, or one centred on the origin, gives 0
    // and takes the negative side.
    const float v = d.y * c.x - d.x * c.y;
    const float r = engine::Random::Global().Range(kWaveJitterMin, kWaveJitterMax);
    return v > 0 ? r : -r;
}

// ---- sounds, animation, effects ---------------------------------------------------------------------

void DragoonController::PlayAttackStartSound() { AudioUtils::RequestPlaySFX("DragoonAttack", 1, 1); }

// Started without being awaited, so it swallows its own cancellation. The loop plays for whatever
// the beam has left after 5 s: a 6.5 s duration leaves 1.5 s, and one of 5 s or less gets no loop.
engine::Task<> DragoonController::StartAttackLoopSoundTimer(engine::CancelToken token) {
    try {
        co_await engine::DelayMs(engine::WholeMilliseconds(kLoopSoundDelaySeconds), token);
        const float rest = _lineDuration - kLoopSoundDelaySeconds;
        if (!_isLightningActive || token.IsCancelled() || rest <= 0) co_return;
        _attackLoopAudioSource = co_await AudioUtils::PlaySFXLoop("DragoonAttackLoop", rest, 1, 1);
    } catch (const engine::TaskCanceled&) {
    }
}

void DragoonController::StopAttackLoopSound() {
    PooledAudioSource* source = _attackLoopAudioSource.Get();
    if (!source || !_attackLoopAudioSource.IsPlaying()) return;
    const SfxHandle handle = _attackLoopAudioSource;
    // The field is emptied before the fade and the copied handle does the final stop, so a new
    // attack can store its own loop meanwhile without the old fade ending it.
    _attackLoopAudioSource = {};
    // The fade outlives a unit that goes with its scene: it holds the sound, not the unit.
    engine::Tweens::To<float>(
        source, [source] { return source->Volume(); }, [source](const float& v) { source->SetVolume(v); },
        0.0f, kLoopSoundFadeSeconds)
        ->OnComplete(source, [handle] { handle.Stop(); });
}

void DragoonController::SetAnimationState(std::string_view trigger) {
    if (!_animator) return;
    if (trigger != "Idle" && trigger != "Attack_Cast" && trigger != "Attack_Active") return;
    try {
        _animator->SetTrigger(trigger);
    } catch (const std::exception&) {
        // A look without the trigger keeps playing what it plays.
    }
}

void DragoonController::SpawnEffect(engine::Node* effectTemplate, engine::Vec2 position, engine::Node* parent,
                                    float lifetime) {
    if (!effectTemplate) return;
    engine::Node* effect = effectTemplate->Clone(parent);
    effect->SetPosition(position);
    effect->SetLocalRotation(0);
    effect->SetActive(true);
    if (auto* particles = effect->GetComponentInChildren<engine::ParticleEmitter>()) particles->Play();
    // Nobody keeps a reference to the clone, so this delayed call is what ends it.
    engine::Tweens::DelayedCall(effect, lifetime, [effect] { effect->Destroy(); });
}

// ---- stopping ---------------------------------------------------------------------------------------

// The cooldown starts at once, so that the unit cannot start again before its cancelled attack
// wakes to close.
void DragoonController::OnForceStop() {
    _chainLightningCancellationTokenSource->Cancel();
    // Asked before the flag is cleared. A unit stopped between attacks keeps the cooldown it
    // already has instead of starting a full one.
    if (_isLightningActive) ApplyCooldownAfterChainLightning();
    _isLightningActive = false;
    SafeKillSequence(_laserMoveSequence);
    SafeKillSequence(_effectMoveSequence);
    if (_auxiliaryLaser) {
        SafeKillSequence(_auxiliaryLaser->moveSequence);
        SafeKillSequence(_auxiliaryLaser->effectSequence);
    }
    for (RefractionBeam& beam : _refractionLasers) SafeKillSequence(beam.sequence);
    ClearCurrentLaser();
    ClearAuxiliaryLaser();
    ClearChipAuxiliaryLasers();
    ClearRefractionLasers();
    ClearSkillExtraLasers();
    ClearRelicExtraLaser();
    // Forgets which enemies have had a mini blizzard, so after a stop the same enemy can receive
    // another.
    _miniBlizzardCreatedTargets.Clear();
    _currentDamageMultiplier = 1;
    _previousTarget = {};
    StopAttackLoopSound();
    UnitController::OnForceStop();
}

void DragoonController::OnDestroy() {
    _chainLightningCancellationTokenSource->Cancel();
    UnitController::OnDestroy();
    SafeKillSequence(_laserMoveSequence);
    SafeKillSequence(_effectMoveSequence);
    ClearCurrentLaser();
    ClearAuxiliaryLaser();
    ClearChipAuxiliaryLasers();
    ClearRefractionLasers();
    ClearSkillExtraLasers();
    ClearRelicExtraLaser();
    // The clears above deal with the beams in use; the idle nodes in the two pools still belong to
    // this unit and go with it.
    for (NodeRef& node : _lineRendererPool)
        if (node) node->Destroy();
    for (NodeRef& node : _connectEffectPool)
        if (node) node->Destroy();
    _lineRendererPool.clear();
    _connectEffectPool.clear();
}

}  // namespace cb
