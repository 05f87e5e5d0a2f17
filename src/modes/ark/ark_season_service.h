// Entering the Ark season on the server each time the Ark lobby opens, the reset of the
// season-bound record when the season is new, and the claim of the last season's reward.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "server/server_response.h"
#include "server/services/ark_season_records.h"

namespace cb {

struct ArkSaveDataType;

// What the lobby is told of an entry.
struct ArkEnterResult {
    bool IsSuccess = false;
    std::string ErrorMessage;
    int32_t ErrorCode = 0;
    bool IsNewSeason = false;
    bool HasPreviousSeasonReward = false;
    std::optional<int32_t> PreviousSeasonRank;
    std::optional<int32_t> PreviousSeasonMaxStage;
    std::vector<std::string> BannedUnits;
    std::vector<int32_t> BannedModuleIds;
    std::optional<ArkRankingResponse> PreviousRankingInfo;
};

class ArkSeasonService {
public:
    using RecordGetter = std::function<ArkSaveDataType*()>;
    ArkSeasonService(RecordGetter getSaveData, std::function<void()> save)
        : _getSaveData(std::move(getSaveData)), _save(std::move(save)) {}

    // The manager awaits the server and hands its reply here (an empty reply: none came).
    ArkEnterResult ApplyEnterReply(const ServerReply<ArkEnterResponse>& reply);
    bool ApplyClaimReply(const ServerReply<>& reply);
    // Unit names compare without regard to case.
    bool IsUnitBanned(const std::string& unitName) const;
    bool IsModuleBanned(int32_t moduleId) const;

    const ArkSeasonData* CurrentSeasonData() const {
        return _currentSeasonData ? &*_currentSeasonData : nullptr;
    }
    const ArkEnterResponse* LastEnterResponse() const {
        return _lastEnterResponse ? &*_lastEnterResponse : nullptr;
    }
    bool HasEnteredThisSeason() const;
    bool HasPreviousSeasonReward() const;
    std::optional<int32_t> PreviousSeasonRank() const;

    // Whether the server's season start names another season than the record's. Both texts are
    // read as UTC instants, so one start written with "Z" and with an offset is one season.
    static bool IsNewSeasonStart(const std::string& stored, const std::string& incoming);

private:
    RecordGetter _getSaveData;
    std::function<void()> _save;
    std::optional<ArkSeasonData> _currentSeasonData;
    std::optional<ArkEnterResponse> _lastEnterResponse;
    bool _hasEnteredThisSeason = false;
    std::string _lastEnteredSeasonId;
};

}  // namespace cb
