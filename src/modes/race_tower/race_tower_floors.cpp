// The race tower's floors from the manager's side: the game start, the clear report, the day's
// challenges and rewards a clear uses up, the no-reward warning, the sweep and the skip, and the
// automatic climb (auto-select and fast auto progress).
#include <fmt/format.h>

#include <algorithm>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "boot/scenes/game_mode_type.h"
#include "boot/scenes/scene_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/values/enum_names.h"
#include "modes/clear_profile.h"
#include "modes/race_tower/race_tower_manager.h"
#include "modes/race_tower/race_tower_utility.h"
#include "player/currency/currency_manager.h"
#include "server/server_manager.h"
#include "server/services/race_tower_records.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {
namespace {

// The placeholder takes the race's name. The stored value is the day's text, so a dismissal lapses
// by itself once the day changes. Altering the pattern would orphan what players have already
// stored.
constexpr const char* kNoRewardWarnKey = "RaceTower_NoRewardWarn_{}";
constexpr const char* kAutoModeKey = "RaceTower_AutoMode_{}";
constexpr const char* kFastAutoScreen = "RaceTowerFastAutoProgressUI";
// A skip needs a run of at least this many floors below the team's strength.
constexpr size_t kMinSkipRun = 3;

std::string RaceName(int32_t race) { return engine::EnumName(static_cast<EUnitRaceType>(race)); }

// Without a wallet the amount is dropped silently, so a caller cannot tell from here whether it
// was paid.
void Grant(ECurrencyType type, int32_t amount) {
    if (auto wallet = Managers::Find<CurrencyManager>()) wallet->ModifyCurrency(type, amount, false, true);
}

// The race and stage are written after the profile is copied in, so the copy cannot overwrite
// them.
RaceTowerClearRequest BuildClearRequest(int32_t race, int32_t stageId) {
    RaceTowerClearRequest request;
    ClearProfile::Current().CopyTo(request);
    request.cleared_race_types = race;
    request.stage = stageId;
    return request;
}

}  // namespace

// The tables must be in before the floor is looked up, hence the wait at the top. An unknown floor
// ends the start quietly. The shared pointer keeps the floor's row alive while the stage manager's
// task runs.
engine::Task<> RaceTowerManager::StartRaceTowerGameAsync(int32_t stageId) {
    co_await EnsureDataLoadedAsync();
    std::shared_ptr<const RaceTowerStageDataData> floor = _stageService->GetSharedStageData(stageId);
    if (!floor) co_return;
    if (auto stages = Managers::Find<StageManager>())
        co_await stages->StartRaceTowerStageAsync(floor, _selectedRaceType);
}

// Waits for the server to take the report. With no server manager nothing is sent and the result
// is still true.
engine::Task<bool> RaceTowerManager::ClearStageAsync(int32_t race, int32_t stageId) {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return true;
    co_await server->RaceTowerClearAsync(BuildClearRequest(race, stageId));
    co_return true;
}

// The count is changed before the save so that the document written holds it, and the badges are
// refreshed last because the challenge badge depends on what remains.
engine::Task<> RaceTowerManager::ConsumeChallenge(int32_t race) {
    GetOrCreateDailyData(race).usedChallengeCount += 1;
    co_await race_tower::SaveDocumentAsync(_saveData);
    RefreshRedDots();
}

// Uses up as many rewards as the day still allows and announces the number really used. With one
// reward left and a count of 3, one is consumed and the event carries 1; with none left, the
// document is still saved but no event goes out.
engine::Task<> RaceTowerManager::ConsumeReward(int32_t race, int32_t count) {
    RaceTowerDailySaveData& daily = GetOrCreateDailyData(race);
    const int32_t before = daily.usedRewardCount;
    daily.usedRewardCount = std::min(before + count, MaxDailyReward);
    // Worked out before the save, so the daily record's reference is not needed after the wait,
    // when the list holding it may have changed.
    const int32_t consumed = daily.usedRewardCount - before;
    co_await race_tower::SaveDocumentAsync(_saveData);
    RefreshRedDots();
    if (consumed > 0) {
        RaceTowerRewardClaimedEventData payload;
        payload.ConsumedCount = consumed;
        EventManager::Dispatch(GameEventType::RaceTowerRewardClaimed, payload);
    }
}

