// The duel season's entry on the server. A season id other than the stored one wipes the season's
// part of the save record at once; the last good reply and the last refusal's code stay for the
// manager and the other services (dates, bans, the error toast).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/object/ref.h"
#include "engine/tasks/task.h"
#include "engine/values/date_time.h"
#include "server/server_response.h"
#include "server/services/vanguard_records.h"

namespace cb {

class ServerManager;
struct VanguardSaveData;

class VanguardSeasonService {
public:
    void Initialize(VanguardSaveData* saveData, std::function<engine::Ref<ServerManager>()> getServerManager,
                    std::function<engine::Task<>()> saveAsync, std::function<void()> resetSeasonCurrencies);

    // Takes the reply of "/vanguard/enter": its data, none on any failure (then LastEnterErrorCode
    // holds a refusal's code). A new season's id wipes the record at once and sets `isNewSeason`;
    // the caller then saves, restarts the season's pass and tells the listeners. The entry reaches
    // the analytics only for an open season with an id and a record.
    std::optional<VanguardEnterResponse> ApplyEnterReply(const ServerReply<VanguardEnterResponse>& reply,
                                                         bool& isNewSeason);
    void ForgetLastEnterError() { _lastEnterErrorCode.reset(); }
    ServerManager* Server() const;
    // Wipes what belongs to one season; the cards, the tutorial, the offer and the token peak stay.
    void ResetSeasonProgress(VanguardSaveData* saveData, const std::string& newSeasonId);
    // The season's start from the last reply, in UTC; the device's clock when it does not parse.
    engine::DateTime ResolveSeasonStartUtc() const;

    const VanguardEnterResponse* LastEnterResponse() const {
        return _lastEnterResponse ? &*_lastEnterResponse : nullptr;
    }
    std::optional<int32_t> LastEnterErrorCode() const { return _lastEnterErrorCode; }

    // A round-trip date text in UTC; none when it does not parse.
    static std::optional<engine::DateTime> ParseRoundTripUtc(const std::string& text);

private:
    VanguardSaveData* _saveData = nullptr;
    std::function<engine::Ref<ServerManager>()> _getServerManager;
    std::function<engine::Task<>()> _saveAsync;
    std::function<void()> _resetSeasonCurrencies;
    std::optional<VanguardEnterResponse> _lastEnterResponse;
    std::optional<int32_t> _lastEnterErrorCode;
};

}  // namespace cb
