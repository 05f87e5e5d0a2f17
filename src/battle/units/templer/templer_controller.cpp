/*
 * Drives a unit that charges, waits and then launches pooled storms at enemies. Initialization
 * turns the data row, chips, horde buffs and skins into fields, and settles the final storm
 * template before the charge indicator is cloned from it. The per-frame update then steps the
 * cycle through _isCharging and _isChargingWait to AttackTarget, whose coroutine launches the
 * storm, waits out the attack tail, restarts the cooldown and asks for extra attacks. Main,
 * phantom and multi-attack storms all pass through TakeStorm and HandOptions, which read the
 * fields that the card hooks change, so a card shapes the storms launched after it.
 */
#include "battle/units/templer/templer_controller.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/field/game_clock.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/templer/electric_orb_controller.h"
#include "battle/units/templer/projectile_effect_controller.h"
#include "battle/units/templer/storm_projectile_controller.h"
#include "battle/units/thor/thor_controller.h"
#include "battle/units/unit_data_so.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "core/managers/unbuilt.h"
#include "engine/app/random.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/values/numeric.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/skin_skill_effect_config_so.h"
#include "meta/skins/unit_skin_manager.h"
#include "services/audio/audio_utils.h"

namespace cb {

REGISTER_COMPONENT(TemplerController, "_projectileSpawnPoint");

namespace {

constexpr std::string_view kIdle = "Idle";
constexpr std::string_view kCharging = "Charging";
constexpr std::string_view kChargingWait = "ChargingWait";
constexpr std::string_view kAttack = "Attack";
constexpr const char* kAttackSound = "TemplerAttack";
// The horde bounce buff has a price: a data cooldown of 4 seconds becomes 5 when the buff is
// present.
constexpr float kApostleCooldownFactor = 1.25f;
// Floor for the cooldown hooks, so that stacked reductions can't bring BaseCooldown to zero or
// below.
constexpr float kMinCooldown = 0.1f;
constexpr float kMinDamageMultiplier = 0.01f;
// Launches that pass without a burst; the one after them, the fourth, sets it off and restarts the
// count.
constexpr int kAttacksPerMultiAttack = 3;

bool Usable(const BaseEnemyController* enemy) { return enemy && enemy->IsAlive(); }

}  // namespace

// Copies the base and the template fields and nothing else. Pools, trackers, card changes and the
// charge state start from their defaults in the copy, which has to go through initialization
// itself. A new template field must be added to this list as well, or copies silently fall back to
// its default.
TemplerController::TemplerController(const TemplerController& other)
    : FamilyUnitController(other),
      _stormProjectilePrefab(other._stormProjectilePrefab),
      _normalEffectPrefab(other._normalEffectPrefab),
      _phantomEffectPrefab(other._phantomEffectPrefab),
      _miniStormEffectPrefab(other._miniStormEffectPrefab),
      _electricOrbPrefab(other._electricOrbPrefab),
      _skinSkillEffectConfigPath(other._skinSkillEffectConfigPath),
      _projectileSpawnPoint(other._projectileSpawnPoint),
      _knockbackOnAllLightningEnabled(other._knockbackOnAllLightningEnabled),
      _knockbackForce(other._knockbackForce),
      _electricOrbAttackRequired(other._electricOrbAttackRequired),
      _testMode_InstantElectricOrb(other._testMode_InstantElectricOrb),
      _testMode_OrbCount(other._testMode_OrbCount) {}

EUnitRaceType TemplerController::UnitRace() const {
    return _templerData ? _templerData->unitRaceType : EUnitRaceType::Human;
}

StormProjectileController* TemplerController::StormTemplate() const { return _stormTemplate.Get(); }

// The pointer alone can't tell one life of an enemy from the next, so the spawn version has to
// match too. An entry taken at version 7 turns invalid once the same instance lives again as
// version 8, even though the reference still resolves and the enemy is alive.
bool TemplerController::TrackedEnemy::Valid() const {
    const BaseEnemyController* held = enemy.Get();
    return held && held->IsAlive() && held->SpawnVersion() == spawnVersion;
}

void TemplerController::SetupComponents() { SetAnimationState(kIdle); }

std::span<const std::string_view> TemplerController::AnimationStates() const {
    // Static storage matters here: the returned span points into this array and must outlive the
    // call.
    static constexpr std::string_view kStates[] = {kIdle, kCharging, kChargingWait, kAttack};
    return kStates;
}

engine::Task<> TemplerController::InitializeAsync(UnitRow unitData, int32_t slotIndex) {
    co_await InitializeBase(slotIndex);
    co_await InitializeUnitSpecific(std::move(unitData));
}

// The order of steps counts. CreatePools finds the pool manager that LoadSkinStorm needs,
// LoadSkinStorm may replace the storm template, and CreateChargeIndicator clones whichever
// template is left. With a row of another type _templerData stays null, no pool is made, and
// TakeStorm then yields nothing.
engine::Task<> TemplerController::InitializeUnitSpecific(UnitRow unitData) {
    _templerData = unitData.As<TemplerDataSO>();
    if (VanguardStagePlayService::IsVanguardMode()) _paralysisDurationMultiplier = 1;
    if (_templerData) {
        _currentBounceCount = _templerData->bounceCount;
        _currentBounceRange = _templerData->bounceRange;
        _currentProjectileSpeed = _templerData->projectileSpeed;
        ReadChipEffects();
        float cooldown = _templerData->cooldown;
        // The bounces are added to _additionalBounceCount, the same sum the bounce card raises,
        // while the longer cooldown is kept in a local until BaseCooldown is set below.
        if (auto bounces = HordeBuffValue(HordeBuffEffectType::ApostleBounceCount)) {
            _additionalBounceCount += *bounces;
            cooldown *= kApostleCooldownFactor;
        }
        CalculateBaseDamage(1, 0);
        BaseCooldown = cooldown;
        BaseRange = _templerData->range;
        ApplyHordeCooldownBuff(HordeBuffEffectType::AncientTypeCooldown);
        CreatePools();
        ReadSkinSkills();
    }
    // The fallback has to come before the indicator is created, since that is placed at the spawn
    // point.
    if (!_projectileSpawnPoint) _projectileSpawnPoint = engine::Ref<engine::Node>(GetNode());
    LoadSkinStorm();
    CreateChargeIndicator();
    co_return;
}

// Percent chips scale the range read from the data: a total of 20 turns a range of 3 into 3.6. A
// total of zero or less leaves the matching feature off.
void TemplerController::ReadChipEffects() {
    const float bounceRange = ChipEffectTotal(EChipEffectType::TemplerBounceRangePercent);
    if (bounceRange > 0) _currentBounceRange *= 1 + bounceRange / 100;
    const float slow = ChipEffectTotal(EChipEffectType::TemplerApplySlow);
    if (slow > 0) {
        _slowDuration = slow;
        _applySlowEnabled = true;
    }
    const float delay = ChipEffectTotal(EChipEffectType::TemplerDelayedMiniLightning);
    const int32_t count =
        engine::SaturatingCast<int32_t>(ChipSubEffectTotal(EChipEffectType::TemplerDelayedMiniLightning));
    // The delay comes from the chip's main value and the count from its sub value. Both must be
    // positive, so a chip with a delay but no count changes nothing.
    if (delay > 0 && count > 0) {
        _delayedMiniLightningDelay = delay;
        _delayedMiniLightningCount = count;
        _delayedMiniLightningEnabled = true;
    }
}

// Looks up the managers and loads the templates. A step that finds nothing leaves its reference
// empty, and later code tests for that instead of assuming that set-up succeeded.
void TemplerController::CreatePools() {
    _objectPoolManager = Managers::Find<ObjectPoolManager>();
    _effectManager = Managers::Find<EffectManager>();
    if (engine::Node* node = PrefabLibrary::Load(_stormProjectilePrefab, true))
        _stormTemplate =
            engine::Ref<StormProjectileController>(node->GetComponent<StormProjectileController>());
    if (!_electricOrbPrefab.empty())
        if (engine::Node* node = PrefabLibrary::Load(_electricOrbPrefab, true))
            _electricOrbTemplate =
                engine::Ref<ElectricOrbController>(node->GetComponent<ElectricOrbController>());
    if (auto resources = Managers::Find<ResourceManager>())
        _skinSkillEffectConfig =
            resources->LoadResource<SkinSkillEffectConfigSO>(_skinSkillEffectConfigPath, false).get();
    if (_objectPoolManager && _effectManager && _stormTemplate)
        _stormProjectilePool =
            _objectPoolManager->GetPool(_stormTemplate.Get(), kStormPoolCapacity, kStormPoolMaxSize);
}

// The burst size comes from the largest skill level, the orb count from the largest skill value.
// Without a SkinManager both keep their earlier values, which are zero on a fresh unit.
void TemplerController::ReadSkinSkills() {
    if (!Managers::Find<SkinManager>()) return;
    _multiAttackEveryFourthCount =
        LargestSkinLevel(SkinSkills(ESkinSkillCategoryType::MultiAttackEveryFourth));
    const std::vector<EquippedSkinSkill> orbs = SkinSkills(ESkinSkillCategoryType::SpecialAttackOnHit);
    _hasElectricOrbSkill = !orbs.empty();
    _electricOrbCount = _hasElectricOrbSkill ? LargestSkinValue(orbs) : 0;
    _electricOrbAttackCounter = 0;
}

// Swaps in the storm of the equipped skin. Any failed lookup returns early and keeps the default
// storm from CreatePools. Template and pool are replaced together, because TakeStorm draws from
// the pool while the indicator is cloned from the template.
void TemplerController::LoadSkinStorm() {
    auto skins = Managers::Find<UnitSkinManager>();
    if (!skins) return;
    std::optional<std::string> path = skins->GetEquippedSkinProjectilePrefabPath(EUnitType::Templer);
    if (!path || path->empty()) return;
    engine::Node* node = PrefabLibrary::Load(*path);
    auto* storm = node ? node->GetComponent<StormProjectileController>() : nullptr;
    if (!storm) return;
    _stormTemplate = engine::Ref<StormProjectileController>(storm);
    if (_objectPoolManager)
        _stormProjectilePool = _objectPoolManager->GetPool(storm, kStormPoolCapacity, kStormPoolMaxSize);
}

// The charge indicator is a still copy of the storm, kept at the spawn point while it shows. It
// stands apart from the unit, whose own pictures are hidden while it rides the hero.
void TemplerController::CreateChargeIndicator() {
    StormProjectileController* storm = _stormTemplate.Get();
    // An existing indicator is kept, so running set-up twice doesn't leave a second copy in the
    // scene.
    if (!storm || _feedbackProjectileInstance) return;
    engine::Node* copy = storm->GetNode()->Clone(nullptr);
    if (!copy) return;
    // The copy carries the storm's own component; switching it off keeps the indicator from
    // behaving like a launched storm.
    if (auto* behaviour = copy->GetComponent<StormProjectileController>()) behaviour->SetEnabled(false);
    copy->SetName("ChargeIndicator");
    copy->SetPosition(SpawnPosition());
    copy->SetRotation(0);
    copy->SetActive(false);
    _feedbackProjectileInstance = engine::Ref<engine::Node>(copy);
}

engine::Vec2 TemplerController::SpawnPosition() const {
    return _projectileSpawnPoint ? _projectileSpawnPoint->Position() : GetNode()->Position();
}

bool TemplerController::UnitGone() const { return IsDestroyed() || IsDestroyPending() || !IsAlive(); }

void TemplerController::UpdateUnitSpecific() {
    // Storms come from a pool, so a finished one may still exist but be inactive. Both cases drop
    // out of the list here.
    std::erase_if(_activeProjectiles, [](const engine::Ref<StormProjectileController>& storm) {
        return !storm || !storm->IsActive();
    });
    // The indicator has no parent node, so it must be moved to the spawn point on each update to
    // stay with the unit.
    if (_isShowingProjectile && _feedbackProjectileInstance)
        _feedbackProjectileInstance->SetPosition(SpawnPosition());
    UpdateParalysisTracker();
    UpdateDamageTracker();
    UpdateChargingCycle();
}

// One step of the cycle. With a cooldown of 4, charging starts once 3 seconds have elapsed, the
// charged wait follows a second later, and the launch comes as soon as an enemy is found. Several
// of these steps can happen in the same call, since the checks below follow one another.
void TemplerController::UpdateChargingCycle() {
    // The indicator is a precondition for attacking, not just decoration: without it the cycle
    // stands still.
    if (!IsAlive() || !_stormTemplate || !_feedbackProjectileInstance) return;
    const float now = Now();
    const float elapsed = GetAcceleratedElapsedTime();
    const float remaining = BaseCooldown - elapsed;
    if (_isCharging) {
        if (now - _chargingStartTime >= kChargeSeconds) EnterChargedWait();
    } else {
        // A cooldown with time left gets a visible charge first. One that has already run out goes
        // straight to the charged wait.
        if (remaining <= kChargeSeconds && !_isChargingWait) {
            if (remaining > 0)
                StartCharging();
            else
                EnterChargedWait();
        }
        if (_isCharging && now - _chargingStartTime >= kChargeSeconds) EnterChargedWait();
    }
    if (_isChargingWait && _feedbackProjectileInstance)
        if (EnemyRef nearest = GetNearestEnemy()) AimIndicatorAt(nearest.Get());
    // Both conditions are needed. The charge is timed by the game clock and the cooldown by the
    // accelerated elapsed time, so either can finish before the other.
    if (elapsed >= BaseCooldown && _isChargingWait)
        if (EnemyRef nearest = GetNearestEnemy()) AttackTarget(nearest.Get());
    // With no enemy for too long the charge is given up. ResetAttackState also restarts the
    // cooldown, so the unit has to charge anew before it can fire.
    if (_isChargingWait && now - _chargingStartTime > kChargedWaitLimitSeconds) ResetAttackState();
}

void TemplerController::StartCharging() {
    _isCharging = true;
    _chargingStartTime = Now();
    SetAnimationState(kCharging);
    ShowIndicator(true);
}

// The wait keeps the start of the last charge: the 11-second limit counts from there.
void TemplerController::EnterChargedWait() {
    _isCharging = false;
    _isChargingWait = true;
    SetAnimationState(kChargingWait);
}

void TemplerController::AimIndicatorAt(BaseEnemyController* enemy) {
    if (!enemy || !_feedbackProjectileInstance) return;
    const engine::Vec2 d = enemy->Position() - SpawnPosition();
    // atan2 gives the direction in radians and a quarter turn is added to it. An enemy straight to
    // the right, at an offset of (3, 0), gives 0 + pi/2.
    _feedbackProjectileInstance->SetRotation(std::atan2(d.y, d.x) + std::numbers::pi_v<float> / 2);
}

void TemplerController::ShowIndicator(bool show) {
    _isShowingProjectile = show;
    if (!_feedbackProjectileInstance) return;
    if (show) _feedbackProjectileInstance->SetPosition(SpawnPosition());
    _feedbackProjectileInstance->SetActive(show);
}

// The wait flag is cleared first, because the time limit is checked later in the same update and
// would otherwise reset the attack just begun. The time set here holds for the duration of the
// tail; ResetAttackState then sets it again.
void TemplerController::AttackTarget(BaseEnemyController* target) {
    _isChargingWait = false;
    ShowIndicator(false);
    _lastAttackTime = Now();
    NotifyAttackToHordeDungeon();
    LaunchStormProjectileImmediate(EnemyRef(target)).Forget();
}

// Takes the target as a reference and not a pointer, since the enemy may be gone by the time the
// delay ends.
engine::Task<> TemplerController::LaunchStormProjectileImmediate(EnemyRef target) {
    if (!target) co_return;
    SetAnimationState(kAttack);
    LaunchStormProjectile(target.Get());
    co_await engine::DelayMs(kAttackTailMs);
    // The unit can die or be destroyed during the delay, so this check has to come before any
    // further change to its state.
    if (UnitGone()) co_return;
    // The reset comes before the extra attacks, so they start from idle. It also moves the start
    // of the cooldown to the end of the one-second tail.
    ResetAttackState();
    TryTriggerAdditionalAttacks(target.Get());
}

void TemplerController::ResetAttackState() {
    _isCharging = false;
    _isChargingWait = false;
    _chargingStartTime = 0;
    ShowIndicator(false);
    SetAnimationState(kIdle);
    // A pending reduction backdates the attack. At time 50 with 2 seconds pending, the last attack
    // counts as made at 48, so 2 seconds of the cooldown have already passed. The reduction is
    // then cleared so that it is spent once.
    _lastAttackTime = Now() - _pendingCooldownReduction;
    _pendingCooldownReduction = 0;
}

// Returns a storm that has been placed but not initialized, or null when there is no template, no
// pool or no storm to be had. The caller must initialize it before handing it options.
StormProjectileController* TemplerController::TakeStorm(engine::Vec2 position) {
    if (!_stormTemplate || !_stormProjectilePool) return nullptr;
    StormProjectileController* storm = _stormProjectilePool->Get();
    if (!storm) return nullptr;
    storm->GetNode()->SetPosition(position);
    return storm;
}

// A storm at the target with the options of its kind, and its phantom where a card gives one; false
// when none could be launched.
bool TemplerController::LaunchStormAt(BaseEnemyController* target, LaunchKind kind) {
    if (!Usable(target)) return false;
    StormProjectileController* storm = TakeStorm(SpawnPosition());
    if (!storm) return false;
    storm->Initialize(target, _currentProjectileSpeed, _currentBounceCount + _additionalBounceCount,
                      _currentBounceRange, this, nullptr, UnitRace());
    HandOptions(storm, kind);
    AudioUtils::RequestPlaySFX(kAttackSound, 1, 1);
    _activeProjectiles.emplace_back(storm);
    if (_stormPhantomEnabled) LaunchPhantomStorm(target);
    return true;
}

// The route for main and extra attacks. A launch that fails returns before the counter, so it
// doesn't count toward the burst. Burst storms go through LaunchStormAt instead, which keeps a
// burst from setting off another one.
void TemplerController::LaunchStormProjectile(BaseEnemyController* target) {
    if (!LaunchStormAt(target, LaunchKind::MainOrPhantom)) return;
    // The counter moves just when the skin skill is present. Launches one to three raise it to 3;
    // the fourth makes it 4, passes the test and sets it back to 0.
    if (_multiAttackEveryFourthCount > 0 && ++_attackCount > kAttacksPerMultiAttack) {
        _attackCount = 0;
        TriggerMultiAttackEveryFourth(EnemyRef(target), _multiAttackEveryFourthCount).Forget();
    }
    if (_testMode_InstantElectricOrb) {
        _electricOrbCount = _testMode_OrbCount;
        TriggerElectricOrbs();
    }
}

// Copies the unit's current upgrades onto one storm. The kind decides two things: whether
// paralysis has to be rolled for, and which pair of knockback settings applies.
void TemplerController::HandOptions(StormProjectileController* storm, LaunchKind kind) {
    if (_paralysisEffectEnabled) {
        // Burst storms skip the roll and get paralysis whenever the effect is enabled. For the
        // others a roll equal to the chance still passes: at a chance of 30, a roll of 30 succeeds
        // and 31 fails.
        const bool rolled = kind == LaunchKind::MultiAttack ||
                            engine::Random::Global().Range(0, 101) <= _paralysisEffectChance;
        if (rolled) storm->EnableParalysisEffect(_paralysisDurationMultiplier);
    }
    if (_miniStormOnParalysisEnabled) storm->EnableMiniStormOnParalysis();
    if (_maxHealthDamageOnParalysis) storm->EnableMaxHealthDamageOnParalysis();
    if (_lightningOnHitChance > 0) storm->SetLightningOnHitChance(_lightningOnHitChance);
    if (_miniLightningOnHitEnabled) storm->EnableMiniLightningOnHit(_miniLightningTriggerCount);
    if (_miniLightningOnDamageEnabled)
        storm->EnableMiniLightningOnDamage(_miniLightningDamageTrackingDuration);
    if (_radiationTrailEnabled) storm->EnableRadiationTrailOnPath(_radiationTrailDuration);
    // Main, extra and phantom storms use the force set by the knockback card. Burst storms use the
    // force and switch stored in the unit's template, so the card doesn't touch them.
    if (kind == LaunchKind::MainOrPhantom ? _paralyzingEnabled : _knockbackOnAllLightningEnabled)
        storm->EnableKnockbackToAllLightning(kind == LaunchKind::MainOrPhantom ? _paralyzingChange
                                                                               : _knockbackForce);
    if (_applySlowEnabled) storm->EnableSlowEffect(_slowDuration);
    if (_delayedMiniLightningEnabled)
        storm->EnableDelayedMiniLightning(_delayedMiniLightningDelay, _delayedMiniLightningCount);
    if (IsUltraEnergyMode) storm->EnableUltraEnergyFirstHit();
}

// Prefers another enemy than the main target: the first usable one in detection order, not the
// nearest. When there is none, the phantom goes for the main target too.
void TemplerController::LaunchPhantomStorm(BaseEnemyController* originalTarget) {
    DetectionManager* detection = GetDetectionManager();
    if (!detection) return;
    detection->GetDetectedEnemiesByFieldNonAlloc(true, IsOpponent, &_factionScanBuffer);
    BaseEnemyController* target = originalTarget;
    for (const EnemyRef& ref : _factionScanBuffer)
        if (BaseEnemyController* enemy = ref.Get(); Usable(enemy) && enemy != originalTarget) {
            target = enemy;
            break;
        }
    if (!target) return;
    const engine::Vec2 from = SpawnPosition();
    StormProjectileController* storm = TakeStorm(from);
    if (!storm) return;
    const engine::Vec2 look = UnitOrZero(target->Position() - from);
    // A target exactly at the spawn point gives no direction, so the storm's rotation is left
    // alone.
    if (look.LengthSquared() > 0) storm->GetNode()->SetRotation(std::atan2(look.y, look.x));
    engine::Node* visual = CreateProjectileEffect(storm->GetNode(), true, false);
    storm->InitializeAsPhantom(target, _currentProjectileSpeed, _currentBounceCount + _additionalBounceCount,
                               _currentBounceRange, this, visual, UnitRace());
    HandOptions(storm, LaunchKind::MainOrPhantom);
    _activeProjectiles.emplace_back(storm);
}

// Fires one storm per step, with a pause before the first as well. With a count of 3 and two other
// enemies in range, the nearest is hit after 200 ms, the second after 400 ms, and at 600 ms the
// original target is hit again.
engine::Task<> TemplerController::TriggerMultiAttackEveryFourth(EnemyRef originalTarget,
                                                                int32_t attackCount) {
    std::vector<EnemyRef> attacked{originalTarget};
    for (int32_t i = 0; i < attackCount; ++i) {
        co_await engine::DelayMs(kMultiAttackStepMs);
        if (UnitGone()) co_return;
        if (BaseEnemyController* next = GetNearestEnemyExcludingMultiple(attacked)) {
            LaunchStormProjectileForMultiAttack(next);
            attacked.emplace_back(next);
        } else if (Usable(originalTarget.Get())) {
            // Everyone else in range has had a storm, so the original target takes another. It is
            // in the list already and isn't added twice.
            LaunchStormProjectileForMultiAttack(originalTarget.Get());
        } else if (EnemyRef nearest = GetNearestEnemy(); Usable(nearest.Get())) {
            // With the original target dead as well, any nearest enemy will do, even one already
            // hit in this burst.
            LaunchStormProjectileForMultiAttack(nearest.Get());
            attacked.push_back(nearest);
        }
    }
}

// Range and choice use different measures on the player's side: the distance to the base decides
// who is in range, then the distance to the unit decides who is nearest. Returns null when no
// enemy qualifies.
BaseEnemyController* TemplerController::GetNearestEnemyExcludingMultiple(
    const std::vector<EnemyRef>& excluded) {
    DetectionManager* detection = GetDetectionManager();
    if (!detection) return nullptr;
    detection->GetDetectedEnemiesByFieldNonAlloc(true, IsOpponent, &_factionScanBuffer);
    const engine::Vec2 here = GetNode()->Position();
    BaseEnemyController* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const EnemyRef& ref : _factionScanBuffer) {
        BaseEnemyController* enemy = ref.Get();
        if (!Usable(enemy)) continue;
        // An excluded reference that no longer resolves reads as null and matches nothing, because
        // the enemy at hand is not null.
        if (std::any_of(excluded.begin(), excluded.end(),
                        [enemy](const EnemyRef& e) { return e.Get() == enemy; }))
            continue;
        // Within range as the unit measures it: from the bunker on the player's half.
        const float reach =
            IsOpponent ? (enemy->Position() - here).Length() : detection->GetDistanceToBase(enemy);
        if (reach > BaseRange) continue;
        // Squared lengths are enough, since they are just compared with each other.
        const float d = (enemy->Position() - here).LengthSquared();
        if (d < best) {
            best = d;
            nearest = enemy;
        }
    }
    return nearest;
}

