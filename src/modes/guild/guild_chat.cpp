// The guild chat by polling: sending a line under the client's rate limit, fetching pages, the
// cache of the latest lines, each line announced once, the poll loop whose pace follows the chat
// panel, the leader's direct messages, and the reset of all of it.
#include <algorithm>

#include "core/events/event_manager.h"
#include "core/text/localization_manager.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/waits.h"
#include "meta/quests/daily_quest_manager.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_messages.h"
#include "player/profile/player_data_manager.h"
#include "server/server_manager.h"
#include "shop/membership/membership_manager.h"
#include "ui/popups/toast_manager.h"

namespace cb {
namespace {

constexpr float kToastDuration = 0.1f;

// Empty text counts as blank, since all_of holds on an empty range. The cast to unsigned char is
// needed because isspace is undefined for negative char values, which bytes of UTF-8 text can be.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

}  // namespace

// Each manager is looked up separately, so one that is absent leaves its own fields at their
// defaults and the send still goes out.
GuildManager::LocalProfileInfo GuildManager::ResolveLocalProfileInfo() {
    LocalProfileInfo info;
    if (auto player = Managers::Find<PlayerDataManager>()) {
        info.profileBorder = player->EquippedFrameIndex;
        info.profileIcon = player->EquippedIconIndex;
    }
    if (auto membership = Managers::Find<MembershipManager>())
        info.appliedPassType = membership->GetAppliedPassType();
    return info;
}

engine::DateTime GuildManager::GetNowUtc() { return NowUtcOrFallback(); }

// Counting also prunes. Stamps are appended in the order of sending, so the old ones sit at the
// front and the loop can stop at the first one inside the window. A stamp exactly at the threshold
// still counts.
int GuildManager::CountRecentSendsInWindow() {
    const engine::DateTime threshold = GetNowUtc().AddSeconds(-ChatSpamWindowSeconds);
    while (!_recentSendTimestamps.empty() && _recentSendTimestamps.front() < threshold)
        _recentSendTimestamps.pop_front();
    return static_cast<int>(_recentSendTimestamps.size());
}

// If the limit were 5 and 3 stamps were left in the window, this would give 2. The floor keeps the
// answer from going below zero.
int GuildManager::RemainingChatSendCount() {
    return std::max(0, ChatSpamMaxMessages - CountRecentSendsInWindow());
}

// The daily quests and the guild's own quests keep separate progress, so both are told, and either
// may be absent.
void GuildManager::NotifyDailyQuestChatSent() {
    if (auto daily = Managers::Find<DailyQuestManager>())
        daily->UpdateQuestProgress(EDailyQuestCondition::ClanChat, 1);
    if (_quest) _quest->IncrementProgress(EDailyQuestCondition::ClanChat, 1);
}

// The text is taken by value because the coroutine still needs it after suspending, when a
// caller's string may be gone. Nullopt covers blank text, the rate limit and a failed reply alike;
// only the rate limit shows a toast.
engine::Task<std::optional<GuildChatMessage>> GuildManager::SendChatAsync(std::string text) {
    if (!_serverManager || IsBlank(text)) co_return std::nullopt;
    if (CountRecentSendsInWindow() >= ChatSpamMaxMessages) {
        ToastManager::ShowToast(LocalizationManager::GetLocalizedText("clan_chat_rate_limit"), kToastDuration,
                                ToastType::Default);
        co_return std::nullopt;
    }
    const LocalProfileInfo profile = ResolveLocalProfileInfo();
    auto reply = co_await _serverManager->SendGuildChatAsync(text, profile.profileBorder, profile.profileIcon,
                                                             profile.appliedPassType);
    if (!reply || reply->hasError || !reply->data || !reply->data->chat) co_return std::nullopt;
    // Stamped only once the server has accepted the line, so a failed send uses up none of the
    // allowance.
    _recentSendTimestamps.push_back(GetNowUtc());
    GuildChatMessage line = GuildConvert::ToModel(*reply->data->chat);
    // Recording the id here keeps the next poll, which will probably bring the same line back,
    // from announcing it a second time.
    _seenChatIds.insert(line.Id);
    _chatCache.push_back(line);
    EventManager::Dispatch(GameEventType::GuildChatReceived, GuildChatReceivedMessage{line});
    NotifyDailyQuestChatSent();
    co_return line;
}

engine::Task<std::vector<GuildChatMessage>> GuildManager::GetChatListAsync(
    std::optional<int32_t> limit, std::optional<engine::DateTime> beforeCreatedAt) {
    std::vector<GuildChatMessage> page;
    if (!_serverManager) co_return page;
    // The server compares at tick precision: seven fraction digits.
    const std::string cursor =
        beforeCreatedAt
            ? *beforeCreatedAt->WithKind(engine::DateTimeKind::Utc).Format("yyyy-MM-dd'T'HH:mm:ss.fffffff'Z'")
            : std::string();
    auto reply = co_await _serverManager->GetGuildChatListAsync(limit, cursor);
    // The membership check stands first so that it sees every reply, including the failed ones
    // that the later tests turn away.
    if (HandleGuildNotJoinedIfNeeded(reply) || !reply || reply->hasError || !reply->data) co_return page;
    std::vector<GuildChatMessage> fresh;
    for (const GuildChatMessageDoc& doc : reply->data->chats) {
        GuildChatMessage line = GuildConvert::ToModel(doc);
        // The insert reports whether the id was new, which splits the page: all lines are
        // returned, but only first sightings are announced. The copy into fresh must come before
        // the line is moved into the page.
        if (_seenChatIds.insert(line.Id).second) fresh.push_back(line);
        page.push_back(std::move(line));
    }
    // Only a request without a cursor replaces the cache, so paging back through older lines
    // leaves the latest ones in place. The events wait until after this, so a listener that reads
    // the cache finds the new page.
    if (!beforeCreatedAt) _chatCache = page;
    for (const GuildChatMessage& line : fresh)
        EventManager::Dispatch(GameEventType::GuildChatReceived, GuildChatReceivedMessage{line});
    co_return page;
}

// True means the server accepted the message, even if its id had been seen already and no event
// goes out.
engine::Task<bool> GuildManager::SendDmAsync(std::string targetGamerId, std::string text) {
    if (!_serverManager || IsBlank(targetGamerId) || IsBlank(text)) co_return false;
    const LocalProfileInfo profile = ResolveLocalProfileInfo();
    auto reply = co_await _serverManager->SendGuildDmAsync(targetGamerId, text, profile.profileBorder,
                                                           profile.profileIcon, profile.appliedPassType);
    if (!reply || reply->hasError || !reply->data || !reply->data->chat) co_return false;
    GuildChatMessage dm = GuildConvert::ToModel(*reply->data->chat);
    if (_seenDmIds.insert(dm.Id).second)
        EventManager::Dispatch(GameEventType::GuildDmReceived, GuildDmReceivedMessage{dm});
    co_return true;
}

// Direct messages have their own set of seen ids, shared with SendDmAsync, so a message just sent
// is not announced again when the list is fetched.
engine::Task<std::vector<GuildChatMessage>> GuildManager::GetDmListAsync(std::optional<int32_t> limit) {
    std::vector<GuildChatMessage> dms;
    if (!_serverManager) co_return dms;
    auto reply = co_await _serverManager->GetGuildDmListAsync(limit);
    if (!reply || reply->hasError || !reply->data) co_return dms;
    for (const GuildChatMessageDoc& doc : reply->data->dms) {
        GuildChatMessage dm = GuildConvert::ToModel(doc);
        if (_seenDmIds.insert(dm.Id).second)
            EventManager::Dispatch(GameEventType::GuildDmReceived, GuildDmReceivedMessage{dm});
        dms.push_back(std::move(dm));
    }
    co_return dms;
}

// The flag keeps a second loop from starting beside a running one. Each start gets its own cancel
// source, and the loop runs detached until its token, the flag or the guild ends it.
void GuildManager::StartChatPolling() {
    if (_isChatPolling || !HasGuild()) return;
    if (_chatPollCts) _chatPollCts->Cancel();
    _chatPollCts = std::make_unique<engine::CancelSource>();
    _isChatPolling = true;
    ChatPollLoopAsync(_chatPollCts->Token()).Forget();
}

// Cancelling wakes the loop from its wait, and clearing the flag lets StartChatPolling run again.
void GuildManager::StopChatPolling() {
    _isChatPolling = false;
    if (_chatPollCts) _chatPollCts->Cancel();
    _chatPollCts.reset();
}

engine::Task<> GuildManager::ChatPollLoopAsync(engine::CancelToken token) {
    try {
        // The token is tested besides the flag because a stop followed by a quick start sets the
        // flag again; only the token then tells the old loop that it is over.
        while (!token.IsCancelled() && _isChatPolling && HasGuild()) {
            // Remembered from before the fetch, so that a panel opened during the request is
            // noticed too.
            const bool wasExpanded = _isChatPanelExpanded;
            co_await GetChatListAsync(wasExpanded ? ChatPollFetchLimit : ChatPollPreviewLimit, std::nullopt);
            const int target =
                _isChatPanelExpanded ? ChatPollIntervalExpandedMs : ChatPollIntervalCollapsedMs;
            // The wait is cut into slices so that an opening panel is noticed within one slice.
            // With a target of 2500 and a slice of 1000, it would wait 1000, 1000 and then 500.
            for (int waited = 0; waited < target;) {
                const int slice = std::min(ChatPollSliceMs, target - waited);
                co_await engine::RealDelayMs(slice, token);
                waited += slice;
                // A panel opened meanwhile gets a full page at once.
                if (!wasExpanded && _isChatPanelExpanded) break;
            }
        }
    } catch (const engine::TaskCanceled&) {
    }
}

// Polling stops first, so that the loop does not go on to another fetch over the emptied state.
// With the seen ids gone, lines fetched later are announced as new, and the send allowance is full
// again.
void GuildManager::ResetChatState() {
    StopChatPolling();
    _recentSendTimestamps.clear();
    _seenChatIds.clear();
    _seenDmIds.clear();
    _chatCache.clear();
    _selfPendingClaimGiftIdxs.clear();
    _isChatPanelExpanded = false;
}

}  // namespace cb
