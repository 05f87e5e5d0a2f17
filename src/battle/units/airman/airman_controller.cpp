/*
 * Drives a unit that attacks by launching pooled winds. InitializeAsync copies the data row into
 * fields, horde buffs, chips and skins then adjust them, and the card hooks change them further.
 * AttackTarget starts a delayed sequence that leads to ExecuteMainAttack, through which main,
 * extra and relic winds pass, and LaunchWind gives each wind the modifiers current at that moment.
 * Whirlpools, black holes and lightning are made by separate methods that take a point. A null
 * _projectilePool stops the launching of winds, including those still waiting on a delay.
 */
#include "battle/units/airman/airman_controller.h"

#include <cmath>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/mode/battle_modes.h"
#include "battle/units/airman/airman_jet_stream.h"
#include "battle/units/airman/airman_projectile.h"
#include "battle/units/airman/black_hole_effect.h"
#include "battle/units/airman/whirlpool_effect.h"
#include "battle/units/templer/storm_projectile_controller.h"
#include "battle/units/thor/thor_controller.h"
#include "battle/units/unit_data_so.h"
#include "battle/units/unit_pattern.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "core/managers/unbuilt.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/values/numeric.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/skin_skill_effect_config_so.h"
#include "meta/skins/unit_skin_manager.h"
#include "services/audio/audio_utils.h"