void TemplerController::LaunchStormProjectileForMultiAttack(BaseEnemyController* target) {
    LaunchStormAt(target, LaunchKind::MultiAttack);
}

void TemplerController::TryTriggerAdditionalAttacks(BaseEnemyController*) {
    FamilyUnitController::TryTriggerAdditionalAttacks();
}

// Each charged extra attack runs to its end before the next: it is its own pause.
FamilyUnitController::AdditionalAttackTiming TemplerController::GetAdditionalAttackTiming() const {
    return {kExtraAttackDelayMs, 0, EAdditionalPause::None};
}

engine::Task<> TemplerController::MakeAdditionalAttack(EnemyRef target) {
    co_await PerformAdditionalAttackWithCharging(target);
}

// Replays charge, wait and launch on a timer of 1000, 100 and 1000 ms. It sets the same flags and
// start time that UpdateChargingCycle reads on every update, so changes to either must keep the
// other in mind.
engine::Task<> TemplerController::PerformAdditionalAttackWithCharging(EnemyRef target) {
    if (!target) co_return;
    _isCharging = true;
    _chargingStartTime = Now();
    SetAnimationState(kCharging);
    ShowIndicator(true);
    co_await engine::DelayMs(kExtraChargeMs);
    if (UnitGone()) co_return;
    _isCharging = false;
    _isChargingWait = true;
    SetAnimationState(kChargingWait);
    AimIndicatorAt(target.Get());
    co_await engine::DelayMs(kExtraAimMs);
    if (UnitGone()) co_return;
    _isChargingWait = false;
    ShowIndicator(false);
    SetAnimationState(kAttack);
    // The target may have died during the charge. LaunchStormAt then refuses it and no storm
    // flies, but the tail is still waited out.
    LaunchStormProjectile(target.Get());
    co_await engine::DelayMs(kAttackTailMs);
    if (UnitGone()) co_return;
    // Clears the state by hand instead of calling ResetAttackState, which would also restart the
    // cooldown and spend the pending reduction. An extra attack leaves both alone.
    _isCharging = false;
    _isChargingWait = false;
    _chargingStartTime = 0;
    ShowIndicator(false);
    SetAnimationState(kIdle);
}