// Pays both slots of the floor's reward row and uses up one of the day's rewards. An unknown floor
// or a spent daily limit gives an empty map, not nullopt.
std::optional<RaceTowerRewardMap> RaceTowerManager::GetStageClearReward(int32_t race, int32_t stageId) {
    const RaceTowerRewardDataData* found = GetRewardData(stageId);
    if (!found || !CanClaimReward(race)) return RaceTowerRewardMap{};
    // The row is copied because the lookup points into the manager's own table, and the values are
    // still needed after ConsumeReward has been started.
    const RaceTowerRewardDataData row = *found;
    ConsumeReward(race, 1).Forget();
    Grant(row.rewardType1, row.rewardAmount1);
    Grant(row.rewardType2, row.rewardAmount2);
    // Adding into the map merges the slots when both name the same currency: 50 and 20 of one
    // currency come back as a single entry of 70.
    RaceTowerRewardMap paid;
    paid[row.rewardType1] += row.rewardAmount1;
    paid[row.rewardType2] += row.rewardAmount2;
    return paid;
}

// Only an exact match with today's text counts, so an absent entry or one from another day shows
// the warning again. Without a settings store the warning is not dismissed.
bool RaceTowerManager::IsNoRewardWarnDismissedToday(int32_t race) const {
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    return settings &&
           settings->GetString(fmt::format(kNoRewardWarnKey, RaceName(race))) == race_tower::TodayText();
}

void RaceTowerManager::DismissNoRewardWarnToday(int32_t race) {
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    if (!settings) return;
    settings->SetString(fmt::format(kNoRewardWarnKey, RaceName(race)), race_tower::TodayText());
    // Flushed at once so the choice does not wait for some later write.
    settings->Flush();
}

// Only works out the amount; ClaimSweepRewardAsync does the paying. Three sweeps of a floor worth
// 40 give 120. A floor without a row or without a sweep currency gives an empty map.
RaceTowerRewardMap RaceTowerManager::CalculateSweepReward(int32_t stageId, int32_t count) const {
    const RaceTowerRewardDataData* row = GetRewardData(stageId);
    if (!row || row->sweepRewardType == ECurrencyType::None) return {};
    return {{row->sweepRewardType, count * row->sweepRewardAmount}};
}

// A sweep uses rewards only, never challenges, and tells the server nothing.
engine::Task<RaceTowerRewardMap> RaceTowerManager::ClaimSweepRewardAsync(int32_t race, int32_t count) {
    // The request is cut to what the day still allows: 5 asked with 2 left makes 2 sweeps. The
    // same number goes to the reward and to ConsumeReward, so payment and usage agree.
    const int32_t sweeps = std::min(count, GetRemainingRewardCount(race));
    if (sweeps < 1) co_return RaceTowerRewardMap{};
    RaceTowerRewardMap reward =
        CalculateSweepReward(GetMaxClearedStage(static_cast<EUnitRaceType>(race)), sweeps);
    // The rewards are used up and saved before the payment, so a save that throws leaves the
    // currency unpaid.
    co_await ConsumeReward(race, sweeps);
    for (const auto& [type, amount] : reward) Grant(type, amount);
    co_return reward;
}

// The average of the hero's power and the race's units' powers.
float RaceTowerManager::CalculateRaceSkipScore(int32_t race) const {
    // The hero counts as one more member: a base power of 100 with units of 40 and 70 gives 210 /
    // 3 = 70. No damage manager or no units gives 0, which FindSkipTargetStageID reads as no skip.
    auto damage = Managers::Find<DamageCalculationManager>();
    const std::vector<EUnitType> units = RaceTowerUtility::GetUnitsForRace(static_cast<EUnitRaceType>(race));
    if (!damage || units.empty()) return 0;
    float sum = damage->BaseAttackPower();
    int added = 0;
    for (EUnitType unit : units) {
        sum += damage->CalculateUnitAttackPower(unit);
        ++added;
    }
    return sum / static_cast<float>(1 + added);
}

// One third of the way up the run of floors, from the first, whose HP the team's strength outmatches.
int32_t RaceTowerManager::FindSkipTargetStageID(int32_t race) {
    // Returns -1 when there is nothing to skip to: no score, too short a run, or a target not
    // above the highest floor already cleared.
    const float score = CalculateRaceSkipScore(race);
    if (score <= 0) return -1;
    std::vector<int32_t> run;
    for (int32_t stage = _stageService->GetFirstStageID(); stage > 0;
         stage = _stageService->GetNextStageID(stage)) {
        const RaceTowerStageDataData* row = _stageService->GetStageData(stage);
        // The run ends at the first floor that is not strictly below the score, so an easier floor
        // further up does not extend it.
        if (!row || RaceTowerUtility::GetHpCoefficient(static_cast<EUnitRaceType>(race), row) >= score) break;
        run.push_back(stage);
    }
    if (run.size() < kMinSkipRun) return -1;
    // A run of 10 gives 10 / 3 - 1 = 2, the third floor. The division is unsigned, so without the
    // minimum run above, a run of 2 would wrap below zero and index far outside the list.
    const int32_t candidate = run[run.size() / 3 - 1];
    return candidate > GetMaxClearedStage(static_cast<EUnitRaceType>(race)) ? candidate : -1;
}

