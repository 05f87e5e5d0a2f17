/*
 * Gathers the bunker's health from the mode, data row, upgrades, chips and skins, then lets each
 * hit try to be absorbed before any health is lost. Initialize must run first: until then damage,
 * healing and resets are ignored. Nearly every change of health ends in DispatchDamaged or
 * DispatchHealed, which carry the new health and maximum to listeners. The maximum is cached for
 * one frame, so code that changes its sources and needs the result at once must clear the cache.
 * Freeze, tutorial message and heal flash run as unawaited tasks and check their state again after
 * waiting.
 */
#include "battle/bunker/base_controller.h"

#include <algorithm>
#include <cmath>

#include "battle/bunker/bunker_links.h"
#include "battle/bunker/bunker_skill_controller.h"
#include "battle/bunker/bunker_skin_skill_controller.h"
#include "battle/bunker/bunker_spawning.h"
#include "battle/bunker/progress/bunker_skill_manager.h"
#include "battle/bunker/progress/bunker_skin_manager.h"
#include "battle/bunker/progress/bunker_upgrade_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/battle_links.h"
#include "battle/enemies/boss/base_boss_controller.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/effects/effect_instance.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/game_clock.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/stage/stage_unlock_manager.h"
#include "battle/mode/battle_modes.h"
#include "boot/scenes/scene_manager.h"
#include "core/assets/resource_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(BaseController);

namespace {

bool IsBossRunMode() {
    return BunkerLinks::IsPunchKingRunInProgress() || SceneManager::GameModeNow() == GameModeType::GuildRaid;
}

}  // namespace

// ---- set-up and clean-up ----

// Set-up finishes at once; the task form is what the bunker owner awaits.
engine::Task<> BaseController::InitializeAsync(const BaseDataSO* data) {
    Initialize(data);
    return engine::Task<>::Completed();
}

// Keeps the pointer to the row, not a copy, so the row has to stay valid for as long as the bunker
// uses it.
void BaseController::Initialize(const BaseDataSO* data) {
    _baseData = data;
    // A maximum cached earlier in this frame may come from another row. No frame is numbered -1,
    // so the next line computes it anew.
    _maxHealthCachedFrame = -1;
    CurrentHealth = MaxHealth();
    engine::Node* node = GetNode();
    auto* skills = node->GetOrAddComponent<BunkerSkillController>();
    _bunkerSkillController = engine::Ref<BunkerSkillController>(skills);
    auto* skinSkills = node->GetOrAddComponent<BunkerSkinSkillController>();
    _bunkerSkinSkillController = engine::Ref<BunkerSkinSkillController>(skinSkills);
    FillReflectShield();
    _lastHealthPercentageCheckpoint = 100;
    EventManager::Subscribe<EnemyEventData>(GameEventType::EnemyDied, this, &BaseController::HandleEnemyDied);
    // Set before the events below, because a listener that damages or heals the bunker in answer
    // to BaseCreated would otherwise be ignored.
    _isInitialized = true;
    _baseEventData.BaseController = engine::Ref<BaseController>(this);
    _baseEventData.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::BaseCreated, _baseEventData);
    // A hit of zero, sent only so that listeners of BaseDamaged learn the starting health and
    // maximum.
    DispatchDamaged(0);
}

void BaseController::Awake() {
    // Enemy lasers and shots find the bunker on its own layer.
    if (auto layer = engine::Physics::World().Layers().Define(kBaseLayer)) {
        GetNode()->SetLayer(*layer);
        // The collider may sit on a node of its own, which would not be on the layer set above.
        if (_baseCollider) _baseCollider->GetNode()->SetLayer(*layer);
    }
}

void BaseController::Start() {
    // An owner that has already called Initialize wins over the default row, and id 0 means there
    // is none. If the row isn't found the bunker stays uninitialised and takes no damage.
    if (_isInitialized || _defaultBaseDataId == 0) return;
    auto bases = Managers::Find<BaseSystemManager>();
    const BaseDataSO* row = bases ? bases->GetBaseData(_defaultBaseDataId) : nullptr;
    if (row) Initialize(row);
}

