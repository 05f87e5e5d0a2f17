// The hero's life: creation, set-up from its row, the attack and its volley, the attack effects and
// the end of the hero with its battle.
#include "battle/units/marine/marine_controller.h"

#include <cmath>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/field/game_clock.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "battle/mode/battle_modes.h"
#include "battle/units/marine/inject_sd_effect_system.h"
#include "battle/units/marine/marine_aim_indicator.h"
#include "battle/units/marine/marine_projectile_controller.h"
#include "battle/units/unit_links.h"
#include "battle/units/unit_row.h"
#include "core/events/event_manager.h"
#include "core/managers/bellwick.h"
#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/values/numeric.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/upgrades/hero_upgrade_manager.h"
#include "services/audio/audio_utils.h"
#include "services/camera/camera_resolution_manager.h"

namespace cb {

// Builds the hero's fighting values from its data row, adjusts them by horde buffs and chip
// effects, and turns each permitted attack into a volley of pooled bullets with flash, sound and
// casing. InitializeAsync keeps a copy of the row and drives the set-up, which must have the pool
// manager before the bullet pools are warmed. ExecuteAttack gates and times the shot, AttackTarget
// settles steampack and direction, and FireVolley takes, fills and launches the bullets. The
// _steampackActive flag ties the parts together: bullet template, damage, volume and flash kind
// all follow it. OnDestroy returns what the hero borrowed and ends what it owns.
REGISTER_COMPONENT(
    MarineController,
    "_gunPivot _muzzleTransform _animator _steampackLoopEffectObject _weaponSpriteRenderer _muzzleFlashes");

engine::Vec2 MarineController::CurrentMarineGunDirection{0, 1};

namespace {

constexpr int kServiceWaitMs = 100;
constexpr float kSteampackVolume = 0.75f;
constexpr float kNormalVolume = 0.5f;
constexpr float kMinPitch = 0.9f;
constexpr float kMaxPitch = 1.1f;

// The buffs the hero reads by id.
constexpr int32_t kHeroRangeBuffId = horde_buffs::IdOf(HordeBuffEffectType::HeroBasicDamage);
constexpr int32_t kHeroCooldownBuffId = horde_buffs::IdOf(HordeBuffEffectType::HumanTypeCooldown);
constexpr int32_t kHeroBounceBuffId = horde_buffs::IdOf(HordeBuffEffectType::HeroZeusBounceCount);
constexpr int32_t kHeroProjectileBuffId = horde_buffs::IdOf(HordeBuffEffectType::HeroCarrierProjectile);

// Gives the horde mode only when it is on and its buff system is initialised, so one null test
// tells callers whether buffs may be read.
const BattleMode* HordeBuffs() {
    const BattleMode& horde = BattleModes::Of(GameModeType::Horde);
    return horde.IsOn() && horde.IsBuffSystemInitialized() ? &horde : nullptr;
}

// Null when the template does not load or its node has no bullet component; TakeBullet accepts
// that null and fires nothing.
MarineProjectileController* BulletTemplateAt(const std::string& path) {
    engine::Node* node = PrefabLibrary::Load(path);
    return node ? node->GetComponent<MarineProjectileController>() : nullptr;
}

}  // namespace

// Copies just the template parts and settings, the same members that FIELDS lists in the header.
// Everything else starts from its default initialiser, so a copy has no row, counters,
// subscriptions flag or claim on a chip effect system. A new template field has to be added here
// as well as in FIELDS.
MarineController::MarineController(const MarineController& other)
    : UnitController(other),
      _gunPivot(other._gunPivot),
      _muzzleTransform(other._muzzleTransform),
      _animator(other._animator),
      _steampackLoopEffectObject(other._steampackLoopEffectObject),
      _weaponSpriteRenderer(other._weaponSpriteRenderer),
      _muzzleFlashes(other._muzzleFlashes),
      _muzzleFlashTypes(other._muzzleFlashTypes),
      _normalProjectilePath(other._normalProjectilePath),
      _stimpackProjectilePath(other._stimpackProjectilePath),
      _aimIndicatorPath(other._aimIndicatorPath),
      _gunRotationSpeed(other._gunRotationSpeed),
      _muzzleEffectMinInterval(other._muzzleEffectMinInterval) {}

// Before InitializeAsync has stored a row there is nothing to read, so the race falls back to
// Human.
EUnitRaceType MarineController::UnitRace() const {
    return _marineData ? _marineData->unitRaceType : EUnitRaceType::Human;
}

// Falls back from the muzzle to the gun pivot and then to the hero's own node, so callers such as
// MuzzlePosition can use the result without a null test.
engine::Node* MarineController::MuzzleTransform() const {
    if (_muzzleTransform) return _muzzleTransform.Get();
    if (_gunPivot) return _gunPivot.Get();
    return GetNode();
}

void MarineController::Awake() {
    SetupComponents();
    SubscribeChipMessages();
}

// The player's hero carries the chip effect system. It is attached once the side is known, so that
// the duel opponent's hero never owns it, however the heroes of a round are made.
void MarineController::AttachChipEffectSystem() {
    // The Instance test keeps a second system from being attached while one exists. The ownership
    // flag is set only on the path that adds one, and OnDestroy relies on it to end nothing that
    // another hero attached.
    if (IsOpponent || InjectSDEffectSystem::Instance()) return;
    auto* system = GetNode()->AddComponent<InjectSDEffectSystem>();
    injectSDEffectSystem = engine::Ref<InjectSDEffectSystem>(system);
    _ownsChipEffectSystem = true;
    system->Init();
}

void MarineController::SubscribeChipMessages() {
    // The value is kept for later bullets as well as being passed on to the base damage, because
    // CalculateProjectileDamage and FireMainBullet read _additionalAttack at each shot.
    Bellwick::Msg::Subscribe<OnAdditionalAtk>(this, [this](const OnAdditionalAtk& message) {
        _additionalAttack = message.AdditionalAtk;
        CalculateBaseDamage(1, message.AdditionalAtk);
    });
    // Nothing is stored in the hero here: the percentage goes straight to the damage calculator,
    // and a message that arrives while no calculator is found has no effect.
    Bellwick::Msg::Subscribe<OnDamageMinutePercent>(this, [](const OnDamageMinutePercent& message) {
        if (auto calculator = Managers::Find<DamageCalculationManager>())
            calculator->ChipAttackBonusMinutePercent = message.Percent;
    });
}

// Runs twice for an initialised hero, from Awake and again from InitializeUnitSpecific, so each
// step has to bear repeating. The second run takes the position afresh as _originalPosition.
void MarineController::SetupComponents() {
    ReadHeroUpgradeBonuses();
    // Removing the handler first keeps one subscription however often this method runs; otherwise
    // a completed upgrade would call ReadHeroUpgradeBonuses once for each run.
    EventManager::Unsubscribe(GameEventType::HeroUpgradeCompleted, this,
                              &MarineController::ReadHeroUpgradeBonuses);
    EventManager::Subscribe(GameEventType::HeroUpgradeCompleted, this,
                            &MarineController::ReadHeroUpgradeBonuses);
    _camera = engine::Ref<engine::Camera>(CameraResolutionManager::FittedOrSceneCamera());
    if (!_animator) _animator = engine::Ref<engine::Animator>(GetNode()->GetComponent<engine::Animator>());
    _originalPosition = GetNode()->Position();
    SetupMovementBounds();
    SetupGunPivot();
    SetMovingAnimation(false);
}

// Each bonus is assigned, not added, so the method can run again after every completed upgrade
// without the totals growing. When the upgrade manager is not found, the earlier values stay.
void MarineController::ReadHeroUpgradeBonuses() {
    auto heroes = Managers::Find<HeroUpgradeManager>();
    if (!heroes) return;
    _heroDamageBonus = heroes->GetParameterTotalBonus(EHeroUpgradeParameter::Damage);
    _heroCritRateBonus = heroes->GetParameterTotalBonus(EHeroUpgradeParameter::CriticalRate);
    _heroCritDamageBonus = heroes->GetParameterTotalBonus(EHeroUpgradeParameter::CriticalDamage);
    _heroSteampackCritRateBonus = heroes->GetParameterTotalBonus(EHeroUpgradeParameter::SteampackCritRate);
    // The bonus read from SteampackDamage is used by GetHeroEnhancedDamageMultiplier, where it
    // raises the damage multiplier; GetHeroEnhancedCriticalDamage does not read it.
    _heroSteampackCritDamageBonus = heroes->GetParameterTotalBonus(EHeroUpgradeParameter::SteampackDamage);
}

engine::Task<> MarineController::InitializeAsync(UnitRow unitData, int32_t slotIndex) {
    const MarineDataSO* row = unitData.As<MarineDataSO>();
    // A row of another kind ends the set-up here, before anything is attached or awaited, and
    // _marineData stays as it was.
    if (!row) co_return;
    // The hero holds its own copy, so the later steps, which run across several waits, do not
    // depend on how long the passed row lives. InitializeUnitSpecific reads this copy and ignores
    // its argument.
    _marineData = std::make_shared<MarineDataSO>(*row);
    AttachChipEffectSystem();
    co_await InitializeBase(slotIndex);
    co_await InitializeUnitSpecific(unitData);
    ShowFirstDragGuideIfDue();
}

// Order matters here. The row's values are assigned first because the buffs and chips add to or
// scale them; assigning _maxProjectileCount later would wipe out their extra bullets. The services
// come next, since the detection range, pools and skins are dealt with only after the wait.
engine::Task<> MarineController::InitializeUnitSpecific(UnitRow) {
    const MarineDataSO& row = *_marineData;
    _projectileSpeed = row.projectileSpeed;
    _maxProjectileCount = row.maxProjectileCount;
    CalculateBaseDamage(1, 0);
    BaseCooldown = row.attackSpeed;
    // The range is worked on in a local and stored once, so BaseRange never holds the unbuffed
    // figure in between.
    float range = row.range;
    ApplyHordeBuffs(range);
    BaseRange = range;
    ApplyChipEffects();
    SetupComponents();
    co_await WaitForBattleServicesAsync();
    // Passes on the range after the horde buffs, which is why it follows the assignment of
    // BaseRange.
    if (DetectionManager* detection = GetDetectionManager()) detection->UpdateMaxDetectionRange(BaseRange);
    // Needs the pool manager that the wait above stored, and records the default bullet templates
    // before ApplySkins runs.
    PrewarmBulletPools();
    ApplySkins();
}

// Changes range through the reference and the other values in the members, so it must run after
// the row has been read into them. Outside an initialised horde mode it changes nothing. With the
// range buff active, a range of 8 becomes 8 * 0.75 = 6.
void MarineController::ApplyHordeBuffs(float& range) {
    const BattleMode* horde = HordeBuffs();
    if (!horde) return;
    constexpr float kRangeBuffFactor = 0.75f;
    if (horde->IsBuffActive(kHeroRangeBuffId)) range = range * kRangeBuffFactor;
    if (horde->IsBuffActive(kHeroCooldownBuffId))
        BaseCooldown = BaseCooldown * horde_buffs::CooldownFactor(horde->GetBuffValueByEffectType(
                                          HordeBuffEffectType::HumanTypeCooldown));
    if (horde->IsBuffActive(kHeroBounceBuffId))
        _reflectionCount += horde->GetBuffValueByEffectType(HordeBuffEffectType::HeroZeusBounceCount);
    // Only a positive value is added, so this buff can never lower the bullet count taken from the
    // row.
    if (horde->IsBuffActive(kHeroProjectileBuffId))
        if (const int extra = horde->GetBuffValueByEffectType(HordeBuffEffectType::HeroCarrierProjectile);
            extra > 0)
            _maxProjectileCount += extra;
}

// Projectile count and nature damage are taken from both the hero's own effects and the global
// ones, while penetration is taken from the own list alone. Both lists are fetched for this hero's
// side through IsOpponent. Without a chip manager the row's values stand.
void MarineController::ApplyChipEffects() {
    auto chips = Managers::Find<ChipEffectManager>();
    if (!chips) return;
    const std::vector<AppliedChipEffect> own = chips->GetAppliedEffects(EUnitType::Marine, IsOpponent);
    const std::vector<AppliedChipEffect> global = chips->GetGlobalChipEffects(IsOpponent);
    auto isNature = [](EChipEffectType type) {
        return type == EChipEffectType::HeroDamageTypeNature ||
               type == EChipEffectType::HeroDamageTypeNatureWithDamage;
    };
    for (const auto* list : {&own, &global})
        for (const AppliedChipEffect& effect : *list) {
            // The effect value is turned into a whole number of bullets with a cast that clamps
            // values outside the range of int. A row count of 2 and an effect value of 1 give a
            // volley of 3.
            if (effect.effectType == EChipEffectType::HeroProjectileCountAndDamage)
                _maxProjectileCount += engine::SaturatingCast<int>(effect.effectValue);
            if (isNature(effect.effectType)) _damageTypeIsNature = true;
        }
    for (const AppliedChipEffect& effect : own)
        if (effect.effectType == EChipEffectType::HeroPenetrationAndDamage ||
            effect.effectType == EChipEffectType::HeroPenetration ||
            effect.effectType == EChipEffectType::UnitPenetrationBonus)
            _basicPenetrationBonus += engine::SaturatingCast<int>(effect.effectValue);
}

// Polls every 100 ms until each manager is found, with no time limit, so set-up goes no further
// while one is absent. The waits take the hero's destroy token, which ties them to its life. The
// pool manager has to be present before the indicator pool is asked for below.
engine::Task<> MarineController::WaitForBattleServicesAsync() {
    while (!(_effectManager = Managers::Find<EffectManager>()))
        co_await engine::DelayMs(kServiceWaitMs, DestroyToken());
    while (!(_poolManager = Managers::Find<ObjectPoolManager>()))
        co_await engine::DelayMs(kServiceWaitMs, DestroyToken());
    if (engine::Node* node = PrefabLibrary::Load(_aimIndicatorPath)) {
        _aimIndicatorTemplate = engine::Ref<MarineAimIndicator>(node->GetComponent<MarineAimIndicator>());
        if (_aimIndicatorTemplate) _aimIndicatorPool = _poolManager->GetPool(_aimIndicatorTemplate.Get());
    }
    // The steampack loop effect and the flashes may be active in the template, so they are
    // switched off before the first attack.
    if (_steampackLoopEffectObject) _steampackLoopEffectObject->SetActive(false);
    _muzzleEffectDictionary.clear();
    // Pairs flashes with kinds by position and stops at the end of the shorter list: three flashes
    // with two kinds register two. When a kind occurs twice, try_emplace keeps the first flash,
    // but the later one is still switched off.
    for (size_t i = 0; i < _muzzleFlashes.size() && i < _muzzleFlashTypes.size(); ++i) {
        if (!_muzzleFlashes[i]) continue;
        _muzzleEffectDictionary.try_emplace(_muzzleFlashTypes[i], _muzzleFlashes[i]);
        _muzzleFlashes[i]->SetActive(false);
    }
}

void MarineController::PrewarmBulletPools() {
    // A template that is already set is kept; only an empty one is loaded by its path.
    if (!_normalProjectileTemplate)
        _normalProjectileTemplate =
            engine::Ref<MarineProjectileController>(BulletTemplateAt(_normalProjectilePath));
    if (!_stimpackProjectileTemplate)
        _stimpackProjectileTemplate =
            engine::Ref<MarineProjectileController>(BulletTemplateAt(_stimpackProjectilePath));
    // Remembers the plain bullets separately from the templates in use, so the defaults are still
    // known if those templates are changed.
    _defaultNormalProjectile = _normalProjectileTemplate;
    _defaultStimpackProjectile = _stimpackProjectileTemplate;
    try {
        if (MarineProjectileController* current = CurrentBulletTemplate())
            _poolManager->PrewarmPoolAsync(engine::Ref<MarineProjectileController>(current), kPrewarmCount)
                .Forget();
        // Warms the stimpack pool only when its template is not the one warmed just above, which
        // would otherwise be asked for twice. With two distinct templates, kPrewarmCount bullets
        // are requested for each; neither request is awaited, so set-up does not wait for them.
        if (_stimpackProjectileTemplate && _stimpackProjectileTemplate.Get() != CurrentBulletTemplate())
            _poolManager->PrewarmPoolAsync(_stimpackProjectileTemplate, kPrewarmCount).Forget();
    } catch (const std::exception&) {
        // A pool that cannot be filled ahead fills as the hero fires.
    }
}

// The target only decides whether the hero may shoot: it must exist and be alive, but the volley
// follows the gun direction. A call that fails the guard leaves the attack time, the pending
// reduction and the state untouched.
void MarineController::ExecuteAttack(BaseEnemyController* target) {
    if (!IsAlive() || !CanAttackNow() || !target || !target->IsAlive()) return;
    NotifyAttackToHordeDungeon();
    // Setting the attack time back by the pending reduction brings the next attack nearer. At game
    // time 10 with 0.3 pending, the attack is recorded at 9.7. The reduction is then cleared so
    // that it counts for one attack only.
    _lastAttackTime = engine::Time::GameTime() - _pendingCooldownReduction;
    _pendingCooldownReduction = 0;
    CurrentState = EUnitState::Attacking;
    AttackTarget(target);
}

// The steampack is updated before the volley, so a change of state made by this attack already
// applies to its own bullets, damage, flash and sound.
void MarineController::AttackTarget(BaseEnemyController*) {
    UpdateSteampack();
    const engine::Vec2 direction = UnitOrZero(CurrentMarineGunDirection);
    SetTargetDirection(direction);
    FireVolley(direction);
    // During a drag the state is left alone, so that the shot does not mark a hero being led by
    // the player as idle.
    if (!_isDragging) CurrentState = EUnitState::Idle;
}

// All main bullets of a volley share one batch id, which lets the batch tracker treat them as a
// group; auxiliary shots are not given it. Completed batches are cleaned up after each volley, so
// their records do not wait for the end of the battle.
void MarineController::FireVolley(engine::Vec2 direction) {
    PlayAttackEffects(direction);
    const int batchId = ProjectileBatchEffectTracker::GetNextBatchId();
    for (int i = 0; i < _maxProjectileCount; ++i) FireMainBullet(direction, i, _maxProjectileCount, batchId);
    if (_hasAuxiliaryProjectiles) FireAuxiliaryShots(direction);
    ProjectileBatchEffectTracker::CleanupCompletedBatches();
}

engine::Vec2 MarineController::MuzzlePosition() const { return MuzzleTransform()->Position(); }

// An inactive bunker gives the zero vector, not the hero's position.
engine::Vec2 MarineController::BulletBasePosition() const {
    return UnitLinks::IsBunkerActive() ? UnitLinks::BunkerPosition() : engine::Vec2{};
}

// A running steampack picks the stimpack bullet only if its template was loaded, otherwise the
// normal one serves. The result can still be null, which TakeBullet turns into no bullet.
MarineProjectileController* MarineController::CurrentBulletTemplate() {
    MarineProjectileController* chosen = _steampackActive && _stimpackProjectileTemplate
                                             ? _stimpackProjectileTemplate.Get()
                                             : _normalProjectileTemplate.Get();
    return chosen;
}

// The mode is asked for once, at the first bullet, and the answer is kept for this hero's life, so
// later shots pay only for a flag test.
bool MarineController::UseProjectilePoolResilience() {
    if (!_projectileResilienceChecked) {
        _projectileResilienceChecked = true;
        _projectileResilienceEnabled = VanguardStagePlayService::IsVanguardMode();
    }
    return _projectileResilienceEnabled;
}

// In the duel mode both heroes draw from the pools at once: a pooled bullet whose object went is
// skipped, and after eight tries a fresh one is made.
MarineProjectileController* MarineController::TakeBullet(MarineProjectileController* bulletTemplate) {
    if (!_poolManager || !bulletTemplate) return nullptr;
    // The pool is looked up by template, so a change of bullet also changes the pool drawn from.
    // Null from this method means that this one bullet is left out; the callers carry on.
    ObjectPool<MarineProjectileController>* pool = _poolManager->GetPool(bulletTemplate);
    if (!pool) return nullptr;
    if (!UseProjectilePoolResilience()) return pool->Get();
    constexpr int kTries = 8;
    for (int i = 0; i < kTries; ++i)
        if (MarineProjectileController* bullet = pool->Get(); bullet && !bullet->IsDestroyPending())
            return bullet;
    // The copy is set up by hand as a pooled bullet: it is tied to the same pool, then switched
    // on, and only then told that it has spawned.
    engine::Node* copy = bulletTemplate->GetNode()->Clone(_poolManager->Container());
    auto* bullet = copy->GetComponent<MarineProjectileController>();
    if (!bullet) return nullptr;
    bullet->InitializePool(pool);
    copy->SetActive(true);
    bullet->OnSpawn();
    return bullet;
}

// Damage is worked out when the bullet is fired, before any target is known, so an empty position
// is passed. With the default values a running steampack gives modifiers of 1 + 1.0 = 2. Without a
// calculator the bullet carries plain BaseDamage with no critical hit, and the modifiers are not
// applied.
DamageResult MarineController::CalculateProjectileDamage() {
    if (DamageCalculationManager* calculator = GetDamageCalculationManager()) {
        float modifiers = _damageMultiplier;
        if (_steampackActive) modifiers = modifiers + _steampackDamageBonus;
        return calculator->CalculateUnitDamage(EUnitType::Marine, modifiers, _additionalAttack, {},
                                               _steampackActive, IsOpponent, 1.0f);
    }
    return DamageResult(BaseDamage, BaseDamage, false,
                        DamageCalculationData(EUnitType::Marine, BaseDamage, 1));
}

DamageResult MarineController::CalculateCurrentDamage(float percentageModifiers, float additionalDamage,
                                                      engine::Vec2 targetPosition) {
    if (DamageCalculationManager* calculator = GetDamageCalculationManager())
        return calculator->CalculateUnitDamage(EUnitType::Marine, percentageModifiers, additionalDamage,
                                               targetPosition, _steampackActive, IsOpponent, 1.0f);
    // Reached only without a calculator. With BaseDamage 10, a modifier of 2 and 5 additional
    // damage, base is 10 * 2 + 5 = 25; a critical hit at factor 1.5 makes the final damage 37.5.
    // Missing row data means a 5 percent chance and that same factor.
    const float base = BaseDamage * percentageModifiers + additionalDamage;
    const float chance = _marineData ? _marineData->critPercentage : 0.05f;
    const float factor = _marineData ? _marineData->critDamage : 1.5f;
    const bool critical = engine::Random::Global().Value() < chance;
    return DamageResult(base, critical ? base * factor : base, critical,
                        DamageCalculationData(EUnitType::Marine, BaseDamage, 1));
}

void MarineController::FireMainBullet(engine::Vec2 direction, int index, int count, int batchId) {
    engine::Vec2 start = MuzzlePosition() + direction * kMuzzleOffset;
    // Spreads the bullets side by side, centred on the muzzle, along the perpendicular
    // (direction.y, -direction.x). Three bullets get offsets of -0.15, 0 and 0.15; two get -0.075
    // and 0.075. The division by 2 is done in float, as integer division would put an even volley
    // off centre. When firing straight up, only x changes.
    if (count >= 2) {
        const float offset = (static_cast<float>(index) - static_cast<float>(count - 1) / 2) * kBulletSpacing;
        start.x += direction.y * offset;
        start.y -= direction.x * offset;
    }
    MarineProjectileController* bulletTemplate = CurrentBulletTemplate();
    MarineProjectileController* bullet = TakeBullet(bulletTemplate);
    if (!bullet) return;
    // Calculated anew for each bullet, so the bullets of one volley can differ in damage, and only
    // once a bullet is in hand.
    const DamageResult damage = CalculateProjectileDamage();
    // Effects that are switched off reach the bullet as a zero count or chance. The current-value
    // getters already include the steampack's doubling of rupture chance and auxiliary count.
    bullet->InitializeWithDamageResult(
        start, direction, damage, _projectileSpeed, GetCurrentBasicPenetration(), GetCurrentAttackerRace(),
        BulletBasePosition(), GetCurrentExplosionChance(), GetCurrentExplosionDamageMultiplier(),
        _explosionRadiusMultiplier, _auxiliaryOnHitEnabled ? GetCurrentAuxiliaryOnHitCount() : 0,
        _reflectionCount, GetCurrentRuptureChance(), _disruptOnHitEnabled ? _disruptChance : 0,
        bulletTemplate, batchId, _is360AttackMode, IsOpponent);
    bullet->AdditionalDamage = _additionalAttack;
    ConfigureBulletExtras(bullet);
}

// Fires two weaker bullets, turned 15 degrees to either side of the aim, both starting just ahead
// of the muzzle. They draw on the same template and pool as the main bullets. If one cannot be
// taken, the loop still tries the other side.
void MarineController::FireAuxiliaryShots(engine::Vec2 direction) {
    const engine::Vec2 d = UnitOrZero(direction);
    float bonus = 0;
    if (auto heroes = Managers::Find<HeroUpgradeManager>())
        bonus = heroes->GetAuxiliaryProjectileDamageBonus();
    constexpr float kSideDegrees = 15;
    constexpr float kBaseShare = 0.5f;
    constexpr float kSideStart = 0.1f;
    constexpr float kSideSize = 0.2f;
    for (float degrees : {kSideDegrees, -kSideDegrees}) {
        const engine::Vec2 turned = UnitOrZero(RotatedDegrees(d, degrees));
        MarineProjectileController* bullet = TakeBullet(CurrentBulletTemplate());
        if (!bullet) continue;
        DamageResult damage = CalculateProjectileDamage();
        // The upgrade bonus is in percent points and is added to the half share, not multiplied
        // with it: a bonus of 20 gives 0.5 + 0.2 = 0.7 of a main bullet's damage. Base and final
        // damage are scaled alike, so a critical hit keeps its ratio.
        const float share = kBaseShare + bonus / 100;
        damage.baseDamage = damage.baseDamage * share;
        damage.finalDamage = damage.finalDamage * share;
        // The penetration passed is _penetrationCount alone, without _basicPenetrationBonus, which
        // only the main bullets receive through GetCurrentBasicPenetration.
        bullet->InitializeAsAuxiliaryWithDamageResult(
            MuzzlePosition() + d * kSideStart, turned, damage, _projectileSpeed, _penetrationCount, kSideSize,
            UnitRace(), BulletBasePosition(), _reflectionCount, _is360AttackMode, IsOpponent);
        ConfigureBulletExtras(bullet);
    }
}

void MarineController::ConfigureBulletExtras(MarineProjectileController* bullet) {
    if (_triggerStormOnHit) {
        // Made at the first bullet and lent to every later one: a callback that holds a handle
        // takes room of its own, and the hero fires several bullets a frame.
        if (!_stormTrigger) {
            // The callback holds a handle and tests it before use, because a bullet in flight may
            // hit after the hero has gone; the callback then returns false and triggers no storm.
            engine::Ref<MarineController> self(this);
            _stormTrigger = std::make_shared<const MarineProjectileController::StormTrigger>(
                [self](engine::Vec2 position) { return self && self->TryTriggerStorm(position); });
        }
        bullet->EnableStormTriggerOnHit(_stormOnHitChance, _stormTrigger);
    }
    if (_hasKnockback) bullet->AddKnockback(GetCurrentKnockbackForce());
}

void MarineController::PlayAttackEffects(engine::Vec2 direction) {
    PlayMuzzleFlash(direction);
    const float volume = _steampackActive ? kSteampackVolume : kNormalVolume;
    // A random pitch between 0.9 and 1.1 keeps rapid fire from sounding like one repeated sample.
    AudioUtils::RequestPlaySFX(kAttackSound, volume, engine::Random::Global().Range(kMinPitch, kMaxPitch));
    if (_effectManager) _effectManager->PlayEffectUnawaited(EEffectType::MarineCasing, MuzzlePosition());
}

// Shows the flash registered for the current steampack state, or nothing when that kind was not
// registered.
void MarineController::PlayMuzzleFlash(engine::Vec2 direction) {
    const EMuzzleEffectType kind = _steampackActive ? _currentStimpackMuzzleType : _currentNormalMuzzleType;
    auto found = _muzzleEffectDictionary.find(kind);
    if (found == _muzzleEffectDictionary.end() || !found->second) return;
    engine::Node* flash = found->second.Get();
    // Switched off before the interval test, so a shot that comes too soon hides the last flash
    // and shows none. With the default interval of 0.1, a shot at 5.0 flashes, one at 5.05 only
    // hides it, and one at 5.2 flashes again. Going off and on also restarts the flash object.
    flash->SetActive(false);
    const float now = Now();
    if (now - _lastMuzzleEffectTime < _muzzleEffectMinInterval) return;
    _lastMuzzleEffectTime = now;
    flash->SetPosition(MuzzlePosition());
    // Taking off 90 degrees leaves the flash unrotated when LookDegrees gives 90.
    flash->SetRotation(engine::RadiansOf(LookDegrees(direction) - 90));
    flash->SetActive(true);
}

// Bonuses are percent points and are summed before scaling: a damage bonus of 20 and a steampack
// bonus of 30 give 1 + 50 / 100 = 1.5.
float MarineController::GetHeroEnhancedDamageMultiplier(bool isSteampackActive) const {
    return 1 + (_heroDamageBonus + (isSteampackActive ? _heroSteampackCritDamageBonus : 0)) / 100;
}

float MarineController::GetHeroEnhancedCriticalRate(bool isSteampackActive) const {
    float rate = _marineData ? _marineData->critPercentage : 0;
    // Rates up to and including 1 are read as fractions and turned into percent, so the result is
    // always in percent points. A row value of 0.05 becomes 5, and an upgrade bonus of 10 makes it
    // 15.
    if (rate <= 1) rate = rate * 100;
    rate = rate + _heroCritRateBonus;
    if (isSteampackActive) rate = rate + _heroSteampackCritRateBonus;
    return rate;
}

// The bonus scales the row's factor: 1.5 with a bonus of 20 gives 1.5 * 1.2 = 1.8. The steampack
// argument has no influence.
float MarineController::GetHeroEnhancedCriticalDamage(bool) const {
    return (_marineData ? _marineData->critDamage : 1.5f) * (1 + _heroCritDamageBonus / 100);
}

void MarineController::OnDestroy() {
    Cleanup();
    // The event manager would otherwise keep a handler that points to a destroyed hero.
    EventManager::Unsubscribe(GameEventType::HeroUpgradeCompleted, this,
                              &MarineController::ReadHeroUpgradeBonuses);
    // The indicator belongs to a pool that outlives the hero, so it is given back, not destroyed,
    // and the handle is cleared so that it cannot be released twice.
    if (_currentAimIndicator && _aimIndicatorPool) _aimIndicatorPool->Release(_currentAimIndicator.Get());
    _currentAimIndicator = {};
    for (auto& [kind, flash] : _muzzleEffectDictionary)
        if (flash) flash->SetActive(false);
    // The chip effect system ends with its hero; one whose hero is going already counts as gone, so
    // that a duel's next hero, made in the same frame, attaches its own.
    if (_ownsChipEffectSystem && injectSDEffectSystem) injectSDEffectSystem->Destroy();
}

}  // namespace cb
