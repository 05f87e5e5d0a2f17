// The endpoint operations of the live events: CurtainCall, the shared draw records and the
// half-anniversary kill counter. Each refuses before the manager is initialised and otherwise
// hands the call to its family's service.
#include "core/features/membership_benefits.h"
#include "core/managers/managers.h"
#include "player/profile/player_data_manager.h"
#include "server/facade.h"
#include "server/server_manager.h"
#include "server/services/curtain_call_service.h"
#include "server/services/event_draw_services.h"
#include "server/services/global_kill_count_event_service.h"

namespace cb {

using facade::Refused;
using facade::WithLoading;

// CurtainCall.

engine::Task<ServerReply<CurtainCallEnterResponse>> ServerManager::EnterCurtainCallAsync(
    int32_t previousSeasonId, int32_t currentSeasonId) {
    // The check stands ahead of WithLoading, so a refused call reaches neither the popup nor the
    // service, and the caller gets the refusal as its reply. The kill counter operations at the
    // end use a readiness check of their own instead.
    if (!_isServerInitialized) return Refused<CurtainCallEnterResponse>();
    // WithLoading takes a callable, not a started request, and may run it again for a retry. The
    // lambda therefore holds copies of the service handle and both season ids; a reference to a
    // parameter would dangle once this method has returned.
    return WithLoading<CurtainCallEnterResponse>(
        [service = _curtainCallService, previousSeasonId, currentSeasonId] {
            return service->EnterAsync(previousSeasonId, currentSeasonId);
        });
}

// The same request without the popup, for the check of an unclaimed previous season.
engine::Task<ServerReply<CurtainCallEnterResponse>> ServerManager::EnterCurtainCallSilentAsync(
    int32_t previousSeasonId, int32_t currentSeasonId) {
    if (!_isServerInitialized) return Refused<CurtainCallEnterResponse>();
    return _curtainCallService->EnterAsync(previousSeasonId, currentSeasonId);
}

// The player's frame, icon and pass are read now, so a request that waits in the queue still
// carries what the player had when the points were made.
engine::Task<ServerReply<>> ServerManager::AddCurtainCallPointAsync(int32_t currentSeasonId,
                                                                    int32_t addPoint) {
    if (!_isServerInitialized) return Refused<engine::Json>();
    // Both stay 0 when no PlayerDataManager is found. The points are still sent, so a missing
    // profile does not hold the request back.
    int32_t profileBorder = 0;
    int32_t profileIcon = 0;
    if (auto player = Managers::Find<PlayerDataManager>()) {
        profileBorder = player->EquippedFrameIndex;
        profileIcon = player->EquippedIconIndex;
    }
    // The pass is looked up apart from the player, so either can be missing alone. With frame 7,
    // icon 12 and no membership object, the request carries 7, 12 and 0.
    auto membership = Managers::FindAs<MembershipBenefits>();
    int32_t appliedPassType = membership ? membership->GetAppliedPassType() : 0;
    return WithLoading<engine::Json>([service = _curtainCallService, currentSeasonId, addPoint, profileBorder,
                                      profileIcon, appliedPassType] {
        // All five arguments are int32_t, so a swapped pair would still compile. Keep the order
        // season, points, frame, icon, pass.
        return service->AddPointAsync(currentSeasonId, addPoint, profileBorder, profileIcon, appliedPassType);
    });
}

engine::Task<ServerReply<CurtainCallResetResponse>> ServerManager::ResetCurtainCallLastSeasonDataAsync(
    int32_t seasonId) {
    if (!_isServerInitialized) return Refused<CurtainCallResetResponse>();
    return _curtainCallService->ResetLastSeasonDataAsync(seasonId);
}

engine::Task<ServerReply<CurtainCallRankData>> ServerManager::GetCurtainCallRankAsync(int32_t seasonId) {
    if (!_isServerInitialized) return Refused<CurtainCallRankData>();
    return _curtainCallService->GetRankAsync(seasonId);
}

// Draw records.

engine::Task<ServerReply<std::vector<LuckyRollRecordListItem>>> ServerManager::LuckyRollRecordAsync(
    std::optional<LuckyRollRecordRequest> recordData, bool isLuckyRoll2) {
    if (!_isServerInitialized) return Refused<std::vector<LuckyRollRecordListItem>>();
    // The method owns recordData, taken by value, and gives it up here. Moving works because the
    // service is called once and directly; a lambda given to WithLoading could not do so, since a
    // second run would find the data gone.
    return _eventLuckyRollService->SendLuckyRollRecordAsync(std::move(recordData), isLuckyRoll2);
}

engine::Task<ServerReply<std::vector<LuckyRollRecordListItem>>> ServerManager::GetLuckyRollRecordListAsync(
    int32_t seasonNumber, int32_t count, bool isLuckyRoll2) {
    if (!_isServerInitialized) return Refused<std::vector<LuckyRollRecordListItem>>();
    // The flag goes with both sending and reading, and nothing here ties the two calls together: a
    // caller must pass the same value to both to stay with one variant.
    return _eventLuckyRollService->GetLuckyRollRecordListAsync(seasonNumber, count, isLuckyRoll2);
}

// The reply reuses the list item type of the lucky roll, although the request has a type of its
// own, so one piece of list code can take both. The event is chosen by eventType here, not by a
// flag.
engine::Task<ServerReply<std::vector<LuckyRollRecordListItem>>> ServerManager::LuckyCapsuleRecordAsync(
    std::optional<LuckyCapsuleRecordRequest> recordData, EEventType eventType) {
    if (!_isServerInitialized) return Refused<std::vector<LuckyRollRecordListItem>>();
    return _eventLuckyCapsuleService->SendRecordAsync(std::move(recordData), eventType);
}

engine::Task<ServerReply<std::vector<LuckyRollRecordListItem>>> ServerManager::GetLuckyCapsuleRecordListAsync(
    int32_t seasonNumber, int32_t count, EEventType eventType) {
    if (!_isServerInitialized) return Refused<std::vector<LuckyRollRecordListItem>>();
    return _eventLuckyCapsuleService->GetRecordListAsync(seasonNumber, count, eventType);
}

engine::Task<ServerReply<std::vector<LuckyMinionRecordListItem>>> ServerManager::LuckyMinionRecordAsync(
    std::optional<LuckyMinionRecordRequest> recordData) {
    if (!_isServerInitialized) return Refused<std::vector<LuckyMinionRecordListItem>>();
    return _eventLuckyMinionService->SendLuckyMinionRecordAsync(std::move(recordData));
}

engine::Task<ServerReply<std::vector<LuckyMinionRecordListItem>>>
ServerManager::GetLuckyMinionRecordListAsync(int32_t seasonNumber, int32_t count) {
    if (!_isServerInitialized) return Refused<std::vector<LuckyMinionRecordListItem>>();
    return _eventLuckyMinionService->GetLuckyMinionRecordListAsync(seasonNumber, count);
}

// Sending answers with the same list type as the matching read below, so a caller can treat both
// replies alike.
engine::Task<ServerReply<std::vector<BurgerPyramidRecordListItem>>> ServerManager::BurgerPyramidRecordAsync(
    std::optional<BurgerPyramidRecordRequest> recordData) {
    if (!_isServerInitialized) return Refused<std::vector<BurgerPyramidRecordListItem>>();
    return _eventBurgerPyramidService->SendBurgerPyramidRecordAsync(std::move(recordData));
}

engine::Task<ServerReply<std::vector<BurgerPyramidRecordListItem>>>
ServerManager::GetBurgerPyramidRecordListAsync(int32_t seasonNumber, int32_t count) {
    if (!_isServerInitialized) return Refused<std::vector<BurgerPyramidRecordListItem>>();
    return _eventBurgerPyramidService->GetBurgerPyramidRecordListAsync(seasonNumber, count);
}

engine::Task<ServerReply<std::vector<EventDozedoveRewardListItem>>>
ServerManager::SendEventDozedoveRewardDataAsync(std::optional<EventDozedoveRewardData> rewardData) {
    if (!_isServerInitialized) return Refused<std::vector<EventDozedoveRewardListItem>>();
    // Unlike the draw senders above, this one waits behind the popup. rewardData is copied into
    // the lambda and passed on without a move, so a second run sends the same data as the first.
    return WithLoading<std::vector<EventDozedoveRewardListItem>>(
        [service = _eventZeglingService, rewardData] {
            return service->SendDozedoveDrawRecordDataAsync(rewardData);
        });
}

engine::Task<ServerReply<std::vector<EventDozedoveRewardListItem>>>
ServerManager::GetEventDozedoveRewardListAsync(int32_t seasonNumber, int32_t userCount) {
    if (!_isServerInitialized) return Refused<std::vector<EventDozedoveRewardListItem>>();
    return _eventZeglingService->GetDozedoveDrawRecordListAsync(seasonNumber, userCount);
}

// Kill counter.

namespace {

// Gate shared by the kill counter operations. T is named by the caller and Call is deduced. The
// callable runs before this function returns, at most once, and is not stored; the callers rely on
// that when they capture by reference. Deferring or repeating the call here would break them.
template <typename T, typename Call>
engine::Task<ServerReply<T>> WhenKillCountReady(const ServerManager& manager, Call call) {
    ServerReply<T> error;
    // The check receives error by reference, so the reply it leaves there is what the caller gets,
    // wrapped in an already finished task. The service is not touched on this path.
    if (!manager.IsGlobalKillCountEventReady(error))
        return engine::Task<ServerReply<T>>::FromResult(std::move(error));
    return call();
}

}  // namespace

engine::Task<ServerReply<GlobalKillCountEventFindResponse>> ServerManager::FindGlobalKillCountEventAsync() {
    return WhenKillCountReady<GlobalKillCountEventFindResponse>(
        *this, [&] { return _globalKillCountEventService->FindAsync(); });
}

engine::Task<ServerReply<GlobalKillCountEventAddKillCountResponse>> ServerManager::AddGlobalKillCountAsync(
    int32_t killCount) {
    // The capture by reference covers `this` and killCount. Both are still alive, because the
    // lambda runs inside this very call.
    return WhenKillCountReady<GlobalKillCountEventAddKillCountResponse>(
        *this, [&] { return _globalKillCountEventService->AddKillCountAsync(killCount); });
}

engine::Task<ServerReply<GlobalKillCountEventClaimRewardResponse>>
ServerManager::ClaimGlobalKillCountRewardAsync() {
    return WhenKillCountReady<GlobalKillCountEventClaimRewardResponse>(
        *this, [&] { return _globalKillCountEventService->ClaimRewardAsync(); });
}

engine::Task<ServerReply<std::vector<LuckyRollRecordListItem>>> ServerManager::SendHalfAnniversaryRecordAsync(
    std::optional<GlobalKillCountDrawRecordRequest> recordData) {
    // The move empties this method's own parameter, and happens only if the gate lets the call
    // through. It depends on the gate running the lambda no more than once.
    return WhenKillCountReady<std::vector<LuckyRollRecordListItem>>(
        *this, [&] { return _globalKillCountEventService->SendRecordAsync(std::move(recordData)); });
}

engine::Task<ServerReply<std::vector<LuckyRollRecordListItem>>>
ServerManager::GetHalfAnniversaryRecordListAsync(int32_t count) {
    return WhenKillCountReady<std::vector<LuckyRollRecordListItem>>(
        *this, [&] { return _globalKillCountEventService->GetRecordListAsync(count); });
}

}  // namespace cb
