// The horde dungeon's themes and stages: the theme of the day, the highest open stage of each
// theme with its corrections, and the wave rewards of a stage with their claims.
#include <cmath>

#include "battle/flow/stage/stage_manager.h"
#include "modes/dungeons/horde_dungeon_manager.h"
#include "player/currency/currency_manager.h"
#include "ui/framework/ui_text.h"

namespace cb {

namespace {
constexpr int32_t kDaysPerWeekOfThemes = HordeDungeonManager::kThemeCount;
// The largest int32 value, so the level comparison in CanClaimReward fails for an unknown index at
// every lower level.
constexpr int32_t kNeverClaimableLevel = 2147483647;
constexpr int32_t kRewardLevelStep = 2;
// Indexed by theme minus kFirstTheme, so the keys must stay in theme order with one for each theme
// in the range.
constexpr std::string_view kThemeKeys[] = {"horde_dungeon_theme_a", "horde_dungeon_theme_b",
                                           "horde_dungeon_theme_c", "horde_dungeon_theme_d",
                                           "horde_dungeon_theme_e"};
}  // namespace

// ---------------------------------------------------------------- themes

int32_t HordeDungeonManager::GetTodaysThemeNumber() const {
    // Counts whole 24-hour spans since the base date and wraps them over the number of themes.
    // With five themes, 7.9 days truncate to 7 and give offset 2, the third theme. Without a clock
    // the first theme is used.
    const std::optional<engine::DateTime> now = Now();
    if (!now) return kFirstTheme;
    const double days =
        (engine::DateTime(now->Ticks()) - engine::DateTime(_themeRotationBaseDate.Ticks())).TotalDays();
    const int64_t whole = static_cast<int64_t>(std::trunc(days));
    return kFirstTheme + static_cast<int32_t>(whole % kDaysPerWeekOfThemes);
}

bool HordeDungeonManager::IsStagePlayableToday(int32_t stageId) const {
    return GetThemeNumberFromStageID(stageId) == GetTodaysThemeNumber();
}

// Measures the time to the midnight that starts the theme's next day. A zero span means either
// that the theme is on today or that there is no clock to measure with.
engine::TimeSpan HordeDungeonManager::GetTimeUntilThemeAvailable(int32_t theme) const {
    const std::optional<engine::DateTime> now = Now();
    const int32_t today = GetTodaysThemeNumber();
    if (!now || theme == today) return engine::TimeSpan();
    // The second modulo is needed because % keeps the sign in C++. With five themes, a theme two
    // places before today's gives -2, then 3, then 3 days. At 18:00 the result is 2 days and 6
    // hours, as the span ends at midnight.
    int32_t days = ((theme - today) % kThemeCount + kThemeCount) % kThemeCount;
    // Reached only by a number that differs from today's by a multiple of the theme count, such as
    // one outside the theme range. It waits a full round instead of reporting no wait.
    if (days == 0) days = kThemeCount;
    const engine::DateTime plain(now->Ticks());
    return plain.Date().AddDays(days) - plain;
}

// Not const, because asking for each theme's highest stage may advance the stored progress and
// save it.
std::vector<HordeThemeInfo> HordeDungeonManager::GetAllThemeInfos() {
    std::vector<HordeThemeInfo> infos;
    const int32_t today = GetTodaysThemeNumber();
    for (int32_t theme = kFirstTheme; theme <= kLastTheme; ++theme)
        infos.push_back(
            {theme, GetThemeHighestStage(theme), theme == today, GetTimeUntilThemeAvailable(theme)});
    return infos;
}

std::string HordeDungeonManager::GetThemeName(int32_t theme) {
    // The range check protects the array index. Other numbers get the general text with the number
    // filled in.
    if (theme >= kFirstTheme && theme <= kLastTheme) return UIText::Get(kThemeKeys[theme - kFirstTheme]);
    return UIText::Format("horde_dungeon_theme", {std::to_string(theme)});
}

// ---------------------------------------------------------------- stages

// A saved stage the reward table no longer holds falls back to the highest stage below it that it
// holds, and the lobby tells the player once.
void HordeDungeonManager::ApplyThemeProgresses(const std::vector<HordeThemeProgressSaveData>& saved) {
    // Both maps start empty, so applying a record again replaces the earlier state and does not
    // mix with it.
    _themeProgressMap.clear();
    _pendingStageDowngrades.clear();
    for (const HordeThemeProgressSaveData& entry : saved) {
        const int32_t theme = entry.themeNumber, stage = entry.highestStageID;
        if (HasStageData(stage)) {
            _themeProgressMap[theme] = stage;
            continue;
        }
        // The theme's first stage is the fallback even when the reward table does not hold it. If
        // a theme spans 100 ids, a saved 4107 with a table ending at 4105 becomes 4105, and the
        // pair 4107 and 4105 is kept for the lobby.
        int32_t target = theme * kStagesPerTheme + 1;
        for (int32_t below = stage - 1; below >= theme * kStagesPerTheme + 1; --below)
            if (HasStageData(below)) {
                target = below;
                break;
            }
        _themeProgressMap[theme] = target;
        _pendingStageDowngrades[theme] = {stage, target};
    }
    // Themes without a saved row still need an entry, so they are filled in after the saved ones.
    InitializeThemeSystem();
}

void HordeDungeonManager::InitializeThemeSystem() {
    for (int32_t theme = kFirstTheme; theme <= kLastTheme; ++theme)
        if (!_themeProgressMap.contains(theme)) _themeProgressMap[theme] = theme * kStagesPerTheme + 1;
}

// Reading a downgrade removes it, so a second call for the same theme returns false with both
// stages set to 0.
bool HordeDungeonManager::TryGetPendingStageDowngrade(int32_t theme, int32_t& from, int32_t& to) {
    from = to = 0;
    auto found = _pendingStageDowngrades.find(theme);
    if (found == _pendingStageDowngrades.end()) return false;
    std::tie(from, to) = found->second;
    _pendingStageDowngrades.erase(found);
    return true;
}

// The battle's stage table decides here once it is loaded: a stage needs waves to be started.
bool HordeDungeonManager::StageExistsForProgress(int32_t stageId) const {
    if (auto stages = Managers::Find<StageManager>()) return stages->HasStageData(stageId);
    return HasStageData(stageId);
}

// Returns the stored stage, moved up or down where the tables and claims require it. It writes the
// result back to the theme map, so a plain query can change state.
int32_t HordeDungeonManager::GetThemeHighestStage(int32_t theme) {
    const int32_t first = theme * kStagesPerTheme + 1;
    auto found = _themeProgressMap.find(theme);
    const int32_t candidate = found != _themeProgressMap.end() ? found->second : first;
    if (StageExistsForProgress(candidate)) {
        // The next stage opens once this one's clear reward is claimed, not merely when it is
        // completed. One call moves up by one stage at most: from 4103 to 4104, with 4105 left to
        // a later call.
        if (!IsRewardClaimed(candidate, kClearRewardIndex) || !StageExistsForProgress(candidate + 1))
            return candidate;
        _themeProgressMap[theme] = candidate + 1;
        SaveDungeonProgress();
        return candidate + 1;
    }
    // The stored stage is unknown, so the nearest existing one below it takes its place. Unlike
    // the step up, this starts no save and reaches the record with the next one.
    for (int32_t below = candidate - 1; below >= first; --below)
        if (StageExistsForProgress(below)) {
            _themeProgressMap[theme] = below;
            return below;
        }
    return first;
}

void HordeDungeonManager::UpdateThemeProgress(int32_t stageId) {
    constexpr int32_t kLowest = 4100, kHighest = 4599;
    if (stageId < kLowest || stageId > kHighest || !HasStageData(stageId)) return;
    const int32_t theme = GetThemeNumberFromStageID(stageId);
    auto found = _themeProgressMap.find(theme);
    // Progress only rises here: an earlier stage never lowers the entry. Nothing is saved, so the
    // caller must do it, as ClaimRewards does.
    if (found == _themeProgressMap.end() || found->second < stageId) _themeProgressMap[theme] = stageId;
}

void HordeDungeonManager::UpdateStageMaxReachedLevel(int32_t stageId, int32_t level) {
    // The lookup creates a missing stage at 0, so the maximum also works for the first run. This
    // does not save either.
    int32_t& highest = _stageMaxReachedLevels[stageId];
    highest = std::max(highest, level);
}

int32_t HordeDungeonManager::GetStageMaxReachedLevel(int32_t stageId) const {
    auto found = _stageMaxReachedLevels.find(stageId);
    return found == _stageMaxReachedLevels.end() ? 0 : found->second;
}

// Searches from the theme's first stage upwards and returns the first completed one whose clear
// reward is still open, or 0 when there is none.
int32_t HordeDungeonManager::GetLowestUnclaimedClearedStageID(int32_t theme) {
    const int32_t highest = GetThemeHighestStage(theme);
    for (int32_t stage = theme * kStagesPerTheme + 1; stage <= highest; ++stage)
        if (GetStageMaxReachedLevel(stage) >= kCompletedLevel && CanClaimReward(stage, kClearRewardIndex))
            return stage;
    return 0;
}

void HordeDungeonManager::SelectStage(int32_t stageId) {
    if (!IsHordeStageId(stageId)) return;
    _currentStageID = stageId;
    SaveDungeonProgress();
}

// ---------------------------------------------------------------- wave rewards

const HordeRewardDataSO* HordeDungeonManager::GetRewardData(int32_t stageId) const {
    // The result points into the manager's own table and must not outlive its entry there.
    auto found = _hordeRewardDataMap.find(stageId);
    return found == _hordeRewardDataMap.end() ? nullptr : &found->second;
}

// Index 0 needs level 2 and index 3 needs level 8, matching the numbered pairs in
// GetRewardByIndex. The -1 of the clear reward is no real threshold, as every reached level would
// pass it; CanClaimReward tests completion before it gets to this value.
int32_t HordeDungeonManager::GetRequiredLevelForReward(int32_t index) {
    if (index >= 0 && index < kClearRewardIndex) return (index + 1) * kRewardLevelStep;
    if (index == kClearRewardIndex) return -1;
    return kNeverClaimableLevel;
}

// A missing row or an unknown index gives Gold with amount 0, which ClaimRewards does not pay out.
std::pair<ECurrencyType, int32_t> HordeDungeonManager::GetRewardByIndex(const HordeRewardDataSO* row,
                                                                        int32_t index) {
    if (!row) return {ECurrencyType::Gold, 0};
    switch (index) {
        case 0:
            return {row->rewardType2, row->rewardAmount2};
        case 1:
            return {row->rewardType4, row->rewardAmount4};
        case 2:
            return {row->rewardType6, row->rewardAmount6};
        case 3:
            return {row->rewardType8, row->rewardAmount8};
        case 4:
            return {row->rewardType10, row->rewardAmount10};
        case 5:
            return {row->rewardType12, row->rewardAmount12};
        case 6:
            return {row->rewardType14, row->rewardAmount14};
        case 7:
            return {row->rewardType16, row->rewardAmount16};
        case 8:
            return {row->rewardType18, row->rewardAmount18};
        case 9:
            return {row->clearRewardType, row->clearRewardAmount};
        default:
            return {ECurrencyType::Gold, 0};
    }
}

bool HordeDungeonManager::IsRewardClaimed(int32_t stageId, int32_t index) const {
    for (const HordeRewardStatusSaveData& entry : _rewardStatusList)
        if (entry.stageID == stageId)
            return std::find(entry.claimedRewardIndices.begin(), entry.claimedRewardIndices.end(), index) !=
                   entry.claimedRewardIndices.end();
    return false;
}

// A reward is open when the stage has a reward row, the index is unclaimed and the level is
// reached. With a best level of 7, indices 0 to 2 qualify through levels 2, 4 and 6, while index 3
// waits for 8.
bool HordeDungeonManager::CanClaimReward(int32_t stageId, int32_t index) {
    const HordeDungeonProgress progress = GetDungeonProgress(stageId);
    if (!GetRewardData(stageId) || IsRewardClaimed(stageId, index)) return false;
    if (index == kClearRewardIndex) return progress.isCompleted;
    return progress.maxReachedLevel >= GetRequiredLevelForReward(index);
}

std::vector<int32_t> HordeDungeonManager::GetClaimableRewardIndices(int32_t stageId) {
    std::vector<int32_t> indices;
    for (int32_t index = 0; index < kRewardCount; ++index)
        if (CanClaimReward(stageId, index)) indices.push_back(index);
    return indices;
}

void HordeDungeonManager::MarkRewardClaimed(int32_t stageId, int32_t index) {
    auto entry = std::find_if(_rewardStatusList.begin(), _rewardStatusList.end(),
                              [stageId](const HordeRewardStatusSaveData& e) { return e.stageID == stageId; });
    if (entry == _rewardStatusList.end()) {
        _rewardStatusList.push_back({stageId, {}});
        entry = std::prev(_rewardStatusList.end());
    }
    // Claiming the same index twice leaves one copy. The single entry per stage matters as well,
    // since IsRewardClaimed looks only at the first entry it finds.
    if (std::find(entry->claimedRewardIndices.begin(), entry->claimedRewardIndices.end(), index) ==
        entry->claimedRewardIndices.end())
        entry->claimedRewardIndices.push_back(index);
}

// A pair of amount 0 pays nothing but counts as claimed: left open it would stay claimable for
// ever, the start would keep claiming it, and a clear pair of 0 would hold the theme back.
HordeDungeonManager::RewardMap HordeDungeonManager::ClaimRewards(int32_t stageId) {
    RewardMap rewards;
    const std::vector<int32_t> indices = GetClaimableRewardIndices(stageId);
    // With nothing to claim, neither the wallet nor the save is touched.
    if (indices.empty()) return rewards;
    bool cleared = false;
    const HordeRewardDataSO* row = GetRewardData(stageId);
    for (int32_t index : indices) {
        cleared = cleared || index == kClearRewardIndex;
        const auto [currency, amount] = GetRewardByIndex(row, index);
        // Several indices may pay the same currency, so amounts are summed first. Two Gold pairs
        // of 100 and 50 reach the wallet as one change of 150.
        if (amount >= 1) {
            int32_t* held = rewards.Find(currency);
            if (held)
                *held += amount;
            else
                rewards.InsertOrAssign(currency, amount);
        }
        MarkRewardClaimed(stageId, index);
    }
    if (auto wallet = Managers::Find<CurrencyManager>())
        for (const auto& [currency, amount] : rewards) wallet->ModifyCurrency(currency, amount, false, true);
    // Only the clear reward opens the next stage. It must exist in the battle's table here and in
    // the reward table inside UpdateThemeProgress.
    if (cleared)
        if (auto stages = Managers::Find<StageManager>(); stages && stages->HasStageData(stageId + 1))
            UpdateThemeProgress(stageId + 1);
    // Saved last, so one record holds both the new claims and the theme's new stage.
    SaveDungeonProgress();
    return rewards;
}

}  // namespace cb
