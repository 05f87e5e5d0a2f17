/*
 * Turns the summed values of the battle-wide chip effects into timers, event handlers and
 * messages. Awake claims the single instance slot, and Init then reads each effect's value to
 * decide which optional timers and handlers to start. The handlers look their values up again
 * through the same cached sums and pass results on as debuffs, published bonuses or values written
 * into other managers and snakes. Kill, revive and minute counters are shared between the handlers
 * and return to zero when a stage starts. Destruction clears the slot if it is still this
 * instance's and ends the event subscriptions.
 */
#include "battle/units/marine/inject_sd_effect_system.h"

#include <algorithm>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/enemies/snake/snake_messages.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/unit_controller.h"
#include "core/events/event_manager.h"
#include "core/managers/bellwick.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/scene/node.h"
#include "engine/tasks/timers.h"

namespace cb {

namespace {

InjectSDEffectSystem*& TheInstance() {
    static InjectSDEffectSystem* instance = nullptr;
    return instance;
}

constexpr uint32_t kRollRange = 100;
constexpr float kPercent = 0.01f;

}  // namespace

// An instance whose hero is on its way out is gone already.
InjectSDEffectSystem* InjectSDEffectSystem::Instance() {
    InjectSDEffectSystem* instance = TheInstance();
    // The slot may still hold a pointer while its component or node waits to be destroyed.
    // Returning null in that time also lets a new instance take the slot in Awake before the old
    // one is gone.
    if (!instance || instance->IsDestroyPending() || instance->GetNode()->IsDestroyPending()) return nullptr;
    return instance;
}

// One per battle: a second one removes itself at once.
void InjectSDEffectSystem::Awake() {
    if (Instance() && Instance() != this) {
        Destroy();
        return;
    }
    TheInstance() = this;
    _detectedSnapshotBuffer.reserve(kSnapshotCapacity);
}

void InjectSDEffectSystem::OnDestroy() {
    // Only the owner of the slot clears it. A rejected duplicate, or an old instance already
    // replaced, must not erase the live one.
    if (TheInstance() == this) TheInstance() = nullptr;
    CleanUp();
}

// Adds up all entries of one type, so entries of 10/1 and 5/2 give {15, 3}. A found sum is cached
// and later changes to the chip list don't alter it. An absent type gives {0, 0} without being
// cached, so the next call searches again.
std::pair<float, float> InjectSDEffectSystem::TryGetEffectValueWithType(EChipEffectType type) {
    if (auto cached = _cachedEffect.find(type); cached != _cachedEffect.end()) return cached->second;
    auto chips = Managers::Find<ChipEffectManager>();
    if (!chips) return {0, 0};
    float value = 0, sub = 0;
    bool any = false;
    for (const AppliedChipEffect& effect : chips->GlobalChipEffects())
        if (effect.effectType == type) {
            value = value + effect.effectValue;
            sub = sub + effect.subEffectValue;
            any = true;
        }
    if (!any) return {0, 0};
    _cachedEffect[type] = {value, sub};
    return {value, sub};
}

void InjectSDEffectSystem::Init() {
    // A repeated call does nothing, which prevents doubled timers and handlers. It also means that
    // an effect whose value was zero on the first call isn't wired up by a second one.
    if (_subscribed) return;
    _subscribed = true;
    // These three are subscribed whatever the chips are, because kills and stage starts drive the
    // counters. Their handlers check the effect values themselves.
    EventManager::Subscribe<EnemyEventData>(GameEventType::EnemyDied, this,
                                            &InjectSDEffectSystem::HandleEnemyDied);
    EventManager::Subscribe(GameEventType::StageStarted, this, &InjectSDEffectSystem::HandleStageStarted);
    EventManager::Subscribe(GameEventType::CardSelected, this, &InjectSDEffectSystem::HandleCardSelected);

    // The effect's value is itself the period in seconds: a value of 8 sends a bunker wave every
    // eight seconds.
    if (const float period = TryGetEffectValueWithType(EChipEffectType::BunkerWaveOnFewSecond).first;
        period != 0)
        _timers.push_back(
            engine::Every(*this, period, [] { EventManager::Dispatch(GameEventType::BunkerShotWave); }));

    // The minute count serves both the damage growth and the snake slowdown, so either starts it.
    _damagePerMinute = TryGetEffectValueWithType(EChipEffectType::DamagePerMin).first != 0 &&
                       Managers::Find<DamageCalculationManager>();
    const bool slowPerMinute =
        TryGetEffectValueWithType(EChipEffectType::MoveSpeedDownPerMinute).first != 0 &&
        Managers::Find<EnemyManager>();
    _countsMinutes = _damagePerMinute || slowPerMinute;
    if (_countsMinutes) _timers.push_back(engine::Every(*this, kMinuteSeconds, [this] { TickMinute(); }));
    if (slowPerMinute) _timers.push_back(engine::Every(*this, kMinuteSeconds, [this] { SlowSnakes(); }));

    if (TryGetEffectValueWithType(EChipEffectType::DamageAfterRevive).first != 0)
        Bellwick::Msg::Subscribe<OnClickAdContinue>(this, &InjectSDEffectSystem::HandleAdContinue);
    if (TryGetEffectValueWithType(EChipEffectType::BunkerWaveAttackCooldownAcceleration).first != 0)
        EventManager::Subscribe(GameEventType::BunkerWaveFired, this,
                                &InjectSDEffectSystem::HandleBunkerWaveFired);
    if (TryGetEffectValueWithType(EChipEffectType::CriticalPerMaxHealthDamage).first != 0)
        Bellwick::Msg::Subscribe<OnCriticalPerMaxHealthDamage>(
            this, [this](const OnCriticalPerMaxHealthDamage& m) {
                RollExtraDamage(m.Enemy.Get(), EChipEffectType::CriticalPerMaxHealthDamage);
            });
    if (TryGetEffectValueWithType(EChipEffectType::AllAttackPerMaxHealthDamage).first != 0)
        Bellwick::Msg::Subscribe<OnAllAttackPerMaxHealthDamage>(
            this, [this](const OnAllAttackPerMaxHealthDamage& m) {
                RollExtraDamage(m.Enemy.Get(), EChipEffectType::AllAttackPerMaxHealthDamage);
            });
}

void InjectSDEffectSystem::CleanUp() {
    // These bonuses are stored in the calculator, not here, so they have to be set back to zero or
    // they would outlast this system.
    if (auto calculator = Managers::Find<DamageCalculationManager>()) {
        calculator->ChipAliveABonusAttackPercent = 0;
        calculator->ChipAttackBonusMinutePercent = 0;
    }
    if (!_subscribed) return;
    _subscribed = false;
    EventManager::Unsubscribe<EnemyEventData>(GameEventType::EnemyDied, this,
                                              &InjectSDEffectSystem::HandleEnemyDied);
    EventManager::Unsubscribe(GameEventType::StageStarted, this, &InjectSDEffectSystem::HandleStageStarted);
    EventManager::Unsubscribe(GameEventType::CardSelected, this, &InjectSDEffectSystem::HandleCardSelected);
    EventManager::Unsubscribe(GameEventType::BunkerWaveFired, this,
                              &InjectSDEffectSystem::HandleBunkerWaveFired);
}

void InjectSDEffectSystem::TickMinute() {
    _currentStagePlayMinute += 1;
    // When only the snake slowdown needs the minutes, the count still rises but no damage message
    // is sent.
    if (!_damagePerMinute) return;
    const float value = TryGetEffectValueWithType(EChipEffectType::DamagePerMin).first;
    // The message carries the total growth so far, not the step. With a value of 2, the third
    // minute publishes 6.
    Bellwick::Msg::Publish(OnDamageMinutePercent{_currentStagePlayMinute * value});
}

void InjectSDEffectSystem::SlowSnakes() {
    auto enemies = Managers::Find<EnemyManager>();
    if (!enemies) return;
    const float value = TryGetEffectValueWithType(EChipEffectType::MoveSpeedDownPerMinute).first;
    // A value of 5 after three minutes gives 1 - 15 / 100 = 0.85. After twenty minutes the formula
    // reaches 0 and the clamp holds it at 0.1, so snakes never stop because of this factor.
    const float factor = std::clamp(1 - value * _currentStagePlayMinute / 100, kMinSnakeSpeedFactor, 1.0f);
    // The factor replaces the earlier one instead of multiplying it, since it is already computed
    // from the total minutes.
    for (const auto& snake : enemies->SnakeControllers())
        if (BaseSnakeController* s = snake.Get()) s->chipSlowEffectMultiplier = factor;
}

void InjectSDEffectSystem::HandleAdContinue(const OnClickAdContinue&) {
    ++_aliveCount;
    // Only the first continue of a stage sets the bonus. Further ones are counted but don't raise
    // it.
    if (_aliveCount != 1) return;
    if (auto calculator = Managers::Find<DamageCalculationManager>())
        calculator->ChipAliveABonusAttackPercent =
            TryGetEffectValueWithType(EChipEffectType::DamageAfterRevive).first;
}

// The extra damage goes through the enemy's pipeline like any other hit, but it never starts a
// roll of its own: a chance of 99 or more against an enemy that never dies would recurse forever.
void InjectSDEffectSystem::RollExtraDamage(BaseEnemyController* enemy, EChipEffectType type) {
    if (!enemy || _dealingExtraDamage) return;
    const auto [value, sub] = TryGetEffectValueWithType(type);
    const float roll = static_cast<float>(engine::Random::Global().Below(kRollRange));
    // The roll is a whole number from 0 to 99 and the comparison includes equality, so a value of
    // 25 succeeds on 0 through 25.
    if (!(value >= roll)) return;
    _dealingExtraDamage = true;
    try {
        // The second value is a percentage of maximum health: 2000 health and a value of 3 deal 60
        // damage.
        enemy->TakeDamage(enemy->FinalMaxHealth * sub * kPercent, EUnitRaceType::None, false,
                          EUnitType::Marine, engine::Vec2{});
    } catch (...) {
        // The flag must also fall when the damage throws, otherwise every later roll would be
        // refused.
        _dealingExtraDamage = false;
        throw;
    }
    _dealingExtraDamage = false;
}

// Returns the detected enemies that are alive, active, outside the pool and not the opponent's.
// The pointers are plain, so callers that act on the enemies first wrap them in Refs. Without a
// detection manager the list is empty.
std::vector<BaseEnemyController*> InjectSDEffectSystem::GetAllEnemies() {
    std::vector<BaseEnemyController*> out;
    auto detection = Managers::Find<DetectionManager>();
    if (!detection) return out;
    detection->GetDetectedEnemiesNonAlloc(&_detectedSnapshotBuffer);
    for (const auto& ref : _detectedSnapshotBuffer) {
        BaseEnemyController* enemy = ref.Get();
        if (!enemy || !enemy->IsAlive() || enemy->IsInPool() || enemy->IsBeingDestroyed() ||
            !enemy->GetNode()->ActiveInHierarchy() || enemy->IsOpponent)
            continue;
        out.push_back(enemy);
    }
    return out;
}

void InjectSDEffectSystem::HandleEnemyDied(const EnemyEventData& data) {
    if (!data.EnemyController) return;
    ++_totalKillCount;
    // The first value is the duration in seconds and the second the strength in percent, so 40 is
    // passed to the debuff as 0.4.
    const auto [slowSeconds, slowPercent] =
        TryGetEffectValueWithType(EChipEffectType::EnemySlowAfterNodeKill);
    if (slowSeconds > 0) {
        // Refs are gathered before any debuff is applied, so an enemy that disappears during the
        // loop is skipped instead of being reached through a stale pointer.
        std::vector<engine::Ref<BaseEnemyController>> targets;
        for (BaseEnemyController* enemy : GetAllEnemies()) targets.emplace_back(enemy);
        for (auto& enemy : targets)
            if (enemy) enemy->ApplyDebuff(EDebuffType::Slow, 1, 1, 0, {}, slowSeconds, slowPercent / 100);
    }
    const float perKill = TryGetEffectValueWithType(EChipEffectType::AttackPowerUpPerNodeKill).first;
    // The bonus is recomputed from the kill count and stops growing at 30 kills. With 2 per kill,
    // the tenth kill publishes 20 and the 45th publishes 60. Without the chip, zero is published.
    Bellwick::Msg::Publish(OnAdditionalAtk{std::min(perKill * static_cast<float>(_totalKillCount),
                                                    perKill * static_cast<float>(kKillBonusCap))});
}

void InjectSDEffectSystem::HandleStageStarted() {
    // Only the counters start over. The cached effect sums stay valid for the next stage.
    _totalKillCount = 0;
    _aliveCount = 0;
    _currentStagePlayMinute = 0;
}

void InjectSDEffectSystem::HandleCardSelected() {
    const float seconds = TryGetEffectValueWithType(EChipEffectType::EnemySturnOnCardSelect).first;
    // Without the chip no enemy list is built; otherwise the value is the paralysis time in
    // seconds.
    if (seconds == 0) return;
    std::vector<engine::Ref<BaseEnemyController>> targets;
    for (BaseEnemyController* enemy : GetAllEnemies()) targets.emplace_back(enemy);
    for (auto& enemy : targets)
        if (enemy) enemy->ApplyDebuff(EDebuffType::Paralysis, 1, 1, 0, {}, seconds, 1);
}

void InjectSDEffectSystem::HandleBunkerWaveFired() {
    const float percent =
        TryGetEffectValueWithType(EChipEffectType::BunkerWaveAttackCooldownAcceleration).first;
    // The percent is tested first, so no random number is drawn without the chip. One roll at a
    // chance of about 5 percent decides for all units together.
    if (percent == 0 || engine::Random::Global().Value() > kWaveAccelerationChance) return;
    auto slots = Managers::Find<UnitSpawnManager>();
    if (!slots) return;
    // Units are held as Refs too, so one that vanishes while others are being accelerated is
    // skipped.
    std::vector<engine::Ref<UnitController>> units;
    for (UnitController* unit : slots->GetAllSpawnedUnits()) units.emplace_back(unit);
    for (auto& unit : units)
        if (unit && unit->IsAlive()) unit->AccelerateCooldown(percent);
}

}  // namespace cb