void BaseController::OnDestroy() {
    StopFreezeEffect();
    _maxHealthCachedFrame = -1;
    _cachedMaxHealth = 0;
    // The subscription names this object, so it has to end before the object does.
    EventManager::Unsubscribe<EnemyEventData>(GameEventType::EnemyDied, this,
                                              &BaseController::HandleEnemyDied);
    _isInitialized = false;
}

void BaseController::FillReflectShield() {
    // Charges are granted once in the component's life; a second Initialize doesn't refill them.
    if (_hasReflectShieldInitialized) return;
    for (const auto& effect : BunkerLinks::GlobalChipEffects(bunker_chips::kBunkerReflectShield))
        _reflectShieldCharges += static_cast<int32_t>(effect.effectValue);
    _hasReflectShieldInitialized = true;
}

BunkerSkillController* BaseController::SkillController() const { return _bunkerSkillController.Get(); }
BunkerSkinSkillController* BaseController::SkinSkillController() const {
    return _bunkerSkinSkillController.Get();
}

engine::Vec2 BaseController::Position() const {
    const engine::Node* node = GetNode();
    return node ? node->Position() : engine::Vec2{};
}

float BaseController::DetectionRange() const {
    return _baseData ? _baseData->detectionRange : kDefaultDetectionRange;
}

// ---- maximum health ----

float BaseController::MaxHealth() {
    const auto frame = static_cast<int64_t>(engine::Time::FrameCount());
    // One hit asks for the maximum several times, and each computation goes through managers and
    // chips. A bonus gained later in the same frame shows from the next frame on, unless the
    // cached frame is set to -1.
    if (frame == _maxHealthCachedFrame) return _cachedMaxHealth;
    _cachedMaxHealth = ComputeMaxHealth();
    _maxHealthCachedFrame = frame;
    return _cachedMaxHealth;
}

// The mode decides first: Ark has a fixed maximum, and a boss run ignores the row, upgrades, chips
// and skins.
float BaseController::ComputeMaxHealth() {
    if (BattleModes::IsOn(GameModeType::Ark)) return kArkMaxHealth;
    if (IsBossRunMode())
        return BunkerLinks::HasDamageCalculator() ? BunkerLinks::BaseAttackPower() + kBossRunHealthBonus
                                                  : kBossRunHealthBonus;
    float health = _baseData ? _baseData->maxHealth : 0;
    auto upgrades = Managers::Find<BunkerUpgradeManager>();
    if (upgrades && upgrades->IsBunkerUpgradeUnlocked())
        health += static_cast<float>(upgrades->TotalHealthIncrease());
    health += bunker_chips::Sum(bunker_chips::kBunkerDefense).value;
    if (auto skins = Managers::Find<BunkerSkinManager>()) health += skins->GetTotalMaxHpBonus();
    // The horde buff is a percentage of the whole sum, not an addition: 1000 from the row, 200
    // from upgrades, 50 from chips and 50 from skins make 1300, and a buff of 150 turns that into
    // 1950. A buff of 100 changes nothing.
    if (BattleModes::IsOn(GameModeType::Horde))
        if (std::optional<float> buff = BunkerLinks::HordeBunkerHealthPercent()) health *= *buff / 100.0f;
    return health;
}

float BaseController::HealthRatio() {
    const float max = MaxHealth();
    // A share of 1, not a percentage; callers multiply by 100. A maximum of zero gives 0 instead
    // of a division by zero.
    return max > 0 ? CurrentHealth / max : 0;
}

// ---- the damage pipeline ----

