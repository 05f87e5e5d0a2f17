/*
 * Runs a battle unit's frame loop, cooldown clock, target search, damage and critical rolls, relic
 * skill set-up and skin. Once InitializeBase has marked the unit initialized, each Update asks
 * CanAttack and CanAttackNow, fetches a target and passes it to ExecuteAttack, which restarts the
 * clock and calls the derived AttackTarget. The cooldown is stored as the time of the last attack,
 * so shortening it means moving that time back. IsOpponent picks the half of the field that is
 * searched and is passed on to the damage and acceleration services. Managers are looked up on
 * demand, and a missing one leads to a fallback value or an early return.
 */
#include "battle/units/unit_controller.h"

#include "battle/damage/cooldown_acceleration_manager.h"
#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/field/game_clock.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "battle/flow/tables/stage_rows.h"
#include "battle/mode/battle_modes.h"
#include "battle/units/marine/marine_controller.h"
#include "boot/scenes/game_mode_type.h"
#include "boot/scenes/scene_manager.h"
#include "core/assets/game_assets.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/device/device.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "meta/skins/skin_modes.h"
#include "meta/skins/unit_skin_manager.h"
#include "meta/upgrades/hero_upgrade_manager.h"
#include "meta/upgrades/unit_upgrade_manager.h"

