/*
 * Turns the server's answer to a season entry into local state. ApplyEnterReply keeps the reply or
 * the refusal's code, and on a changed season id calls ResetSeasonProgress on the record given to
 * Initialize. The reset and ResolveSeasonStartUtc read the start date from the kept reply, so the
 * reply has to be stored first. Saving is left to the caller, which learns of a new season through
 * isNewSeason.
 */
#include "modes/vanguard/vanguard_season_service.h"

#include "modes/vanguard/vanguard_analytics.h"
#include "modes/vanguard/vanguard_save_data.h"
#include "server/server_manager.h"

namespace cb {

namespace {
constexpr int32_t kNewSeasonExtraRewards = 10;
constexpr int32_t kFirstTier = 101;
}  // namespace

void VanguardSeasonService::Initialize(VanguardSaveData* saveData,
                                       std::function<engine::Ref<ServerManager>()> getServerManager,
                                       std::function<engine::Task<>()> saveAsync,
                                       std::function<void()> resetSeasonCurrencies) {
    // The record is held by plain pointer and not owned, so it must outlive its use here; a null
    // record turns off the reset and the analytics.
    _saveData = saveData;
    _getServerManager = std::move(getServerManager);
    _saveAsync = std::move(saveAsync);
    _resetSeasonCurrencies = std::move(resetSeasonCurrencies);
}

ServerManager* VanguardSeasonService::Server() const {
    // Asks the getter on each call instead of keeping a server pointer; null when no getter was
    // given.
    return _getServerManager ? _getServerManager().Get() : nullptr;
}

std::optional<VanguardEnterResponse> VanguardSeasonService::ApplyEnterReply(
    const ServerReply<VanguardEnterResponse>& reply, bool& isNewSeason) {
    // Both results are cleared before the first return, so a failed call cannot leave the previous
    // call's values behind.
    isNewSeason = false;
    _lastEnterErrorCode.reset();
    // No reply at all leaves the error code empty, which tells it apart from a refusal.
    if (!reply) return std::nullopt;
    // A reply without data is treated as a refusal even if it carries no error flag.
    if (reply->hasError || !reply->data) {
        _lastEnterErrorCode = reply->code;
        return std::nullopt;
    }
    _lastEnterResponse = *reply->data;
    const VanguardEnterResponse& data = *reply->data;
    // The caller still receives the data of a closed season, but the record is left as it was.
    if (!data.isOpen || !_saveData || data.seasonId.empty()) return data;
    // The reset stores the new id, so a second reply for the same season does not wipe again.
    if (_saveData->lastSeasonId != data.seasonId) {
        ResetSeasonProgress(_saveData, data.seasonId);
        isNewSeason = true;
    }
    // Only an open season's entry with an id and a record counts as an entry.
    VanguardAnalytics::Enter(data.seasonId, data.myTier, isNewSeason,
                             data.prevSeasonSettlement ? data.prevSeasonSettlement->rank : 0);
    return data;
}

void VanguardSeasonService::ResetSeasonProgress(VanguardSaveData* s, const std::string& newSeasonId) {
    if (!s) return;
    s->lastSeasonId = newSeasonId;
    s->winStreak = s->loseStreak = 0;
    s->currentTier = kFirstTier;
    s->currentPoints = 0;
    s->chaos = 0;
    s->chaosCapped = false;
    s->highestTierThisSeason = kFirstTier;
    s->unlockedTurretSlots.clear();
    s->equippedTurretSlots.clear();
    s->equippedUnits.clear();
    s->vanguardOwnedChips.clear();
    s->vanguardEquippedChips.clear();
    s->vanguardNewChipIds.clear();
    s->vanguardUnlockedExclusiveSlots.clear();
    s->vanguardUnlockedGeneralChipSlots.clear();
    s->vanguardUnlockedExclusiveChipSlots.clear();
    s->vanguardPendingChipSelections.clear();
    s->vanguardStandardChestCount = s->vanguardSpecialChestCount = 0;
    s->vanguardStandardChestOpenCount = s->vanguardSpecialChestOpenCount = 0;
    s->ownedModules.clear();
    s->activeModules.clear();
    s->fortressAttackLevel = s->fortressAttackPremiumLevel = 0;
    // Empty when no reply has been kept, as this method can also be called directly.
    s->lastSeasonStartDate = _lastEnterResponse ? _lastEnterResponse->startDate : std::string();
    s->isPatrolInitialized = false;
    s->fastPatrolCharges = 0;
    s->lastPatrolCheckTime = 0;
    s->lastFastPatrolChargeTime = 0;
    s->stageModifiers.clear();
    s->shopPurchases.clear();
    s->matchStageIds.clear();
    s->vanguardSeasonClearCount = 0;
    s->hasEnteredLobbyThisSeason = false;
    if (_resetSeasonCurrencies) _resetSeasonCurrencies();
    s->vanguardExtraRewardCount = kNewSeasonExtraRewards;
    // The charge clock starts with the season, not with the player's first entry, unless the start
    // date cannot be read.
    s->lastExtraRewardChargeTime = ResolveSeasonStartUtc().ToBinary();
    s->leaderboardUnlockSeen = false;
    s->autoPatrolUnlockSeen = false;
    s->vanguardEventShopTabNew = true;
}

// Empty and malformed texts give the same result, so callers need a single fallback.
std::optional<engine::DateTime> VanguardSeasonService::ParseRoundTripUtc(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::optional<engine::DateTime> parsed = engine::DateTime::ParseIso(text);
    if (!parsed) return std::nullopt;
    return parsed->ToUniversalTime();
}

engine::DateTime VanguardSeasonService::ResolveSeasonStartUtc() const {
    if (_lastEnterResponse)
        if (auto start = ParseRoundTripUtc(_lastEnterResponse->startDate)) return *start;
    return engine::DateTime::SystemUtcNow();
}

}  // namespace cb
