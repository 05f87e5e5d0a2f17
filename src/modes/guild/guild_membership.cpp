// Joining, leaving and running a guild: each operation makes one server call, applies an accepted
// reply to the caches and announces it; the server decides every right.
#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/damage/damage_calculation_manager.h"
#include "core/events/event_manager.h"
#include "core/text/localization_manager.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_messages.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/save/save_data_manager.h"
#include "server/server_manager.h"
#include "ui/popups/toast_manager.h"

namespace cb {
namespace {

constexpr float kToastDuration = 0.1f;

// Tests run left to right, so a missing reply is never dereferenced and data is looked at only
// when the envelope has no error. After true, a caller may read reply->data without another check.
template <class T>
bool Accepted(const ServerReply<T>& reply) {
    return reply && !reply->hasError && reply->data;
}

// For operations whose outcome is a guild document. A reply without an error but with no guild
// counts as not accepted here, so callers may dereference reply->data->guild after true.
template <class T>
bool AcceptedWithGuild(const ServerReply<T>& reply) {
    return Accepted(reply) && reply->data->guild;
}

void Toast(std::string_view key) {
    ToastManager::ShowToast(LocalizationManager::GetLocalizedText(key), kToastDuration, ToastType::Default);
}

}  // namespace

// Gives 0 when the damage manager is absent or the power is negative, infinite or NaN. That test
// must come before the cast, because converting a non-finite float to an integer is undefined. The
// fraction is cut, not rounded: 1234.9 becomes 1234.
int64_t GuildManager::MyCombatPower() {
    auto damage = Managers::Find<DamageCalculationManager>();
    if (!damage) return 0;
    const float power = damage->BaseAttackPower();
    if (!std::isfinite(power) || power < 0) return 0;
    return static_cast<int64_t>(power);
}

// Snapshot of the player sent along with create, join and quick join. Without a player manager the
// level, border and icon keep the defaults of LocalMemberInfo, while the combat power is still
// worked out.
GuildManager::LocalMemberInfo GuildManager::GetLocalMemberInfo() const {
    LocalMemberInfo info;
    if (auto player = Managers::Find<PlayerDataManager>()) {
        info.level = player->CurrentLevel;
        info.profileBorder = player->EquippedFrameIndex;
        info.profileIcon = player->EquippedIconIndex;
    }
    info.combatPower = MyCombatPower();
    return info;
}

// Runs before the calls whose reply may carry a wallet. TakeAnsweredWallet later moves the local
// gems to the server's figure, so gem changes the server had not yet received would be lost
// without this save. When the save data is not loaded or saving is blocked, it does nothing and
// the caller still sends its request.
engine::Task<> GuildManager::UploadWalletBeforePaidChangeAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (saves && saves->IsDataLoaded && !saves->IsSavingBlocked) co_await saves->SaveImmediateAsync();
}

// Brings the local gem count to the one the server answered; other currencies are left alone. With
// no answered wallet, or no currency manager, nothing changes.
void GuildManager::TakeAnsweredWallet(const std::optional<GuildAnsweredWalletDoc>& answered) {
    auto wallet = Managers::Find<CurrencyManager>();
    if (!answered || !wallet) return;
    // The answer is 64 bits wide and the wallet works in 32, so it is clamped before the cast: -5
    // becomes 0, and 3000000000 becomes 2147483647.
    const auto gems =
        static_cast<int32_t>(std::clamp<int64_t>(answered->gem, 0, std::numeric_limits<int32_t>::max()));
    // Both lie in 0..int32 max, so their difference fits; the change is told to the wallet's
    // listeners and not saved again: the server holds it already.
    const int32_t change = gems - std::max(wallet->GetCurrency(ECurrencyType::Gem), 0);
    // The wallet takes a difference, not a new total: holding 800 with 500 answered gives -300. An
    // equal count is skipped, so listeners are not called for nothing.
    if (change != 0) wallet->ModifyCurrency(ECurrencyType::Gem, change, false, false);
}