void BaseController::TakeDamage(float damage, BaseEnemyController* attacker) {
    // Also keeps later hits in the same frame from destroying a bunker that is already down.
    if (CurrentHealth <= 0 || !_isInitialized) return;
    engine::Ref<BaseEnemyController> attackerRef(attacker);
    // Asked again before each use, since every earlier step may have killed the attacker.
    auto attackerAlive = [&] { return attackerRef && attackerRef->IsAlive(); };
    // Taken before the counter-attack, whose kill may heal the bunker. A hit that arrives at 45
    // percent still counts as below a threshold of 50, even if that heal lifts the bunker to 55.
    const float ratioBeforeHit = HealthRatio();

    if (attackerAlive())
        if (BunkerSkinSkillController* skinSkills = SkinSkillController())
            skinSkills->TryTriggerCounterAttack(attackerRef.Get());
    // The counter-attack may have killed the attacker, and its death healed the bunker.
    if (AbsorbByReflectShield(attackerAlive() ? attackerRef.Get() : nullptr)) return DispatchAbsorbed();
    // A hit without a living attacker can't be dodged.
    if (attackerAlive() && TryDodge(attackerRef.Get())) return DispatchAbsorbed();
    // Stands after shield and dodge, so a hit they absorb opens no immunity, and before the
    // _isImmune test, so the hit that opens it is absorbed too.
    CheckImmunityThresholds(ratioBeforeHit);
    // Charges go before the timed immunity, so a hit during that immunity still spends one.
    if (AbsorbByModuleImmunity()) return DispatchAbsorbed();
    if (_isImmune) return DispatchAbsorbed();

    const float reduced = ApplyDamageReduction(damage);
    // Listeners are told the health really lost: 300 damage against 120 health is reported as 120.
    const float applied = std::min(reduced, CurrentHealth);
    CurrentHealth = std::max(0.0f, CurrentHealth - applied);
    CheckAndTriggerBunkerWavesOnHealthLoss();
    DispatchDamaged(applied);
    // Reads the health again, as a listener of the event may have healed the bunker.
    if (CurrentHealth <= 0) DestroyBase();
}

bool BaseController::AbsorbByReflectShield(BaseEnemyController* attacker) {
    if (_reflectShieldCharges <= 0) return false;
    // The charge is spent even if there is nobody to reflect at or the percentage is zero.
    --_reflectShieldCharges;
    const float percent = bunker_chips::Sum(bunker_chips::kBunkerReflectShield).sub;
    if (attacker && percent > 0)
        attacker->TakeDamage(percent / 100.0f * BunkerLinks::BaseAttackPower(), EUnitRaceType::None,
                             Position());
    return true;
}

bool BaseController::TryDodge(BaseEnemyController* attacker) {
    if (dynamic_cast<IBossController*>(attacker) || BattleModes::IsOn(GameModeType::Ark)) return false;
    auto skills = Managers::Find<BunkerSkillManager>();
    if (!skills || !skills->IsSkillUnlocked(EBunkerSkillType::DodgeChance)) return false;
    const float chance = skills->GetSkillEffectValue(EBunkerSkillType::DodgeChance);
    // With a chance of 25, a roll of 24.9 dodges and a roll of 25 does not.
    if (chance <= 0 || engine::Random::Global().Range(0.0f, 100.0f) >= chance) return false;
    BunkerLinks::ShowDefenseText(std::string(kDodgeTextKey), Position());
    return true;
}

void BaseController::CheckImmunityThresholds(float ratioBeforeHit) {
    for (const auto& effect : BunkerLinks::GlobalChipEffects(bunker_chips::kBunkerCriticalImmunity)) {
        const float threshold = effect.effectValue;
        // The health must be strictly below the threshold, and each threshold works once: neither
        // healing nor ResetHealth arms it again. The map is keyed by the value, so two effects
        // with the same threshold share one use.
        if (ratioBeforeHit * 100.0f >= threshold || _immunityThresholdsTriggered[threshold]) continue;
        _isImmune = true;
        // If one hit finds several new thresholds passed, the last in the list sets the end time,
        // even if an earlier one would have lasted longer.
        _immunityEndTime = Now() + effect.subEffectValue;
        _immunityThresholdsTriggered[threshold] = true;
    }
}

bool BaseController::AbsorbByModuleImmunity() {
    if (_moduleImmunityCharges < 1) return false;
    --_moduleImmunityCharges;
    return true;
}

void BaseController::DispatchAbsorbed() { DispatchDamaged(0); }

