// The duel mode's season on the server: entry, the previous season's reset, the loadout, matches,
// round and battle results, the leaderboard and the duel offers. Every call takes one road,
// CallAsync, with the request record turned into its body by ToBody.
#pragma once
#include <optional>

#include "engine/records/record_json.h"
#include "server/base_server_service.h"
#include "server/services/vanguard_records.h"

namespace cb {

class VanguardServerService : public BaseServerService {
public:
    static constexpr const char* ENTER_ENDPOINT = "/vanguard/enter";
    static constexpr const char* RESET_LAST_SEASON_ENDPOINT = "/vanguard/resetLastSeasonData";
    static constexpr const char* LOADOUT_SAVE_ENDPOINT = "/vanguard/loadout/save";
    static constexpr const char* MATCH_FIND_ENDPOINT = "/vanguard/match/find";
    static constexpr const char* BATTLE_RESULT_ENDPOINT = "/vanguard/battle/result";
    static constexpr const char* BATTLE_ROUND_CLEAR_ENDPOINT = "/vanguard/battle/round/clear";
    static constexpr const char* RANK_ENDPOINT = "/vanguard/rank";
    static constexpr const char* DUEL_START_ENDPOINT = "/vanguard/duel/start";
    static constexpr const char* DUEL_REFRESH_ENDPOINT = "/vanguard/duel/refresh";
    static constexpr const char* DUEL_CONFIRM_ENDPOINT = "/vanguard/duel/confirm";
    static constexpr const char* DUEL_ABANDON_ENDPOINT = "/vanguard/duel/abandon";

    // An absent record is an empty object; a present one writes every member under its wire name.
    template <typename Request>
    static engine::Json ToBody(const std::optional<Request>& request) {
        return request ? engine::ToJson(*request) : engine::Json::MakeObject();
    }

    engine::Task<ServerReply<VanguardEnterResponse>> EnterVanguardAsync(
        std::optional<VanguardEnterRequest> request);
    engine::Task<ServerReply<VanguardEmptyResponse>> ResetLastSeasonDataAsync();
    engine::Task<ServerReply<VanguardLoadoutSaveResponse>> SaveLoadoutAsync(
        std::optional<VanguardLoadoutSaveRequest> request);
    engine::Task<ServerReply<VanguardMatchFindResponse>> MatchFindAsync(
        std::optional<VanguardMatchFindRequest> request, std::string requestId = {});
    engine::Task<ServerReply<VanguardBattleResultResponse>> SubmitBattleResultAsync(
        std::optional<VanguardBattleResultRequest> request);
    engine::Task<ServerReply<VanguardRoundClearResponse>> RoundClearAsync(
        std::optional<VanguardRoundClearRequest> request);
    engine::Task<ServerReply<VanguardRankResponse>> GetRankAsync();
    // A search, a new offer and a redraw each carry the id of the player's one action (WithRequestId).
    engine::Task<ServerReply<VanguardDuelStartResponse>> DuelStartAsync(std::string requestId = {});
    engine::Task<ServerReply<VanguardDuelRefreshResponse>> DuelRefreshAsync(
        std::optional<VanguardDuelIdRequest> request, std::string requestId = {});
    engine::Task<ServerReply<VanguardDuelConfirmResponse>> DuelConfirmAsync(
        std::optional<VanguardDuelConfirmRequest> request);
    engine::Task<ServerReply<VanguardEmptyResponse>> DuelAbandonAsync(
        std::optional<VanguardDuelIdRequest> request);

private:
    template <typename T>
    engine::Task<ServerReply<T>> CallAsync(std::string path, engine::Json body);
};

}  // namespace cb
