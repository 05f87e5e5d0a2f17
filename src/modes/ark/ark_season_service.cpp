/*
 * Applies the server's enter and claim replies to the saved record and caches the season for later
 * questions. A successful enter replaces the cached response, then compares the season's start
 * with the one in the record: a new season archives the cleared stage and resets the record, the
 * same season at most refreshes the stored text. The ban, rank and reward queries read that cache
 * alone, so they answer no or nothing until an enter has succeeded.
 */
#include "modes/ark/ark_season_service.h"

#include <algorithm>
#include <cctype>

#include "modes/ark/ark_save_data.h"
#include "modes/ark/ark_schedule_service.h"

namespace cb {

namespace {
constexpr const char* kUnknownError = "Unknown error";

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    // The size test must come first, because std::equal reads as many characters of b as a has.
    // The cast to unsigned char is needed since std::tolower is undefined for negative values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

bool ArkSeasonService::IsNewSeasonStart(const std::string& stored, const std::string& incoming) {
    if (stored.empty()) return true;
    // A reply without a start date must not wipe a record that already belongs to a season.
    if (incoming.empty()) return false;
    std::optional<engine::DateTime> was = ParseArkSeasonInstant(stored);
    std::optional<engine::DateTime> now = ParseArkSeasonInstant(incoming);
    if (was && now) return was->Ticks() != now->Ticks();
    // When either text can't be read as a date, the raw texts decide.
    return stored != incoming;
}

ArkEnterResult ArkSeasonService::ApplyEnterReply(const ServerReply<ArkEnterResponse>& reply) {
    ArkEnterResult result;
    // A failed enter returns before the cache and the record are touched, so the last good season
    // stays in force. Code 0 is reported when no reply came.
    if (!reply || reply->hasError) {
        result.ErrorMessage = reply && !reply->message.empty() ? reply->message : kUnknownError;
        result.ErrorCode = reply ? reply->code : 0;
        return result;
    }
    _lastEnterResponse = reply->data;
    _currentSeasonData = reply->data ? reply->data->seasonData : std::nullopt;

    ArkSaveDataType* record = _getSaveData ? _getSaveData() : nullptr;
    if (record && _currentSeasonData) {
        const std::string& incoming = _currentSeasonData->rankingStartDate;
        result.IsNewSeason = IsNewSeasonStart(record->lastSeasonStartDate, incoming);
        if (result.IsNewSeason) {
            // Archived before the reset, which starts the ladder again. With 37 cleared and an
            // earlier best of 52, the record keeps 37 as last season's stage and 52 as the
            // highest.
            record->prevSeasonMaxClearedStage = record->maxClearedStage;
            record->prevSeasonHighestClearedStage =
                std::max(record->prevSeasonHighestClearedStage, record->maxClearedStage);
            record->ResetSeasonProgress(incoming);
            _save();
        } else if (!incoming.empty() && record->lastSeasonStartDate != incoming) {
            // The same instant in another spelling: only the text is brought up to date, and
            // progress stays.
            record->lastSeasonStartDate = incoming;
            _save();
        }
        _lastEnteredSeasonId = _currentSeasonData->_id;
        _hasEnteredThisSeason = true;
    }

    result.IsSuccess = true;
    if (_lastEnterResponse) {
        result.HasPreviousSeasonReward = _lastEnterResponse->HasPreviousSeasonReward();
        result.PreviousRankingInfo = _lastEnterResponse->prevRankingInfo;
    }
    result.PreviousSeasonRank = PreviousSeasonRank();
    // Stage 0 means nothing was cleared or the reward was already claimed, so the optional stays
    // empty.
    if (record && record->prevSeasonMaxClearedStage >= 1)
        result.PreviousSeasonMaxStage = record->prevSeasonMaxClearedStage;
    if (_currentSeasonData) {
        result.BannedUnits = _currentSeasonData->bannedUnits;
        result.BannedModuleIds = _currentSeasonData->bannedModuleIds;
    }
    return result;
}

bool ArkSeasonService::ApplyClaimReply(const ServerReply<>& reply) {
    if (!reply || reply->hasError) return false;
    if (_lastEnterResponse) {
        // Dropping the player's own entry makes PreviousSeasonRank answer none after the claim.
        if (_lastEnterResponse->prevRankingInfo) _lastEnterResponse->prevRankingInfo->myRankInfo.reset();
        _lastEnterResponse->prevSeasonStartTime.clear();
        _lastEnterResponse->prevSeasonEndTime.clear();
    }
    if (ArkSaveDataType* record = _getSaveData ? _getSaveData() : nullptr) {
        // The best stage takes in last season's value before that is zeroed, as the skip package
        // later works out its target from it.
        record->prevSeasonHighestClearedStage =
            std::max(record->prevSeasonHighestClearedStage, record->prevSeasonMaxClearedStage);
        record->prevSeasonMaxClearedStage = 0;
        _save();
    }
    return true;
}

bool ArkSeasonService::IsUnitBanned(const std::string& unitName) const {
    if (unitName.empty() || !_currentSeasonData) return false;
    const auto& banned = _currentSeasonData->bannedUnits;
    return std::any_of(banned.begin(), banned.end(),
                       [&](const std::string& name) { return SameIgnoringCase(name, unitName); });
}

bool ArkSeasonService::IsModuleBanned(int32_t moduleId) const {
    if (!_currentSeasonData) return false;
    const auto& banned = _currentSeasonData->bannedModuleIds;
    return std::find(banned.begin(), banned.end(), moduleId) != banned.end();
}

bool ArkSeasonService::HasEnteredThisSeason() const {
    // The id is compared as well as the flag: an enter reply handled while there is no record
    // replaces the season but not the entered id.
    return _hasEnteredThisSeason && _currentSeasonData && _lastEnteredSeasonId == _currentSeasonData->_id;
}

bool ArkSeasonService::HasPreviousSeasonReward() const {
    return _lastEnterResponse && _lastEnterResponse->HasPreviousSeasonReward();
}

std::optional<int32_t> ArkSeasonService::PreviousSeasonRank() const {
    if (!_lastEnterResponse || !_lastEnterResponse->prevRankingInfo ||
        !_lastEnterResponse->prevRankingInfo->myRankInfo)
        return std::nullopt;
    return _lastEnterResponse->prevRankingInfo->myRankInfo->rank;
}

}  // namespace cb