namespace cb {

namespace {

constexpr const char* kPriorityTargetKey = "PriorityTargetEnabled";

// The horde dungeon reads attacks and critical hits only in its own stages.
BattleMode* HordeForNotifications() {
    // Null here means there is nobody to notify, and callers skip the call. The stage row is
    // tested before its id is read, because IsModeStage needs that id.
    auto stages = Managers::Find<StageManager>();
    if (!stages || !stages->CurrentStageData) return nullptr;
    const int32_t id = stages->CurrentStageData->stageID;
    BattleMode& horde = BattleModes::Of(GameModeType::Horde);
    if (SceneManager::GameModeNow() != GameModeType::Horde || !horde.IsModeStage(id)) return nullptr;
    return horde.IsPresent() ? &horde : nullptr;
}

}  // namespace

// Marine has no row because IsUltraEnergyUnlocked gates it by hero rank instead. The map is built
// on the first call and shared by all units afterwards.
const std::map<EUnitType, int32_t>& UnitController::UltraEnergyUnlockLevels() {
    static const std::map<EUnitType, int32_t> levels = {
        {EUnitType::Turret, 18},   {EUnitType::Archon, 10},  {EUnitType::DrFrost, 14},
        {EUnitType::Marauder, 10}, {EUnitType::Templer, 14}, {EUnitType::Dragoon, 18},
        {EUnitType::Vessel, 10},   {EUnitType::Carrier, 18}, {EUnitType::Ninja, 14},
        {EUnitType::Thor, 18},     {EUnitType::AirMan, 10}};
    return levels;
}

engine::Vec2 UnitController::WorldPosition() const { return GetNode()->Position(); }

engine::Task<> UnitController::InitializeBase(int32_t slotIndex) {
    CurrentState = EUnitState::Idle;
    SlotIndex = slotIndex;
    IsInitialized = true;
    // Back-dating the clock by a full cooldown lets the unit attack at once: with a cooldown of 2
    // at time 10 the stamp is 8, so 2 seconds already count as elapsed. BaseCooldown must
    // therefore be set before this runs; a larger value set later makes the first attack wait.
    _lastAttackTime = engine::Time::GameTime() - BaseCooldown;
    InitializeRelicSkills();
    co_return;
}

// Runs after initialization to have full effect: StartBehavior returns early while IsInitialized
// is false, so the sprites would stay unflipped.
void UnitController::Start() {
    StartBehavior();
    SkinEquipped();
}

void UnitController::Update() {
    if (IsInitialized && CurrentState != EUnitState::Dead) UpdateUnit();
}

// The target search runs only once the cooldown has elapsed. Without a target the clock is left
// alone, so the unit stays ready and searches again next frame. UpdateUnitSpecific runs every
// frame, whether or not an attack took place.
void UnitController::UpdateUnit() {
    if (CanAttack() && CanAttackNow())
        if (EnemyRef target = GetPriorityTarget()) ExecuteAttack(target.Get());
    UpdateUnitSpecific();
}

void UnitController::ExecuteAttack(BaseEnemyController* target) {
    // The conditions are tested again because derived classes can call or override this method
    // without going through UpdateUnit. A refused call changes neither the clock nor the pending
    // reduction.
    if (!CanAttack() || !CanAttackNow() || !target || !target->IsAlive()) return;
    const float now = Now();
    // A banked reduction is spent here by back-dating the new cooldown: at time 20 with 1.5
    // pending the stamp is 18.5, so a cooldown of 4 ends at 22.5 instead of 24 when acceleration
    // is 1.
    _lastAttackTime = now - _pendingCooldownReduction;
    _pendingCooldownReduction = 0;
    CurrentState = EUnitState::Attacking;
    NotifyAttackToHordeDungeon();
    // The clock is restarted before the attack itself, so a ReduceCooldown or AccelerateCooldown
    // call made during AttackTarget works on the new cooldown and is not overwritten.
    AttackTarget(target);
}

// Acceleration multiplies the elapsed time and leaves BaseCooldown as it is: with a cooldown of 3
// and a factor of 1.5, 2 seconds count as 3 and the unit is ready. A cooldown of zero or less
// means there is no wait at all.
bool UnitController::CanAttackNow() {
    if (BaseCooldown <= 0) return true;
    return (engine::Time::GameTime() - _lastAttackTime) * GetCooldownAcceleration() >= BaseCooldown;
}

// The state is reset before OnForceStop, so an override sees Idle and may set another state. The
// cooldown clock keeps running from the last attack.
void UnitController::ForceStopAllActions() {
    CurrentState = EUnitState::Idle;
    OnForceStop();
}

void UnitController::ReduceCooldown(float seconds) {
    if (seconds <= 0) return;
    const float now = Now();
    // During a cooldown the stamp moves back at once: with a cooldown of 5 and 2 seconds gone, a
    // reduction of 1 makes it 3 gone. Otherwise the value waits for the next ExecuteAttack, and a
    // later call replaces a waiting value instead of adding to it. The test uses plain elapsed
    // time, without the acceleration factor.
    if (now - _lastAttackTime < BaseCooldown)
        _lastAttackTime -= seconds;
    else
        _pendingCooldownReduction = seconds;
}

// Cuts a percentage of the time still remaining, not of the whole cooldown. Unlike ReduceCooldown
// it banks nothing, so a call on a finished cooldown has no effect.
void UnitController::AccelerateCooldown(float accelerationPercent) {
    if (accelerationPercent <= 0) return;
    const float now = Now();
    const float remaining = std::max(0.0f, _lastAttackTime + BaseCooldown - now);
    if (remaining <= 0) return;
    // From 100 percent on, the cooldown ends exactly now; the formula below would give a negative
    // remainder for larger values.
    if (accelerationPercent >= 100) {
        _lastAttackTime = now - BaseCooldown;
        return;
    }
    // The stamp is chosen so that stamp plus BaseCooldown gives the new end. With a cooldown of
    // 10, last attack at 0 and now 4, 6 seconds remain; 50 percent leaves 3, so the stamp becomes
    // 4 + 3 - 10 = -3 and the cooldown ends at 7.
    _lastAttackTime = now + (1 - accelerationPercent / 100) * remaining - BaseCooldown;
}

// A one-way switch: nothing here turns the mode off again. In Ark mode it stays off even for a
// unit that has unlocked it.
void UnitController::ActivateUltraEnergyMode() {
    if (IsUltraEnergyMode) return;
    if (!BattleModes::IsOn(GameModeType::Ark) && IsUltraEnergyUnlocked()) IsUltraEnergyMode = true;
}

// The hero is measured by rank and the other units by level against the table, both inclusive: a
// Turret is locked at level 17 and unlocked at 18. A type without a row, or a missing manager,
// counts as locked.
bool UnitController::IsUltraEnergyUnlocked() const {
    if (UnitType() == EUnitType::Marine) {
        auto heroes = Managers::Find<HeroUpgradeManager>();
        return heroes && heroes->CurrentRankID() >= MARINE_ULTRA_ENERGY_UNLOCK_RANK;
    }
    const auto& levels = UltraEnergyUnlockLevels();
    auto row = levels.find(UnitType());
    if (row == levels.end()) return false;
    auto upgrades = Managers::Find<UnitUpgradeManager>();
    return upgrades && upgrades->GetUnitLevel(UnitType()) >= row->second;
}

engine::Vec2 UnitController::GetMarineGunDirection() { return MarineController::CurrentMarineGunDirection; }

// Targets. The player's units measure range from the bunker and choose by distance from themselves;
// the opponent's units take the nearest enemy of their half within range of themselves.
UnitController::EnemyRef UnitController::OpponentNearest(float range) const {
    auto detection = Managers::Find<DetectionManager>();
    if (!detection) return {};
    // The last two arguments are stealth detection, which is off, and the opponent's half, which
    // is on.
    return detection->GetNearestEnemyFromPosition(WorldPosition(), range, false, true);
}

UnitController::EnemyRef UnitController::GetNearestEnemy() {
    if (IsOpponent) return OpponentNearest(BaseRange);
    DetectionManager* detection = GetDetectionManager();
    return detection ? detection->GetNearestEnemy(BaseRange, false, WorldPosition(), false) : EnemyRef{};
}

// Stealth detection is off here, as in GetNearestEnemy and GetPriorityTargetMaxRange, whatever
// CanDetectStealth returns. A unit that needs it has to use the FieldAware queries, which take it
// as an argument. For the opponent's units the priority setting plays no part.
UnitController::EnemyRef UnitController::GetPriorityTarget() {
    if (IsOpponent) return OpponentNearest(BaseRange);
    DetectionManager* detection = GetDetectionManager();
    return detection ? detection->GetPriorityTarget(BaseRange, false, GetPriorityTargetSetting(),
                                                    WorldPosition(), false)
                     : EnemyRef{};
}

UnitController::EnemyRef UnitController::GetPriorityTargetMaxRange() {
    if (IsOpponent) return OpponentNearest(kPriorityTargetMaxRange);
    DetectionManager* detection = GetDetectionManager();
    return detection ? detection->GetPriorityTarget(kPriorityTargetMaxRange, false,
                                                    GetPriorityTargetSetting(), WorldPosition(), false)
                     : EnemyRef{};
}

std::vector<UnitController::EnemyRef> UnitController::GetEnemiesInRangeFieldAware(float range,
                                                                                  bool canDetectStealth) {
    DetectionManager* detection = GetDetectionManager();
    if (!detection) return {};
    if (IsOpponent)
        return detection->GetEnemiesInRangeFromPosition(WorldPosition(), range, canDetectStealth, true);
    return detection->GetEnemiesInRange(range, canDetectStealth, false);
}

// An opponent's unit ignores originPosition and searches from its own position; only the player's
// units use the origin given by the caller.
UnitController::EnemyRef UnitController::GetNearestEnemyFieldAware(float range, bool canDetectStealth,
                                                                   engine::Vec2 originPosition) {
    DetectionManager* detection = GetDetectionManager();
    if (!detection) return {};
    if (IsOpponent)
        return detection->GetNearestEnemyFromPosition(WorldPosition(), range, canDetectStealth, true);
    return detection->GetNearestEnemy(range, canDetectStealth, originPosition, false);
}

UnitController::EnemyRef UnitController::GetPriorityTargetFieldAware(float range, bool canDetectStealth,
                                                                     bool enablePriorityTarget,
                                                                     engine::Vec2 originPosition) {
    DetectionManager* detection = GetDetectionManager();
    if (!detection) return {};
    if (IsOpponent)
        return detection->GetNearestEnemyFromPosition(WorldPosition(), range, canDetectStealth, true);
    // Priority targeting needs both the caller's flag and the player's setting. An opponent's unit
    // has already returned its nearest enemy above, without reading either one.
    return detection->GetPriorityTarget(
        range, canDetectStealth, enablePriorityTarget && GetPriorityTargetSetting(), originPosition, false);
}

std::vector<UnitController::EnemyRef> UnitController::GetFieldAliveEnemies() {
    std::vector<EnemyRef> out;
    GetFieldAliveEnemies(out);
    return out;
}

void UnitController::GetFieldAliveEnemies(std::vector<EnemyRef>& out) {
    // Cleared before the lookup, so the caller gets an empty list rather than old entries when
    // there is no detection manager.
    out.clear();
    if (DetectionManager* detection = GetDetectionManager())
        detection->GetAliveEnemiesByFieldNonAlloc(IsOpponent, &out);
}

// For delayed hits: capture SpawnVersion together with the target and check both before applying
// the effect. A pooled enemy object can be alive again as a different enemy, which the alive and
// pool tests alone would accept; a captured version of 3 against a current 4 rejects it.
bool UnitController::IsTargetStillValid(const EnemyRef& target, uint32_t capturedSpawnVersion) {
    BaseEnemyController* enemy = target.Get();
    return enemy && enemy->IsAlive() && !enemy->IsInPool() && !enemy->IsBeingDestroyed() &&
           enemy->SpawnVersion() == capturedSpawnVersion;
}

// The same value that CanAttackNow compares with BaseCooldown, so progress derived from it agrees
// with when the unit may fire.
float UnitController::GetAcceleratedElapsedTime() {
    return (engine::Time::GameTime() - _lastAttackTime) * GetCooldownAcceleration();
}

// The result is a multiplier on elapsed time, so the fallback of 1 means normal speed; 0 would
// stop the unit from ever becoming ready.
float UnitController::GetCooldownAcceleration() {
    CooldownAccelerationManager* cooldowns = GetCooldownAccelerationManager();
    return cooldowns ? cooldowns->GetTotalAcceleration(UnitType(), UnitRace(), IsOpponent) : 1.0f;
}

// A missing store or key counts as enabled, and any stored value other than 1 as disabled.
bool UnitController::GetPriorityTargetSetting() {
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    return (settings ? settings->GetInt(kPriorityTargetKey, 1) : 1) == 1;
}

// Writes its result to BaseDamage, which also serves as the fallback of the two methods below.
// Without a calculator the earlier value stays.
void UnitController::CalculateBaseDamage(float percentageModifiers, float additionalDamage) {
    if (DamageCalculationManager* calculator = GetDamageCalculationManager())
        BaseDamage = calculator->CalculateBaseDamageOnly(UnitType(), percentageModifiers, additionalDamage,
                                                         {}, SteampackState(), IsOpponent);
}

DamageResult UnitController::CalculateCurrentDamage(float percentageModifiers, float additionalDamage,
                                                    engine::Vec2 targetPosition) {
    if (DamageCalculationManager* calculator = GetDamageCalculationManager())
        return calculator->CalculateUnitDamage(UnitType(), percentageModifiers, additionalDamage,
                                               targetPosition, SteampackState(), IsOpponent, 1.0f);
    // Without a calculator the plain BaseDamage is returned; the modifiers, the additional damage
    // and the target position have no influence.
    return DamageResult(BaseDamage, BaseDamage, false, DamageCalculationData(UnitType(), BaseDamage, 1));
}

float UnitController::CalculateExplosionDamage(float percentageModifiers, engine::Vec2 targetPosition) {
    if (DamageCalculationManager* calculator = GetDamageCalculationManager())
        return calculator->CalculateExplosionDamage(UnitType(), percentageModifiers, targetPosition,
                                                    IsOpponent);
    // The modifier is a direct factor in this fallback: a BaseDamage of 40 with 1.5 gives 60.
    return BaseDamage * percentageModifiers;
}

bool UnitController::CalculateCriticalHit(EUnitType unitType, bool isSteampackActive) {
    return CalculateCriticalHit(unitType, 0, isSteampackActive);
}

bool UnitController::CalculateCriticalHit(EUnitType unitType, float additionalCritChanceBonus,
                                          bool isSteampackActive) {
    DamageCalculationManager* calculator = GetDamageCalculationManager();
    if (!calculator) return false;
    EUnitType rolled = unitType;
    bool steampack = isSteampackActive;
    // Marine as an argument stands for the unit itself: a unit of another type rolls with its own
    // type and the caller's steampack flag, while the hero rolls as Marine with its own steampack
    // state in place of the argument. Any other type is rolled as given.
    if (unitType == EUnitType::Marine) {
        if (UnitType() != EUnitType::Marine)
            rolled = UnitType();
        else
            steampack = SteampackState();
    }
    const CriticalInfo info =
        calculator->GetUnitCriticalInfo(rolled, additionalCritChanceBonus, steampack, IsOpponent);
    // The chance is a fraction compared with a random roll: at 0.25 a roll of 0.2 is critical and
    // one of 0.25 is not.
    return engine::Random::Global().Value() < info.chance;
}

bool UnitController::CalculateCriticalHitStatic(EUnitType unitType, bool isSteampackActive, bool isOpponent) {
    return CalculateCriticalHitStatic(unitType, 0, isSteampackActive, isOpponent);
}

// For code that has no unit at hand, so type, steampack and side are taken exactly as passed.
// Unlike the member version, a successful roll is also reported to the horde dungeon here, so a
// caller that reports it too would count the hit twice.
bool UnitController::CalculateCriticalHitStatic(EUnitType unitType, float additionalCritChanceBonus,
                                                bool isSteampackActive, bool isOpponent) {
    if (!Managers::Instance()) return false;
    auto calculator = Managers::Find<DamageCalculationManager>();
    if (!calculator) return false;
    const CriticalInfo info =
        calculator->GetUnitCriticalInfo(unitType, additionalCritChanceBonus, isSteampackActive, isOpponent);
    const bool critical = engine::Random::Global().Value() < info.chance;
    if (critical) NotifyCriticalHitToHordeDungeonStatic(unitType);
    return critical;
}

void UnitController::NotifyAttackToHordeDungeon() {
    if (BattleMode* horde = HordeForNotifications()) horde->OnUnitAttack(UnitType());
}

void UnitController::NotifyCriticalHitToHordeDungeonStatic(EUnitType unitType) {
    if (BattleMode* horde = HordeForNotifications()) horde->OnCriticalHit(unitType);
}

void UnitController::InitializeRelicSkills() {
    // The old skill is cleared before any early return, so a repeated set-up that finds no usable
    // relic leaves the unit without one.
    _relicSkillDataList.clear();
    _hasRelicSkill = false;
    _relicSkillRank = 0;
    if (RelicSkillType() == ERelicSkillType::None || BattleModes::IsOn(GameModeType::Ark) ||
        VanguardStagePlayService::IsVanguardMode())
        return;
    RelicManager* relics = GetRelicManager();
    if (!relics) return;
    const std::shared_ptr<RelicSaveData> relic = relics->CanUseRelicSkill(RelicSkillType());
    if (!relic) return;
    // Flag, rank and rows are all in place before the effects are applied, so an
    // OnApplyRelicRankEffect override can read any of them.
    _hasRelicSkill = true;
    _relicSkillRank = relic->currentRank;
    _relicSkillDataList = relics->GetRelicSkillDataList(RelicSkillType(), _relicSkillRank);
    ApplyRelicSkillEffect();
}

// Calls the hook once per row in list order. Running it again repeats every effect, so an override
// that adds to a value would add twice.
void UnitController::ApplyRelicSkillEffect() {
    for (const RelicSkillDataData& row : _relicSkillDataList) OnApplyRelicRankEffect(row);
}

void UnitController::StartBehavior() {
    if (!IsInitialized) return;
    // Units left of x = 0 are mirrored; one standing exactly at 0 is not.
    IsFlipSprite = WorldPosition().x < 0;
    if (!IsFlipSprite) return;
    std::vector<engine::SpriteRenderer*> sprites;
    GetNode()->GetComponentsInChildren(sprites, true);
    for (engine::SpriteRenderer* sprite : sprites) sprite->flipX = true;
}

// Each missing piece, from the managers down to the animator, ends the method early and leaves the
// current look unchanged.
void UnitController::SkinEquipped() {
    if (skin_modes::SkinsSuppressed()) return;
    auto skins = Managers::Find<UnitSkinManager>();
    auto resources = Managers::Find<ResourceManager>();
    if (!skins || !resources) return;
    std::optional<std::string> skinId = skins->GetEquippedSkinId(UnitType());
    if (!skinId) return;
    const UnitSkinDataSO* row = skins->GetSkinData(*skinId);
    if (!row || row->animatorPath.empty()) return;
    engine::Animator* animator = GetNode()->GetComponentInChildren<engine::Animator>(true);
    if (!animator) return;
    engine::Assets* assets = GameAssets();
    if (!assets) return;
    if (auto set = resources->LoadResource<engine::AnimatorControllerData>(row->animatorPath, true)) try {
            animator->SetController(set, *assets);
        } catch (const std::exception&) {
            // A skin whose set cannot be played keeps the unit's default look.
        }
}

// Services: looked up when missing, and again when the one held has gone with its scene.
DetectionManager* UnitController::GetDetectionManager() {
    if (!_detectionManager) _detectionManager = Managers::Find<DetectionManager>();
    return _detectionManager.Get();
}

BaseSystemManager* UnitController::GetBaseSystemManager() {
    if (!_baseSystemManager) _baseSystemManager = Managers::Find<BaseSystemManager>();
    return _baseSystemManager.Get();
}

DamageCalculationManager* UnitController::GetDamageCalculationManager() {
    if (!_damageCalculationManager) _damageCalculationManager = Managers::Find<DamageCalculationManager>();
    return _damageCalculationManager.Get();
}

CooldownAccelerationManager* UnitController::GetCooldownAccelerationManager() {
    if (!_cooldownAccelerationManager)
        _cooldownAccelerationManager = Managers::Find<CooldownAccelerationManager>();
    return _cooldownAccelerationManager.Get();
}

// A manager that is not yet initialized is dropped and null is returned, so callers never read
// relic data too early. The next call looks it up again and can succeed by then.
RelicManager* UnitController::GetRelicManager() {
    if (!_relicManager) _relicManager = Managers::Find<RelicManager>();
    if (_relicManager && !_relicManager->IsInitialized()) _relicManager = {};
    return _relicManager.Get();
}

}  // namespace cb
