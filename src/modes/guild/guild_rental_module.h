// Minion rental between members: the day's candidates with the rental count and limit, the lender
// the player selected for his next stage, the confirmation and the player's own line-up.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/object/object.h"
#include "engine/tasks/task.h"
#include "engine/values/date_time.h"
#include "server/server_response.h"
#include "server/services/guild_records.h"

namespace cb {

// Loads nothing on its own: Initialize is empty, and the getters answer from the last list
// fetched. Callers should await EnsureFreshAsync before relying on the counts.
class GuildRentalModule : public engine::Object {
public:
    // Stands in for the server's limit until a list has arrived.
    static constexpr int32_t kDefaultRentalLimit = 3;

    void Initialize() {}
    void Cleanup();
    const std::optional<GuildRentalListCandidatesResponse>& CachedListing() const { return _cachedListing; }
    // Zero before the first list, so together with the default limit CanRent is true until the
    // server says otherwise.
    int32_t RentalCount() const { return _cachedListing ? _cachedListing->rental_count : 0; }
    int32_t RentalLimit() const {
        return _cachedListing ? _cachedListing->rental_limit : kDefaultRentalLimit;
    }
    // Never negative: a limit of 3 with 1 rental leaves 2, and 4 rentals against a limit of 3
    // leave 0.
    int32_t RentalRemaining() const { return std::max(0, RentalLimit() - RentalCount()); }
    bool CanRent() const { return RentalRemaining() > 0; }
    bool HasSelectedLender() const { return _selectedLenderGamerId && !_selectedLenderGamerId->empty(); }
    std::string SelectedLenderGamerId() const { return _selectedLenderGamerId.value_or(std::string()); }
    const std::optional<GuildRentalCandidateDoc>& SelectedCandidate() const { return _selectedCandidate; }
    bool IsCacheFresh() const;
    engine::Task<bool> EnsureFreshAsync(bool skipQueueWait);
    engine::Task<bool> RefreshCandidatesAsync(std::vector<std::string> excludeGamerIds, bool skipQueueWait);
    void SelectLender(const GuildRentalCandidateDoc& candidate);
    void ClearSelection();
    engine::Task<ServerReply<GuildRentalConfirmResponse>> ConfirmAsync(std::string lenderGamerId);
    engine::Task<bool> SyncMyMinionInfoAsync(bool hasMinion, int64_t minionCombatPower,
                                             std::vector<GuildRentalMinionLoadoutEntry> minions);

private:
    // Empty until the first successful fetch and after Cleanup.
    std::optional<GuildRentalListCandidatesResponse> _cachedListing;
    // Set and cleared together with _selectedCandidate, whose gamerId it repeats.
    std::optional<std::string> _selectedLenderGamerId;
    std::optional<GuildRentalCandidateDoc> _selectedCandidate;
    // Has a meaning only together with _cachedListing; IsCacheFresh tests both.
    engine::DateTime _lastRefreshUtc;
};

}  // namespace cb