void TemplerController::OnForceStop() { ResetAttackState(); }

// The indicator stands outside the unit's own node tree, so it has to be destroyed here. Emptying
// the reference stops the charge cycle and lets a later set-up create a new indicator.
void TemplerController::Cleanup() {
    if (_isCharging || _isChargingWait || _isShowingProjectile) ResetAttackState();
    if (_feedbackProjectileInstance) _feedbackProjectileInstance->Destroy();
    _feedbackProjectileInstance = {};
}

// The Templer's ultra energy mode brings nothing beyond the flag: its storms read it at launch.
void TemplerController::ActivateUltraEnergyMode() { EnterUltraEnergyMode(); }

// Ranks 0, 5 and 10 carry effects here and other ranks pass without one. Values are assigned, not
// added, so applying a rank again replaces what it stored.
void TemplerController::OnApplyRelicRankEffect(const RelicSkillDataData& data) {
    if (!IsRelicStepRank(data)) return;
    switch (data.rank) {
        case 0:
            _relicMultiHitCount = engine::SaturatingCast<int32_t>(data.arg1);
            _relicMultiHitDamagePercent = data.arg2;
            _relicMultiHitInterval = data.arg3;
            break;
        case 5:
            _relicParalysisExtraDamageEnabled = true;
            _relicParalysisExtraDamagePercent = data.arg1;
            break;
        case 10:
            _relicChainDamageBoostEnabled = true;
            _relicChainDamageBoostPercent = data.arg1;
            break;
        default:
            break;
    }
}

