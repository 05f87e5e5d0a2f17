// The horde dungeon's record: read once at the start, migrated from its older weekly form, and
// handed whole to the save service after every change.
#include "engine/log/log.h"
#include "modes/dungeons/horde_dungeon_manager.h"
#include "player/save/gathered_record.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"

namespace cb {

namespace {

const SaveKindRecord<HordeDungeonSaveDataType> kHordeKind(ESaveDataType::HordeDungeon);
constexpr int kGatherPlace = 62;
const SaveGatherRegistration kGatherHorde(
    ESaveDataType::HordeDungeon, kGatherPlace,
    &GatherRecordOf<HordeDungeonManager, &HordeDungeonManager::GetSaveData>);

// Written when no tier has been reached. The load accepts only values of 0 and up, so -1 leaves
// the tier member at its default.
constexpr int32_t kNoTier = -1;

// A stored date by its ticks: the kind bits do not make it later or earlier.
engine::DateTime StoredDate(int64_t binary) {
    return engine::DateTime(engine::DateTime::FromBinary(binary).Ticks());
}

}  // namespace

// Restores the members in an order the later steps depend on: theme progress and reward claims
// come first, because choosing the current stage reads both. Without a save service or a record it
// returns before touching any member, so ApplyThemeProgresses does not fill the theme map here
// either.
engine::Task<> HordeDungeonManager::LoadDungeonProgressAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves) co_return;
    std::shared_ptr<HordeDungeonSaveDataType> record =
        co_await saves->LoadDataAsync<HordeDungeonSaveDataType>(ESaveDataType::HordeDungeon);
    if (!record) co_return;
    // A part that does not apply ends the load there; the rest keep their defaults.
    try {
        ApplyThemeProgresses(record->themeProgresses);
        _dailyChallenges = record->dailyChallenges.value_or(HordeDailyChallengesSaveData{});
        _weeklyStatus = record->weeklyStatus.value_or(HordeWeeklyStatusSaveData{});
        _rewardStatusList = record->rewardStatus.value_or(std::vector<HordeRewardStatusSaveData>{});
        // Must follow the two assignments above: the migration decides what to carry over by
        // whether _weeklyStatus and _rewardStatusList are still empty.
        MigrateOldRewardData(*record);
        _stageHighScores.clear();
        for (const HordeStageScoreSaveData& entry :
             record->stageHighScores.value_or(std::vector<HordeStageScoreSaveData>{}))
            _stageHighScores[entry.stageID] = entry.highScore;
        _stageMaxReachedLevels.clear();
        for (const HordeStageMaxLevelSaveData& entry :
             record->stageMaxReachedLevels.value_or(std::vector<HordeStageMaxLevelSaveData>{}))
            _stageMaxReachedLevels[entry.stageID] = entry.maxReachedLevel;
        _dailyBuffSaveData = record->dailyBuffs.value_or(HordeDailyBuffSaveData{});
        // A stamp of 0 or less counts as no date and leaves the current base date in place.
        if (record->themeRotationBaseDate > 0)
            _themeRotationBaseDate = StoredDate(record->themeRotationBaseDate);
        // Only the theme is stored, not the stage. The stage is worked out again as the highest
        // open one of that theme, and a theme number out of range leaves the selection alone.
        if (record->currentSelectedTheme >= kFirstTheme && record->currentSelectedTheme <= kLastTheme)
            _currentStageID = GetThemeHighestStage(record->currentSelectedTheme);
        if (record->lastBuffPopupShowDate > 0)
            _lastBuffPopupShowDate = StoredDate(record->lastBuffPopupShowDate);
        if (record->highestAchievedTier >= 0)
            _highestAchievedTier = static_cast<ETierType>(record->highestAchievedTier);
    } catch (const std::exception& error) {
        engine::Log::Warn("the horde dungeon record was read in part: {}", error.what());
    }
}

