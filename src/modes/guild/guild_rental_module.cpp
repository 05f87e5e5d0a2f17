/*
 * Keeps the list of minions that guild members lend and the player's choice among them. Freshness
 * checks reuse the list within the guild's time limit and otherwise fetch it from the server. A
 * confirmed rental starts a new fetch and passes the changed guild document on to GuildManager.
 * The choice is separate from the list: a refresh leaves it alone, and it lasts until
 * ClearSelection or another choice.
 */
#include "modes/guild/guild_rental_module.h"

#include "modes/guild/guild_manager.h"
#include "server/server_manager.h"

namespace cb {

void GuildRentalModule::Cleanup() {
    _cachedListing.reset();
    ClearSelection();
    _lastRefreshUtc = engine::DateTime::MinValue();
}

bool GuildRentalModule::IsCacheFresh() const {
    return _cachedListing && GuildManager::IsWithinTtl(_lastRefreshUtc);
}

engine::Task<bool> GuildRentalModule::EnsureFreshAsync(bool skipQueueWait) {
    if (IsCacheFresh()) co_return true;
    co_return co_await RefreshCandidatesAsync({}, skipQueueWait);
}

// A failure returns false and keeps the old list with its old stamp, so a stale list is fetched
// again at the next check.
engine::Task<bool> GuildRentalModule::RefreshCandidatesAsync(std::vector<std::string> excludeGamerIds,
                                                             bool skipQueueWait) {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return false;
    auto reply = co_await server->ListGuildRentalCandidatesAsync(excludeGamerIds, skipQueueWait);
    if (!reply || reply->hasError || !reply->data) co_return false;
    _cachedListing = *reply->data;
    _lastRefreshUtc = GuildManager::NowUtcOrFallback();
    co_return true;
}

// Stores a copy, so the choice survives a new list. A candidate without an id is ignored and the
// earlier choice stays.
void GuildRentalModule::SelectLender(const GuildRentalCandidateDoc& candidate) {
    if (candidate.gamerId.empty()) return;
    _selectedCandidate = candidate;
    _selectedLenderGamerId = candidate.gamerId;
}

void GuildRentalModule::ClearSelection() {
    _selectedCandidate.reset();
    _selectedLenderGamerId.reset();
}

// The reply goes back in every case, and the list refresh is not waited for. The selection is not
// cleared here.
engine::Task<ServerReply<GuildRentalConfirmResponse>> GuildRentalModule::ConfirmAsync(
    std::string lenderGamerId) {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return ErrorReply<GuildRentalConfirmResponse>(GuildManager::kNotReadyMessage);
    auto reply = co_await server->ConfirmGuildRentalAsync(lenderGamerId);
    if (reply && !reply->hasError && reply->data) {
        // The count and the candidates' flags follow the rental.
        RefreshCandidatesAsync({}, false).Forget();
        if (auto guild = Managers::Find<GuildManager>())
            guild->ApplyGuildDocFromResponse(reply->data->guild, reply->data->leveledUp);
    }
    co_return reply;
}

// True means only that the server answered without an error; nothing is stored locally.
engine::Task<bool> GuildRentalModule::SyncMyMinionInfoAsync(
    bool hasMinion, int64_t minionCombatPower, std::vector<GuildRentalMinionLoadoutEntry> minions) {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return false;
    auto reply = co_await server->SetMyGuildMinionInfoAsync(hasMinion, minionCombatPower, minions);
    co_return reply && !reply->hasError;
}

}  // namespace cb
