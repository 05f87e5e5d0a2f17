/*
 * Turns the switched-on module ids in the Ark save record into battle effects and economy numbers.
 * A query walks the record's active list afresh, looks the ids up in the module table and sums or
 * picks from the rows' effectValues, so a toggle counts from the next call. One-shot and periodic
 * effects keep flags, counters and time marks in members, which ResetRuntimeState has to clear
 * between battles. UpdateTimeBasedModules drives the timed effects from elapsed battle time, while
 * the Check methods react to the progress or rate the caller passes in. The timed effects and
 * damage bonuses act only in Ark mode; several economy queries answer in any mode.
 */
#include "modes/ark/ark_module_service.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/cards/card_manager.h"
#include "battle/damage/cooldown_acceleration_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/level/level_manager.h"
#include "battle/units/unit_controller.h"
#include "core/events/event_manager.h"
#include "core/events/game_event_type.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "lobby/badges/red_dot_manager.h"
#include "modes/ark/ark_data_service.h"
#include "modes/ark/ark_save_data.h"

namespace cb {

namespace {

constexpr float kMinute = 60;
constexpr float kPreGameOverThreshold = 0.98f;
// Compared with a resistance rate on a 0 to 100 scale. Each value is cast to int as its key in the
// set of thresholds already used, so two thresholds must not share a whole part.
constexpr float kResistanceThresholds[] = {30, 60, 90};
constexpr float kFinishCooldownPercent = 100;
constexpr float kMinCooldownMultiplier = 1;
constexpr float kMaxCooldownMultiplier = 5;
constexpr float kDefaultSlowSeconds = 15;
constexpr float kDefaultSlowPercent = 30;
// A fraction, unlike kMaxChance below, which is in percent like the table values.
constexpr float kMaxEnemyHealthReduction = 0.9f;
constexpr float kMaxChance = 100;
constexpr int32_t kMaxExtraGachaSlots = 2;

std::string IdText(int32_t id) { return std::to_string(id); }

bool Listed(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// Accepts a string only when the number reaches its end: "12a" parses as 12 with two characters
// used out of three, so it is refused. Text without digits and numbers too large for int throw in
// stoi and also come back empty.
std::optional<int32_t> ParseId(const std::string& text) {
    if (text.empty()) return std::nullopt;
    size_t used = 0;
    try {
        const int value = std::stoi(text, &used);
        if (used != text.size()) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A value missing from a short row reads as 0, so callers for whom 0 would be a real setting check
// the row's size first.
float Value(const ArkModuleDataSO* row, size_t index) {
    return index < row->effectValues.size() ? row->effectValues[index] : 0.0f;
}

// Every enemy standing at this moment.
std::vector<engine::Ref<BaseEnemyController>> LivingEnemies() {
    // The result is a separate list, so an enemy dying from damage dealt in a caller's loop does
    // not change the list being walked.
    auto enemies = Managers::Find<EnemyManager>();
    if (!enemies) return {};
    std::vector<engine::Ref<BaseEnemyController>> alive = enemies->AliveEnemies();
    std::erase_if(alive,
                  [](const engine::Ref<BaseEnemyController>& enemy) { return !enemy || !enemy->IsAlive(); });
    return alive;
}

void DebuffEveryEnemy(EDebuffType type, float seconds, float effectMultiplier) {
    for (const auto& enemy : LivingEnemies())
        enemy->ApplyDebuff(type, 1, 1, 0, engine::Ref<UnitController>(), seconds, effectMultiplier);
}

// The start of the minute that t lies in: 125 gives 120. Storing this instead of t keeps periodic
// effects on whole minutes; a tick that arrives at 61.3 stores 60, and the next is due at 120
// rather than 121.3.
float MinuteMark(float t) { return std::floor(t / kMinute) * kMinute; }

}  // namespace

// Relies on the default floating-point rounding mode, in which 2.5 becomes 2 and 3.5 becomes 4.
int32_t RoundHalfEven(float value) { return static_cast<int32_t>(std::nearbyint(value)); }

// A set drawPercent replaces the random source for every instance, because it is static.
float ArkModuleService::DrawPercent() {
    return drawPercent ? drawPercent() : engine::Random::Global().Range(0.0f, kMaxChance);
}

// ---- ownership ----

void ArkModuleService::AddModule(int32_t moduleId) {
    // A new module is switched on at once. The save keeps owned and active ids as text but new ids
    // as numbers, hence the two kinds of lookup. A module already owned returns early, with no
    // save, badge or event.
    ArkSaveDataType* record = _links.getSaveData();
    if (!record) return;
    const std::string text = IdText(moduleId);
    if (Listed(record->ownedModules, text)) return;
    record->ownedModules.push_back(text);
    record->activeModules.push_back(text);
    if (std::find(record->newModules.begin(), record->newModules.end(), moduleId) == record->newModules.end())
        record->newModules.push_back(moduleId);
    // Saving comes before the badge and the event, so listeners find the record already complete
    // and stored.
    _links.save();
    if (auto badges = Managers::Find<RedDotManager>())
        badges->SetRedDotActive("Lobby.Ark.Module." + text, true);
    EventManager::Dispatch(GameEventType::ArkModuleStatusChanged);
}

// Unowned ids are ignored, so toggling cannot put a module in the active list without ownership.
// Switching a module off and on again moves it to the end of the list, which matters to the
// effects that use the first fitting row.
void ArkModuleService::ToggleModule(int32_t moduleId) {
    ArkSaveDataType* record = _links.getSaveData();
    if (!record || !IsModuleOwned(moduleId)) return;
    const std::string text = IdText(moduleId);
    auto found = std::find(record->activeModules.begin(), record->activeModules.end(), text);
    if (found != record->activeModules.end())
        record->activeModules.erase(found);
    else
        record->activeModules.push_back(text);
    // The module list saves when it closes.
    EventManager::Dispatch(GameEventType::ArkModuleStatusChanged);
}

bool ArkModuleService::IsModuleOwned(int32_t moduleId) const {
    const ArkSaveDataType* record = _links.getSaveData();
    return record && Listed(record->ownedModules, IdText(moduleId));
}

bool ArkModuleService::IsModuleActive(int32_t moduleId) const {
    const ArkSaveDataType* record = _links.getSaveData();
    return record && Listed(record->activeModules, IdText(moduleId));
}

ArkModuleService::EModuleStatus ArkModuleService::GetModuleStatus(
    int32_t moduleId, const std::function<bool(int32_t)>& isBanned) const {
    // A ban outranks ownership: an owned module that is banned reports Banned. An empty isBanned
    // function means no bans.
    if (isBanned && isBanned(moduleId)) return EModuleStatus::Banned;
    return IsModuleOwned(moduleId) ? EModuleStatus::Owned : EModuleStatus::NotOwned;
}

// Rows come in the order of the active list. Ids that do not parse or have no table row are
// skipped, so one stale entry does not disable the others. Without a record or a table the result
// is empty, and the sums built on it become 0.
std::vector<const ArkModuleDataSO*> ArkModuleService::GetAllActiveModules() const {
    std::vector<const ArkModuleDataSO*> out;
    const ArkSaveDataType* record = _links.getSaveData();
    if (!record || !_links.data) return out;
    for (const std::string& text : record->activeModules) {
        std::optional<int32_t> id = ParseId(text);
        if (!id) continue;
        if (const ArkModuleDataSO* row = _links.data->GetModuleData(*id)) out.push_back(row);
    }
    return out;
}

std::vector<const ArkModuleDataSO*> ArkModuleService::GetActiveModulesByType(EModuleType type) const {
    std::vector<const ArkModuleDataSO*> out = GetAllActiveModules();
    std::erase_if(out, [&](const ArkModuleDataSO* row) { return row->moduleType != type; });
    return out;
}

// Rows too short for the index, or with fewer than `needed` values, add nothing. With rows {5} and
// {3, 10}, index 0 sums to 8, but only to 3 when needed is 2.
float ArkModuleService::SumOf(EModuleType type, size_t index, size_t needed) const {
    float sum = 0;
    for (const ArkModuleDataSO* row : GetActiveModulesByType(type))
        if (row->effectValues.size() > index && row->effectValues.size() >= needed)
            sum += row->effectValues[index];
    return sum;
}

float ArkModuleService::CalculateModuleEffect(EModuleType type, int32_t effectIndex) const {
    // The negative check comes before the cast, since -1 as size_t would become a huge index.
    return effectIndex < 0 ? 0 : SumOf(type, static_cast<size_t>(effectIndex));
}

float ArkModuleService::GetModuleEffectValue(int32_t moduleId, int32_t effectIndex) const {
    const ArkModuleDataSO* row = _links.data ? _links.data->GetModuleData(moduleId) : nullptr;
    // Reads the table alone, so it answers for modules that are neither owned nor active.
    return row && effectIndex >= 0 ? Value(row, static_cast<size_t>(effectIndex)) : 0;
}

// Rows of this kind compete instead of adding up: 300 and 200 give 300. The search starts at 0, so
// 0 comes back when no module is active and negative values never win.
int32_t ArkModuleService::LargestRounded(EModuleType type) const {
    int32_t largest = 0;
    for (const ArkModuleDataSO* row : GetActiveModulesByType(type))
        if (!row->effectValues.empty()) largest = std::max(largest, RoundHalfEven(row->effectValues[0]));
    return largest;
}

// ---- battle effects ----

void ArkModuleService::ResetRuntimeState() {
    // Clears battle state only; owned and active modules stay as they are. The time marks must go
    // back to 0 together with the battle clock: with a mark left at 600, a new battle at 60 would
    // compute -540 and no minute effect would fire until 660.
    IsPreGameOverParalysisEffectApplied = false;
    IsPreGameOverKnockbackEffectApplied = false;
    _timeBasedDamageStacks = 0;
    _lowHealthCardSelectionTriggered = false;
    _triggeredResistanceCooldownThresholds.clear();
    _preGameOverParalysisTriggered = _preGameOverKnockbackTriggered = false;
    _lastPreGameOverParalysisFrame = _lastPreGameOverKnockbackFrame = -1;
    _preGameOverParalysisEndTime = -1;
    _preGameOverRevivalAttempted = false;
    _hasRevivedThisGame = false;
    _timedCooldownBonusTriggered = false;
    _lastPeriodicDamageBonusTime = 0;
    _periodicDamageBonusStacks = 0;
    _lastPeriodicParalysisTime = 0;
    _timedDamageBonusTriggered = false;
    _unitDamageBonuses.clear();
    _lastPeriodicCardSelectionTime = 0;
    _periodicCardSelectionCount = 0;
    _lastEnemySlowdownTime = 0;
    _lastPeriodicEnemyDamageTime = 0;
}

void ArkModuleService::OnArkRevival(bool revived) {
    // A false argument changes nothing, so an earlier revival in the same battle stays recorded.
    if (revived) _hasRevivedThisGame = true;
}

void ArkModuleService::UpdateTimeBasedModules(float t) {
    if (!InArk()) return;
    // Counts full minutes directly from t, so a jump from 50 to 190 gives 3 stacks. The max keeps
    // stacks already earned if a smaller t comes in.
    _timeBasedDamageStacks = std::max(_timeBasedDamageStacks, static_cast<int32_t>(std::floor(t / kMinute)));
    ApplyTimedCooldownBonus(t);
    ApplyTimedDamageBonus(t);
    if (!GetActiveModulesByType(EModuleType::PeriodicHealthRegen).empty() &&
        t - _lastPeriodicDamageBonusTime >= kMinute) {
        // Adds one stack per call however many minutes have passed: after a jump from 50 to 190
        // the count rises by 1 and the mark becomes 180. The mark moves only while such a module
        // is active.
        ++_periodicDamageBonusStacks;
        _lastPeriodicDamageBonusTime = MinuteMark(t);
    }
    ApplyPeriodicParalysis(t);
    ApplyPeriodicCardSelection(t);
    ApplyPeriodicSlowdown(t);
    ApplyPeriodicDamage(t);
}

std::vector<UnitController*> ArkModuleService::LivingUnits(bool withHero) const {
    std::vector<UnitController*> units =
        _links.getAllSpawnedUnits ? _links.getAllSpawnedUnits() : std::vector<UnitController*>();
    // Leaves out dead units, and Marine too unless withHero is set.
    std::erase_if(units, [&](UnitController* unit) {
        return !unit || !unit->IsAlive() || (!withHero && unit->UnitType() == EUnitType::Marine);
    });
    return units;
}

// Tried again at the next tick until it lands on a unit.
void ArkModuleService::ApplyTimedCooldownBonus(float t) {
    if (_timedCooldownBonusTriggered) return;
    for (const ArkModuleDataSO* row : GetActiveModulesByType(EModuleType::TimedRandomUnitCooldownBonus)) {
        // Value 0 is the battle second from which the effect may fire and value 1 the multiplier.
        // A row {90, 1.5} is passed over until t reaches 90, while a later row may already be due.
        if (row->effectValues.size() < 2 || Value(row, 0) > t) continue;
        const float multiplier = Value(row, 1);
        std::vector<UnitController*> units = LivingUnits(false);
        auto cooldowns = Managers::Find<CooldownAccelerationManager>();
        // Returning here leaves the flag unset, which is what makes the next tick try again.
        if (!std::isfinite(multiplier) || units.empty() || !cooldowns) return;
        // The draw is over units, not types, so a type with three of four living units is picked
        // three times in four. The multiplier then goes to the type.
        UnitController* picked = units[engine::Random::Global().Below(static_cast<uint32_t>(units.size()))];
        // The clamp means the effect can never slow a unit: 0.5 is applied as 1, and 8 as 5.
        cooldowns->MultiplyUnitAcceleration(
            picked->UnitType(), std::clamp(multiplier, kMinCooldownMultiplier, kMaxCooldownMultiplier));
        _timedCooldownBonusTriggered = true;
        return;
    }
}

void ArkModuleService::ApplyTimedDamageBonus(float t) {
    if (_timedDamageBonusTriggered || t < kMinute) return;
    for (const ArkModuleDataSO* row : GetActiveModulesByType(EModuleType::TimedRandomUnitsDamageBonus)) {
        if (row->effectValues.size() < 2) continue;
        // Set before the units are counted, so this bonus gets a single try: if no unit is alive
        // at that tick, it is used up for the battle. Only the first row with two values counts.
        _timedDamageBonusTriggered = true;
        const int32_t count = RoundHalfEven(Value(row, 0));
        const float bonus = Value(row, 1) / 100.0f;
        // One entry per type, so each type has the same chance however many of its units stand.
        // With {2, 30}, two different types get a bonus of 0.3, read later through
        // GetUnitDamageBonus.
        std::vector<EUnitType> types;
        for (UnitController* unit : LivingUnits(true))
            if (std::find(types.begin(), types.end(), unit->UnitType()) == types.end())
                types.push_back(unit->UnitType());
        // A negative count becomes 0 and a count above the number of types is cut down, so the
        // loop never draws from an empty list.
        const size_t picks = std::min(static_cast<size_t>(std::max(count, 0)), types.size());
        for (size_t i = 0; i < picks; ++i) {
            const size_t at = engine::Random::Global().Below(static_cast<uint32_t>(types.size()));
            _unitDamageBonuses[types[at]] = bonus;
            // Removing the drawn type keeps it from being picked twice.
            types.erase(types.begin() + static_cast<std::ptrdiff_t>(at));
        }
        return;
    }
}

void ArkModuleService::ApplyPeriodicParalysis(float t) {
    if (GetActiveModulesByType(EModuleType::TimedImmunityBonus).empty() ||
        t - _lastPeriodicParalysisTime < kMinute)
        return;
    const float seconds = GetPeriodicParalysisDuration();
    // Leaves before the mark moves, so the effect stays due while the summed duration is zero or
    // less.
    if (seconds <= 0) return;
    DebuffEveryEnemy(EDebuffType::Paralysis, seconds, 1);
    _lastPeriodicParalysisTime = MinuteMark(t);
}

void ArkModuleService::ApplyPeriodicCardSelection(float t) {
    for (const ArkModuleDataSO* row : GetActiveModulesByType(EModuleType::PeriodicCardSelection)) {
        if (row->effectValues.size() < 3) continue;
        const float period = Value(row, 0);
        // A period of zero or less would fire every tick and divide by zero.
        if (period <= 0) continue;
        // The row holds period, maximum number of firings and card rounds per firing. The firing
        // count and time mark are shared by all rows of this kind, and one call serves at most one
        // row.
        const int32_t maximum = RoundHalfEven(Value(row, 1));
        const int32_t rounds = RoundHalfEven(Value(row, 2));
        if (_periodicCardSelectionCount >= maximum || t - _lastPeriodicCardSelectionTime < period) continue;
        ++_periodicCardSelectionCount;
        // Snaps to a multiple of the period: with period 45 and t at 100 the mark becomes 90, so
        // the next firing is due at 135.
        _lastPeriodicCardSelectionTime = period * std::floor(t / period);
        RequestCardSelections(rounds);
        return;
    }
}

void ArkModuleService::ApplyPeriodicSlowdown(float t) {
    const auto rows = GetActiveModulesByType(EModuleType::PeriodicEnemySlowdown);
    if (rows.empty() || t - _lastEnemySlowdownTime < kMinute) return;
    // The mark moves before the values are checked, so a row with nothing to apply waits for the
    // next minute instead of being tried every tick.
    _lastEnemySlowdownTime = MinuteMark(t);
    float seconds = kDefaultSlowSeconds, percent = kDefaultSlowPercent;
    // The first row with two values sets both seconds and percent and ends the search. A row with
    // one value changes only the seconds and keeps the percent at 30; with no values at all, both
    // defaults stand.
    for (const ArkModuleDataSO* row : rows) {
        if (row->effectValues.size() == 1) seconds = Value(row, 0);
        if (row->effectValues.size() < 2) continue;
        seconds = Value(row, 0);
        percent = Value(row, 1);
        break;
    }
    if (percent <= 0 || seconds <= 0) return;
    auto effects = Managers::Find<EffectManager>();
    for (const auto& enemy : LivingEnemies()) {
        enemy->ApplyDebuff(EDebuffType::Slow, 1, 1, 0, engine::Ref<UnitController>(), seconds,
                           percent / 100.0f);
        if (effects)
            effects->PlayEffectUnawaited(EEffectType::VFX_Module_Enemy_Slowdown, enemy->Position(),
                                         engine::Ref<engine::Node>(enemy->GetNode()));
    }
}

void ArkModuleService::ApplyPeriodicDamage(float t) {
    if (GetActiveModulesByType(EModuleType::PeriodicEnemyDamage).empty() ||
        t - _lastPeriodicEnemyDamageTime < kMinute)
        return;
    _lastPeriodicEnemyDamageTime = MinuteMark(t);
    // Shares of several modules add up: 5 and 3 give 0.08, which takes 40 from an enemy with a
    // maximum health of 500, whatever health it has left.
    const float share = SumOf(EModuleType::PeriodicEnemyDamage, 0, 1) / 100.0f;
    if (share <= 0) return;
    if (!Managers::Find<EnemyManager>()) return;
    for (const auto& enemy : LivingEnemies())
        enemy->TakeDamage(share * enemy->FinalMaxHealth, EUnitRaceType::None, false, EUnitType::Bunker,
                          enemy->Position());
    // Once over the whole field, also when no enemy stood.
    if (auto effects = Managers::Find<EffectManager>())
        effects->PlayEffectUnawaited(EEffectType::VFX_Module_Enemy_Damage, engine::Vec2{0, 0});
}

void ArkModuleService::RequestCardSelections(int32_t rounds) const {
    auto levels = Managers::Find<LevelManager>();
    if (!Managers::Find<CardManager>() || !levels || rounds < 1) return;
    // Each round is its own event, so listeners get one request per card choice.
    for (int32_t i = 0; i < rounds; ++i) {
        CardSelectionEventData request;
        request.TriggerLevel = levels->CurrentLevel();
        EventManager::Dispatch(GameEventType::CardSelectionRequired, request);
    }
}

int32_t ArkModuleService::GetStageStartCardSelectionCount() const {
    if (!InArk()) return 0;
    int32_t count = 0;
    // Each row is rounded before it is added: two rows of 1.5 give 4, not 3.
    for (const ArkModuleDataSO* row : GetActiveModulesByType(EModuleType::StageStartCardSelection))
        if (!row->effectValues.empty()) count += RoundHalfEven(row->effectValues[0]);
    return count;
}

void ArkModuleService::CheckResistanceRateCardSelection(float rate) {
    if (!InArk() || _lowHealthCardSelectionTriggered) return;
    for (const ArkModuleDataSO* row : GetActiveModulesByType(EModuleType::LowHealthCardSelection)) {
        if (row->effectValues.size() < 2) continue;
        const int32_t rounds = RoundHalfEven(Value(row, 1));
        // Rows the rate has not reached, or that grant no rounds, are passed over without using up
        // the single trigger of the battle.
        if (rate < Value(row, 0) || rounds <= 0) continue;
        _lowHealthCardSelectionTriggered = true;
        RequestCardSelections(rounds);
        return;
    }
}

void ArkModuleService::FinishCooldownsOfUnits() const {
    // Marine is left out, as in the timed cooldown bonus.
    for (UnitController* unit : LivingUnits(false)) unit->AccelerateCooldown(kFinishCooldownPercent);
}

void ArkModuleService::CheckResistanceRateCooldownReset(float rate) {
    if (!InArk() || GetActiveModulesByType(EModuleType::HealthThresholdCooldownReset).empty()) return;
    // Every threshold fires once per battle, and a falling rate does not arm it again. A jump from
    // 20 to 65 passes 30 and 60 in one call, so the units are accelerated twice and both keys are
    // stored.
    for (float threshold : kResistanceThresholds) {
        const int32_t key = static_cast<int32_t>(threshold);
        if (rate < threshold || _triggeredResistanceCooldownThresholds.contains(key)) continue;
        FinishCooldownsOfUnits();
        _triggeredResistanceCooldownThresholds.insert(key);
    }
}

bool ArkModuleService::HasPreGameOverParalysisModule() const {
    return InArk() && !GetActiveModulesByType(EModuleType::SuicideEnemyDamageReduction).empty();
}
float ArkModuleService::GetPreGameOverParalysisDuration() const {
    // Several active modules add their seconds together.
    return InArk() ? SumOf(EModuleType::SuicideEnemyDamageReduction, 0) : 0;
}
// Returns true once per battle, at the first call with progress of 0.98 or more and a positive
// duration. It only reports the trigger; the caller has to apply the paralysis, set the public
// flag and pass in the end time that IsPreGameOverParalysisActive tests.
bool ArkModuleService::CheckAndApplyPreGameOverParalysis(float maxProgress) {
    if (!InArk() || maxProgress < kPreGameOverThreshold || GetPreGameOverParalysisDuration() <= 0)
        return false;
    if (_preGameOverParalysisTriggered) return false;
    _preGameOverParalysisTriggered = true;
    _lastPreGameOverParalysisFrame = static_cast<int64_t>(engine::Time::FrameCount());
    return true;
}
bool ArkModuleService::IsPreGameOverParalysisActive() const {
    // Both conditions are needed: the flag alone would never run out, and the end time is on the
    // engine's game clock, not the elapsed battle time used by the minute effects.
    return InArk() && IsPreGameOverParalysisEffectApplied &&
           engine::Time::GameTime() <= static_cast<double>(_preGameOverParalysisEndTime);
}
bool ArkModuleService::HasPreGameOverKnockbackModule() const {
    return InArk() && !GetActiveModulesByType(EModuleType::StartBattleShield).empty();
}
float ArkModuleService::GetPreGameOverKnockbackPercent() const {
    return InArk() ? SumOf(EModuleType::StartBattleShield, 0) : 0;
}
// Works like the paralysis check but with its own trigger flag, so both can fire in the same
// battle.
bool ArkModuleService::CheckAndApplyPreGameOverKnockback(float maxProgress) {
    if (!InArk() || maxProgress < kPreGameOverThreshold || GetPreGameOverKnockbackPercent() <= 0)
        return false;
    if (_preGameOverKnockbackTriggered) return false;
    _preGameOverKnockbackTriggered = true;
    _lastPreGameOverKnockbackFrame = static_cast<int64_t>(engine::Time::FrameCount());
    return true;
}
bool ArkModuleService::HasPreGameOverRevival() const {
    return InArk() && !GetActiveModulesByType(EModuleType::HealOnKillChance).empty();
}
float ArkModuleService::GetGameOverRevivalChance() const {
    return std::min(kMaxChance, SumOf(EModuleType::HealOnKillChance, 0));
}
// One draw per battle, shared with CheckAndApplyPreGameOverRevival, so whichever asks first uses
// it up. A chance of zero returns before the attempt is marked. Success is only reported here; the
// after-revival bonus waits for OnArkRevival.
bool ArkModuleService::TryGameOverRevival() {
    if (!InArk() || _preGameOverRevivalAttempted) return false;
    const float chance = GetGameOverRevivalChance();
    if (chance <= 0) return false;
    _preGameOverRevivalAttempted = true;
    return DrawPercent() <= chance;
}
bool ArkModuleService::CheckAndApplyPreGameOverRevival(float maxProgress) {
    if (!InArk() || maxProgress < kPreGameOverThreshold) return false;
    return TryGameOverRevival();
}
float ArkModuleService::GetPeriodicParalysisDuration() const {
    return InArk() ? SumOf(EModuleType::TimedImmunityBonus, 0) : 0;
}
float ArkModuleService::GetEnemyHealthReductionPercent() const {
    if (!InArk()) return 0;
    // Returns a fraction despite the name: a summed 40 gives 0.4, and 120 is held at 0.9 so that
    // enemies keep at least a tenth of their health.
    return std::min(kMaxEnemyHealthReduction, Percent(EModuleType::NormalEnemyCountReduction));
}

// ---- damage bonuses ----

float ArkModuleService::GetTimeBasedDamageBonus() const {
    // A module value of 5 after three full minutes gives 0.15.
    return InArk() ? Percent(EModuleType::TimeBasedDamageBonus) * static_cast<float>(_timeBasedDamageStacks)
                   : 0;
}
float ArkModuleService::GetLowHealthDamageBonus(float currentHealthPercent) const {
    if (!InArk()) return 0;
    float sum = 0;
    // Here the health is a fraction and the table limit a percent, hence the division: a limit of
    // 30 is met at 0.3 or below. The two resistance-rate bonuses below compare the rate with the
    // table value unscaled.
    for (const ArkModuleDataSO* row : GetActiveModulesByType(EModuleType::LowHealthDamageBonus))
        if (row->effectValues.size() >= 2 && currentHealthPercent <= Value(row, 0) / 100.0f)
            sum += Value(row, 1) / 100.0f;
    return sum;
}
float ArkModuleService::GetModuleCountDamageBonus() const {
    const ArkSaveDataType* record = _links.getSaveData();
    if (!InArk() || !record) return 0;
    // Counts all owned modules, including those switched off: with a value of 2 and ten owned, the
    // bonus is 0.2.
    return Percent(EModuleType::ModuleCountDamageBonus) * static_cast<float>(record->ownedModules.size());
}
float ArkModuleService::GetLowResistanceRateDamageBonus(float rate) const {
    if (!InArk()) return 0;
    float sum = 0;
    for (const ArkModuleDataSO* row : GetActiveModulesByType(EModuleType::EliteHealthReduction))
        if (row->effectValues.size() >= 2 && rate <= Value(row, 0)) sum += Value(row, 1) / 100.0f;
    return sum;
}
float ArkModuleService::GetHighResistanceRateDamageBonus(float rate) const {
    if (!InArk()) return 0;
    float sum = 0;
    for (const ArkModuleDataSO* row : GetActiveModulesByType(EModuleType::EliteEnemyDamageReduction))
        if (row->effectValues.size() >= 2 && rate >= Value(row, 0)) sum += Value(row, 1) / 100.0f;
    return sum;
}
float ArkModuleService::GetUnitDamageBonus(EUnitType unitType) const {
    if (!InArk()) return 0;
    // Filled only by ApplyTimedDamageBonus, so a type it did not draw gets 0.
    auto found = _unitDamageBonuses.find(unitType);
    return found == _unitDamageBonuses.end() ? 0 : found->second;
}
float ArkModuleService::GetProjectileTypeDamageBonus() const {
    return InArk() ? Percent(EModuleType::IceEnemyDamageBonus) : 0;
}
float ArkModuleService::GetFireTypeDamageBonus() const {
    return InArk() ? Percent(EModuleType::NatureEnemyDamageBonus) : 0;
}
float ArkModuleService::GetElectricTypeDamageBonus() const {
    return InArk() ? Percent(EModuleType::VoidEnemyDamageBonus) : 0;
}
float ArkModuleService::GetIceTypeDamageBonus() const {
    return InArk() ? Percent(EModuleType::AlienEEnemyDamageBonus) : 0;
}
float ArkModuleService::GetEnergyTypeDamageBonus() const {
    return InArk() ? Percent(EModuleType::MachineEnemyDamageBonus) : 0;
}
float ArkModuleService::GetDebuffedTargetModuleDamageBonus() const {
    return InArk() ? Percent(EModuleType::AttackToHealthBonus) : 0;
}
float ArkModuleService::GetConstantDamageBonus() const {
    return InArk() ? Percent(EModuleType::BunkerDamageReduction) : 0;
}
float ArkModuleService::GetAfterRevivalDamageBonus() const {
    return InArk() && _hasRevivedThisGame ? Percent(EModuleType::LowHealthDamageBonus) : 0;
}
float ArkModuleService::GetPeriodicDamageBonus() const {
    return InArk()
               ? Percent(EModuleType::PeriodicHealthRegen) * static_cast<float>(_periodicDamageBonusStacks)
               : 0;
}

// ---- economy ----

float ArkModuleService::CalculateModuleAttackBonus() const {
    const int32_t cards = _links.getOwnedCardCount ? _links.getOwnedCardCount() : 0;
    // Not divided by 100, unlike the damage bonuses: a value of 0.5 with 40 cards gives 20.
    return SumOf(EModuleType::CardCountAttackBonus, 0) * static_cast<float>(cards);
}
float ArkModuleService::GetArkGemRewardBonus() const { return Percent(EModuleType::ArkGemRewardBonus); }
float ArkModuleService::GetStageRewardDoubleChanceRate() const {
    return std::min(kMaxChance, SumOf(EModuleType::StageRewardDoubleChance, 0));
}
bool ArkModuleService::CheckStageRewardDoubleChance() const {
    // The chance getter answers in any mode, but the draw itself is made only in Ark mode. Zero
    // chance returns without using up a random number.
    if (!InArk()) return false;
    const float chance = GetStageRewardDoubleChanceRate();
    return chance > 0 && DrawPercent() < chance;
}
int32_t ArkModuleService::GetSpecialGachaCostCap() const {
    return LargestRounded(EModuleType::SpecialGachaCostCap);
}
int32_t ArkModuleService::GetGachaGoldBonus() const {
    int32_t sum = 0;
    for (const ArkModuleDataSO* row : GetActiveModulesByType(EModuleType::GachaGoldBonus))
        if (!row->effectValues.empty()) sum += RoundHalfEven(row->effectValues[0]);
    return sum;
}
int32_t ArkModuleService::GetStatUpgradeGoldCostCap() const {
    return LargestRounded(EModuleType::StatUpgradeGoldCostCap);
}
float ArkModuleService::GetNormalGachaExtraCardChanceRate() const {
    return std::min(kMaxChance, SumOf(EModuleType::NormalGachaExtraCardChance, 0, 1));
}
// Has no mode check, so the extra card can also be drawn outside an Ark battle.
bool ArkModuleService::CheckNormalGachaExtraCardChance() const {
    const float chance = GetNormalGachaExtraCardChanceRate();
    return chance > 0 && DrawPercent() < chance;
}
int32_t ArkModuleService::GetGachaExtraSlotCount() const {
    int32_t sum = 0;
    for (const ArkModuleDataSO* row : GetActiveModulesByType(EModuleType::GachaExtraSlot))
        if (!row->effectValues.empty()) sum += RoundHalfEven(row->effectValues[0]);
    // Rows are rounded one by one and the total is then held at 2, so modules worth 1 and 2 slots
    // together still give 2.
    return std::min(kMaxExtraGachaSlots, sum);
}

}  // namespace cb
