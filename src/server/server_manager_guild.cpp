// The guild's endpoint operations: each refuses before the manager is initialised and otherwise
// hands the call, unchanged, to the guild service; the player's own actions wait behind the
// loading popup, the reads and the reports do not. A grant or a purchase carries an id made once
// for the player's action, so that a retry after a lost reply, the waiting popup's too, is
// answered as the first request was.
#include "server/facade.h"
#include "server/request_ids.h"
#include "server/server_manager.h"
#include "server/services/guild_server_service.h"

namespace cb {

using facade::Refused;
using facade::WithLoading;

engine::Task<ServerReply<GuildCreateResponse>> ServerManager::CreateGuildAsync(
    std::string name, std::string notice, int32_t iconIdx, EGuildJoinType joinType, int32_t level,
    int32_t profileBorder, int32_t profileIcon, int64_t combatPower) {
    // The guard comes before the id is made, so a refused call uses up no id, opens no popup and
    // leaves the service alone.
    if (!_isServerInitialized) return Refused<GuildCreateResponse>();
    // Founding is paid in gems on the server: a retry under the same id is answered as the first.
    const std::string requestId = NewRequestId();
    // The id is copied into the lambda, not made inside it: made inside, each run would carry a
    // new id, and a retry would count as a second founding, paid again. The name and notice are
    // copied for a like reason, as moving them out would leave a second run with nothing to send.
    return WithLoading<GuildCreateResponse>([service = _guildServerService, name, notice, iconIdx, joinType,
                                             level, profileBorder, profileIcon, combatPower, requestId] {
        // Two icons travel here: iconIdx belongs to the guild, profileIcon to the player. Both are
        // int32_t, so mixing them up would compile without complaint.
        return service->CreateGuildAsync(name, notice, iconIdx, joinType, level, profileBorder, profileIcon,
                                         combatPower, requestId);
    });
}

engine::Task<ServerReply<GuildJoinResponse>> ServerManager::JoinGuildAsync(int32_t guildIdx,
                                                                           std::string message, int32_t level,
                                                                           int32_t profileBorder,
                                                                           int32_t profileIcon,
                                                                           int64_t combatPower) {
    if (!_isServerInitialized) return Refused<GuildJoinResponse>();
    // A retry after a lost reply would find the player applied or joined and be refused: under the
    // same id it is answered as the first.
    const std::string requestId = NewRequestId();
    // The lambda keeps the message, level, frame, icon and combat power as they stood at the call,
    // so a retry sends the same content under the same id even if the player has changed in the
    // meantime.
    return WithLoading<GuildJoinResponse>([service = _guildServerService, guildIdx, message, level,
                                           profileBorder, profileIcon, combatPower, requestId] {
        return service->JoinGuildAsync(guildIdx, message, level, profileBorder, profileIcon, combatPower,
                                       requestId);
    });
}

engine::Task<ServerReply<GuildCancelJoinRequestResponse>> ServerManager::CancelJoinRequestAsync(
    int32_t guildIdx) {
    if (!_isServerInitialized) return Refused<GuildCancelJoinRequestResponse>();
    // The lambda copies the service handle and the index, and so needs neither `this` nor the
    // parameter when it runs. The application is named by its guild alone.
    return WithLoading<GuildCancelJoinRequestResponse>(
        [service = _guildServerService, guildIdx] { return service->CancelJoinRequestAsync(guildIdx); });
}

engine::Task<ServerReply<GuildMyJoinRequestListResponse>> ServerManager::ListMyJoinRequestsAsync() {
    if (!_isServerInitialized) return Refused<GuildMyJoinRequestListResponse>();
    // The service's task is returned as it is. A caller that wants a wait shown during a read has
    // to show it itself.
    return _guildServerService->ListMyJoinRequestsAsync();
}

engine::Task<ServerReply<GuildLeaveResponse>> ServerManager::LeaveGuildAsync() {
    if (!_isServerInitialized) return Refused<GuildLeaveResponse>();
    // A retry after a lost reply would find the player gone from the guild and be refused.
    const std::string requestId = NewRequestId();
    // The request has no other parameters, so the id alone tells one departure from another. A
    // player who leaves, joins elsewhere and leaves again makes a second call, which gets a new id
    // and counts as a new action.
    return WithLoading<GuildLeaveResponse>(
        [service = _guildServerService, requestId] { return service->LeaveGuildAsync(requestId); });
}

engine::Task<ServerReply<GuildGetMyResponse>> ServerManager::GetMyGuildAsync() {
    if (!_isServerInitialized) return Refused<GuildGetMyResponse>();
    return _guildServerService->GetMyGuildAsync();
}

engine::Task<ServerReply<GuildHistoryResponse>> ServerManager::GetGuildHistoryAsync(
    std::optional<int32_t> limit) {
    if (!_isServerInitialized) return Refused<GuildHistoryResponse>();
    // An absent limit is handed on as absent. No default is put in here, so the choice of how much
    // history to return lies beyond this method.
    return _guildServerService->GetHistoryAsync(limit);
}

engine::Task<ServerReply<GuildListServerResponse>> ServerManager::ListServerGuildsAsync() {
    if (!_isServerInitialized) return Refused<GuildListServerResponse>();
    return _guildServerService->ListServerGuildsAsync();
}

engine::Task<ServerReply<GuildSearchResponse>> ServerManager::SearchGuildAsync(std::string keyword) {
    if (!_isServerInitialized) return Refused<GuildSearchResponse>();
    // The keyword goes on as the caller gave it, with no trimming and no test for an empty text.
    return _guildServerService->SearchGuildAsync(keyword);
}

engine::Task<ServerReply<GuildGetByUidResponse>> ServerManager::GetGuildByUidAsync(int32_t guildIdx) {
    if (!_isServerInitialized) return Refused<GuildGetByUidResponse>();
    // In spite of the Uid in the name, the lookup goes by the same kind of int32_t guild index
    // that JoinGuildAsync takes.
    return _guildServerService->GetGuildByUidAsync(guildIdx);
}

engine::Task<ServerReply<GuildQuickJoinResponse>> ServerManager::QuickJoinGuildAsync(
    std::vector<int32_t> candidateGuildIdxes, int32_t level, int32_t profileBorder, int32_t profileIcon,
    int64_t combatPower) {
    if (!_isServerInitialized) return Refused<GuildQuickJoinResponse>();
    // One id covers the whole candidate list. With candidates 12, 40 and 7, a retry after a lost
    // reply is answered with the first request's outcome and does not go through the list again,
    // perhaps to end at another guild.
    const std::string requestId = NewRequestId();
    return WithLoading<GuildQuickJoinResponse>([service = _guildServerService, candidateGuildIdxes, level,
                                                profileBorder, profileIcon, combatPower, requestId] {
        return service->QuickJoinAsync(candidateGuildIdxes, level, profileBorder, profileIcon, combatPower,
                                       requestId);
    });
}

engine::Task<ServerReply<GuildGroupRankingResponse>> ServerManager::GetGuildGroupRankingAsync() {
    if (!_isServerInitialized) return Refused<GuildGroupRankingResponse>();
    return _guildServerService->GetGroupRankingAsync();
}

engine::Task<ServerReply<GuildCombatPowerResponse>> ServerManager::GetMyGuildCombatPowerAsync() {
    if (!_isServerInitialized) return Refused<GuildCombatPowerResponse>();
    return _guildServerService->GetMyCombatPowerAsync();
}

engine::Task<ServerReply<GuildCombatPowerResponse>> ServerManager::SetMyGuildCombatPowerAsync(
    int64_t combatPower) {
    if (!_isServerInitialized) return Refused<GuildCombatPowerResponse>();
    // A report, so it runs without the popup. The reply has the same type as that of the read
    // above, and one handler can take both.
    return _guildServerService->SetMyCombatPowerAsync(combatPower);
}

engine::Task<ServerReply<GuildMainRedDotResponse>> ServerManager::GetGuildMainRedDotAsync() {
    if (!_isServerInitialized) return Refused<GuildMainRedDotResponse>();
    return _guildServerService->GetMainRedDotAsync();
}

engine::Task<ServerReply<GuildUpdateNoticeResponse>> ServerManager::UpdateGuildNoticeAsync(
    std::string notice) {
    if (!_isServerInitialized) return Refused<GuildUpdateNoticeResponse>();
    // The notice, intro, icon and name edits carry no request id. Each sends the complete new
    // value, not a change to the old one, so a second run of the lambda repeats the same content.
    return WithLoading<GuildUpdateNoticeResponse>(
        [service = _guildServerService, notice] { return service->UpdateNoticeAsync(notice); });
}

engine::Task<ServerReply<GuildUpdateIntroResponse>> ServerManager::UpdateGuildIntroAsync(std::string intro) {
    if (!_isServerInitialized) return Refused<GuildUpdateIntroResponse>();
    return WithLoading<GuildUpdateIntroResponse>(
        [service = _guildServerService, intro] { return service->UpdateIntroAsync(intro); });
}

engine::Task<ServerReply<GuildUpdateIconResponse>> ServerManager::UpdateGuildIconAsync(int32_t iconIdx) {
    if (!_isServerInitialized) return Refused<GuildUpdateIconResponse>();
    // The index is not compared with any list of icons here; a caller should pass one it has taken
    // from the selectable icons.
    return WithLoading<GuildUpdateIconResponse>(
        [service = _guildServerService, iconIdx] { return service->UpdateGuildIconAsync(iconIdx); });
}

engine::Task<ServerReply<GuildUpdateNameResponse>> ServerManager::UpdateGuildNameAsync(std::string newName) {
    if (!_isServerInitialized) return Refused<GuildUpdateNameResponse>();
    return WithLoading<GuildUpdateNameResponse>(
        [service = _guildServerService, newName] { return service->UpdateGuildNameAsync(newName); });
}

engine::Task<ServerReply<GuildKickMemberResponse>> ServerManager::KickGuildMemberAsync(
    std::string targetGamerId) {
    if (!_isServerInitialized) return Refused<GuildKickMemberResponse>();
    // Whether the player's rank allows this is not decided here. For the member operations, a
    // refusal on those grounds has to be read from the reply, so callers must not update their
    // member list before it arrives.
    return WithLoading<GuildKickMemberResponse>(
        [service = _guildServerService, targetGamerId] { return service->KickMemberAsync(targetGamerId); });
}

engine::Task<ServerReply<GuildSetMemberRankResponse>> ServerManager::SetGuildMemberRankAsync(
    std::string targetGamerId, EGuildMemberRank newRank) {
    if (!_isServerInitialized) return Refused<GuildSetMemberRankResponse>();
    // newRank is the rank the member is to hold, not a step up or down. Handing over the lead has
    // an operation of its own, TransferGuildLeaderAsync, which also carries a request id.
    return WithLoading<GuildSetMemberRankResponse>([service = _guildServerService, targetGamerId, newRank] {
        return service->SetMemberRankAsync(targetGamerId, newRank);
    });
}

engine::Task<ServerReply<GuildTransferLeaderResponse>> ServerManager::TransferGuildLeaderAsync(
    std::string targetGamerId) {
    if (!_isServerInitialized) return Refused<GuildTransferLeaderResponse>();
    // A retry after a lost reply would find the lead passed on and be refused.
    const std::string requestId = NewRequestId();
    // Target and id are captured together and stay paired on every run. Choosing another member
    // means calling the method again, which makes a new id; reusing the old one could bring back
    // the answer for the first target.
    return WithLoading<GuildTransferLeaderResponse>(
        [service = _guildServerService, targetGamerId, requestId] {
            return service->TransferLeaderAsync(targetGamerId, requestId);
        });
}

engine::Task<ServerReply<GuildJoinRequestListResponse>> ServerManager::ListGuildJoinRequestsAsync(
    std::optional<int32_t> limit) {
    if (!_isServerInitialized) return Refused<GuildJoinRequestListResponse>();
    // The guild's side of the applications: this lists those who asked to join, while
    // ListMyJoinRequestsAsync lists what the player has sent out.
    return _guildServerService->ListJoinRequestsAsync(limit);
}

engine::Task<ServerReply<GuildAcceptJoinRequestResponse>> ServerManager::AcceptGuildJoinRequestAsync(
    std::string targetGamerId) {
    if (!_isServerInitialized) return Refused<GuildAcceptJoinRequestResponse>();
    // The application is addressed by the applicant's gamer id, with no separate index for the
    // application itself. RejectGuildJoinRequestAsync works the same way, so a caller can use one
    // list entry for either answer.
    return WithLoading<GuildAcceptJoinRequestResponse>([service = _guildServerService, targetGamerId] {
        return service->AcceptJoinRequestAsync(targetGamerId);
    });
}

engine::Task<ServerReply<GuildRejectJoinRequestResponse>> ServerManager::RejectGuildJoinRequestAsync(
    std::string targetGamerId) {
    if (!_isServerInitialized) return Refused<GuildRejectJoinRequestResponse>();
    return WithLoading<GuildRejectJoinRequestResponse>([service = _guildServerService, targetGamerId] {
        return service->RejectJoinRequestAsync(targetGamerId);
    });
}

engine::Task<ServerReply<GuildUpdateJoinTypeResponse>> ServerManager::UpdateGuildJoinTypeAsync(
    EGuildJoinType joinType) {
    if (!_isServerInitialized) return Refused<GuildUpdateJoinTypeResponse>();
    return WithLoading<GuildUpdateJoinTypeResponse>(
        [service = _guildServerService, joinType] { return service->UpdateJoinTypeAsync(joinType); });
}

engine::Task<ServerReply<GuildSendChatResponse>> ServerManager::SendGuildChatAsync(std::string message,
                                                                                   int32_t profileBorder,
                                                                                   int32_t profileIcon,
                                                                                   int32_t appliedPassType) {
    if (!_isServerInitialized) return Refused<GuildSendChatResponse>();
    // Each attempt after a lost reply would post the line again: under one id it is posted once.
    const std::string requestId = NewRequestId();
    // The id belongs to the call, not to the text. A player who sends "hello" twice makes two
    // calls with two ids, and both lines are posted; only the repeated runs of one call share an
    // id.
    return WithLoading<GuildSendChatResponse>(
        [service = _guildServerService, message, profileBorder, profileIcon, appliedPassType, requestId] {
            // Frame, icon and pass come from the caller. This differs from
            // ServerManager::AddCurtainCallPointAsync, which looks them up itself, so the caller
            // must read the current values before calling.
            return service->SendChatAsync(message, profileBorder, profileIcon, appliedPassType, requestId);
        });
}

engine::Task<ServerReply<GuildChatListResponse>> ServerManager::GetGuildChatListAsync(
    std::optional<int32_t> limit, std::string beforeCreatedAt) {
    if (!_isServerInitialized) return Refused<GuildChatListResponse>();
    // The time mark is passed on as text, neither parsed nor checked here, so the caller must give
    // it in the form the server expects, best taken unchanged from a chat entry already received.
    return _guildServerService->GetChatListAsync(limit, beforeCreatedAt);
}

engine::Task<ServerReply<GuildSendDmResponse>> ServerManager::SendGuildDmAsync(std::string targetGamerId,
                                                                               std::string message,
                                                                               int32_t profileBorder,
                                                                               int32_t profileIcon,
                                                                               int32_t appliedPassType) {
    if (!_isServerInitialized) return Refused<GuildSendDmResponse>();
    // As with the guild chat, a retry without a fixed id could deliver the same private message
    // twice.
    const std::string requestId = NewRequestId();
    return WithLoading<GuildSendDmResponse>([service = _guildServerService, targetGamerId, message,
                                             profileBorder, profileIcon, appliedPassType, requestId] {
        return service->SendDmAsync(targetGamerId, message, profileBorder, profileIcon, appliedPassType,
                                    requestId);
    });
}

engine::Task<ServerReply<GuildDmListResponse>> ServerManager::GetGuildDmListAsync(
    std::optional<int32_t> limit) {
    if (!_isServerInitialized) return Refused<GuildDmListResponse>();
    return _guildServerService->GetDmListAsync(limit);
}

engine::Task<ServerReply<GuildSendGiftResponse>> ServerManager::SendGuildGiftAsync(int32_t grade) {
    if (!_isServerInitialized) return Refused<GuildSendGiftResponse>();
    // The grade says what kind of gift is sent, the id which sending it is. Two gifts of the same
    // grade need two calls; a retry of one call must not become a second gift.
    const std::string requestId = NewRequestId();
    return WithLoading<GuildSendGiftResponse>([service = _guildServerService, grade, requestId] {
        return service->SendGiftAsync(grade, requestId);
    });
}

engine::Task<ServerReply<GuildClaimGiftResponse>> ServerManager::ClaimGuildGiftAsync(int32_t giftIdx,
                                                                                     std::string requestId) {
    if (!_isServerInitialized) return Refused<GuildClaimGiftResponse>();
    // A caller may bring its own id and so keep one claim recognisable across several calls of
    // this method: the id "a1" is sent as "a1" each time. An empty one is replaced by a fresh id,
    // which covers only the retries within this call.
    if (requestId.empty()) requestId = NewRequestId();
    // The capture copies requestId after the line above has settled it. Capturing earlier would
    // leave the lambda with the empty id and the retries with nothing to be recognised by.
    return WithLoading<GuildClaimGiftResponse>([service = _guildServerService, giftIdx, requestId] {
        return service->ClaimGiftAsync(giftIdx, requestId);
    });
}

engine::Task<ServerReply<GuildClaimGiftMultiResponse>> ServerManager::ClaimGuildGiftMultiAsync(
    std::vector<int32_t> giftIdxs, std::string requestId) {
    if (!_isServerInitialized) return Refused<GuildClaimGiftMultiResponse>();
    // One id stands for the whole batch: gifts 3, 5 and 8 go out as a single claim. A caller that
    // brings its own id should therefore repeat it only with the same list.
    if (requestId.empty()) requestId = NewRequestId();
    return WithLoading<GuildClaimGiftMultiResponse>([service = _guildServerService, giftIdxs, requestId] {
        return service->ClaimGiftMultiAsync(giftIdxs, requestId);
    });
}

engine::Task<ServerReply<GuildGiftInfoResponse>> ServerManager::GetGuildGiftInfoAsync(int32_t giftIdx) {
    if (!_isServerInitialized) return Refused<GuildGiftInfoResponse>();
    return _guildServerService->GetGiftInfoAsync(giftIdx);
}

engine::Task<ServerReply<GuildTodayBuffResponse>> ServerManager::GetGuildTodayBuffAsync() {
    if (!_isServerInitialized) return Refused<GuildTodayBuffResponse>();
    return _guildServerService->GetTodayBuffAsync();
}

engine::Task<ServerReply<GuildRerollBuffResponse>> ServerManager::RerollGuildBuffAsync() {
    if (!_isServerInitialized) return Refused<GuildRerollBuffResponse>();
    // A retry after a lost reply would find the day's reroll spent and be refused.
    const std::string requestId = NewRequestId();
    // The call takes no arguments, so the id is all that marks the reroll as the same one when the
    // lambda runs again.
    return WithLoading<GuildRerollBuffResponse>(
        [service = _guildServerService, requestId] { return service->RerollBuffAsync(requestId); });
}

engine::Task<ServerReply<GuildDiscountTodayResponse>> ServerManager::GetGuildDiscountTodayAsync(
    bool skipQueueWait) {
    if (!_isServerInitialized) return Refused<GuildDiscountTodayResponse>();
    // skipQueueWait is not acted on here; the service receives it as given. The same holds for the
    // other methods that take this flag.
    return _guildServerService->GetDiscountTodayAsync(skipQueueWait);
}

engine::Task<ServerReply<GuildDiscountParticipateResponse>> ServerManager::ParticipateGuildDiscountAsync() {
    if (!_isServerInitialized) return Refused<GuildDiscountParticipateResponse>();
    // Taking part and buying are separate actions, each with its own id, so a retry of one cannot
    // be answered with the reply to the other.
    const std::string requestId = NewRequestId();
    return WithLoading<GuildDiscountParticipateResponse>(
        [service = _guildServerService, requestId] { return service->ParticipateDiscountAsync(requestId); });
}

engine::Task<ServerReply<GuildDiscountPurchaseResponse>> ServerManager::PurchaseGuildDiscountAsync() {
    if (!_isServerInitialized) return Refused<GuildDiscountPurchaseResponse>();
    // Neither an item nor a price is sent, so what is bought is not settled by the caller. The id
    // keeps a retry after a lost reply from paying a second time.
    const std::string requestId = NewRequestId();
    return WithLoading<GuildDiscountPurchaseResponse>(
        [service = _guildServerService, requestId] { return service->PurchaseDiscountAsync(requestId); });
}

engine::Task<ServerReply<GuildDonateResponse>> ServerManager::DonateGuildAsync(EGuildDonateType donateType) {
    if (!_isServerInitialized) return Refused<GuildDonateResponse>();
    // The caller names a kind of donation and no amount. A player who means to donate the same
    // kind again must do so through a new call, since under the old id the first answer would come
    // back.
    const std::string requestId = NewRequestId();
    return WithLoading<GuildDonateResponse>([service = _guildServerService, donateType, requestId] {
        return service->DonateAsync(donateType, requestId);
    });
}

engine::Task<ServerReply<GuildDailyDonationResponse>> ServerManager::GetGuildDailyDonationAsync(
    bool skipQueueWait) {
    if (!_isServerInitialized) return Refused<GuildDailyDonationResponse>();
    return _guildServerService->GetDailyDonationAsync(skipQueueWait);
}

engine::Task<ServerReply<GuildQuestStatusResponse>> ServerManager::GetGuildQuestStatusAsync(
    bool skipQueueWait) {
    if (!_isServerInitialized) return Refused<GuildQuestStatusResponse>();
    return _guildServerService->GetQuestStatusAsync(skipQueueWait);
}

engine::Task<ServerReply<GuildQuestClaimMissionResponse>> ServerManager::ClaimGuildQuestMissionAsync(
    int32_t questId) {
    if (!_isServerInitialized) return Refused<GuildQuestClaimMissionResponse>();
    // questId says which mission, requestId which attempt. Without the second, a retry after a
    // lost reply could find the mission already claimed and report a refusal for a reward that was
    // in fact granted.
    const std::string requestId = NewRequestId();
    return WithLoading<GuildQuestClaimMissionResponse>([service = _guildServerService, questId, requestId] {
        return service->ClaimQuestMissionAsync(questId, requestId);
    });
}

engine::Task<ServerReply<GuildQuestClaimProgressResponse>> ServerManager::ClaimGuildQuestProgressAsync(
    int32_t index) {
    if (!_isServerInitialized) return Refused<GuildQuestClaimProgressResponse>();
    const std::string requestId = NewRequestId();
    // index is a place among the progress rewards, not a quest id as in the claim above. Both are
    // int32_t, so passing the wrong one would compile.
    return WithLoading<GuildQuestClaimProgressResponse>([service = _guildServerService, index, requestId] {
        return service->ClaimQuestProgressAsync(index, requestId);
    });
}

engine::Task<ServerReply<GuildQuestIncrementResponse>> ServerManager::IncrementGuildQuestProgressAsync(
    int32_t questCondition, int32_t amount) {
    if (!_isServerInitialized) return Refused<GuildQuestIncrementResponse>();
    // Progress is reported without the popup, so counting does not interrupt the player. amount is
    // what to add, not the new total: after a step from 4 to 6 the caller passes 2.
    return _guildServerService->IncrementQuestProgressAsync(questCondition, amount);
}

engine::Task<ServerReply<GuildShopCatalogResponse>> ServerManager::GetGuildShopCatalogAsync(
    bool skipQueueWait) {
    if (!_isServerInitialized) return Refused<GuildShopCatalogResponse>();
    return _guildServerService->GetShopCatalogAsync(skipQueueWait);
}

engine::Task<ServerReply<GuildShopBuyResponse>> ServerManager::BuyGuildShopItemAsync(int32_t itemID,
                                                                                     int32_t quantity) {
    if (!_isServerInitialized) return Refused<GuildShopBuyResponse>();
    // One id covers the whole quantity: 3 pieces go out as one purchase, and a retry does not buy
    // another 3. Pressing buy again is a new call with a new id, and so a new purchase.
    const std::string requestId = NewRequestId();
    return WithLoading<GuildShopBuyResponse>([service = _guildServerService, itemID, quantity, requestId] {
        return service->BuyShopItemAsync(itemID, quantity, requestId);
    });
}

engine::Task<ServerReply<GuildRentalListCandidatesResponse>> ServerManager::ListGuildRentalCandidatesAsync(
    std::vector<std::string> excludeGamerIds, bool skipQueueWait) {
    if (!_isServerInitialized) return Refused<GuildRentalListCandidatesResponse>();
    // The list and the flag are passed on as given; candidates are not filtered here, so the
    // exclusion is left to the service and the server.
    return _guildServerService->ListRentalCandidatesAsync(excludeGamerIds, skipQueueWait);
}

engine::Task<ServerReply<GuildRentalConfirmResponse>> ServerManager::ConfirmGuildRentalAsync(
    std::string lenderGamerId) {
    if (!_isServerInitialized) return Refused<GuildRentalConfirmResponse>();
    // The lender is meant to be one of the members returned by ListGuildRentalCandidatesAsync. The
    // id ties retries to this one rental, so a lost reply does not turn into a second one.
    const std::string requestId = NewRequestId();
    return WithLoading<GuildRentalConfirmResponse>([service = _guildServerService, lenderGamerId, requestId] {
        return service->ConfirmRentalAsync(lenderGamerId, requestId);
    });
}

engine::Task<ServerReply<GuildRentalSetMinionInfoResponse>> ServerManager::SetMyGuildMinionInfoAsync(
    bool hasMinion, int64_t minionCombatPower, std::vector<GuildRentalMinionLoadoutEntry> minions) {
    if (!_isServerInitialized) return Refused<GuildRentalSetMinionInfoResponse>();
    // The three values are not compared with each other. With hasMinion false, the power and the
    // list still go out as given, so the caller has to keep them in agreement.
    return _guildServerService->SetMyMinionInfoAsync(hasMinion, minionCombatPower, minions);
}

engine::Task<ServerReply<GuildRaidEnterResponse>> ServerManager::EnterGuildRaidAsync(bool skipQueueWait) {
    if (!_isServerInitialized) return Refused<GuildRaidEnterResponse>();
    // The raid operations from here to the end call the service directly, without the popup. A
    // screen that must block input while it waits has to do so itself.
    return _guildServerService->EnterRaidAsync(skipQueueWait);
}

// The id is made as an argument, once per call, so the queue's repeats all carry the same one. A
// second call for the same battle would get a new id and pass for another clear: call this once
// for each battle.
engine::Task<ServerReply<GuildRaidClearResponse>> ServerManager::ClearGuildRaidAsync(
    std::optional<GuildRaidClearRequest> request) {
    if (!_isServerInitialized) return Refused<GuildRaidClearResponse>();
    // One battle is one clear, however often a lost reply makes the queue send it.
    return _guildServerService->ClearRaidAsync(request, NewRequestId());
}

// Since no lambda is run again here, making the id inside the argument list is enough: the
// expression is evaluated once, before the service takes over.
engine::Task<ServerReply<GuildRaidStrengthenDoc>> ServerManager::StrengthenGuildRaidBuffAsync() {
    if (!_isServerInitialized) return Refused<GuildRaidStrengthenDoc>();
    // A retry after a lost reply would meet the member's own cooldown and be refused: under the same
    // id it is answered as the first.
    return _guildServerService->StrengthenRaidBuffAsync(NewRequestId());
}

engine::Task<ServerReply<GuildRaidRankingResponse>> ServerManager::GetGuildRaidRankingAsync() {
    if (!_isServerInitialized) return Refused<GuildRaidRankingResponse>();
    return _guildServerService->GetRaidRankingAsync();
}

engine::Task<ServerReply<GuildRaidQuestStatusResponse>> ServerManager::GetGuildRaidQuestStatusAsync(
    bool skipQueueWait) {
    if (!_isServerInitialized) return Refused<GuildRaidQuestStatusResponse>();
    return _guildServerService->GetRaidQuestStatusAsync(skipQueueWait);
}

engine::Task<ServerReply<GuildRaidQuestClaimResponse>> ServerManager::ClaimGuildRaidQuestAsync(
    std::optional<std::string> track, int32_t questId) {
    if (!_isServerInitialized) return Refused<GuildRaidQuestClaimResponse>();
    // An absent track is passed on as absent and not replaced by a default. The fresh id marks
    // this claim, so a resend is answered as the first was.
    return _guildServerService->ClaimRaidQuestAsync(track, questId, NewRequestId());
}

engine::Task<ServerReply<GuildRaidQuestClaimMultiResponse>> ServerManager::ClaimGuildRaidQuestsAsync(
    std::optional<std::string> track, std::vector<int32_t> questIds) {
    if (!_isServerInitialized) return Refused<GuildRaidQuestClaimMultiResponse>();
    // The whole list shares one id, so quests 2, 4 and 9 are claimed, and if need be repeated, as
    // one request. Calling the single claim three times would make three ids and three requests.
    return _guildServerService->ClaimRaidQuestsAsync(track, questIds, NewRequestId());
}

}  // namespace cb
