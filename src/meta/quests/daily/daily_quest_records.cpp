// The daily quests' progress entries, lifetime counters and daily state.
#include <limits>

#include "core/time/server_time_manager.h"
#include "engine/values/numeric.h"
#include "meta/quests/daily_quest_manager.h"

namespace cb {

namespace {

int64_t NowBinary() { return ServerTimeManager::GetSafeServerTime().ToBinary(); }

}  // namespace

// ---------------------------------------------------------------- one entry

void DailyQuestProgress::InitializeStartTime() {
    // Zero means not yet stamped, so a start time restored from a save is kept.
    if (startTime == 0) startTime = NowBinary();
}

void DailyQuestProgress::UpdateProgress(int32_t amount) {
    // The count may pass the target, as 8 + 5 against 10 is stored as 13, and it stops at the
    // limit of the type instead of wrapping.
    currentProgress = engine::SaturatingAdd(currentProgress, amount);
    // The flag keeps the completion time at the first crossing, so later progress does not move
    // it.
    if (currentProgress >= targetValue && !isCompleted) {
        isCompleted = true;
        completionTime = NowBinary();
    }
}

void DailyQuestProgress::ClaimReward() {
    if (CanClaimReward()) isRewardClaimed = true;
}

// Leaves the id and the target as they are; the manager's reset refreshes the target from the
// table afterwards.
void DailyQuestProgress::Reset() {
    currentProgress = 0;
    isCompleted = false;
    isRewardClaimed = false;
    startTime = NowBinary();
    completionTime = 0;
}

// ---------------------------------------------------------------- lifetime counters

CumulativeCountEntry* CumulativeTrackingData::Find(EDailyQuestCondition condition) const {
    // Built on first use, mapping condition numbers to positions. Positions stay right when the
    // vector grows, where pointers would not.
    if (!_countCache) {
        _countCache.emplace();
        // If a condition appears twice in the list, emplace keeps the first position, and that
        // entry is the one read and raised.
        for (size_t i = 0; i < counts.size(); ++i) _countCache->emplace(counts[i].conditionType, i);
    }
    auto found = _countCache->find(static_cast<int32_t>(condition));
    if (found == _countCache->end() || found->second >= counts.size()) return nullptr;
    return const_cast<CumulativeCountEntry*>(&counts[found->second]);
}

int32_t CumulativeTrackingData::GetCount(EDailyQuestCondition condition) const {
    const CumulativeCountEntry* entry = Find(condition);
    return entry ? entry->totalCount : 0;
}

void CumulativeTrackingData::AddCount(EDailyQuestCondition condition, int32_t amount) {
    CumulativeCountEntry* entry = Find(condition);
    if (!entry) {
        counts.push_back({static_cast<int32_t>(condition), 0});
        // Find has just built the cache, so it can be extended in place. For a third entry the
        // stored position is 2.
        _countCache->emplace(static_cast<int32_t>(condition), counts.size() - 1);
        entry = &counts.back();
    }
    entry->totalCount = engine::SaturatingAdd(entry->totalCount, amount);
}

void CumulativeTrackingData::Reset() {
    counts.clear();
    // An old position would otherwise lead to whichever condition is later added at that place.
    _countCache.reset();
}

// ---------------------------------------------------------------- the daily state

DailyQuestProgress* DailyQuestSaveData::GetQuestProgress(int32_t questID) {
    for (DailyQuestProgress& entry : questProgress)
        if (entry.questID == questID) return &entry;
    return nullptr;
}

void DailyQuestSaveData::SetQuestProgress(const DailyQuestProgress& progress) {
    if (DailyQuestProgress* existing = GetQuestProgress(progress.questID)) {
        // Callers may pass the stored entry itself, as the claim does, and then there is nothing
        // to copy.
        if (existing != &progress) *existing = progress;
        return;
    }
    questProgress.push_back(progress);
}

void DailyQuestSaveData::ResetAllProgress() {
    for (DailyQuestProgress& entry : questProgress) entry.Reset();
    // Lets UpdateLoginQuest count the login again for the new day.
    hasDailyLogin = false;
    lastResetDate = ServerTimeManager::GetSafeServerTime().Date().ToBinary();
}

void DailyQuestSaveData::InitializeWithServerTime() {
    if (lastResetDate == 0) lastResetDate = ServerTimeManager::GetSafeServerTime().Date().ToBinary();
    for (DailyQuestProgress& entry : questProgress) entry.InitializeStartTime();
}

}  // namespace cb