// The order matters: save the wallet, create, take the answered gems, cache the guild, send the
// intro, then announce. The strings are taken by value because they must live in the coroutine
// across its suspensions; a view of the caller's text could dangle.
engine::Task<ServerReply<GuildCreateResponse>> GuildManager::CreateGuildAsync(
    std::string name, std::string intro, std::string notice, int32_t iconIdx, EGuildJoinType joinType) {
    if (!_serverManager) co_return NotReady<GuildCreateResponse>();
    const LocalMemberInfo me = GetLocalMemberInfo();
    co_await UploadWalletBeforePaidChangeAsync();
    auto reply = co_await _serverManager->CreateGuildAsync(name, notice, iconIdx, joinType, me.level,
                                                           me.profileBorder, me.profileIcon, me.combatPower);
    if (!AcceptedWithGuild(reply)) co_return reply;
    TakeAnsweredWallet(reply->data->updatedUserCurrencyData);
    SetCachedMyGuild(GuildConvert::ToModel(*reply->data->guild));
    // The create call has no intro parameter, so a non-empty intro goes in a second request. If
    // that one fails the guild still exists: the cache stays without the new intro and the caller
    // gets the successful creation reply.
    if (!intro.empty()) {
        auto introReply = co_await _serverManager->UpdateGuildIntroAsync(intro);
        if (AcceptedWithGuild(introReply)) ApplyGuildDoc(introReply->data->guild);
    }
    // Tested again because the intro request may have suspended this coroutine, and the cached
    // guild can change meanwhile. Announcing after the intro lets listeners receive it with the
    // guild.
    if (_cachedMyGuild)
        EventManager::Dispatch(GameEventType::GuildJoined, GuildJoinedMessage{*_cachedMyGuild});
    co_return reply;
}

// An accepted reply ends in one of three ways: the request waits for approval, the player is in
// the guild at once, or neither, in which case no cache changes and no event goes out.
engine::Task<ServerReply<GuildJoinResponse>> GuildManager::JoinGuildAsync(int32_t guildIdx,
                                                                          std::string message) {
    if (!_serverManager) co_return NotReady<GuildJoinResponse>();
    const LocalMemberInfo me = GetLocalMemberInfo();
    auto reply = co_await _serverManager->JoinGuildAsync(guildIdx, message, me.level, me.profileBorder,
                                                         me.profileIcon, me.combatPower);
    if (!Accepted(reply)) co_return reply;
    // Tested before the guild, so a pending reply that also carries a guild document does not put
    // that guild in the cache as the player's own.
    if (reply->data->pending) {
        EventManager::Dispatch(GameEventType::GuildJoinRequestSent, GuildJoinRequestSentMessage{guildIdx});
    } else if (reply->data->guild) {
        SetCachedMyGuild(GuildConvert::ToModel(*reply->data->guild));
        // Sent after the cache is set, so a listener that asks the manager for the guild finds the
        // new one. There is no suspension between the two lines.
        EventManager::Dispatch(GameEventType::GuildJoined, GuildJoinedMessage{*_cachedMyGuild});
    }
    co_return reply;
}

// The server picks among the candidates; the list is passed on unchecked, even when empty. Unlike
// JoinGuildAsync there is no pending outcome: a reply without a guild changes nothing and is
// handed back.
engine::Task<ServerReply<GuildQuickJoinResponse>> GuildManager::QuickJoinAsync(
    std::vector<int32_t> candidateGuildIdxes) {
    if (!_serverManager) co_return NotReady<GuildQuickJoinResponse>();
    const LocalMemberInfo me = GetLocalMemberInfo();
    auto reply = co_await _serverManager->QuickJoinGuildAsync(candidateGuildIdxes, me.level, me.profileBorder,
                                                              me.profileIcon, me.combatPower);
    if (!AcceptedWithGuild(reply)) co_return reply;
    SetCachedMyGuild(GuildConvert::ToModel(*reply->data->guild));
    EventManager::Dispatch(GameEventType::GuildJoined, GuildJoinedMessage{*_cachedMyGuild});
    co_return reply;
}

engine::Task<ServerReply<GuildCancelJoinRequestResponse>> GuildManager::CancelJoinRequestAsync(
    int32_t guildIdx) {
    if (!_serverManager) co_return NotReady<GuildCancelJoinRequestResponse>();
    auto reply = co_await _serverManager->CancelJoinRequestAsync(guildIdx);
    // A reply without an error can still say that nothing was canceled; the event then stays
    // unsent, so listeners keep showing the request.
    if (Accepted(reply) && reply->data->canceled)
        EventManager::Dispatch(GameEventType::GuildJoinRequestCanceled,
                               GuildJoinRequestCanceledMessage{guildIdx});
    co_return reply;
}