namespace cb {

REGISTER_COMPONENT(AirManController);

namespace {

constexpr const char* kAttackSound = "airmanattack";
constexpr std::string_view kAttackTrigger = "Attack";
constexpr std::string_view kAttackFlipTrigger = "AttackFlip";
constexpr float kMinPitch = 0.9f;
constexpr float kMaxPitch = 1.1f;
// Compared with a squared length, so it stands for a direction about 1e-5 long; a shorter override
// counts as none.
constexpr float kOverrideEpsilonSqr = 1e-10f;
constexpr float kAttractionRangeBonus = 0.5f;
// Floor for the time between damage ticks, so that a large chip percentage cannot bring it to zero
// or below.
constexpr float kMinDamageInterval = 0.05f;

// Black holes without their tuning asset.
constexpr float kFallbackBlackHoleDamage = 0.25f;
constexpr float kFallbackPullDuration = 1;
constexpr float kFallbackPullInterval = 0.25f;
constexpr float kFallbackPullForce = 0.1f;
constexpr int32_t kFallbackPullCount = 4;
constexpr float kFallbackBlackHoleRadius = 2;

}  // namespace

// Being alive is not enough: a reference can outlast an enemy's return to its pool, so pool,
// destruction and active state are checked as well. Null gives false, which lets callers pass the
// result of Get() directly.
bool AirManController::IsValid(const BaseEnemyController* enemy) {
    return enemy && enemy->IsAlive() && !enemy->IsInPool() && !enemy->IsBeingDestroyed() &&
           enemy->GetNode()->ActiveInHierarchy();
}

// The Gale asks only the scene: the horde's buff service is not consulted, and a look-up that
// fails reads as no horde dungeon.
bool AirManController::IsHordeDungeonContext() const {
    try {
        return BattleModes::IsOn(GameModeType::Horde);
    } catch (const std::exception&) {
        return false;
    }
}

// The coroutines ask this after each delay, since the unit can die or be destroyed while they
// wait.
bool AirManController::UnitGone() const { return IsDestroyed() || IsDestroyPending() || !IsAlive(); }

engine::Task<> AirManController::InitializeAsync(UnitRow unitData, int32_t slotIndex) {
    _airManData = unitData.As<AirManDataSO>();
    // A row of another type ends the set-up here, before the base class is initialised. No pool is
    // fetched then, and AttackTarget does nothing.
    if (!_airManData) co_return;
    // The row's values are copied into fields because the later steps scale them in place, while
    // the row keeps its own numbers.
    BaseCooldown = _airManData->cooldown;
    BaseRange = _airManData->range;
    _damageInterval = _airManData->damageInterval;
    _damageRadius = _airManData->damageRadius;
    _projectileDistance = _airManData->projectileDistance;
    _projectileSpeed = _airManData->projectileSpeed;
    _tractionForce = _airManData->tractionForce;
    _whirlpoolDuration = kDefaultWhirlpoolDuration;
    // Comes after BaseCooldown is read from the row, as that assignment would overwrite any
    // earlier change to it.
    ApplyHordeCooldownBuff(HordeBuffEffectType::NatureTypeCooldown);
    CalculateBaseDamage(1, 0);
    co_await InitializeBase(slotIndex);
    co_await InitializeUnitSpecific(std::move(unitData));
}

engine::Task<> AirManController::InitializeUnitSpecific(UnitRow) {
    if (engine::Node* node = PrefabLibrary::Load(kWindPrefab, true))
        _windTemplate = engine::Ref<AirManProjectile>(node->GetComponent<AirManProjectile>());
    if (_windTemplate)
        if (auto skins = Managers::Find<UnitSkinManager>()) {
            // There are three cases: no path hands the template an empty string, a path that loads
            // is handed on, and a path that does not load leaves the template's main object as it
            // was. This happens before the pool is requested, so that winds copied from the
            // template afterwards carry the skin.
            std::optional<std::string> path = skins->GetEquippedSkinProjectilePrefabPath(EUnitType::AirMan);
            if (!path || path->empty())
                _windTemplate->ReplaceMainObject("");
            else if (PrefabLibrary::Load(*path))
                _windTemplate->ReplaceMainObject(*path);
        }
    // Without a template or a pool manager no wind can be launched, so the rest of the set-up is
    // skipped too, including horde buffs, chips and skin skills.
    if (!_windTemplate) co_return;
    auto pools = Managers::Find<ObjectPoolManager>();
    if (!pools) co_return;
    _projectilePool = pools->GetPool(_windTemplate.Get());
    if (!_jetStreamPrefab.empty())
        if (engine::Node* node = PrefabLibrary::Load(_jetStreamPrefab, true))
            _jetStreamTemplate = engine::Ref<AirManJetStream>(node->GetComponent<AirManJetStream>());
    if (_jetStreamTemplate) _jetStreamPool = pools->GetPool(_jetStreamTemplate.Get());
    // A missing parameter keeps the row's radius; only a parsed number replaces it.
    if (std::optional<float> radius = ReadUpgradeParameter("damageRadius")) _damageRadius = *radius;
    // Buffs and chips multiply the values taken from the row, so they must run after those are
    // set. The storm pool below depends on the flag that ReadChipEffects sets.
    ReadHordeBuffs();
    ReadChipEffects();
    if (_miniLightningOnParalysisEnabled)
        if (engine::Node* node = PrefabLibrary::Load(kStormPrefab, true))
            if (auto* storm = node->GetComponent<StormProjectileController>()) {
                _stormTemplate = engine::Ref<StormProjectileController>(storm);
                _stormProjectilePool = pools->GetPool(storm, 10, 50);
            }
    InitializeSkinSkills();
}

void AirManController::ReadHordeBuffs() {
    // The buff values are percentages: 20 multiplies the projectile distance by 1.2. The range
    // bonus that comes with it is a flat 0.5, whatever the value is.
    if (auto attraction = HordeBuffValue(HordeBuffEffectType::AirmanAttraction)) {
        _projectileDistance *= 1 + static_cast<float>(*attraction) / 100;
        _rangeMultiplier += kAttractionRangeBonus;
    }
    // Range bonuses are added and not compounded: the attraction buff together with a value of 30
    // here raises the multiplier by 0.8 in all.
    if (auto range = HordeBuffValue(HordeBuffEffectType::ThorAirmanDamageRange); range && *range >= 1)
        _rangeMultiplier += static_cast<float>(*range) / 100;
    // The value slows the wind: 20 leaves 0.8 of its speed.
    if (auto speed = HordeBuffValue(HordeBuffEffectType::BattleshieldAirmanSpeed); speed && *speed >= 1)
        _projectileSpeed *= 1 - static_cast<float>(*speed) / 100;
}

void AirManController::ReadChipEffects() {
    if (!GetChipEffectManager()) return;
    // A value of 40 shortens an interval of 0.5 to 0.3. From 100 on the product would be zero or
    // negative, and the floor of 0.05 takes over.
    if (float v = ChipEffectTotal(EChipEffectType::AirManTractionPercent); v > 0)
        _damageInterval = std::max(_damageInterval * (1 - v / 100), kMinDamageInterval);
    // The main total only switches the effect on; its strength is read from the sub-effect.
    if (ChipEffectTotal(EChipEffectType::AirManVulnerableSpread) > 0) {
        _vulnerableSpreadEnabled = true;
        _vulnerableEffectBonus = ChipSubEffectTotal(EChipEffectType::AirManVulnerableSpread);
    }
    // Here the main value is the length of the buff and the sub-effect is its percentage.
    if (float v = ChipEffectTotal(EChipEffectType::AirManIgnitedMaxHealthDamage); v > 0) {
        _ignitedMaxHealthDamageEnabled = true;
        _ignitedMaxHealthDamageDuration = v;
        _ignitedMaxHealthDamagePercent = ChipSubEffectTotal(EChipEffectType::AirManIgnitedMaxHealthDamage);
    }
    // This value acts on the wind's speed and leaves _projectileDistance alone: 25 keeps three
    // quarters of the speed, but not less than kMinWindSpeed.
    if (float v = ChipEffectTotal(EChipEffectType::AirManProjectileDistancePercent); v > 0)
        _projectileSpeed = std::max(_projectileSpeed * (1 - v / 100), kMinWindSpeed);
    if (ChipEffectTotal(EChipEffectType::AirManMiniLightningOnParalysis) > 0)
        _miniLightningOnParalysisEnabled = true;
}

void AirManController::InitializeSkinSkills() {
    auto skins = Managers::Find<SkinManager>();
    if (!skins) return;
    // Flags, totals and counters are cleared before the skills are read, so a second call replaces
    // the earlier totals instead of adding to them.
    _hasMultiAttackSkill = _hasBlackHoleSkill = false;
    _multiAttackExtraCount = _airmanAttackCounter = _blackHoleCount = _blackHoleHitCounter = 0;
    // Each value is converted on its own before it is added, so one outside the int32_t range is
    // held at the limit and fractions do not build up across entries. Entries without a skill are
    // skipped.
    auto sum = [](const std::vector<EquippedSkinSkill>& entries) {
        int32_t total = 0;
        for (const EquippedSkinSkill& entry : entries)
            if (entry.skill) total += engine::SaturatingCast<int32_t>(entry.skill->GetEffectValue());
        return total;
    };
    const auto multi = SkinSkills(ESkinSkillCategoryType::MultiAttackEveryFourth);
    if (!multi.empty()) {
        _hasMultiAttackSkill = true;
        _multiAttackExtraCount = sum(multi);
    }
    const auto holes = SkinSkills(ESkinSkillCategoryType::SpecialAttackOnHit);
    // The black hole template and its tuning are loaded only for a unit that has the skill.
    if (holes.empty()) return;
    _hasBlackHoleSkill = true;
    _blackHoleCount = sum(holes);
    if (!_blackHoleTemplate)
        if (engine::Node* node = PrefabLibrary::Load(kBlackHolePrefab))
            _blackHoleTemplate = engine::Ref<BlackHoleEffect>(node->GetComponent<BlackHoleEffect>());
    // If the asset cannot be loaded the pointer stays null, and TriggerBlackHoles uses the
    // fallback constants.
    if (!_skinSkillEffectConfig)
        if (auto resources = Managers::Find<ResourceManager>())
            _skinSkillEffectConfig =
                resources->LoadResource<SkinSkillEffectConfigSO>(SkinSkillEffectConfigSO::kPath, false).get();
}

// The timer stops at exactly 0. ActivateIgnitedDamageBuff sets it back to the full duration, so
// repeated triggers renew the buff and do not lengthen it.
void AirManController::UpdateUnitSpecific() {
    if (_ignitedDamageBuffTimer > 0)
        _ignitedDamageBuffTimer = std::max(0.0f, _ignitedDamageBuffTimer - engine::Time::Delta());
}

void AirManController::AttackTarget(BaseEnemyController* target) {
    if (!target || !target->IsAlive() || !_projectilePool) return;
    SetAnimationState(IsFlipSprite ? kAttackFlipTrigger : kAttackTrigger);
    // The target travels as an EnemyRef because it may be gone by the time the delay ends. Nothing
    // waits for the sequence, so the caller carries on at once.
    AttackSequence(EnemyRef(target)).Forget();
}

engine::Task<> AirManController::AttackSequence(EnemyRef target) {
    co_await engine::DelayMs(kAttackDelayMs);
    if (UnitGone()) co_return;
    // The target may have died or gone back to its pool during the delay. The nearest enemy then
    // takes its place, and with none the attack is dropped.
    if (!IsValid(target.Get())) {
        target = GetNearestEnemy();
        if (!IsValid(target.Get())) co_return;
    }
    // The target may also have moved since the attack began. An opponent's unit measures from its
    // own position, the player's from the base, and without a detection manager the range test is
    // skipped.
    if (DetectionManager* detection = GetDetectionManager()) {
        const float distance = IsOpponent ? (target->Position() - GetNode()->Position()).Length()
                                          : detection->GetDistanceToBase(target.Get());
        // Leaving here does not advance the multi-attack counter, so only attacks that get past
        // this test count towards it.
        if (distance > BaseRange) co_return;
    }
    ExecuteMainAttack(target.Get(), false, {});
    // When the counter reaches kAttacksPerMultiAttack it returns to 0 and the extra winds leave
    // without a further wait. Each search excludes only the first target, so several extras can
    // pick the same enemy. They are launched as main winds, so each plays the sound and brings its
    // own relic winds.
    if (_hasMultiAttackSkill && ++_airmanAttackCounter >= kAttacksPerMultiAttack) {
        _airmanAttackCounter = 0;
        for (int32_t i = 0; i < _multiAttackExtraCount; ++i) {
            BaseEnemyController* other = FindDifferentTarget(target.Get());
            if (!other) other = GetNearestEnemy().Get();
            if (IsValid(other)) ExecuteMainAttack(other, false, {});
        }
    }
    if (_additionalAttacks > 0) CardExtraAttacks(target, _additionalAttacks).Forget();
    TryTriggerAdditionalAttacks();
}

// Each round waits first and searches afterwards, so it sees the enemies of that moment. The old
// target is only compared with the candidates; it can still be hit when the fallback to the
// nearest enemy finds it again.
engine::Task<> AirManController::CardExtraAttacks(EnemyRef target, int32_t rounds) {
    for (int32_t i = 0; i < rounds; ++i) {
        co_await engine::DelayMs(kCardExtraAttackMs);
        if (UnitGone()) co_return;
        BaseEnemyController* other = FindDifferentTarget(target.Get());
        if (!other) other = GetNearestEnemy().Get();
        if (IsValid(other)) ExecuteMainAttack(other, false, {});
    }
}

// The chip's extra winds: 500 ms after a roll fires, then 300 ms between attempts.
FamilyUnitController::AdditionalAttackTiming AirManController::GetAdditionalAttackTiming() const {
    return {kChipExtraStartMs, kChipExtraGapMs, EAdditionalPause::BetweenAttempts};
}

// Launches at once without waiting; ExecuteMainAttack turns away a target that is no longer valid.
engine::Task<> AirManController::MakeAdditionalAttack(EnemyRef target) {
    ExecuteMainAttack(target.Get(), false, {});
    co_return;
}

// With isAdditionalWind set, the wind is silent, follows directionOverride, skips the jet stream
// and returns before FireRelicExtraWinds. That return ends the recursion, because
// FireRelicExtraWinds calls this method for each of its winds.
void AirManController::ExecuteMainAttack(BaseEnemyController* target, bool isAdditionalWind,
                                         engine::Vec2 directionOverride) {
    // After a forced stop the wind pool is gone: nothing more leaves, whatever was in flight.
    if (!IsValid(target) || !_projectilePool) return;
    if (!isAdditionalWind)
        AudioUtils::RequestPlaySFX(kAttackSound, 1, engine::Random::Global().Range(kMinPitch, kMaxPitch));
    // Worked out at the moment of the call. A wind that leaves after a delay keeps this figure
    // even if the multipliers change in the meantime.
    const float damage = CalculateCurrentDamage(_damageMultiplier, 0, target->Position()).finalDamage;
    const engine::Vec2 start = GetNode()->Position();
    // A main wind flies where the gun points and not along the line to the target; the target only
    // decides the damage and whom the relic winds leave out. An override too short to give a
    // direction falls back to the gun as well.
    const engine::Vec2 direction =
        isAdditionalWind && directionOverride.LengthSquared() >= kOverrideEpsilonSqr
            ? UnitOrZero(directionOverride)
            : UnitOrZero(GetMarineGunDirection());
    const float traction = _tractionForce * _tractionForceMultiplier;
    const float maxDistance = _projectileDistance * _distanceMultiplier;
    // The stream leaves first and the wind follows from the same start point after kDelayedWindMs.
    // If the pool has no stream to give, only the stream is left out and the wind still comes.
    if (!isAdditionalWind && _jetStreamEnabled && _jetStreamPool) {
        if (AirManJetStream* stream = _jetStreamPool->Get())
            stream->Launch(start, direction, _projectileSpeed * kJetStreamSpeedFactor, maxDistance,
                           _jetStreamForce, _jetStreamForceMultiplier, _jetStreamWidthMultiplier,
                           _jetStreamDurationMultiplier * kJetStreamHoldSeconds, this);
        DelayedWind(start, direction, damage, maxDistance, traction).Forget();
    } else {
        AirManProjectile* wind = LaunchWind(start, direction, damage, maxDistance, traction);
        if (isAdditionalWind) {
            if (wind) DressRelicExtraWind(*wind);
            return;
        }
    }
    // Only a main wind gets this far. With the jet stream on, the relic winds leave now, ahead of
    // the delayed main wind.
    FireRelicExtraWinds(target);
}

void AirManController::DressRelicExtraWind(AirManProjectile& wind) const {
    wind.SetAdditionalWindScale(_relicAdditionalWindScale);
    if (_relicGrowthProjectileEnabled) wind.SetRelicGrowthEffect(_relicGrowthRate, _relicGrowthInterval);
}

// The relic's extra winds, each at an enemy the winds before it did not take (the first target
// again when there is none), fanned out around the gun's aim.
void AirManController::FireRelicExtraWinds(BaseEnemyController* target) {
    const int32_t extra = _relicAdditionalProjectiles;
    if (extra < 1) return;
    // Read once before the loop, so that the whole fan is laid out around a single centre line.
    const engine::Vec2 aim = UnitOrZero(GetMarineGunDirection());
    std::vector<EnemyRef> exclude{EnemyRef(target)};
    for (int32_t i = 0; i < extra; ++i) {
        BaseEnemyController* candidate = FindDifferentTarget(exclude);
        if (!candidate) candidate = target;
        exclude.emplace_back(candidate);
        if (IsValid(candidate))
            ExecuteMainAttack(candidate, true,
                              aim.Rotated(engine::RadiansOf(CalcRelicSpreadAngle(i, extra))));
    }
}

engine::Task<> AirManController::DelayedWind(engine::Vec2 start, engine::Vec2 direction, float damage,
                                             float maxDistance, float traction) {
    co_await engine::DelayMs(kDelayedWindMs);
    if (UnitGone()) co_return;
    LaunchWind(start, direction, damage, maxDistance, traction);
}

AirManProjectile* AirManController::LaunchWind(engine::Vec2 start, engine::Vec2 direction, float damage,
                                               float maxDistance, float traction) {
    // DelayedWind can arrive here after a forced stop has dropped the pool, so this check is
    // needed even though ExecuteMainAttack makes the same one. Callers must expect a null result.
    if (!_projectilePool) return nullptr;
    AirManProjectile* wind = _projectilePool->Get();
    if (!wind) return nullptr;
    // Filled anew from the fields at each launch, so a card taken later shows in the winds that
    // follow.
    WindCardEffects cards;
    cards.rangeMultiplier = _rangeMultiplier;
    cards.rangeIncreaseByDistance = _rangeIncreaseByDistance;
    cards.whirlpoolOnExpireEnabled = _whirlpoolOnExpireEnabled;
    cards.whirlpoolDuration = _whirlpoolDuration;
    cards.whirlpoolBaseDamageRatio = _whirlpoolBaseDamageRatio;
    cards.whirlpoolRangeMultiplier = _whirlpoolRangeMultiplier;
    cards.whirlpoolDamageMultiplier = _whirlpoolDamageMultiplier;
    cards.whirlpoolDamageReduceTimePercent = _whirlpoolReduceDamageDurationPercent;
    cards.whirlpoolTractionMultiplier = _whirlpoolTractionMultiplier;
    cards.disruptDebuffEnabled = _disruptDebuffEnabled;
    cards.slowDebuffEnabled = _disruptSlowEnabled;
    cards.slowDebuffPercentage = _slowDebuffPercentage;
    cards.wrathLightningInterval = _wrathLightningInterval;
    cards.wallReflectionEnabled = _wallReflectionEnabled;
    cards.distanceFinalMultiplier = _distanceFinalMultiplier;
    cards.vulnerableSpreadEnabled = _vulnerableSpreadEnabled;
    cards.vulnerableEffectBonus = _vulnerableEffectBonus;
    cards.ignitedMaxHealthDamageEnabled = _ignitedMaxHealthDamageEnabled;
    // Set before LaunchProjectile, so the modifiers are in place when the flight starts. A wind
    // from the pool could otherwise start with those of its last launch.
    wind->SetCardEffects(cards);
    wind->LaunchProjectile(start, direction, damage, EUnitRaceType::Nature, EUnitType::AirMan,
                           _projectileSpeed, maxDistance, _damageInterval, _damageRadius, traction, this,
                           true);
    return wind;
}

// Spreads the winds evenly from minus half to plus half of kRelicSpreadDegrees: of three, the
// first takes the negative edge, the second 0 and the third the positive edge. A single wind goes
// straight, which also avoids a division by zero.
float AirManController::CalcRelicSpreadAngle(int32_t index, int32_t count) {
    if (count <= 1) return 0;
    return kRelicSpreadDegrees / static_cast<float>(count - 1) * static_cast<float>(index) -
           kRelicSpreadDegrees / 2;
}

// Takes the first valid enemy in the order of the range query, without sorting by distance. A null
// result means that there is no other enemy, and the callers then choose their own fallback.
BaseEnemyController* AirManController::FindDifferentTarget(const BaseEnemyController* exclude) {
    if (!GetDetectionManager()) return nullptr;
    for (const EnemyRef& ref : GetEnemiesInRangeFieldAware(BaseRange, CanDetectStealth()))
        if (IsValid(ref.Get()) && ref.Get() != exclude) return ref.Get();
    return nullptr;
}

BaseEnemyController* AirManController::FindDifferentTarget(const std::vector<EnemyRef>& exclude) {
    if (!GetDetectionManager()) return nullptr;
    for (const EnemyRef& ref : GetEnemiesInRangeFieldAware(BaseRange, CanDetectStealth())) {
        BaseEnemyController* enemy = ref.Get();
        if (IsValid(enemy) && std::none_of(exclude.begin(), exclude.end(),
                                           [enemy](const EnemyRef& e) { return e.Get() == enemy; }))
            return enemy;
    }
    return nullptr;
}

void AirManController::ActivateIgnitedDamageBuff() {
    if (_ignitedMaxHealthDamageEnabled) _ignitedDamageBuffTimer = _ignitedMaxHealthDamageDuration;
}

void AirManController::CreateMiniLightningAtPosition(engine::Vec2 position) {
    DetectionManager* detection = GetDetectionManager();
    if (!_miniLightningOnParalysisEnabled || !_stormProjectilePool || !detection) return;
    // The member buffer is refilled on each call, which saves building a new list every time.
    detection->GetDetectedEnemiesNonAlloc(&_detectedBuffer);
    const float reachSqr = kMiniStormReach * kMiniStormReach;
    // A storm is worth spawning only if a living enemy on the unit's own field is within
    // kMiniStormReach, the same reach that the storm is given below. Comparing squared lengths
    // avoids the square root.
    const bool near = std::any_of(_detectedBuffer.begin(), _detectedBuffer.end(), [&](const EnemyRef& ref) {
        const BaseEnemyController* enemy = ref.Get();
        return enemy && enemy->IsAlive() && enemy->IsOpponent == IsOpponent &&
               (enemy->Position() - position).LengthSquared() <= reachSqr;
    });
    if (!near) return;
    StormProjectileController* storm = _stormProjectilePool->Get();
    if (!storm) return;
    // Position and side are set before the storm is initialised, so both are in place when it
    // starts.
    storm->GetNode()->SetPosition(position);
    storm->SetOwnerlessField(IsOpponent);
    storm->InitializeAsMiniStorm(kMiniStormSpeed, kMiniStormBounces, kMiniStormReach, nullptr, nullptr,
                                 EUnitRaceType::Nature);
}

// Hits add up across calls and the remainder is kept: with 5 required and the counter at 4, three
// more make 7, which triggers once and leaves 2. The loop lets one large count trigger several
// times. It ends only if _blackHoleHitRequired is above 0.
void AirManController::OnMainProjectileHit(int32_t uniqueHitCount, engine::Vec2 hitPosition) {
    if (uniqueHitCount <= 0 || !_hasBlackHoleSkill) return;
    _lastMainAttackHitPosition = hitPosition;
    _blackHoleHitCounter += uniqueHitCount;
    while (_blackHoleHitCounter >= _blackHoleHitRequired) {
        _blackHoleHitCounter -= _blackHoleHitRequired;
        TriggerBlackHoles(_lastMainAttackHitPosition);
    }
}

// Several holes stand at equal angles on a ring around the centre: four of them at 0, 90, 180 and
// 270 degrees, kBlackHoleRingShare of the radius away. A single hole sits on the centre itself,
// and a count of zero or less gives none.
std::vector<engine::Vec2> AirManController::CalculateBlackHolePositions(engine::Vec2 centre, int32_t count,
                                                                        float radius) {
    if (count <= 0) return {};
    if (count == 1) return {centre};
    std::vector<engine::Vec2> positions;
    const float ring = kBlackHoleRingShare * radius;
    for (int32_t i = 0; i < count; ++i) {
        const float angle = engine::RadiansOf(360.0f / static_cast<float>(count) * static_cast<float>(i));
        positions.push_back(centre + engine::Vec2{std::cos(angle), std::sin(angle)} * ring);
    }
    return positions;
}

void AirManController::TriggerBlackHoles(engine::Vec2 position) {
    // Tries the load again in case InitializeSkinSkills did not get a template.
    if (!_blackHoleTemplate)
        if (engine::Node* node = PrefabLibrary::Load(kBlackHolePrefab))
            _blackHoleTemplate = engine::Ref<BlackHoleEffect>(node->GetComponent<BlackHoleEffect>());
    auto pools = Managers::Find<ObjectPoolManager>();
    if (!_blackHoleTemplate || !pools) return;
    // The one pointer decides for all six values, so asset values and fallbacks are not mixed.
    const SkinSkillEffectConfigSO* tuning = _skinSkillEffectConfig;
    const float multiplier = tuning ? tuning->BlackHoleDamageMultiplier() : kFallbackBlackHoleDamage;
    const float pullDuration = tuning ? tuning->BlackHolePullDuration() : kFallbackPullDuration;
    const float pullInterval = tuning ? tuning->BlackHolePullInterval() : kFallbackPullInterval;
    const float pullForce = tuning ? tuning->BlackHolePullForce() : kFallbackPullForce;
    const int32_t pullCount = tuning ? tuning->BlackHolePullCount() : kFallbackPullCount;
    const float radius = tuning ? tuning->BlackHoleRadius() : kFallbackBlackHoleRadius;
    // Starts from BaseDamage, so the _damageMultiplier that cards raise is not applied here.
    const float damage = BaseDamage * multiplier;
    ObjectPool<BlackHoleEffect>* pool = pools->GetPool(_blackHoleTemplate.Get());
    if (!pool) return;
    for (engine::Vec2 at : CalculateBlackHolePositions(position, _blackHoleCount, radius)) {
        BlackHoleEffect* hole = pool->Get();
        // A hole the pool cannot supply is skipped, and the remaining positions are still filled.
        if (!hole) continue;
        hole->GetNode()->SetPosition(at);
        hole->GetNode()->SetRotation(0);
        hole->Initialize(damage, pullDuration, pullInterval, pullForce, pullCount, radius,
                         EUnitRaceType::Nature, EUnitType::AirMan);
    }
}

void AirManController::CreateWhirlpoolAtPosition(engine::Vec2 position) {
    try {
        engine::Node* node = PrefabLibrary::Load(kWhirlpoolPrefab);
        auto* whirlpoolTemplate = node ? node->GetComponent<WhirlpoolEffect>() : nullptr;
        auto pools = Managers::Find<ObjectPoolManager>();
        if (!whirlpoolTemplate || !pools) return;
        ObjectPool<WhirlpoolEffect>* pool = pools->GetPool(whirlpoolTemplate);
        WhirlpoolEffect* whirlpool = pool ? pool->Get() : nullptr;
        if (!whirlpool) return;
        whirlpool->GetNode()->SetPosition(position);
        whirlpool->GetNode()->SetRotation(0);
        // A BaseDamage of 100 with a ratio of 0.2 and a damage multiplier of 1.5 gives 30. The
        // pull is twice the unit's traction force times the whirlpool's own multiplier; the winds'
        // _tractionForceMultiplier has no part in it.
        whirlpool->Initialize(BaseDamage * _whirlpoolBaseDamageRatio * _whirlpoolDamageMultiplier,
                              _tractionForce * 2 * _whirlpoolTractionMultiplier, _whirlpoolRangeMultiplier,
                              _whirlpoolDuration, _damageInterval, EUnitRaceType::Nature, EUnitType::AirMan);
    } catch (const std::exception&) {
        // A whirlpool that cannot be made is simply not there.
    }
}

// Thor of the Gale's own side strikes a wrath lightning from the point; without a Thor,
// nothing. A duel opponent's winds never call on the player's Thor.
void AirManController::CreateWrathLightningAtPosition(engine::Vec2 position) {
    try {
        if (auto* thor = unit_pattern::PartnerOnSide<ThorController>(IsOpponent))
            thor->CreateWrathLightningAtPosition(position);
    } catch (const std::exception&) {
        // A bolt that cannot be made is simply not there.
    }
}

// The null pool is the stop signal that AttackTarget, ExecuteMainAttack and LaunchWind check. Jet
// streams need no clearing of their own, as they are launched only behind the check in
// ExecuteMainAttack.
void AirManController::CleanupProjectilePool() {
    _projectilePool = nullptr;
    _windTemplate = {};
}

void AirManController::OnForceStop() {
    // Done before the base class stops, so that nothing it does there can still launch a wind.
    CleanupProjectilePool();
    UnitController::OnForceStop();
}

void AirManController::ActivateUltraEnergyMode() {
    // Multiplies the sum of the bonuses so far, so 1.4 becomes 2.1, while percentages added later
    // count at their plain size. Nothing changes unless EnterUltraEnergyMode returns true.
    if (EnterUltraEnergyMode()) _rangeMultiplier *= 1.5f;
}

void AirManController::OnApplyRelicRankEffect(const RelicSkillDataData& data) {
    if (!IsRelicStepRank(data)) return;
    // Rank 0 assigns the number of extra winds and rank 10 adds to it, so rank 0 has to be applied
    // first or it would overwrite the addition.
    switch (data.rank) {
        case 0:
            _relicAdditionalProjectiles = engine::SaturatingCast<int32_t>(data.arg1);
            _relicAdditionalWindScale = data.arg2;
            break;
        case 5:
            _relicGrowthProjectileEnabled = true;
            _relicGrowthRate = data.arg1;
            _relicGrowthInterval = data.arg2;
            break;
        case 10:
            _relicAdditionalProjectiles += engine::SaturatingCast<int32_t>(data.arg1);
            break;
        default:
            break;
    }
}

// Card hooks.
void AirManController::ModifyDamageMultiplier(float multiplier) { _damageMultiplier += multiplier / 100; }
// Knockback strengthens the pull of this unit: it feeds the same multiplier as
// IncreaseTractionForce, and 15 adds 0.15.
void AirManController::EnableKnockback(float knockbackForce) {
    _tractionForceMultiplier += knockbackForce / 100;
}
void AirManController::IncreaseProjectileRange(float percentage) { _rangeMultiplier += percentage / 100; }
// Reductions compound, unlike the added percentages of most hooks here: two of 10 leave 0.81 of
// the speed, with kMinWindSpeed as the floor.
void AirManController::ReduceProjectileSpeed(float percentage) {
    _projectileSpeed = std::max(_projectileSpeed * (1 - percentage / 100), kMinWindSpeed);
}
void AirManController::EnableJetStream(float jetStreamForce) {
    _jetStreamForce = jetStreamForce;
    _jetStreamEnabled = true;
}
// Sets the duration back to its default, so it must come before IncreaseWhirlpoolDuration or that
// gain is lost. A negative ratio is held at 0.
void AirManController::EnableWhirlpoolOnExpire(float damageRatio) {
    _whirlpoolOnExpireEnabled = true;
    _whirlpoolDuration = kDefaultWhirlpoolDuration;
    _whirlpoolBaseDamageRatio = std::max(damageRatio, 0.0f);
}
// Replaces the earlier value, where the Increase hooks add to theirs.
void AirManController::SetRangeIncreaseByDistance(float increasePerDistance) {
    _rangeIncreaseByDistance = increasePerDistance / 100;
}
void AirManController::IncreaseTractionForce(float percentage) {
    _tractionForceMultiplier += percentage / 100;
}
void AirManController::IncreaseJetStreamDuration(float percentage) {
    _jetStreamDurationMultiplier += percentage / 100;
}
void AirManController::IncreaseJetStreamWidth(float percentage) {
    _jetStreamWidthMultiplier += percentage / 100;
}
void AirManController::IncreaseWhirlpoolRange(float percentage) {
    _whirlpoolRangeMultiplier += percentage / 100;
}
void AirManController::IncreaseWhirlpoolTraction(float percentage) {
    _whirlpoolTractionMultiplier += percentage / 100;
}
void AirManController::AddAdditionalAttacks(int32_t count) { _additionalAttacks += count; }
// The flag takes the value of the latest call, while the percentages add up over calls.
void AirManController::EnableSlowDebuff(bool enabled, float slowPercentage) {
    _disruptSlowEnabled = enabled;
    _slowDebuffPercentage += slowPercentage;
}
void AirManController::IncreaseWhirlpoolDamage(float percentage) {
    _whirlpoolDamageMultiplier += percentage / 100;
}
// There is no separate switch: the interval alone is stored and handed to each wind.
void AirManController::EnableWrathLightningWhileMoving(float interval) { _wrathLightningInterval = interval; }
void AirManController::EnableWallReflection(bool enabled) { _wallReflectionEnabled = enabled; }
void AirManController::SetDistanceFinalMultiplier(float multiplier) { _distanceFinalMultiplier = multiplier; }
// The argument is a fraction here and is not divided by 100: 0.5 turns a duration of 4 into 6, and
// a second call works on the 6.
void AirManController::IncreaseWhirlpoolDuration(float percentage) {
    _whirlpoolDuration += _whirlpoolDuration * percentage;
}
// Only stores the percentage, which LaunchWind passes on with the wind; _whirlpoolDuration itself
// stays the same.
void AirManController::ReduceWhirlpoolDuration(float durationPercent) {
    _whirlpoolReduceDamageDurationPercent = durationPercent;
}
void AirManController::EnableDisruptDebuff(bool enabled) { _disruptDebuffEnabled = enabled; }
// Lengthens the flight through _distanceMultiplier; _rangeMultiplier, which
// IncreaseProjectileRange raises, is a separate value.
void AirManController::IncreaseProjectileDistance(float percentage) {
    _distanceMultiplier += percentage / 100;
}

}  // namespace cb
