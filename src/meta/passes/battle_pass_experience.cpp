// Experience and levels of the passes: the thresholds of the season passes, the level pass's
// increments counted in internal levels, the Ark pass that follows the last cleared Ark stage, and
// the minion pass's daily cap.
#include <algorithm>
#include <cmath>

#include "core/data/balance_value_manager.h"
#include "core/events/event_payloads.h"
#include "core/time/server_time_manager.h"
#include "meta/passes/battle_pass_manager.h"
#include "modes/ark/ark_badges.h"
#include "modes/ark/ark_manager.h"

namespace cb {

// Every pass takes its experience through here, but the Ark pass only uses the call as a trigger:
// its amount is ignored and its state is read afresh from the cleared stages. For the others the
// total grows first, the level is then derived from that total, and listeners are told before the
// save starts. An expired pass gains nothing.
void BattlePassManager::AddBattlePassXP(const std::string& passTypeId, int32_t amount) {
    if (!IsReady() || amount < 1 || passTypeId.empty()) return;
    BattlePassProgressSaveData* progress = GetBattlePassProgress(passTypeId);
    if (!progress) return;
    if (passTypeId == PassIds::Ark) return SyncArkPassWithClears();
    if (IsBattlePassExpired(*progress)) return;
    if (passTypeId == PassIds::Minion) {
        // The top-level check has to come before the daily cap, because ApplyMinionDailyCap
        // charges the day's allowance as it grants. The other way round, a finished pass would use
        // up allowance for experience it never receives.
        const int32_t maxLevel = GetMaxLevel(passTypeId);
        if (maxLevel > 0 && progress->currentLevel >= maxLevel) return;
        amount = ApplyMinionDailyCap(*progress, amount);
        if (amount < 1) return;
    }
    progress->currentXP += amount;
    const int32_t level = CalculateLevel(passTypeId, progress->currentXP);
    // The stored level only rises here, even if the table now gives a lower one for the same
    // total. A grant that crosses several levels emits one level-up, carrying the final level.
    if (level > progress->currentLevel) {
        progress->currentLevel = level;
        OnLevelUp().Emit(passTypeId, level);
    }
    OnXPChanged().Emit(passTypeId, progress->currentXP, progress->currentLevel);
    StartSave();
    if (passTypeId == PassIds::Minion) RefreshMinionBadge(passTypeId);
}

// The level pass's rows hold increments, which are summed on the way; the other rows hold totals.
// With increments 10, 20 and 30, a total of 35 passes 10 and 30 but not 60, so the second row's
// internal level is returned. With totals 0, 100 and 250, a total of 120 gives the second row's
// level. The answer is 1 when no row is reached.
int32_t BattlePassManager::CalculateLevel(const std::string& passTypeId, int32_t totalXP) const {
    int32_t level = 1;
    if (passTypeId == PassIds::Level) {
        const auto* rows = LevelPassRows();
        if (!rows) return level;
        int64_t sum = 0;
        for (const LevelBattlePassSO& row : *rows) {
            sum += row.battlePassLevelXP;
            if (totalXP < sum) break;
            level = row.internalLevel;
        }
        return level;
    }
    if (passTypeId == PassIds::Vanguard) {
        EnsureVanguardPassDataLoaded();
        if (auto found = _vanguardPassDataCache.find(passTypeId); found != _vanguardPassDataCache.end())
            for (const VanguardPassDataSO& row : found->second) {
                if (totalXP < std::max(row.battlePassLevelXP, 0)) break;
                level = row.level;
            }
        return level;
    }
    for (const PassLevelRowSO* row : ThresholdRows(passTypeId)) {
        // Stopping at the first unreached row relies on thresholds rising with the level, since
        // the rows are sorted by level and not by experience. A negative threshold counts as 0.
        if (totalXP < std::max(row->battlePassLevelXP, 0)) break;
        level = row->level;
    }
    return level;
}

// The unit follows the pass: an increment for the level pass, a stage for the Ark pass, a running
// total for the rest. 0 means there is no row for the next level.
int32_t BattlePassManager::GetNextLevelXP(const std::string& passTypeId, int32_t currentLevel) const {
    const int32_t next = currentLevel + 1;
    if (passTypeId == PassIds::Level) {
        if (const auto* rows = LevelPassRows())
            for (const LevelBattlePassSO& row : *rows)
                if (row.internalLevel == next) return row.battlePassLevelXP;
        return 0;
    }
    if (passTypeId == PassIds::Ark) {
        EnsureArkPassDataLoaded();
        if (auto found = _arkPassDataCache.find(passTypeId); found != _arkPassDataCache.end())
            for (const ArkPassDataSO& row : found->second)
                if (row.level == next) return row.battlePassLevelXP;
        return 0;
    }
    if (passTypeId == PassIds::Vanguard) {
        EnsureVanguardPassDataLoaded();
        if (auto found = _vanguardPassDataCache.find(passTypeId); found != _vanguardPassDataCache.end())
            for (const VanguardPassDataSO& row : found->second)
                if (row.level == next) return row.battlePassLevelXP;
        return 0;
    }
    const bool known = passTypeId == PassIds::Daily || passTypeId == PassIds::Horde ||
                       passTypeId == PassIds::Skin || passTypeId == PassIds::Minion;
    if (!known) return 0;
    for (const PassLevelRowSO* row : ThresholdRows(passTypeId))
        if (row->level == next) return row->battlePassLevelXP;
    return 0;
}

// Rows are picked by player level, not internal level, and several rows may share one. With rows
// 10, 20 and 30 for player levels 1, 2 and 3, player level 2 gives 30.
int32_t BattlePassManager::CalculateCumulativeXPForPlayerLevel(const std::string& passTypeId,
                                                               int32_t playerLevel) const {
    if (passTypeId != PassIds::Level) return 0;
    const auto* rows = LevelPassRows();
    if (!rows) return 0;
    int32_t sum = 0;
    for (const LevelBattlePassSO& row : *rows)
        if (row.level <= playerLevel) sum += row.battlePassLevelXP;
    return sum;
}

// The level pass is fed twice on purpose: the rows' increments here, and 1 a level from the
// player's profile.
void BattlePassManager::OnPlayerLevelChanged(const PlayerLevelChangedData& data) {
    if (!IsReady() || !GetBattlePassProgress(PassIds::Level) || data.NewLevel <= data.OldLevel) return;
    const auto* rows = LevelPassRows();
    if (!rows) return;
    int32_t sum = 0;
    // The old level is excluded and the new one included, so a jump from 3 to 6 adds the rows of
    // 4, 5 and 6. A level without a row adds nothing.
    for (int32_t playerLevel = data.OldLevel + 1; playerLevel <= data.NewLevel; ++playerLevel) {
        auto row = std::find_if(rows->begin(), rows->end(),
                                [playerLevel](const LevelBattlePassSO& r) { return r.level == playerLevel; });
        if (row != rows->end()) sum += row->battlePassLevelXP;
    }
    if (sum > 0) AddBattlePassXP(PassIds::Level, sum);
}

// ---------------------------------------------------------------- the Ark pass

void BattlePassManager::SyncArkPassWithClears() {
    // For this pass currentXP holds the last cleared stage, so it is overwritten and never added
    // to. Repeating the call with an unchanged stage and table emits and saves nothing.
    BattlePassProgressSaveData* progress = GetBattlePassProgress(PassIds::Ark);
    auto ark = Managers::Find<ArkManager>();
    if (!progress || !ark) return;
    const int32_t stage = std::max(ark->GetLastClearStage(), 1);
    const int32_t maxLevel = std::max(GetMaxLevel(PassIds::Ark), 1);
    // GetArkPassLevelForStage gives 0 below the first threshold, and the clamp lifts that to 1.
    // Keeping maxLevel at 1 or more keeps the clamp's bounds in order.
    const int32_t level = std::clamp(GetArkPassLevelForStage(stage), 1, maxLevel);
    const bool stageMoved = stage != progress->currentXP;
    progress->currentXP = stage;
    const bool levelMoved = level != progress->currentLevel;
    if (levelMoved) {
        // It may go down, after an Ark season reset.
        progress->currentLevel = level;
        OnLevelUp().Emit(PassIds::Ark, level);
    }
    if (stageMoved || levelMoved) {
        OnXPChanged().Emit(PassIds::Ark, progress->currentXP, progress->currentLevel);
        StartSave();
    }
    // The badge is checked even when neither stage nor level moved.
    if (auto* badges = FeatureBadges::Find<ArkBadges>()) badges->CheckArkPassRewardAvailability();
}

// With thresholds 5, 10 and 20 for levels 1, 2 and 3, stage 12 gives level 2 and stage 3 gives 0.
// Without rows the level equals the stage.
int32_t BattlePassManager::GetArkPassLevelForStage(int32_t lastClearedStage) const {
    EnsureArkPassDataLoaded();
    auto found = _arkPassDataCache.find(PassIds::Ark);
    if (found == _arkPassDataCache.end() || found->second.empty()) return lastClearedStage;
    int32_t level = 0;
    for (const ArkPassDataSO& row : found->second) {
        // A row with no threshold of its own uses its level as the required stage, so level 7 with
        // 0 needs stage 7.
        const int32_t required = std::max(row.battlePassLevelXP >= 1 ? row.battlePassLevelXP : row.level, 1);
        if (lastClearedStage < required) break;
        level = row.level;
    }
    return level;
}

// ---------------------------------------------------------------- the minion pass's daily cap

int32_t BattlePassManager::GetMinionBattlePassDailyXPLimit() const {
    auto values = Managers::Find<BalanceValueManager>();
    const int32_t cap =
        values ? static_cast<int32_t>(std::trunc(values->GetValue(MINION_BATTLEPASS_DAILY_LIMIT_BALANCE_ID)))
               : 0;
    // The fraction is cut before this test, so a value of 0.9 becomes 0 and falls back to the
    // default, as does a missing manager.
    return cap < 1 ? MINION_BATTLEPASS_DAILY_LIMIT_DEFAULT : cap;
}

// The reset compares UTC calendar dates; it changes the record in memory, and the save of the
// next experience change writes it.
void BattlePassManager::ResetMinionDailyIfNeeded(BattlePassProgressSaveData& progress) const {
    auto clock = Managers::Find<ServerTimeManager>();
    if (!clock) return;
    const engine::DateTime now = clock->NowUnscaled();
    const engine::DateTime last = engine::DateTime::FromUnixSeconds(progress.lastDailyResetTime);
    // Only the date counts: 23:59 followed by 00:01 resets, while a clock that steps back does
    // not.
    if (now.Date().Ticks() <= last.Date().Ticks()) return;
    progress.dailyEarnedXP = 0;
    progress.lastDailyResetTime = now.ToUnixSeconds();
}

// Grants what is left of the day and charges it at once, so the caller must add exactly the
// returned amount. With a limit of 100 and 80 earned, a request for 50 grants 20 and the next one
// gets 0; the excess is dropped, not carried over.
int32_t BattlePassManager::ApplyMinionDailyCap(BattlePassProgressSaveData& progress, int32_t requested) {
    ResetMinionDailyIfNeeded(progress);
    const int32_t remaining = GetMinionBattlePassDailyXPLimit() - progress.dailyEarnedXP;
    if (remaining < 1) return 0;
    const int32_t granted = std::min(requested, remaining);
    progress.dailyEarnedXP += granted;
    return granted;
}

// Reading can itself start a new day in the record, so the first call after midnight UTC returns 0
// and not yesterday's count.
int32_t BattlePassManager::GetMinionBattlePassDailyEarnedXP() {
    BattlePassProgressSaveData* progress = GetBattlePassProgress(PassIds::Minion);
    if (!progress) return 0;
    ResetMinionDailyIfNeeded(*progress);
    return progress->dailyEarnedXP;
}

int32_t BattlePassManager::GetMinionBattlePassRemainingDailyXP() {
    // The floor matters when the limit drops during the day: 120 earned against a new limit of 100
    // leaves 0, not -20.
    return std::max(GetMinionBattlePassDailyXPLimit() - GetMinionBattlePassDailyEarnedXP(), 0);
}

}  // namespace cb