engine::Task<ServerReply<GuildLeaveResponse>> GuildManager::LeaveGuildAsync() {
    if (!_serverManager) co_return NotReady<GuildLeaveResponse>();
    // Read before the call, because the cache is cleared before GuildLeft goes out and the message
    // still has to name the guild. It is 0 when no guild was cached.
    const int32_t guildIdx = _cachedMyGuild ? _cachedMyGuild->GuildIdx : 0;
    auto reply = co_await _serverManager->LeaveGuildAsync();
    if (!Accepted(reply)) co_return reply;
    // The caches are cleared before the event, so listeners do not find the old guild. The last
    // message field is false because the player left by choice.
    ForgetMyGuild();
    SetPendingJoinRequestCount(0);
    EventManager::Dispatch(GameEventType::GuildLeft,
                           GuildLeftMessage{guildIdx, reply->data->disbanded, false});
    co_return reply;
}

// Does nothing outside a guild. The reply is dropped, so a failed upload goes unnoticed here and
// the caller learns nothing of it.
engine::Task<> GuildManager::SyncMyCombatPowerAsync() {
    if (!_serverManager || !HasGuild()) co_return;
    co_await _serverManager->SetMyGuildCombatPowerAsync(MyCombatPower());
}

// A refused notice leaves the cache as it was; the reply is returned either way, so the caller can
// show the error.
engine::Task<ServerReply<GuildUpdateNoticeResponse>> GuildManager::UpdateNoticeAsync(std::string notice) {
    if (!_serverManager) co_return NotReady<GuildUpdateNoticeResponse>();
    auto reply = co_await _serverManager->UpdateGuildNoticeAsync(notice);
    if (AcceptedWithGuild(reply)) ApplyGuildDoc(reply->data->guild);
    co_return reply;
}

engine::Task<ServerReply<GuildUpdateIntroResponse>> GuildManager::UpdateIntroAsync(std::string intro) {
    if (!_serverManager) co_return NotReady<GuildUpdateIntroResponse>();
    auto reply = co_await _serverManager->UpdateGuildIntroAsync(intro);
    if (AcceptedWithGuild(reply)) ApplyGuildDoc(reply->data->guild);
    co_return reply;
}

// Follows the order of a paid change: save the wallet, send the request, then take the answered
// gems and the new guild document. A refused reply touches neither the gems nor the guild.
engine::Task<ServerReply<GuildUpdateIconResponse>> GuildManager::UpdateGuildIconAsync(int32_t iconIdx) {
    if (!_serverManager) co_return NotReady<GuildUpdateIconResponse>();
    co_await UploadWalletBeforePaidChangeAsync();
    auto reply = co_await _serverManager->UpdateGuildIconAsync(iconIdx);
    if (!AcceptedWithGuild(reply)) co_return reply;
    TakeAnsweredWallet(reply->data->updatedUserCurrencyData);
    ApplyGuildDoc(reply->data->guild);
    co_return reply;
}

engine::Task<ServerReply<GuildUpdateNameResponse>> GuildManager::UpdateGuildNameAsync(std::string newName) {
    if (!_serverManager) co_return NotReady<GuildUpdateNameResponse>();
    co_await UploadWalletBeforePaidChangeAsync();
    auto reply = co_await _serverManager->UpdateGuildNameAsync(newName);
    if (!AcceptedWithGuild(reply)) co_return reply;
    TakeAnsweredWallet(reply->data->updatedUserCurrencyData);
    ApplyGuildDoc(reply->data->guild);
    co_return reply;
}

engine::Task<ServerReply<GuildUpdateJoinTypeResponse>> GuildManager::UpdateJoinTypeAsync(
    EGuildJoinType joinType) {
    if (!_serverManager) co_return NotReady<GuildUpdateJoinTypeResponse>();
    auto reply = co_await _serverManager->UpdateGuildJoinTypeAsync(joinType);
    if (!AcceptedWithGuild(reply)) co_return reply;
    ApplyGuildDoc(reply->data->guild);
    // Carries the type that was asked for, not one read from the reply. It goes out before the
    // count is reset below, so a listener reading the count now still sees the old one.
    EventManager::Dispatch(GameEventType::GuildJoinTypeChanged, GuildJoinTypeChangedMessage{joinType});
    // Switching to FREE empties the count of waiting requests; other types leave it as it is.
    if (joinType == EGuildJoinType::FREE) SetPendingJoinRequestCount(0);
    co_return reply;
}