// Flat reduction comes off first, then the percentage. An upgrade reduction of 20 with a skill of
// 50 percent gives 30, chips add 10, so a hit of 100 becomes 60; a critical defence of 20 percent
// leaves 48.
float BaseController::ApplyDamageReduction(float damage) {
    float flat = 0;
    auto upgrades = Managers::Find<BunkerUpgradeManager>();
    // Ark drops the upgrade and skill part only; the chips below still count there.
    if (!BattleModes::IsOn(GameModeType::Ark) && upgrades && upgrades->IsBunkerUpgradeUnlocked()) {
        flat = static_cast<float>(upgrades->TotalDamageReduction());
        auto skills = Managers::Find<BunkerSkillManager>();
        if (skills && skills->IsSkillUnlocked(EBunkerSkillType::BunkerDamageReduction))
            flat += flat * (skills->GetSkillEffectValue(EBunkerSkillType::BunkerDamageReduction) / 100.0f);
    }
    flat += bunker_chips::Sum(bunker_chips::kBunkerDefense).sub;
    const float healthPercent = HealthRatio() * 100.0f;
    float critical = 0;
    for (const auto& effect : BunkerLinks::GlobalChipEffects(bunker_chips::kBunkerCriticalDefense))
        if (effect.effectValue > healthPercent) critical += effect.subEffectValue;
    // The inner limit is needed as well as the outer: with 150 percent critical defence and a hit
    // 40 below the flat reduction, -0.5 times -40 would otherwise be 20 damage.
    return std::max(0.0f, (1.0f - critical / 100.0f) * std::max(0.0f, damage - flat));
}

// ---- healing ----

void BaseController::HandleEnemyDied(const EnemyEventData& data) {
    // A kill must not bring back a bunker that is already down.
    if (!IsAlive() || !_isInitialized) return;
    BaseEnemyController* enemy = data.EnemyController.Get();
    // An enemy that is gone by now counts as no type, which still earns the flat heal below.
    const EEnemyType type = enemy ? enemy->Type() : EEnemyType::None;
    const float eliteShare = bunker_chips::Sum(bunker_chips::kBunkerHealOnEliteBossKill).value;
    // An elite or boss earns both heals: with a maximum of 2000, a share of 5 gives 100, and the
    // flat amount follows.
    if ((type == EEnemyType::Elite || type == EEnemyType::Boss) && eliteShare > 0)
        Heal(eliteShare / 100.0f * MaxHealth());
    const float flat = bunker_chips::Sum(bunker_chips::kBunkerHealOnKill).value;
    if (flat > 0) Heal(flat);
}

void BaseController::Heal(float amount) {
    if (!_isInitialized) return;
    const float before = CurrentHealth;
    CurrentHealth = std::min(CurrentHealth + amount, MaxHealth());
    // Reports only what was gained: 100 healed at 950 of 1000 is reported as 50, and at full
    // health no event is sent.
    if (CurrentHealth > before) DispatchHealed(CurrentHealth - before);
}

void BaseController::ResetHealth() {
    if (!_isInitialized) return;
    // Set-up, a punch-king start and this reset can fall in one frame: take the maximum afresh.
    _maxHealthCachedFrame = -1;
    CurrentHealth = MaxHealth();
    // Must go back with the health. Left at 40, a refilled bunker would have to fall below 40
    // percent before its losses counted towards waves again.
    _lastHealthPercentageCheckpoint = 100;
    DispatchDamaged(0);
}

void BaseController::DispatchDamaged(float damage) {
    _baseDamageEventData.BaseController = engine::Ref<BaseController>(this);
    _baseDamageEventData.Damage = damage;
    _baseDamageEventData.CurrentHealth = CurrentHealth;
    _baseDamageEventData.MaxHealth = MaxHealth();
    _baseDamageEventData.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::BaseDamaged, _baseDamageEventData);
}

void BaseController::DispatchHealed(float amount) {
    _baseHealEventData.BaseController = engine::Ref<BaseController>(this);
    _baseHealEventData.HealAmount = amount;
    _baseHealEventData.CurrentHealth = CurrentHealth;
    _baseHealEventData.MaxHealth = MaxHealth();
    _baseHealEventData.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::BaseHealed, _baseHealEventData);
}

// ---- destruction ----

void BaseController::DestroyBase() {
    if (!_isInitialized) return;
    auto unlocks = Managers::Find<StageUnlockManager>();
    // Without the unlock manager the rescue is skipped and the bunker is destroyed.
    if (unlocks && !unlocks->IsStageUnlocked(kTutorialSafeStageId)) {
        // A new player's bunker is refilled instead, and the tutorial explains why.
        CurrentHealth = std::min(kTutorialRescueHealth, MaxHealth());
        DispatchHealed(kTutorialRescueHealth);
        ShowTutorialExtraMessageAsync().Forget();
        return;
    }
    // This method is public and may be called while health is left.
    CurrentHealth = 0;
    OnBaseDestroyed.Emit(this);
    if (SceneManager::GameModeNow() == GameModeType::PunchKing) PlayDestructionDissolve();
}