// Card hooks.
void TemplerController::ModifyDamageMultiplier(float multiplier) {
    // Bonuses add up instead of compounding: 0.2 and then 0.3 give 1.5, not 1.56. The floor keeps
    // the multiplier above zero, and later bonuses count from the floored value.
    _damageMultiplier = std::max(kMinDamageMultiplier, _damageMultiplier + multiplier);
}
void TemplerController::ModifyDamageDecreaseMultiplier(float multiplier) {
    _damageMultiplier = std::max(kMinDamageMultiplier, _damageMultiplier - multiplier);
}
// The factor is a speed, so it divides: 1.25 turns 4 seconds into 3.2. Zero and negative factors
// are ignored, which also rules out a division by zero.
void TemplerController::ModifyCooldown(float accelerationMultiplier) {
    if (accelerationMultiplier <= 0 || accelerationMultiplier == 1) return;
    BaseCooldown = std::max(kMinCooldown, BaseCooldown / accelerationMultiplier);
}
void TemplerController::DecreaseCooldown(float decreasePercent) {
    // A 20 percent cut turns 5 seconds into 4; a cut of 100 percent or more ends at the floor of
    // 0.1.
    BaseCooldown = std::max(kMinCooldown, BaseCooldown * (1 - decreasePercent / 100));
}
void TemplerController::ModifyStormSpeed(float multiplier) { _currentStormSpeed *= 1 + multiplier; }
void TemplerController::EnableStormPhantom() { _stormPhantomEnabled = true; }
void TemplerController::EnableMiniStormOnParalysis() { _miniStormOnParalysisEnabled = true; }
void TemplerController::EnableParalysisEffect(int32_t percent) {
    _paralysisEffectChance = percent;
    _paralysisEffectEnabled = true;
}
// Compounds, unlike the damage bonus: two cards of 0.5 give 1.5 and then 2.25.
void TemplerController::ModifyParalysisDuration(float multiplier) {
    _paralysisDurationMultiplier *= 1 + multiplier;
}
void TemplerController::ModifyAncientUnitAttackSpeed(float multiplier) {
    _ancientUnitSpeedMultiplier *= 1 + multiplier;
    ApplyAncientUnitSpeed();
}
void TemplerController::SetLightningOnHitChance(float chance) { _lightningOnHitChance = chance; }
void TemplerController::EnableMaxHealthDamageOnParalysis() { _maxHealthDamageOnParalysis = true; }
void TemplerController::ModifyLightningBounceCount(int32_t additionalBounces) {
    _additionalBounceCount += additionalBounces;
}
void TemplerController::EnableMiniLightningOnHit(int32_t triggerCount) {
    _miniLightningTriggerCount = triggerCount;
    _miniLightningOnHitEnabled = true;
}
void TemplerController::EnableMiniLightningOnDamage(float duration) {
    _miniLightningDamageTrackingDuration = duration;
    _miniLightningOnDamageEnabled = true;
}
void TemplerController::EnableRadiationTrailOnPath(float duration) {
    _radiationTrailDuration = duration;
    _radiationTrailEnabled = true;
}
void TemplerController::EnableParalysisToMiniLightning(float percent) {
    _miniLightningParalysisPercent = percent;
    _paralysisOnMiniLightningEnabled = true;
    _miniLightningParalysisDuration = 1;
}
void TemplerController::ModifyMiniLightningDamage(float additionalDamagePercent) {
    // Starts from 0 and adds up as a share: 30 and then 20 percent give 0.5.
    _miniLightningDamageMultiplier += additionalDamagePercent / 100;
}
void TemplerController::EnableKnockbackToAllLightning(float knockbackForce) {
    _paralyzingChange = knockbackForce;
    _paralyzingEnabled = true;
}

// The bonus reaches the Ancient units of the Templer's own side that stand at the moment of the
// card; each further card applies the whole multiplier again.
void TemplerController::ApplyAncientUnitSpeed() {
    auto slots = Managers::Find<UnitSpawnManager>();
    if (!slots) return;
    const std::vector<UnitController*> units =
        IsOpponent ? slots->GetAllOpponentUnits() : slots->GetAllSpawnedUnits();
    for (UnitController* unit : units) {
        if (!unit || !unit->IsAlive() || unit->UnitRace() != EUnitRaceType::Ancient) continue;
        if (auto* templer = dynamic_cast<TemplerController*>(unit)) {
            if (_ancientUnitSpeedMultiplier > 0 && _ancientUnitSpeedMultiplier != 1)
                templer->BaseCooldown =
                    std::max(kMinCooldown, templer->BaseCooldown / _ancientUnitSpeedMultiplier);
        } else if (auto* thor = dynamic_cast<ThorController*>(unit)) {
            thor->IncreaseCooldownAcceleration(_ancientUnitSpeedMultiplier);
        }
    }
}

}  // namespace cb
