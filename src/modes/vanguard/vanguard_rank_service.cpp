/*
 * Answers what the player's ladder standing is and what it opens, straight from the save record,
 * and overwrites that record with the standing the server sends. The record is borrowed by
 * pointer: until Initialize has supplied one, the getters fall back to None, 0 or false and an
 * update changes nothing. An update writes the fields first, saves if a callback was given, and
 * only then dispatches the tier event, so listeners read the new standing.
 */
#include "modes/vanguard/vanguard_rank_service.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "core/events/game_event_type.h"
#include "modes/vanguard/vanguard_save_data.h"
#include "modes/vanguard/vanguard_tier_ladder.h"

namespace cb {

void VanguardRankService::Initialize(VanguardSaveData* saveData, std::function<engine::Task<>()> saveAsync) {
    _saveData = saveData;
    _saveAsync = std::move(saveAsync);
}

EVanguardTier VanguardRankService::Tier() const {
    return _saveData ? static_cast<EVanguardTier>(_saveData->currentTier) : EVanguardTier::None;
}
int32_t VanguardRankService::CurrentPoints() const { return _saveData ? _saveData->currentPoints : 0; }
int32_t VanguardRankService::Chaos() const { return _saveData ? _saveData->chaos : 0; }
bool VanguardRankService::ChaosCapped() const { return _saveData && _saveData->chaosCapped; }
int32_t VanguardRankService::WinStreak() const { return _saveData ? _saveData->winStreak : 0; }
int32_t VanguardRankService::LoseStreak() const { return _saveData ? _saveData->loseStreak : 0; }
EVanguardTier VanguardRankService::HighestTier() const {
    return _saveData ? static_cast<EVanguardTier>(_saveData->highestTierThisSeason) : EVanguardTier::None;
}
std::string VanguardRankService::TierDisplayName() const {
    return VanguardTierUtil::GetLocalizedDisplayName(Tier());
}
// The unlock checks compare the stored number with strict bounds: 200 leaves the duel closed and
// 201 opens it. They follow the current tier, not the season's highest, so a drop can close a
// feature again.
bool VanguardRankService::IsDuelUnlocked() const { return _saveData && _saveData->currentTier > 200; }
bool VanguardRankService::IsAutoPatrolUnlocked() const { return _saveData && _saveData->currentTier > 201; }
bool VanguardRankService::IsLeaderboardUnlocked() const { return _saveData && _saveData->currentTier > 300; }
// At Ultimate either the flag or a count of 100 is enough; 99 without the flag is not.
bool VanguardRankService::IsMaxRankReached() const {
    return _saveData && Tier() == EVanguardTier::Ultimate &&
           (_saveData->chaosCapped || _saveData->chaos > 99);
}

namespace {

// Takes the callback by value, so the coroutine keeps its own copy across the await.
engine::Task<> SaveThenTellAsync(std::function<engine::Task<>()> saveAsync) {
    co_await saveAsync();
    EventManager::Dispatch(GameEventType::VanguardTierChanged);
}

}  // namespace

engine::Task<> VanguardRankService::UpdateFromServerAsync(int32_t tier, int32_t points, int32_t chaos,
                                                          bool chaosCapped, int32_t winStreak,
                                                          int32_t loseStreak, int32_t highestTier) {
    if (!_saveData) return engine::Task<>::Completed();
    _saveData->currentTier = tier;
    _saveData->currentPoints = points;
    _saveData->chaos = chaos;
    _saveData->winStreak = winStreak;
    _saveData->loseStreak = loseStreak;
    _saveData->chaosCapped = chaosCapped;
    // The season's best never falls here: 203 stored against a reply of 201 and 202 stays 203.
    _saveData->highestTierThisSeason = std::max({_saveData->highestTierThisSeason, highestTier, tier});
    if (_saveAsync) return SaveThenTellAsync(_saveAsync);
    EventManager::Dispatch(GameEventType::VanguardTierChanged);
    return engine::Task<>::Completed();
}

}  // namespace cb