void BaseController::PlayDestructionDissolve() {
    BattleLinks::PlaySoundUnscaled(std::string(kDissolveSound));
    if (auto effects = Managers::Find<EffectManager>())
        effects->PlayEffectUnawaited(EEffectType::VFX_Bunker_Dissolve, Position());
    // Hides the sprite by its alpha, so its node stays active.
    if (_spriteRenderer) _spriteRenderer->color.a = 0;
}

engine::Task<> BaseController::ShowTutorialExtraMessageAsync() {
    // One message at a time: a second rescue while it is open would remember the stopped time.
    if (_isTutorialMessageOpen) co_return;
    _isTutorialMessageOpen = true;
    // Remembered so that a battle running at another speed than 1 returns to that speed.
    const float previousScale = engine::Time::Scale();
    engine::Time::SetScale(0);
    // A failed message must not leave the game stopped: the catch lets the code go on to restore
    // the time scale.
    try {
        co_await BunkerLinks::ShowTutorialTextAsync(std::string(kTutorialTextKey));
    } catch (const std::exception& error) {
        engine::Log::Warn("the tutorial message failed: {}", error.what());
    }
    engine::Time::SetScale(previousScale);
    _isTutorialMessageOpen = false;
    BunkerLinks::LogTutorialStep(std::string(kTutorialAnalyticsEvent));
}

// ---- freeze, 360 mode, stats ----

bool BaseController::ApplyFreeze(float duration) {
    // A freeze on a frozen bunker is refused; it neither restarts nor lengthens the running one.
    if (_isFrozen) return false;
    _isFrozen = true;
    _frozenTimer = duration;
    StopFreezeEffect();
    StartFreezeEffectAsync().Forget();
    return true;
}

engine::Task<> BaseController::StartFreezeEffectAsync() {
    auto effects = Managers::Find<EffectManager>();
    if (!effects) co_return;
    // Numbers this fetch. The first freeze takes 2, its end counts to 3 and a second freeze takes
    // 5; the first effect, arriving late, finds 2 against 5 and is stopped. _isFrozen alone would
    // be true again and couldn't tell them apart.
    const uint32_t request = ++_freezeRequest;
    engine::Ref<EffectInstance> effect = co_await effects->PlayEffectAsync(
        EEffectType::BunkerFreeze, Position(), engine::Ref<engine::Node>(GetNode()));
    if (!effect) co_return;
    // The freeze may have ended while the effect was being fetched.
    if (request != _freezeRequest || !_isFrozen) {
        effect->StopEffect();
        co_return;
    }
    _frostEffectInstance = KeptEffect::Of(std::move(effect));
}

void BaseController::StopFreezeEffect() {
    // Counts up even if no effect is held, which makes a fetch still under way out of date.
    ++_freezeRequest;
    // The frost ends with its particles, long before a long freeze: its object may play for
    // someone else by now.
    _frostEffectInstance.Stop();
}

void BaseController::Update() {
    // Immunity ends here and not in TakeDamage, so hits taken before this update are still
    // absorbed.
    if (_isImmune && Now() >= _immunityEndTime) _isImmune = false;
    if (_isFrozen) {
        _frozenTimer -= engine::Time::Delta();
        if (_frozenTimer <= 0) {
            _isFrozen = false;
            StopFreezeEffect();
        }
    }
}

void BaseController::UpdateVisualStateFor360Mode() {
    auto stages = Managers::Find<StageManager>();
    const bool is360 = stages && stages->Is360AttackModeEnabled;
    if (_spriteRenderer && _spriteRenderer->GetNode()) _spriteRenderer->GetNode()->SetActive(!is360);
    if (BunkerSkillController* skills = SkillController()) skills->SetupBunkerTraps();
}