engine::Task<ServerReply<GuildKickMemberResponse>> GuildManager::KickMemberAsync(std::string targetGamerId) {
    if (!_serverManager) co_return NotReady<GuildKickMemberResponse>();
    auto reply = co_await _serverManager->KickGuildMemberAsync(targetGamerId);
    if (!AcceptedWithGuild(reply)) co_return reply;
    ApplyGuildDoc(reply->data->guild);
    // The document is applied first, so listeners read the member list as the server now has it.
    // The true marks a kick, not a voluntary departure.
    EventManager::Dispatch(GameEventType::GuildMemberLeft, GuildMemberLeftMessage{targetGamerId, true});
    co_return reply;
}

engine::Task<> GuildManager::KickMemberWithFeedbackAsync(std::string targetGamerId) {
    auto reply = co_await KickMemberAsync(targetGamerId);
    // Success is judged by the envelope alone. The std::string gives both branches a common type,
    // and the temporary lives until Toast returns, which keeps its string_view valid.
    Toast(!reply || reply->hasError ? GuildErrorMessage::Resolve(reply) : std::string("guild_kick_success"));
}

engine::Task<ServerReply<GuildSetMemberRankResponse>> GuildManager::SetMemberRankAsync(
    std::string targetGamerId, EGuildMemberRank newRank) {
    if (!_serverManager) co_return NotReady<GuildSetMemberRankResponse>();
    auto reply = co_await _serverManager->SetGuildMemberRankAsync(targetGamerId, newRank);
    if (AcceptedWithGuild(reply)) ApplyGuildDoc(reply->data->guild);
    co_return reply;
}

engine::Task<> GuildManager::SetMemberRankWithFeedbackAsync(std::string targetGamerId,
                                                            EGuildMemberRank newRank) {
    // A local check that spares a request; it returns without a toast, and the server still has
    // the last word on those that are sent.
    if (!CanChangeMemberRank()) co_return;
    auto reply = co_await SetMemberRankAsync(targetGamerId, newRank);
    if (!reply || reply->hasError) {
        Toast(GuildErrorMessage::Resolve(reply));
        co_return;
    }
    // Any rank other than SUB_LEADER shows the removal text, so setting MEMBER reads as taking the
    // post away.
    Toast(newRank == EGuildMemberRank::SUB_LEADER ? "Clan_SubLeader_Appoint_toast"
                                                  : "Clan_SubLeader_Appoint_Remove_toast");
}

engine::Task<ServerReply<GuildTransferLeaderResponse>> GuildManager::TransferLeaderAsync(
    std::string targetGamerId) {
    if (!_serverManager) co_return NotReady<GuildTransferLeaderResponse>();
    // Copied before the request, since applying the returned document replaces the leader in the
    // cache. It is empty when no guild was cached.
    const std::string oldLeader = _cachedMyGuild ? _cachedMyGuild->LeaderGamerId : std::string();
    auto reply = co_await _serverManager->TransferGuildLeaderAsync(targetGamerId);
    if (!AcceptedWithGuild(reply)) co_return reply;
    ApplyGuildDoc(reply->data->guild);
    EventManager::Dispatch(GameEventType::GuildLeaderChanged,
                           GuildLeaderChangedMessage{oldLeader, targetGamerId});
    co_return reply;
}

engine::Task<ServerReply<GuildAcceptJoinRequestResponse>> GuildManager::AcceptJoinRequestAsync(
    std::string targetGamerId) {
    if (!_serverManager) co_return NotReady<GuildAcceptJoinRequestResponse>();
    auto reply = co_await _serverManager->AcceptGuildJoinRequestAsync(targetGamerId);
    if (!AcceptedWithGuild(reply)) co_return reply;
    ApplyGuildDoc(reply->data->guild);
    // Names the member the server says it accepted, not the argument. The waiting count is lowered
    // after this event, by one per accepted request.
    EventManager::Dispatch(GameEventType::GuildMemberJoined,
                           GuildMemberJoinedMessage{reply->data->accepted_gamer_id});
    DecrementPendingJoinRequestCount();
    co_return reply;
}

// No guild document is applied and no member event is sent from here, as the member list does not
// change; only the waiting count goes down.
engine::Task<ServerReply<GuildRejectJoinRequestResponse>> GuildManager::RejectJoinRequestAsync(
    std::string targetGamerId) {
    if (!_serverManager) co_return NotReady<GuildRejectJoinRequestResponse>();
    auto reply = co_await _serverManager->RejectGuildJoinRequestAsync(targetGamerId);
    // The rejection's reply carries no data: the envelope alone says it was done.
    if (reply && !reply->hasError) DecrementPendingJoinRequestCount();
    co_return reply;
}

}  // namespace cb
