// The Archon's own life: identity, set-up from its row, the attack from cast to cooldown, the
// straight segments that grow and follow the hero's aim, the cooldown clock, the geometry the
// other lasers share, presentation, the card hooks and the tear-down.
#include "battle/units/archon/archon_controller.h"

#include <cmath>
#include <limits>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/game_clock.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "battle/units/archon/archon_direction.h"
#include "battle/units/beam_line_look.h"
#include "battle/units/unit_pattern.h"
#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/app/time.h"
#include "engine/math/angles.h"
#include "engine/math/squared_reach.h"
#include "engine/physics/physics.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/skins/unit_skin_manager.h"
#include "services/audio/audio_utils.h"

namespace cb {

// Runs the attack as a coroutine: the per-frame check or the base's ExecuteAttack reaches
// AttackTarget, which starts StartLaser; that casts, hands over to FireLasers, waits out the laser
// and only then starts the cooldown. _isLaserActive is up from cast to end and keeps a second
// attack from overlapping the first. Straight segments are entries in _activeLasers, shared by the
// tasks that grow them and by the per-frame pass that re-aims and expires them. Set-up writes the
// row's values first and lets buffs, chips and relics multiply them afterwards, so that order must
// hold.
REGISTER_COMPONENT(ArchonController, "_laserStartPoint _animationController");

namespace {

constexpr int kCastMs = 300;
// The start effect is asked for at the beginning of the cast, not of the laser. The extra 0.5 s
// therefore covers the 0.3 s cast and leaves about 0.2 s after the laser ends.
constexpr float kStartEffectExtraSeconds = 0.5f;
// A segment that begins within this distance of the start point is taken to leave the Archon
// itself, and so turns with the aim.
constexpr float kFollowDistance = 0.1f;
constexpr float kMinPathLength = 0.1f;
// Lower bounds for the card hooks, so that repeated reductions never bring a value to zero or
// below.
constexpr float kMinCooldown = 0.1f;
constexpr float kMinInterval = 0.01f;
constexpr float kMinDuration = 0.1f;
constexpr float kMinDebuffMultiplier = 0.1f;
constexpr float kMinDamageMultiplier = 0.01f;
constexpr float kAuxiliaryAngleStep = 10;
// A cosine: enemies up to about 45 degrees to either side of a direction count as lying in it.
constexpr float kDirectionDotLimit = 0.7f;
constexpr int32_t kAncientCooldownBuff = 100017;
constexpr int32_t kZeusCooldownBuff = 100002;
constexpr int32_t kDurationBuff = 100022;
constexpr int32_t kSnowmanWidthBuff = 100023;
constexpr int32_t kZeusWidthBuff = 100003;
constexpr float kZeusCooldownDurationFactor = 0.75f;
constexpr float kZeusWidthCooldownFactor = 1.25f;
constexpr int32_t kExtraAttackWaitMs = 500;
constexpr int32_t kExtraAttackSpacingMs = 500;

// An empty handle counts as not living, so a list entry can be tested without a check of its own.
bool Living(const UnitController::EnemyRef& enemy) { return enemy && enemy->IsAlive(); }

}  // namespace

EUnitRaceType ArchonController::UnitRace() const {
    // Until a row has been taken there is no race to read, and Human is the answer.
    return _archonData ? _archonData->unitRaceType : EUnitRaceType::Human;
}

// The base asks its cooldown through a query that caches its services, hence the cast.
bool ArchonController::CanAttack() const {
    // The laser flag is needed beside the cooldown test: _lastFireTime moves only when a laser
    // ends, so during the laser the old cooldown would still read as elapsed.
    return IsAlive() && !_isLaserActive && IsInitialized &&
           const_cast<ArchonController*>(this)->CanAttackNow();
}

bool ArchonController::CanAttackNow() {
    // Acceleration scales the elapsed time, not the cooldown: with a cooldown of 6 s and an
    // acceleration of 1.5, the Archon is ready after 4 s, as 4 * 1.5 = 6.
    return BaseCooldown <= (Now() - _lastFireTime) * GetCooldownAcceleration();
}

// ---- set-up -----------------------------------------------------------------------------------------

void ArchonController::Awake() {
    UnitController::Awake();
    // An animator assigned by the template wins; the node's own is only the fallback.
    if (!_animationController)
        _animationController = engine::Ref<engine::Animator>(GetNode()->GetComponent<engine::Animator>());
    _laserLineTemplate = NodeRef(PrefabLibrary::Load(_laserLineTemplatePath));
    _connectEffectTemplate = NodeRef(PrefabLibrary::Load(_connectEffectTemplatePath));
    _startEffectTemplate = NodeRef(PrefabLibrary::Load(_startEffectTemplatePath));
}

// The Archon keeps the unit skin's look out of its own animation: only the base start behaviour.
void ArchonController::Start() { StartBehavior(); }

engine::Task<> ArchonController::InitializeAsync(UnitRow unitData, int32_t slotIndex) {
    const ArchonDataSO* row = unitData.As<ArchonDataSO>();
    // A row of another unit's type ends the set-up here, before the base has been initialised.
    if (!row) co_return;
    // The unit keeps its own copy, made before the first co_await, so later reads do not depend on
    // the caller's row.
    _archonData = std::make_shared<ArchonDataSO>(*row);
    co_await InitializeBase(slotIndex);
    co_await InitializeUnitSpecific(unitData);
}

engine::Task<> ArchonController::InitializeUnitSpecific(UnitRow) {
    // Has to come before ApplyArchonRow, whose chip step multiplies this factor; set later, it
    // would wipe out the chips' share.
    if (VanguardStagePlayService::IsVanguardMode()) _debuffDurationMultiplier = 1;
    CalculateBaseDamage(1, 0);
    if (_archonData) ApplyArchonRow(*_archonData);
    _ruptureEffectChance = 0;
    FindLaserLayers();
    SetupComponents();
    // Needs BaseRange, which ApplyArchonRow has just taken from the row.
    if (DetectionManager* detection = GetDetectionManager()) detection->UpdateMaxDetectionRange(BaseRange);
    InitializeSkinSkills();
    co_return;
}

// The row's values, as the horde buffs, upgrades, chips and relics change them.
void ArchonController::ApplyArchonRow(const ArchonDataSO& row) {
    // Cooldown, range, line duration, damage interval and width are assigned afresh before
    // anything multiplies them, so a second set-up does not stack the buffs on these values.
    BaseCooldown = row.cooldown;
    BaseRange = row.range;
    // Follows the assignment of BaseCooldown, which it scales in place. Its result is passed on
    // because Zeus's cooldown buff also costs line duration.
    const bool zeusCooldown = ApplyCooldownBuffs().has_value();
    _laserLength = 20;
    ApplyLineDuration(row, zeusCooldown);
    _maxReflections = row.maxBounceCount;
    _reflectionDelay = 0.05f;
    _damageInterval = row.damageInterval;
    // Works on the interval just read from the row, so it cannot move above that line.
    ApplyRelicDamageIntervalReduction();
    _sweepingLaserCount = 0;
    ApplyLaserWidth(row);
}

// The ancient horde's cooldown buff, then Zeus's. Zeus's buff, when there is one, also shortens the
// line, so it is returned.
std::optional<int32_t> ArchonController::ApplyCooldownBuffs() {
    using unit_pattern::ActiveHordeBuffPercent;
    if (auto v = ActiveHordeBuffPercent(kAncientCooldownBuff, HordeBuffEffectType::AncientTypeCooldown))
        BaseCooldown *= horde_buffs::CooldownFactor(*v);
    const std::optional<int32_t> zeusCooldown =
        ActiveHordeBuffPercent(kZeusCooldownBuff, HordeBuffEffectType::ZeusCooldown);
    if (zeusCooldown && *zeusCooldown >= 1) BaseCooldown *= horde_buffs::CooldownFactor(*zeusCooldown);
    return zeusCooldown;
}

// How long a line lasts: the upgraded row value, Zeus's and the duration buff's factors, the chips'
// seconds; the chips lengthen the debuffs too.
void ArchonController::ApplyLineDuration(const ArchonDataSO& row, bool zeusCooldown) {
    // The order matters, as the chips' seconds come last and are not scaled. A 2 s line with
    // Zeus's buff is 1.5 s, a duration buff of 20 makes it 1.8 s, and 0.5 s from chips makes it
    // 2.3 s.
    _lineDuration = unit_pattern::UpgradeParameterOr(EUnitType::Archon, "duration", row.duration);
    if (zeusCooldown) _lineDuration *= kZeusCooldownDurationFactor;
    if (auto v = unit_pattern::ActiveHordeBuffPercent(kDurationBuff, HordeBuffEffectType::ZeusDragonDuration);
        v && *v >= 1)
        _lineDuration *= 1 + static_cast<float>(*v) / 100;
    if (auto chips = Managers::Find<ChipEffectManager>()) {
        const float seconds =
            chips->GetTotalEffectValue(EUnitType::Archon, EChipEffectType::ArchonDurationSeconds, IsOpponent);
        if (seconds > 0) _lineDuration += seconds;
        const float percent = chips->GetTotalEffectValue(
            EUnitType::Archon, EChipEffectType::ArchonDebuffDurationPercent, IsOpponent);
        // Multiplies what is there: a factor of 1 with 30 percent from chips becomes 1.3.
        if (percent > 0) _debuffDurationMultiplier *= 1 + percent / 100;
    }
}

// The row's width, widened by the snowman's and Zeus's width buffs; Zeus's slows the cooldown.
void ArchonController::ApplyLaserWidth(const ArchonDataSO& row) {
    using unit_pattern::ActiveHordeBuffPercent;
    // The two buffs multiply each other: a width of 0.5 with a snowman buff of 20 and a Zeus buff
    // of 50 becomes 0.5 * 1.2 * 1.5 = 0.9.
    _laserWidth = row.width;
    if (auto v = ActiveHordeBuffPercent(kSnowmanWidthBuff, HordeBuffEffectType::ZeusSnowmanWidth);
        v && *v >= 1)
        _laserWidth *= 1 + static_cast<float>(*v) / 100;
    if (auto v = ActiveHordeBuffPercent(kZeusWidthBuff, HordeBuffEffectType::ZeusWidth); v && *v >= 1) {
        _laserWidth *= 1 + static_cast<float>(*v) / 100;
        // The price of Zeus's width is fixed, whatever the buff's percentage: a cooldown of 4 s
        // becomes 5 s.
        BaseCooldown *= kZeusWidthCooldownFactor;
    }
}

// The first line reflects off the walls, its reflections off the bunker too.
void ArchonController::FindLaserLayers() {
    engine::PhysicsLayers& layers = engine::Physics::World().Layers();
    _firstLaserReflectMask = layers.Mask({"Wall"});
    _reflectionLaserReflectMask = layers.Mask({"Wall", "Base"});
    _enemyLayer = layers.Find("Enemy").value_or(-1);
    // Without an Enemy layer the index stays -1 and no mask is built from it.
    if (_enemyLayer != -1) _enemyLayerMask = engine::LayerMask::Of(_enemyLayer);
}

void ArchonController::SetupComponents() {
    UnitController::SetupComponents();
    // Puts the start point on its parent's origin, so lasers leave from there whatever offset the
    // template gave it.
    if (_laserStartPoint) _laserStartPoint->SetLocalPosition({0, 0});
    if (_animationController) SetIdleState();
    // Relies on Awake having loaded the default line template, which an equipped skin may now
    // replace.
    ValidateTemplateAssignments();
    _effectManager = Managers::Find<EffectManager>();
}

// Swaps in the equipped skin's projectile as the laser line. With no skin manager, no path, an
// empty path or a prefab that does not load, the template from Awake stays, so a skin can never
// leave the Archon without its line.
void ArchonController::ValidateTemplateAssignments() {
    auto skins = Managers::Find<UnitSkinManager>();
    if (!skins) return;
    std::optional<std::string> path = skins->GetEquippedSkinProjectilePrefabPath(EUnitType::Archon);
    if (!path || path->empty()) return;
    if (engine::Node* skinned = PrefabLibrary::Load(*path)) _laserLineTemplate = NodeRef(skinned);
}

// ---- the attack -------------------------------------------------------------------------------------

void ArchonController::ExecuteAttack(BaseEnemyController* target) {
    if (!CanAttack() || !CanAttackNow() || _isLaserActive) return;
    CurrentState = EUnitState::Attacking;
    NotifyAttackToHordeDungeon();
    // The target only passes through: AttackTarget ignores it and fires along the hero's aim.
    AttackTarget(target);
}

// The Archon fires whenever it is ready and any enemy is in range, with or without a target of
// the base's choice.
void ArchonController::UpdateUnitSpecific() {
    // The cheap tests come first, as this runs repeatedly and the search for enemies in range is
    // the costlier part.
    if (!CanAttack() || _isLaserActive || !GetDetectionManager()) return;
    if (!GetEnemiesInRangeFieldAware(BaseRange, CanDetectStealth()).empty()) AttackTarget(nullptr);
}

engine::Vec2 ArchonController::AimDirection() const { return archon::UnitOrZero(GetMarineGunDirection()); }

// Starts one laser if any enemy is in range, whoever the target is. With the multi-attack skill
// the counter goes 1, 2, 3, and the fourth attack resets it to 0 and marks itself for the extra
// lasers. Chip extra attacks call StartLaser directly and so do not count.
void ArchonController::AttackTarget(BaseEnemyController*) {
    if (_isLaserActive || !GetDetectionManager()) return;
    if (GetEnemiesInRangeFieldAware(BaseRange, CanDetectStealth()).empty()) return;
    if (_hasMultiAttackSkill && ++_attackCounter > 3) {
        _attackCounter = 0;
        _pendingMultiAttackLasers = true;
    }
    StartLaser(AimDirection()).Forget();
}

// The cast: the laser's time is set, what the last one hit forgotten, the start effect shown.
void ArchonController::BeginCast() {
    SetCastingState();
    _isLaserActive = true;
    // A copy for this attack: a card that changes _lineDuration while the laser is on affects the
    // next attack, not the lifetime of the segments already out.
    _currentLaserDuration = _lineDuration;
    _hitEnemies.clear();
    _hitEnemiesThisFrame.clear();
    // Segments without a duration of their own are timed by _currentLaserDuration, so leftovers
    // are removed rather than given the new attack's time.
    ClearAllActiveLasers();
    SpawnEffect(_startEffectTemplate.Get(), _currentLaserDuration + kStartEffectExtraSeconds);
}

// The main laser with its damage, flashlight and sweeping lasers (while the laser is still on),
// the auxiliary lasers fanned out to either side in turn, and a skin skill's lasers.
void ArchonController::FireLasers(engine::Vec2 start, engine::Vec2 direction) {
    if (_isLaserActive) {
        SetAttackingState();
        PlayAttackSound();
        // The damage loop and each laser are tasks of their own that run side by side; FireLasers
        // waits for none of them.
        ProcessContinuousDamage().Forget();
        SimulateLaserAsync(start, direction, LaserType::Main).Forget();
        if (_relicFlashlightEnabled) StartRelicFlashlightAsync().Forget();
        for (int32_t i = 0; i < _sweepingLaserCount; ++i) SimulateSweepingLaser(start, direction, i).Forget();
    }
    for (int32_t i = 0; i < _auxiliaryLaserCount; ++i) {
        // Fans out in pairs: i = 0, 1, 2, 3 gives 10, -10, 20 and -20 degrees.
        const float angle =
            (i % 2 == 0 ? kAuxiliaryAngleStep : -kAuxiliaryAngleStep) * static_cast<float>(i / 2 + 1);
        // The angle goes along with the rotated direction because UpdateActiveLasers works the
        // direction out again from the current aim and needs the offset to keep the fan open.
        SimulateLaserAsyncWithAngle(start, direction.Rotated(engine::RadiansOf(angle)), LaserType::Auxiliary,
                                    angle)
            .Forget();
    }
    if (_pendingMultiAttackLasers) {
        // Cleared on use, so one fourth attack fires the skill's lasers once.
        _pendingMultiAttackLasers = false;
        FireSkinSkillLasers(direction);
    }
}

engine::Task<> ArchonController::StartLaser(engine::Vec2 direction) {
    // Chip extra attacks arrive here without passing AttackTarget, so the flag is tested again.
    if (_isLaserActive) co_return;
    const engine::CancelToken destroyed = DestroyToken();
    const int32_t procCount = TryGetProcAuxiliaryLaserCount();
    // Lasers won by chance join the cards' count for this attack only. Every way out subtracts the
    // same number instead of restoring an old total, so a card taken while the laser is on keeps
    // its effect.
    _auxiliaryLaserCount += procCount;
    BeginCast();
    try {
        co_await engine::DelayMs(kCastMs, destroyed);
    } catch (const engine::TaskCanceled&) {
        // Cancelled means the unit is being destroyed: only the count is put back, and neither
        // cooldown nor animation is touched.
        _auxiliaryLaserCount -= procCount;
        co_return;
    }
    // A unit switched off during the cast gives its attack up: the flag drops and the cooldown
    // starts, so it can fire again later.
    if (IsDestroyed() || !GetNode()->ActiveInHierarchy()) {
        AbandonAttack(procCount);
        co_return;
    }
    // The start is read after the cast, so the lasers leave from where the Archon stands now; the
    // direction is the one given when the cast began.
    FireLasers(GetLaserStartPosition(), direction);
    try {
        co_await engine::DelayMs(engine::WholeMilliseconds(_currentLaserDuration), destroyed);
    } catch (const engine::TaskCanceled&) {
        _auxiliaryLaserCount -= procCount;
        co_return;
    }
    // The flag drops before extra attacks are triggered, since StartLaser refuses while it is up.
    _isLaserActive = false;
    // The cooldown counts from the laser's end. With a 1 s laser and a 5 s cooldown, attacks begin
    // at least 0.3 + 1 + 5 = 6.3 s apart.
    ApplyCooldownAfterLaser();
    SetIdleState();
    // Taken off before the extra attacks, each of which rolls its own auxiliary lasers.
    _auxiliaryLaserCount -= procCount;
    TryTriggerAdditionalAttacks();
}

// Ends an attack as a finished laser would, but triggers no extra attacks.
void ArchonController::AbandonAttack(int32_t procCount) {
    _auxiliaryLaserCount -= procCount;
    _isLaserActive = false;
    ApplyCooldownAfterLaser();
    SetIdleState();
}

void ArchonController::TryTriggerAdditionalAttacks() {
    // Leaves room for a whole attack: a 1 s line gives 1500 ms, while cast and laser take 1300 ms.
    // A spacing shorter than that would run into _isLaserActive and the extra attack would be
    // refused.
    const int32_t spacing = engine::WholeMilliseconds(_lineDuration) + kExtraAttackSpacingMs;
    unit_pattern::RunChipExtraAttacks(
        engine::Ref<ArchonController>(this),
        {{EChipEffectType::AdditionalAttackOnAttack, kExtraAttackWaitMs, spacing}})
        .Forget();
}

// Aims at the nearest living enemy instead of along the hero's aim, and returns false when there
// is nothing to fire at. It does not ask for the cooldown, but the laser it starts restarts it on
// ending.
bool ArchonController::PerformChipExtraAttack() {
    DetectionManager* detection = GetDetectionManager();
    if (!detection) return false;
    const std::vector<EnemyRef> enemies = GetEnemiesInRangeFieldAware(BaseRange, CanDetectStealth());
    if (enemies.empty()) return false;
    StartLaser(CalculateOptimalLaserDirection(enemies)).Forget();
    return true;
}

// ---- straight segments ------------------------------------------------------------------------------

engine::Task<> ArchonController::SimulateLaserAsync(engine::Vec2 startPos, engine::Vec2 direction,
                                                    LaserType laserType) {
    co_await ProcessLaserChain(startPos, direction, laserType, true, 0, 0);
}

engine::Task<> ArchonController::SimulateLaserAsyncWithAngle(engine::Vec2 startPos, engine::Vec2 direction,
                                                             LaserType laserType, float angleOffset) {
    co_await ProcessLaserChain(startPos, direction, laserType, true, 0, angleOffset);
}

// One straight segment a laser's length long; the reflection arguments steer nothing.
engine::Task<> ArchonController::ProcessLaserChain(engine::Vec2 currentPos, engine::Vec2 currentDir,
                                                   LaserType laserType, bool, int32_t, float angleOffset) {
    const engine::Vec2 end = currentPos + currentDir * _laserLength;
    if (laserType == LaserType::RelicFan) {
        // Fan lasers have a creation path and a fixed duration of their own, and leave before the
        // main and auxiliary handling below.
        co_await CreateRelicFanLaserSegmentAsync(currentPos, end);
        SpawnConnectEffect(end, RELIC_FLASHLIGHT_DURATION).Forget();
        co_return;
    }
    const LaserType kind = laserType == LaserType::Auxiliary ? LaserType::Auxiliary : LaserType::Main;
    // Resumes only when the line has grown to its end, so the connect effect does not appear ahead
    // of the tip: 20 units at the default speed of 60 take about a third of a second.
    co_await CreateLaserSegmentAsync(currentPos, end, kind, angleOffset);
    ConnectEffectToLaser(end, kind);
}

// Clones the line template and returns its renderer, or an empty handle when there is no template
// or the clone has no LineRenderer. Callers have to test the result.
ArchonController::LineRef ArchonController::MakeLine(float width) {
    if (!_laserLineTemplate) return {};
    engine::Node* node = _laserLineTemplate->Clone();
    node->SetActive(true);
    auto* line = node->GetComponent<engine::LineRenderer>();
    if (!line) {
        // The clone already exists at this point and would stay behind without its line.
        node->Destroy();
        return {};
    }
    // The points are world positions, so the node's own transform must not be applied to them.
    line->useWorldSpace = true;
    line->SetEnabled(true);
    const float templateWidth = line->style.width;
    // A beam look takes its width as a scale of its own: 0.5 over a look width of 0.25 gives 2,
    // and a look without a width keeps 1. A plain line takes the width directly, unless its
    // template width is zero, which stays.
    if (auto* look = node->GetComponent<BeamLineLook>())
        look->SetWidthScale(look->width > 0 ? width / look->width : 1);
    else if (templateWidth > 0)
        line->style.width = width;
    return LineRef(line);
}

// The segment counts for the damage ticks from the moment it is registered, while it grows.
engine::Task<> ArchonController::CreateLaserSegmentAsync(engine::Vec2 start, engine::Vec2 end,
                                                         LaserType laserType, float angleOffset) {
    LineRef line = MakeLine(_laserWidth);
    if (!line) co_return;
    // Two points from the outset, because the growth only moves existing points and skips a line
    // with fewer.
    line->points = {start, start};
    ActiveLaser laser;
    laser.line = line;
    laser.startPos = start;
    laser.endPos = end;
    laser.createdTime = Now();
    laser.laserType = laserType;
    laser.direction = archon::UnitOrZero(end - start);
    laser.length = engine::Vec2::Distance(start, end);
    // Decided once, at creation. Without a start point no segment follows the aim.
    laser.followsArchon =
        _laserStartPoint && engine::Vec2::Distance(start, _laserStartPoint->Position()) < kFollowDistance;
    laser.angleOffset = angleOffset;
    _activeLasers.push_back(std::move(laser));
    co_await AnimateLaserGrowth(line, start, end);
}

// A growing line follows its segment's current ends, so it grows along the hero's aim as it turns.
engine::Task<> ArchonController::AnimateLaserGrowth(LineRef line, engine::Vec2 start, engine::Vec2 end) {
    // With a zero direction both ends coincide and this is 0; the loop is then skipped, so grown /
    // total never divides by zero.
    const float total = engine::Vec2::Distance(start, end);
    float grown = 0;
    // Looks the segment up by its line each time instead of holding a reference, because
    // _activeLasers can grow or lose entries between frames. Once the entry is gone, the original
    // ends serve.
    auto ends = [this, &line, start, end]() -> std::pair<engine::Vec2, engine::Vec2> {
        for (const ActiveLaser& laser : _activeLasers)
            if (laser.line == line) return {laser.startPos, laser.endPos};
        return {start, end};
    };
    while (grown < total && line) {
        const auto [from, to] = ends();
        if (line->points.size() >= 2) {
            line->points[0] = from;
            // The tip is a fraction of the current segment: 6 of 20 units grown puts it 0.3 of the
            // way along, wherever the aim has turned it.
            line->points[1] = from + (to - from) * std::clamp(grown / total, 0.0f, 1.0f);
        }
        grown += _lineGrowthSpeed * engine::Time::Delta();
        co_await engine::NextFrame();
    }
    // The loop stops once grown reaches the total, before drawing that last step, so the full
    // length is set here.
    if (line && line->points.size() >= 2) {
        const auto [from, to] = ends();
        line->points[0] = from;
        line->points[1] = to;
    }
}

// Every segment that starts at the Archon turns with the hero's aim, keeping its angle offset.
void ArchonController::UpdateActiveLasers() {
    const float now = Now();
    const engine::Vec2 origin = GetLaserStartPosition();
    // Walks backwards, so erasing an entry shifts only those already handled.
    for (size_t i = _activeLasers.size(); i-- > 0;) {
        ActiveLaser& laser = _activeLasers[i];
        // A segment with its own duration keeps it; the others share the current attack's.
        const float lifetime = laser.customDuration.value_or(_currentLaserDuration);
        if (!laser.line || now - laser.createdTime > lifetime) {
            if (laser.line) laser.line->GetNode()->Destroy();
            _activeLasers.erase(_activeLasers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Fan lasers, and segments that did not start at the Archon, stay where they were fired.
        if (laser.laserType == LaserType::RelicFan || !laser.followsArchon) continue;
        const engine::Vec2 dir = AimDirection().Rotated(engine::RadiansOf(laser.angleOffset));
        const engine::Vec2 end = origin + dir * laser.length;
        laser.line->points = {origin, end};
        // The stored ends move with the drawn line, since the growth task reads them from here.
        laser.startPos = origin;
        laser.endPos = end;
        laser.direction = dir;
        if (laser.connectEffect) laser.connectEffect->SetPosition(end);
    }
    // Sweeping lasers are not moved here; only entries whose line is gone are dropped.
    std::erase_if(_activeSweepingLasers, [](const ActiveSweepingLaser& laser) { return !laser.line; });
}

void ArchonController::Update() {
    UnitController::Update();
    UpdateActiveLasers();
}

void ArchonController::ClearAllActiveLasers() {
    for (ActiveLaser& laser : _activeLasers)
        if (laser.line) laser.line->GetNode()->Destroy();
    for (ActiveSweepingLaser& laser : _activeSweepingLasers)
        if (laser.line) laser.line->GetNode()->Destroy();
    _activeLasers.clear();
    _activeSweepingLasers.clear();
}

// ---- cooldown ---------------------------------------------------------------------------------------

void ArchonController::ApplyCooldownAfterLaser() {
    // Backdates the clock by the reductions saved up: at 100 s with 2 s pending it is set to 98,
    // so two seconds of the cooldown have already passed. The saved amount is then cleared so that
    // it counts once.
    _lastFireTime = Now() - _pendingCooldownReduction;
    _pendingCooldownReduction = 0;
}

void ArchonController::AccelerateCooldown(float accelerationPercent) {
    unit_pattern::AccelerateElapsedClock(_lastFireTime, BaseCooldown, GetCooldownAcceleration(),
                                         accelerationPercent);
}

void ArchonController::ReduceCooldown(float seconds) {
    unit_pattern::ReduceElapsedClock(_lastFireTime, _pendingCooldownReduction, BaseCooldown, seconds);
}

void ArchonController::ModifyCooldown(float accelerationMultiplier) {
    // Changes the cooldown itself, not the running clock: 6 s with a multiplier of 1.5 becomes 4
    // s.
    BaseCooldown = std::max(kMinCooldown, BaseCooldown / accelerationMultiplier);
}

void ArchonController::ModifyCooldownAcceleration(float accelerationPercent) {
    // The same division with the value given in percent: 50 divides by 1.5.
    BaseCooldown = std::max(kMinCooldown, BaseCooldown / (1 + accelerationPercent / 100));
}

// ---- geometry ---------------------------------------------------------------------------------------

engine::Vec2 ArchonController::GetLaserStartPosition() const {
    // A destroyed unit has no node to ask, so the origin is returned.
    if (IsDestroyed() || !GetNode()) return {};
    return _laserStartPoint ? _laserStartPoint->Position() : GetNode()->Position();
}

// Picks the nearest living enemy by squared distance, which orders them the same without a square
// root; of equals, the first in the list wins. With nobody living it falls back to pointing right.
engine::Vec2 ArchonController::CalculateOptimalLaserDirection(
    const std::vector<EnemyRef>& enemiesInRange) const {
    const engine::Vec2 start = GetLaserStartPosition();
    EnemyRef nearest;
    float best = std::numeric_limits<float>::infinity();
    for (const EnemyRef& enemy : enemiesInRange) {
        if (!Living(enemy)) continue;
        const float d = (enemy->Position() - start).LengthSquared();
        if (d < best) {
            best = d;
            nearest = enemy;
        }
    }
    return nearest ? archon::UnitOrZero(nearest->Position() - start) : engine::Vec2{1, 0};
}

// Finds the nearest living enemy within the cone set by kDirectionDotLimit. A zero direction has
// no cone and finds nobody, and an enemy exactly on startPos has no direction either and is passed
// over.
UnitController::EnemyRef ArchonController::FindEnemyInDirection(engine::Vec2 startPos, engine::Vec2 direction,
                                                                const std::vector<EnemyRef>& enemies) const {
    const engine::Vec2 d = archon::UnitOrZero(direction);
    if (d == engine::Vec2{}) return {};
    EnemyRef found;
    float best = std::numeric_limits<float>::infinity();
    for (const EnemyRef& enemy : enemies) {
        if (!Living(enemy)) continue;
        const engine::Vec2 toward = enemy->Position() - startPos;
        if (archon::UnitOrZero(toward).Dot(d) <= kDirectionDotLimit) continue;
        if (toward.LengthSquared() < best) {
            best = toward.LengthSquared();
            found = enemy;
        }
    }
    return found;
}

// Nearest living enemy not yet in the set, or an empty handle when all are taken.
UnitController::EnemyRef ArchonController::FindNearestUntargetedEnemy(
    engine::Vec2 startPos, const std::vector<EnemyRef>& availableTargets,
    const EnemyLifeSet& targetedEnemies) const {
    EnemyRef found;
    float best = std::numeric_limits<float>::infinity();
    for (const EnemyRef& enemy : availableTargets) {
        if (!Living(enemy) || targetedEnemies.Contains(enemy.Get())) continue;
        const float d = (enemy->Position() - startPos).LengthSquared();
        if (d < best) {
            best = d;
            found = enemy;
        }
    }
    return found;
}

bool ArchonController::IsEnemyInLaserPath(engine::Vec2 enemyPos, engine::Vec2 laserStart,
                                          engine::Vec2 laserEnd) const {
    // Builds the path anew for each call; a walk over many enemies should call PathOf once and
    // reuse it.
    return PathOf(laserStart, laserEnd).Contains(enemyPos);
}

ArchonController::LaserPath ArchonController::PathOf(engine::Vec2 laserStart, engine::Vec2 laserEnd) const {
    LaserPath path;
    path.start = laserStart;
    path.length = engine::Vec2::Distance(laserStart, laserEnd);
    // The width is the reach to either side of the centre line. On a line from (0, 0) to (0, 20)
    // with a width of 0.5, an enemy at (0.3, 5) lies 5 along and 0.3 off, and 0.09 is within 0.25.
    path.reachSquared = engine::SquaredReach(_laserWidth);
    path.tooShort = path.length < kMinPathLength;
    // A path that is too short keeps no direction, which avoids dividing by a length near zero;
    // Contains then rejects every place.
    if (!path.tooShort) path.direction = (laserEnd - laserStart) / path.length;
    return path;
}

engine::Vec2 ArchonController::GetEnemyLaserIntersectionPoint(engine::Vec2 enemyPos, engine::Vec2 laserStart,
                                                              engine::Vec2 laserEnd) const {
    const float length = engine::Vec2::Distance(laserStart, laserEnd);
    const engine::Vec2 d = length > kShortestDirection ? (laserEnd - laserStart) / length : engine::Vec2{};
    const float t = (enemyPos - laserStart).Dot(d);
    // The nearest point on the segment, clamped to its ends: for a line from (0, 0) to (0, 20) an
    // enemy at (3, 25) projects to 25 and gives (0, 20). A line without length gives its start.
    return laserStart + d * std::clamp(t, 0.0f, length);
}

// ---- presentation -----------------------------------------------------------------------------------

void ArchonController::PlayAttackSound() {
    // The loop is given the laser's duration up front.
    AudioUtils::PlaySFXLoop("ArchonAttack", _currentLaserDuration, 1, 1).Forget();
}

void ArchonController::SetAnimationState(bool isCasting, bool isAttacking) {
    if (!_animationController) return;
    try {
        _animationController->SetBool("IsCasting", isCasting);
        _animationController->SetBool("IsAttacking", isAttacking);
    } catch (const std::exception&) {
        // A look without these parameters keeps playing what it plays.
    }
}

std::string ArchonController::GetAnimationStateName(bool isCasting, bool isAttacking) {
    // Casting wins when both flags are set.
    if (isCasting) return "Attack_Cast";
    return isAttacking ? "Attack_Active" : "Idle";
}

void ArchonController::ActivateUltraEnergyMode() {
    if (IsUltraEnergyMode) return;
    UnitController::ActivateUltraEnergyMode();
    // Asked again after the base call, so the width doubles only if the base really switched the
    // mode on; the check at the top keeps it from doubling twice.
    if (IsUltraEnergyMode) _laserWidth *= 2;
}

// ---- card hooks -------------------------------------------------------------------------------------

void ArchonController::ModifyLaserDuration(float multiplier) {
    _lineDuration = std::max(kMinDuration, _lineDuration * multiplier);
}

// The card that reads as a wider laser makes its ticks come faster; the drawn width stays.
void ArchonController::ModifyLaserWidth(float multiplier) {
    _damageInterval = std::max(kMinInterval, _damageInterval * multiplier);
}

void ArchonController::ModifyReflectionCount(int32_t amount) {
    // A negative amount lowers the count, but not below zero.
    _maxReflections = std::max(0, _maxReflections + amount);
}
void ArchonController::AddSweepingLaser(int32_t count) { _sweepingLaserCount += count; }
void ArchonController::AddAuxiliaryLaser(int32_t count) { _auxiliaryLaserCount += count; }
void ArchonController::EnableVulnerabilityDebuff(int32_t) {
    _activeDebuffTypes.push_back(EDebuffType::Vulnerable);
}

void ArchonController::EnableSlowDebuff() {
    // Taken twice, the card still leaves a single Slow entry.
    if (std::find(_activeDebuffTypes.begin(), _activeDebuffTypes.end(), EDebuffType::Slow) ==
        _activeDebuffTypes.end())
        _activeDebuffTypes.push_back(EDebuffType::Slow);
}

void ArchonController::EnableParalysisDebuff() {
    _activeDebuffTypesWithPercent.emplace_back(2, EDebuffType::Paralysis);
}

void ArchonController::ModifyDebuffDuration(float multiplier) {
    // Adds to the factor rather than multiplying it: 1 with 0.3 becomes 1.3, and a negative value
    // shortens debuffs down to a tenth.
    _debuffDurationMultiplier = std::max(kMinDebuffMultiplier, _debuffDurationMultiplier + multiplier);
}

void ArchonController::SetRuptureEffectChance(float chance) {
    // Replaces the earlier chance instead of adding to it.
    _ruptureEffectChance = std::clamp(chance, 0.0f, 1.0f);
}

void ArchonController::EnableDebuffBasedDamageIncrease(float damagePerStack, float maxDamageIncrease) {
    _debuffBasedDamageEnabled = true;
    // Both values arrive in percent and are kept as fractions: 60 becomes 0.6.
    _debuffBasedDamagePerStack = damagePerStack / 100;
    _debuffBasedMaxDamageIncrease = maxDamageIncrease / 100;
}

// The card's value is a whole factor: 1 doubles the auxiliary lasers' damage.
void ArchonController::IncreaseAuxiliaryLaserDamage(float addPercent) {
    _auxiliaryLaserAddDamagePercent += addPercent;
}

void ArchonController::EnableIgniteExplosion(float damageMultiplier) {
    _igniteExplosionEnabled = true;
    _igniteExplosionDamageMultiplier = damageMultiplier;
}

void ArchonController::ModifyDamageMultiplier(float multiplier) {
    // Additive like the debuff factor: two cards of 0.5 bring 1 to 2, not 2.25.
    _damageMultiplier = std::max(kMinDamageMultiplier, _damageMultiplier + multiplier);
}

// ---- tear-down --------------------------------------------------------------------------------------

void ArchonController::OnDestroy() {
    // The lines are clones made by this unit, so it destroys them itself before letting go of its
    // lists.
    ClearAllActiveLasers();
    ClearConnectEffectPool();
    _hitEnemiesThisFrame.clear();
    _hitEnemies.clear();
    _lasersSnapshotCache.clear();
    _sweepingLasersSnapshotCache.clear();
    _animationController = {};
}

}  // namespace cb
