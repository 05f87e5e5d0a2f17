// The endpoint operations of the seasonal modes: Ark, the horde dungeon's season, punch king, race
// tower and the duel mode. Each refuses before the manager is initialised and otherwise hands the
// call to its family's service; entries wait longer for their popup than the rest.
#include "server/facade.h"
#include "server/request_ids.h"
#include "server/server_manager.h"
#include "server/services/ark_service.h"
#include "server/services/horde_server_service.h"
#include "server/services/punch_king_service.h"
#include "server/services/race_tower_server_service.h"
#include "server/services/vanguard_server_service.h"

namespace cb {
namespace {

using facade::Refused;
using facade::WithLoading;

// A season entry may take long on the server: its popup shows early and waits long.
constexpr float kEntryLoadingDelaySeconds = 2;
// In seconds, passed together with the delay above by HordeEnterAsync and EnterPunchKingAsync.
// EnterArkAsync gives WithLoading no times and so takes its defaults.
constexpr float kEntryLoadingTimeoutSeconds = 30;

}  // namespace

// Ark.

engine::Task<ServerReply<ArkEnterResponse>> ServerManager::EnterArkAsync() {
    // The check stands before _arkService is touched. A refusal is still a task of the declared
    // reply type, so the caller awaits it like any other result.
    if (!_isServerInitialized) return Refused<ArkEnterResponse>();
    // The closure holds its own copy of the service member instead of this, so it needs nothing
    // from the manager or from this call's frame when it runs.
    return WithLoading<ArkEnterResponse>([service = _arkService] { return service->EnterArkAsync(); });
}

// ServerReply<> stands for a reply with a plain JSON payload, which is why both the refusal and
// the loading call are typed engine::Json here and in the other operations without a record of
// their own.
engine::Task<ServerReply<>> ServerManager::ResetArkLastSeasonDataAsync() {
    if (!_isServerInitialized) return Refused<engine::Json>();
    return WithLoading<engine::Json>(
        [service = _arkService] { return service->ResetArkLastSeasonDataAsync(); });
}

// Horde dungeon season.

engine::Task<ServerReply<HordeEnterResponse>> ServerManager::HordeEnterAsync(bool isDev) {
    if (!_isServerInitialized) return Refused<HordeEnterResponse>();
    // isDev is copied into the closure next to the service, because the parameter is gone once
    // this function has returned its task. The two times replace WithLoading's defaults.
    return WithLoading<HordeEnterResponse>(
        [service = _hordeServerService, isDev] { return service->HordeEnterAsync(isDev); },
        kEntryLoadingDelaySeconds, kEntryLoadingTimeoutSeconds);
}

// Returns the service's task as it is, with no WithLoading around it, so a screen that wants a
// waiting sign for the rank has to show one itself.
engine::Task<ServerReply<HordeRankResponse>> ServerManager::GetHordeRankAsync() {
    if (!_isServerInitialized) return Refused<HordeRankResponse>();
    return _hordeServerService->GetRankAsync();
}

// Runs without the popup, like the rank above. The reply can succeed and still carry no data, so a
// caller tests both.
engine::Task<ServerReply<HordeMyTierInfoResponse>> ServerManager::GetHordeMyTierInfoAsync() {
    if (!_isServerInitialized) return Refused<HordeMyTierInfoResponse>();
    return _hordeServerService->GetMyTierInfoAsync();
}

// Claiming changes the player's season state, unlike the two reads above, and goes through
// WithLoading with the default times.
engine::Task<ServerReply<>> ServerManager::ClaimHordeSeasonRewardAsync() {
    if (!_isServerInitialized) return Refused<engine::Json>();
    return WithLoading<engine::Json>(
        [service = _hordeServerService] { return service->ClaimSeasonRewardAsync(); });
}

// Punch king.

engine::Task<ServerReply<PunchKingEnterResponse>> ServerManager::EnterPunchKingAsync(bool isDev) {
    // Follows the horde entry step for step: refuse first, then run under the longer entry times
    // with isDev held by value.
    if (!_isServerInitialized) return Refused<PunchKingEnterResponse>();
    return WithLoading<PunchKingEnterResponse>(
        [service = _punchKingService, isDev] { return service->EnterAsync(isDev); },
        kEntryLoadingDelaySeconds, kEntryLoadingTimeoutSeconds);
}

// An empty request is not stopped here; it reaches ClearAsync as it came. The closure passes its
// stored request on by copy, so running it once does not use it up.
engine::Task<ServerReply<>> ServerManager::ClearPunchKingAsync(std::optional<PunchKingClearRequest> request) {
    if (!_isServerInitialized) return Refused<engine::Json>();
    return WithLoading<engine::Json>(
        [service = _punchKingService, request] { return service->ClearAsync(request); });
}

// Takes no season argument: which season counts as the last one is not decided on this side of the
// call.
engine::Task<ServerReply<>> ServerManager::ResetPunchKingLastSeasonDataAsync() {
    if (!_isServerInitialized) return Refused<engine::Json>();
    return WithLoading<engine::Json>(
        [service = _punchKingService] { return service->ResetLastSeasonDataAsync(); });
}

// Unlike GetHordeRankAsync and GetRaceTowerRankAsync, this ranking is fetched under the loading
// popup.
engine::Task<ServerReply<PunchKingGetRankResponse>> ServerManager::GetPunchKingRankingAsync() {
    if (!_isServerInitialized) return Refused<PunchKingGetRankResponse>();
    return WithLoading<PunchKingGetRankResponse>(
        [service = _punchKingService] { return service->GetRankingAsync(); });
}

// Race tower.

engine::Task<ServerReply<>> ServerManager::RaceTowerClearAsync(std::optional<RaceTowerClearRequest> request) {
    // The optional request is copied into the closure and handed on unchecked, as in
    // ClearPunchKingAsync.
    if (!_isServerInitialized) return Refused<engine::Json>();
    return WithLoading<engine::Json>(
        [service = _raceTowerServerService, request] { return service->ClearAsync(request); });
}

// The ranking is asked for one race at a time; GetRaceAllMyRankAsync below is the call that needs
// no race.
engine::Task<ServerReply<RaceTowerRankResponse>> ServerManager::GetRaceTowerRankAsync(
    EUnitRaceType raceType) {
    if (!_isServerInitialized) return Refused<RaceTowerRankResponse>();
    return _raceTowerServerService->GetRankAsync(raceType);
}

// Passes the race through unchanged and shows no popup, so several races can be asked for without
// stacking loading popups from here.
engine::Task<ServerReply<RaceTowerServerPrizeResponse>> ServerManager::GetRaceTowerServerPrizeAsync(
    EUnitRaceType raceType) {
    if (!_isServerInitialized) return Refused<RaceTowerServerPrizeResponse>();
    return _raceTowerServerService->GetServerPrizeAsync(raceType);
}

// The payload is a bare list instead of a record. A successful reply may still lack it, so check
// data before walking the list; an absent list and an empty one are different answers.
engine::Task<ServerReply<std::vector<RaceMyRankItem>>> ServerManager::GetRaceAllMyRankAsync() {
    if (!_isServerInitialized) return Refused<std::vector<RaceMyRankItem>>();
    return _raceTowerServerService->GetAllMyRankAsync();
}

// Duel mode: no operation shows the popup; the mode shows its own around the battle's result.

namespace {

// Gate shared by the duel mode's operations. T has to be named by the caller, since it appears
// only in the return type, while Call is deduced. The call runs at most once and before this
// function returns, which is what lets the lambdas below capture by reference and move their
// request out.
template <typename T, typename Call>
engine::Task<ServerReply<T>> WhenVanguardReady(const ServerManager& manager, Call call) {
    // IsVanguardReady receives this reply by reference, and on false it is returned inside a task
    // that is already finished, so the service is not touched.
    ServerReply<T> error;
    if (!manager.IsVanguardReady(error)) return engine::Task<ServerReply<T>>::FromResult(std::move(error));
    return call();
}

}  // namespace

// The request is moved only inside the lambda, so a refusal by the gate leaves it unused.
engine::Task<ServerReply<VanguardEnterResponse>> ServerManager::EnterVanguardAsync(
    std::optional<VanguardEnterRequest> request) {
    return WhenVanguardReady<VanguardEnterResponse>(
        *this, [&] { return _vanguardServerService->EnterVanguardAsync(std::move(request)); });
}

// The name carries no mode, but this clears the duel mode's last season. Ark and punch king have
// their own resets above.
engine::Task<ServerReply<VanguardEmptyResponse>> ServerManager::ResetLastSeasonDataAsync() {
    return WhenVanguardReady<VanguardEmptyResponse>(
        *this, [&] { return _vanguardServerService->ResetLastSeasonDataAsync(); });
}

engine::Task<ServerReply<VanguardLoadoutSaveResponse>> ServerManager::SaveVanguardLoadoutAsync(
    std::optional<VanguardLoadoutSaveRequest> request) {
    return WhenVanguardReady<VanguardLoadoutSaveResponse>(
        *this, [&] { return _vanguardServerService->SaveLoadoutAsync(std::move(request)); });
}

// A search opens a battle, and a second one would leave the first as an abandoned loss: its retry is
// answered under the same id as the first.
engine::Task<ServerReply<VanguardMatchFindResponse>> ServerManager::VanguardMatchFindAsync(
    std::optional<VanguardMatchFindRequest> request) {
    // The id is made here, once per call and only after the gate has passed. Two separate calls
    // therefore get two ids and count as two searches; only what is repeated below this level can
    // share one.
    return WhenVanguardReady<VanguardMatchFindResponse>(
        *this, [&] { return _vanguardServerService->MatchFindAsync(std::move(request), NewRequestId()); });
}

// No request id is made here, in contrast to the search that opened the battle.
engine::Task<ServerReply<VanguardBattleResultResponse>> ServerManager::SubmitVanguardBattleResultAsync(
    std::optional<VanguardBattleResultRequest> request) {
    return WhenVanguardReady<VanguardBattleResultResponse>(
        *this, [&] { return _vanguardServerService->SubmitBattleResultAsync(std::move(request)); });
}

engine::Task<ServerReply<VanguardRoundClearResponse>> ServerManager::VanguardRoundClearAsync(
    std::optional<VanguardRoundClearRequest> request) {
    return WhenVanguardReady<VanguardRoundClearResponse>(
        *this, [&] { return _vanguardServerService->RoundClearAsync(std::move(request)); });
}

engine::Task<ServerReply<VanguardRankResponse>> ServerManager::GetVanguardRankAsync() {
    return WhenVanguardReady<VanguardRankResponse>(*this,
                                                   [&] { return _vanguardServerService->GetRankAsync(); });
}

// A new offer costs the player a duel token and a redraw uses one of three: a retry of either, its
// reply lost, is answered under the same id as the first instead of drawing again.
engine::Task<ServerReply<VanguardDuelStartResponse>> ServerManager::VanguardDuelStartAsync() {
    // Calling this again for the same tap makes a new id and so asks for another offer. Leave
    // repeats to the service.
    return WhenVanguardReady<VanguardDuelStartResponse>(
        *this, [&] { return _vanguardServerService->DuelStartAsync(NewRequestId()); });
}

engine::Task<ServerReply<VanguardDuelRefreshResponse>> ServerManager::VanguardDuelRefreshAsync(
    std::optional<VanguardDuelIdRequest> request) {
    // The duel id in the request names the offer, and the fresh request id names this one redraw
    // of it, so a second deliberate redraw is not taken for a retry of the first.
    return WhenVanguardReady<VanguardDuelRefreshResponse>(
        *this, [&] { return _vanguardServerService->DuelRefreshAsync(std::move(request), NewRequestId()); });
}

// Confirming sends the player's request without a request id, as abandoning does.
engine::Task<ServerReply<VanguardDuelConfirmResponse>> ServerManager::VanguardDuelConfirmAsync(
    std::optional<VanguardDuelConfirmRequest> request) {
    return WhenVanguardReady<VanguardDuelConfirmResponse>(
        *this, [&] { return _vanguardServerService->DuelConfirmAsync(std::move(request)); });
}

// Answers with the same empty record type as the season reset, so success is read from the
// envelope and not from the data.
engine::Task<ServerReply<VanguardEmptyResponse>> ServerManager::VanguardDuelAbandonAsync(
    std::optional<VanguardDuelIdRequest> request) {
    return WhenVanguardReady<VanguardEmptyResponse>(
        *this, [&] { return _vanguardServerService->DuelAbandonAsync(std::move(request)); });
}

}  // namespace cb