// The levels' and the skills' shares of the health and damage reduction, and the chips'.
void BaseController::AddProgressionShares(BunkerStatsData& stats) {
    auto upgrades = Managers::Find<BunkerUpgradeManager>();
    if (upgrades && upgrades->IsBunkerUpgradeUnlocked()) {
        const auto health = static_cast<float>(upgrades->TotalHealthIncrease());
        auto skills = Managers::Find<BunkerSkillManager>();
        const float bonus = skills ? skills->TotalHealthIncreaseBonus() : 0;
        // The upgrades' total already contains the skill bonus, so it is divided out: 1200 with a
        // bonus of 20 percent splits into 1000 from upgrades and 200 from skills.
        stats.upgradeHealth = bonus > 0 ? health / (1.0f + bonus / 100.0f) : health;
        stats.skillHealth = health - stats.upgradeHealth;
        stats.upgradeDamageReduction = static_cast<float>(upgrades->TotalDamageReduction());
        // Here the total does not contain the skill's share, which comes on top: 50 percent of 20
        // adds 10, as in ApplyDamageReduction.
        if (skills && skills->IsSkillUnlocked(EBunkerSkillType::BunkerDamageReduction))
            stats.skillDamageReduction =
                skills->GetSkillEffectValue(EBunkerSkillType::BunkerDamageReduction) / 100.0f *
                stats.upgradeDamageReduction;
    }
    const bunker_chips::Sums chips = bunker_chips::Sum(bunker_chips::kBunkerDefense);
    stats.chipHealth = chips.value;
    stats.chipDamageReduction = chips.sub;
}

BaseController::BunkerStatsData BaseController::GetDetailedStats() const {
    BunkerStatsData stats;
    stats.baseHealth = _baseData ? _baseData->maxHealth : 0;
    AddProgressionShares(stats);
    if (auto skins = Managers::Find<BunkerSkinManager>()) stats.skinHealth = skins->GetTotalMaxHpBonus();
    // The cast is needed because MaxHealth writes its cache. The total is the maximum in force, so
    // in Ark, boss runs and horde it can differ from the sum of the shares.
    stats.totalHealth = const_cast<BaseController*>(this)->MaxHealth();
    stats.totalDamageReduction =
        stats.upgradeDamageReduction + stats.skillDamageReduction + stats.chipDamageReduction;
    return stats;
}

// ---- calls that no battle rule makes yet ----

void BaseController::ApplyModuleImmunity(int32_t charges) {
    if (_isInitialized) _moduleImmunityCharges += charges;
}

bool BaseController::ApplyMinionDamageReductionBuff(float percent, float duration) {
    // A running buff can't be replaced, not even by a stronger one; the caller learns this from
    // false.
    if (_minionDamageReductionPercent > 0 && Now() < _minionDamageReductionEndTime) return false;
    _minionDamageReductionPercent = percent;
    _minionDamageReductionEndTime = Now() + duration;
    return true;
}

float BaseController::GetMinionDamageReductionMultiplier() {
    if (_minionDamageReductionPercent <= 0) return 1;
    // Expiry is noticed only when the multiplier is asked for. While it runs, a buff of 30 percent
    // gives 0.7.
    if (Now() >= _minionDamageReductionEndTime) {
        _minionDamageReductionPercent = 0;
        return 1;
    }
    return 1.0f - _minionDamageReductionPercent / 100.0f;
}

void BaseController::OnEnemyContact(BaseEnemyController* enemy) {
    // Before Initialize there is no skill controller, and the contact is ignored.
    if (BunkerSkillController* skills = SkillController()) skills->OnEnemyContactWithBase(enemy);
}

void BaseController::PlayHealFlash() { HealFlashAsync().Forget(); }

engine::Task<> BaseController::HealFlashAsync() {
    if (!_healEffectPrefab.empty()) SpawnForAWhile(_healEffectPrefab, Position(), kHealEffectSeconds);
    if (!_spriteRenderer) co_return;
    const engine::Color previous = _spriteRenderer->color;
    _spriteRenderer->color = engine::Color{0, 1, 0, 1};
    co_await engine::Delay(kHealFlashSeconds);
    // The renderer may have gone during the wait, so it is tested again.
    if (_spriteRenderer) _spriteRenderer->color = previous;
}

}  // namespace cb