// The older weekly claims become permanent ones, once: a record that has claims of its own keeps
// them.
void HordeDungeonManager::MigrateOldRewardData(const HordeDungeonSaveDataType& record) {
    if (!record.weeklyRewardReset) return;
    const HordeWeeklyRewardResetSaveData& older = *record.weeklyRewardReset;
    // A reset date of 0 marks a weekly status that was never filled, so the date and the played
    // flag are taken over together or not at all.
    if (_weeklyStatus.lastWeeklyResetDate == 0) {
        _weeklyStatus.lastWeeklyResetDate = older.lastWeeklyResetDate;
        _weeklyStatus.hasPlayedThisWeek = older.hasPlayedThisWeek;
    }
    if (!_rewardStatusList.empty() || !older.weeklyRewardStatus) return;
    for (const HordeWeeklyRewardStatusSaveData& entry : *older.weeklyRewardStatus)
        _rewardStatusList.push_back({entry.stageID, entry.claimedRewardIndicesThisWeek});
    SaveDungeonProgress();
}

// Builds the record from nothing but the members, so a persistent member that is not copied here
// is missing from the next save. weeklyRewardReset is left unset, which keeps the older weekly
// form from being written back.
HordeDungeonSaveDataType HordeDungeonManager::GetSaveData() const {
    HordeDungeonSaveDataType record;
    // One stamp serves the whole gathering, so the theme rows all carry the same value in their
    // last two fields.
    const int64_t stamp = engine::DateTime::SystemUtcNow().ToBinary();
    for (const auto& [theme, stage] : _themeProgressMap)
        record.themeProgresses.push_back({theme, stage, stamp, stamp});
    std::vector<HordeStageScoreSaveData> scores;
    for (const auto& [stage, score] : _stageHighScores) scores.push_back({stage, score});
    std::vector<HordeStageMaxLevelSaveData> levels;
    for (const auto& [stage, level] : _stageMaxReachedLevels) levels.push_back({stage, level});
    record.stageHighScores = std::move(scores);
    record.stageMaxReachedLevels = std::move(levels);
    record.dailyChallenges = _dailyChallenges;
    record.weeklyStatus = _weeklyStatus;
    record.rewardStatus = _rewardStatusList;
    record.dailyBuffs = _dailyBuffSaveData;
    record.themeRotationBaseDate = _themeRotationBaseDate.ToBinary();
    // Integer division drops the stage within the theme. If a theme spans 100 ids, stage 4203 is
    // stored as 42 and comes back as the highest open stage of theme 42, not necessarily 4203.
    record.currentSelectedTheme = _currentStageID / kStagesPerTheme;
    record.lastBuffPopupShowDate = _lastBuffPopupShowDate.ToBinary();
    record.highestAchievedTier =
        _highestAchievedTier == ETierType::None ? kNoTier : static_cast<int32_t>(_highestAchievedTier);
    return record;
}

// The record is a snapshot taken before the wait, so changes made while the save is running need a
// save of their own.
engine::Task<> HordeDungeonManager::SaveDungeonProgressAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves) co_return;
    co_await saves->SaveDataAsync(
        ESaveDataType::HordeDungeon,
        engine::ShareRecord(std::make_shared<HordeDungeonSaveDataType>(GetSaveData())));
}

// Starts the save without waiting for it. Code that must continue only after the save awaits the
// Async form, as UpdateHighestAchievedTierAsync does.
void HordeDungeonManager::SaveDungeonProgress() { SaveDungeonProgressAsync().Forget(); }

HordeDungeonProgress HordeDungeonManager::GetDungeonProgress(int32_t stageId) {
    // Called for its effect, with the result unused: it may correct or advance the theme's entry
    // and even start a save. That is why this method and CanClaimReward are not const.
    GetThemeHighestStage(GetThemeNumberFromStageID(stageId));
    HordeDungeonProgress progress;
    progress.stageID = stageId;
    progress.maxReachedLevel = GetStageMaxReachedLevel(stageId);
    progress.isCompleted = progress.maxReachedLevel >= kCompletedLevel;
    // The first entry of the stage is enough, since MarkRewardClaimed keeps one entry per stage.
    // With no entry the claimed list stays empty.
    for (const HordeRewardStatusSaveData& entry : _rewardStatusList)
        if (entry.stageID == stageId) {
            progress.claimedRewardIndices = entry.claimedRewardIndices;
            break;
        }
    return progress;
}

}  // namespace cb
