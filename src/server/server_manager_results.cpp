// The endpoint operations of stage results, rankings, mail and notices. Each refuses before the
// manager is initialised and otherwise hands the call to its family's service.
#include "server/facade.h"
#include "server/server_manager.h"
#include "server/services/mail_service.h"
#include "server/services/ranking_service.h"
#include "server/services/stage_service.h"

namespace cb {

using facade::Refused;
using facade::WithLoading;

// Stage results.

engine::Task<ServerReply<>> ServerManager::SendStageClearDataAsync(std::optional<StageClearData> clearData) {
    // Checked before _stageService is used. The refusal is typed engine::Json because
    // ServerReply<> defaults to it.
    if (!_isServerInitialized) return Refused<engine::Json>();
    // The closure owns copies of the service member and of clearData, so the result of the stage
    // stays available to it after this function has returned.
    return WithLoading<engine::Json>(
        [service = _stageService, clearData] { return service->SendStageClearDataAsync(clearData); });
}

// Goes the same way as the normal stage result. An empty resultData is passed on, not refused
// here.
engine::Task<ServerReply<>> ServerManager::SendInfinityStageResultAsync(
    std::optional<InfinityStageResultData> resultData) {
    if (!_isServerInitialized) return Refused<engine::Json>();
    return WithLoading<engine::Json>(
        [service = _stageService, resultData] { return service->SendInfinityStageResultAsync(resultData); });
}

// A read for one stage, returned straight from the service without a popup. The stage id is not
// checked for range on the way.
engine::Task<ServerReply<std::vector<ClearListItem>>> ServerManager::GetStageClearListAsync(int32_t stageId) {
    if (!_isServerInitialized) return Refused<std::vector<ClearListItem>>();
    return _stageService->GetStageClearListAsync(stageId);
}

// The Ark's result travels through the stage service, not through ArkService, which holds just the
// season's entry and reset.
engine::Task<ServerReply<>> ServerManager::SendArkResultAsync(std::optional<ArkStageResultData> resultData) {
    if (!_isServerInitialized) return Refused<engine::Json>();
    return WithLoading<engine::Json>(
        [service = _stageService, resultData] { return service->SendArkResultAsync(resultData); });
}

// Rankings.

engine::Task<ServerReply<RankingResponse>> ServerManager::GetStageRankingAsync() {
    if (!_isServerInitialized) return Refused<RankingResponse>();
    return _rankingService->GetStageRankingAsync();
}

// The one operation of the rankings that changes something, and the one that shows the popup.
// gamerId is the player being liked, copied into the closure.
engine::Task<ServerReply<RankingLikeResponse>> ServerManager::LikeRankingUserAsync(std::string gamerId) {
    if (!_isServerInitialized) return Refused<RankingLikeResponse>();
    return WithLoading<RankingLikeResponse>(
        [service = _rankingService, gamerId] { return service->LikeRankingUserAsync(gamerId); });
}

// Not the same as GetHordeRankAsync, which asks the horde service and returns another record; this
// one goes through the ranking service.
engine::Task<ServerReply<HordeRankingResponse>> ServerManager::GetHordeRankingAsync() {
    if (!_isServerInitialized) return Refused<HordeRankingResponse>();
    return _rankingService->GetHordeRankingAsync();
}

// Uses the record that ArkEnterResponse also carries as prevRankingInfo, so a change to it affects
// both the ranking and the season entry.
engine::Task<ServerReply<ArkRankingResponse>> ServerManager::GetArkRankingAsync() {
    if (!_isServerInitialized) return Refused<ArkRankingResponse>();
    return _rankingService->GetArkRankingAsync();
}

engine::Task<ServerReply<RankingProfileSnapshotData>> ServerManager::GetRankingProfileSnapshotAsync(
    std::string gamerId, bool silentMode) {
    // The refusal comes before the move below, so gamerId is given up only when the service is
    // really called. silentMode is passed on untouched.
    if (!_isServerInitialized) return Refused<RankingProfileSnapshotData>();
    return _rankingService->GetRankingProfileSnapshotAsync(std::move(gamerId), silentMode);
}

// Mail and notices.

engine::Task<ServerReply<MailListResponse>> ServerManager::GetMailListAsync() {
    if (!_isServerInitialized) return Refused<MailListResponse>();
    return _mailService->GetMailListAsync();
}

// With no closure to keep the id for a later run, it can be moved into the call instead of copied.
engine::Task<ServerReply<MailData>> ServerManager::ReadMailAsync(std::string mailUuid) {
    if (!_isServerInitialized) return Refused<MailData>();
    return _mailService->ReadMailAsync(std::move(mailUuid));
}

// The request id comes from the caller and is not made here, so the caller decides whether a
// second call is the same receipt or a new one.
engine::Task<ServerReply<MailReceiveResponse>> ServerManager::ReceiveMailAsync(std::string mailUuid,
                                                                               std::string requestId) {
    if (!_isServerInitialized) return Refused<MailReceiveResponse>();
    return _mailService->ReceiveMailAsync(std::move(mailUuid), std::move(requestId));
}

// A retry after the time-out sends the same request id, so it is the same receipt asked again.
engine::Task<ServerReply<MailReceiveResponse>> ServerManager::ReceiveAllMailAsync(
    std::vector<std::string> mailUuidList, std::string requestId) {
    // Captured by copy and not moved out, the list and the id are unchanged if the closure runs
    // again. Making the id inside the closure would give each run a different one.
    if (!_isServerInitialized) return Refused<MailReceiveResponse>();
    return WithLoading<MailReceiveResponse>([service = _mailService, mailUuidList, requestId] {
        return service->ReceiveAllMailAsync(mailUuidList, requestId);
    });
}

// A light question beside GetMailListAsync: it runs without a popup and does not fetch the list.
engine::Task<ServerReply<HasUnreadMailResponse>> ServerManager::HasUnreadMailAsync() {
    if (!_isServerInitialized) return Refused<HasUnreadMailResponse>();
    return _mailService->HasUnreadMailAsync();
}

// Notices and alerts below share _noticeService, separate from the mail calls above, and neither
// shows the popup.
engine::Task<ServerReply<NoticeListResponse>> ServerManager::GetNoticeListAsync() {
    if (!_isServerInitialized) return Refused<NoticeListResponse>();
    return _noticeService->GetNoticeListAsync();
}

engine::Task<ServerReply<AlertListResponse>> ServerManager::GetAlertListAsync() {
    if (!_isServerInitialized) return Refused<AlertListResponse>();
    return _noticeService->GetAlertListAsync();
}

}  // namespace cb