// A skip pays the floors' clear rewards, not their sweeps, and uses up no challenge or reward.
engine::Task<RaceTowerRewardMap> RaceTowerManager::GrantSkipRewardsAsync(int32_t race,
                                                                         int32_t targetStageId) {
    const int32_t cleared = GetMaxClearedStage(static_cast<EUnitRaceType>(race));
    // The walk starts at the first uncleared floor, so floors already cleared are not paid again.
    // With nothing cleared there is no floor to step on from, so it starts at the tower's first.
    int32_t stage = cleared == 0 ? _stageService->GetFirstStageID() : _stageService->GetNextStageID(cleared);
    RaceTowerRewardMap total;
    int32_t lastWalked = -1;
    for (; stage > 0; stage = _stageService->GetNextStageID(stage)) {
        lastWalked = stage;
        if (const RaceTowerRewardDataData* row = GetRewardData(stage)) {
            if (row->rewardType1 != ECurrencyType::None && row->rewardAmount1 > 0)
                total[row->rewardType1] += row->rewardAmount1;
            if (row->rewardType2 != ECurrencyType::None && row->rewardAmount2 > 0)
                total[row->rewardType2] += row->rewardAmount2;
        }
        // The target floor itself is paid, because the stop comes after its reward is added.
        if (stage == targetStageId) break;
    }
    // The sums are paid once per currency after the walk, not floor by floor. The server then gets
    // a single report, for the last floor reached.
    for (const auto& [type, amount] : total) Grant(type, amount);
    if (lastWalked > 0) co_await ClearStageAsync(race, lastWalked);
    SetMaxClearedStage(race, targetStageId);
    co_return total;
}

// ---- Automatic climb

bool RaceTowerManager::GetSavedAutoSelect() {
    // The cache holds one race's setting, so selecting another race misses it and reads the store
    // again. A missing entry or store reads as off.
    if (_autoSelectCacheValid && _autoSelectCacheRace == _selectedRaceType) return _autoSelectCacheValue;
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    const int stored =
        settings ? settings->GetInt(fmt::format(kAutoModeKey, engine::EnumName(_selectedRaceType))) : 0;
    _autoSelectCacheRace = _selectedRaceType;
    _autoSelectCacheValue = stored == 1;
    _autoSelectCacheValid = true;
    return _autoSelectCacheValue;
}

bool RaceTowerManager::IsAutoSelectEnabled() {
    // The game mode is checked first, so a saved setting has no effect outside the race tower and
    // is not even read there.
    return SceneManager::GameModeNow() == GameModeType::RaceTower && GetSavedAutoSelect();
}

// The cache is updated even without a settings store, so the choice still holds until another
// race's setting is read over it.
void RaceTowerManager::SetAutoSelectEnabled(bool enabled) {
    if (engine::KeyValueStore* settings = engine::Device::CurrentSettings()) {
        settings->SetInt(fmt::format(kAutoModeKey, engine::EnumName(_selectedRaceType)), enabled ? 1 : 0);
        settings->Flush();
    }
    _autoSelectCacheRace = _selectedRaceType;
    _autoSelectCacheValue = enabled;
    _autoSelectCacheValid = true;
}

// The flag makes a repeated call do nothing, and it is set even when no UI manager exists to show
// the screen.
void RaceTowerManager::EnterFastAutoProgress() {
    if (_isFastAutoProgress) return;
    _isFastAutoProgress = true;
    if (Managers::Find<UIManager>()) ScreenRegistry::ShowIfBuilt(kFastAutoScreen);
}

// The flag drops before the screen is hidden and the hiding is not awaited, so the mode counts as
// over while the screen may still be closing. Cleanup calls this too, which is harmless when the
// mode is off.
void RaceTowerManager::ExitFastAutoProgress() {
    if (!_isFastAutoProgress) return;
    _isFastAutoProgress = false;
    auto screens = Managers::Find<UIManager>();
    if (const ScreenRegistry::Entry* entry = ScreenRegistry::FindByName(kFastAutoScreen); screens && entry)
        screens->HideScreenAsync(entry->type, {}).Forget();
}

}  // namespace cb
