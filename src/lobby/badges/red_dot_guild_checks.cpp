// The guild badges: join requests, the free donation, the supply discount, missions and their
// progress tiers, and the raid rewards. The guild client's detailed state wins; the server's
// summary fills a badge only while that state is not loaded.
#include <set>

#include "core/events/event_manager.h"
#include "core/events/event_wiring.h"
#include "core/managers/managers.h"
#include "engine/values/composite_format.h"
#include "lobby/badges/guild_red_dot_keys.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/quests/content_unlock_manager.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_messages.h"

namespace cb {

namespace {

// Decides the guild badges from three sources: the content lock, the server's summary and the
// guild manager's loaded state. The full check applies the summary first and then the detailed
// checks, which overwrite it or leave it standing while their data is not loaded. Mission and tier
// nodes are added as the quest lists name them, and are found again by id prefix when they must go
// out. The raid badge can also be set by an asynchronous refresh, so a generation counter ties
// each refresh to the membership it started under.
constexpr const char* kJoinRequest = "Lobby.Guild.Hall.Manage.JoinRequest";
constexpr const char* kDonationFree = "Lobby.Guild.Mission.Donation.Free";
constexpr const char* kSupplyDiscount = "Lobby.Guild.Supply.Discount";
constexpr const char* kQuestAggregate = "Lobby.Guild.Mission.QuestAggregate";
constexpr const char* kProgressAggregate = "Lobby.Guild.Mission.ProgressAggregate";
constexpr const char* kRaid = "Lobby.Guild.Raid";
constexpr const char* kDonation = "Lobby.Guild.Mission.Donation";
// Compared with the donations made today: a count of 0 lights the badge, and 1 puts it out.
constexpr int32_t kFreeDonations = 1;

// A mission node's last segment is the quest id alone.
bool IsMissionQuestNode(const std::string& id, std::string_view prefix) {
    // An id equal to the prefix must fail here, because its empty tail would pass the digit test
    // below.
    if (id.size() <= prefix.size() || id.compare(0, prefix.size(), prefix) != 0) return false;
    // Tells quest nodes from named nodes under the same prefix: a tail of "17" matches, "Donation"
    // does not.
    return id.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

}  // namespace

bool RedDotManager::IsGuildContentUnlocked() {
    return ContentUnlockManager::IsUnlockedNow(EContentType::UI_Guild);
}

void RedDotManager::CheckGuildAvailability() {
    if (!IsGuildContentUnlocked()) {
        ClearGuildRedDots();
        return;
    }
    // The summary has to come first. For a member who cannot manage requests it may light the join
    // badge while the count is not loaded, and the next check then puts it out; in the reverse
    // order the badge would stay lit.
    CheckGuildMainRedDotAvailability();
    CheckGuildJoinRequestAvailability();
    CheckGuildMissionAvailability();
    CheckGuildDonationAvailability();
    CheckGuildSupplyDiscountAvailability();
    CheckGuildRaidAvailability();
}

// The raid badge is left to its own check.
void RedDotManager::ClearGuildRedDots() {
    for (const char* id : {kJoinRequest, kDonationFree, kSupplyDiscount, kQuestAggregate, kProgressAggregate})
        SetRedDotActive(id, false);
    // The mission nodes have ids made at run time, so they cannot be listed above and are looked
    // up in the tree.
    DeactivateAllGuildMissionDynamicNodes();
}

// The ids are collected first, so the tree does not change while it is walked.
void RedDotManager::DeactivateAllGuildMissionDynamicNodes() {
    // The closing dot keeps the mission node itself out of the match, along with any sibling whose
    // name merely begins with the same text.
    const std::string prefix = std::string(GuildRedDotKeys::Mission) + ".";
    std::vector<std::string> ids;
    // The donation pair is passed over, since it has a check of its own and must survive when only
    // the missions are switched off.
    for (const auto& [id, node] : _redDotNodes)
        if (id.starts_with(prefix) && id != kDonation && id != kDonationFree) ids.push_back(id);
    for (const std::string& id : ids) SetRedDotActive(id, false);
}

void RedDotManager::CheckGuildMainRedDotAvailability() {
    if (!IsGuildContentUnlocked()) {
        ClearGuildRedDots();
        return;
    }
    auto guild = Managers::Find<GuildManager>();
    const GuildMainRedDotResponse* summary = guild ? guild->CachedMainRedDot() : nullptr;
    // With no summary yet, the badges keep what they show.
    if (!summary) return;
    if (!guild->IsPendingJoinRequestCountLoaded()) SetRedDotActive(kJoinRequest, summary->join_request);
    if (!guild->IsDailyDonationLoaded()) SetRedDotActive(kDonationFree, summary->donation);
    GuildDiscountModule* discount = guild->Discount();
    if (!discount || !discount->CachedToday()) SetRedDotActive(kSupplyDiscount, summary->discount);
    GuildQuestModule* quest = guild->Quest();
    const bool questLoaded = quest && quest->IsStatusLoaded();
    // Unlike the fields above, these two are written even when the details are loaded: they go
    // off, because the single mission and tier nodes then carry the badge. With quest_mission set,
    // the aggregate is on before loading and off after it.
    SetRedDotActive(kQuestAggregate, !questLoaded && summary->quest_mission);
    SetRedDotActive(kProgressAggregate, !questLoaded && summary->quest_progress);
}

// Only an officer of a guild that approves joins is asked to look at requests.
void RedDotManager::CheckGuildJoinRequestAvailability() {
    auto guild = Managers::Find<GuildManager>();
    // Unlocked content without a manager means the answer is unknown, so the badge is left alone.
    // Locked content goes on to the last line and turns it off.
    if (IsGuildContentUnlocked() && !guild) return;
    const Guild* mine = guild && guild->HasGuild() ? guild->CachedMyGuild() : nullptr;
    if (IsGuildContentUnlocked() && mine && guild->CanManageJoinRequests() &&
        mine->JoinType == EGuildJoinType::APPROVAL) {
        // Until the count is loaded, an officer keeps the state that the summary gave.
        if (guild->IsPendingJoinRequestCountLoaded())
            SetRedDotActive(kJoinRequest, guild->CachedPendingJoinRequestCount() > 0);
        return;
    }
    SetRedDotActive(kJoinRequest, false);
}

void RedDotManager::CheckGuildDonationAvailability() {
    auto guild = Managers::Find<GuildManager>();
    if (IsGuildContentUnlocked() && !guild) return;
    // The line above has returned for a null manager when the content is unlocked, and the lock
    // test comes first here, so HasGuild is not reached on null.
    if (!IsGuildContentUnlocked() || !guild->HasGuild()) {
        SetRedDotActive(kDonationFree, false);
        return;
    }
    if (guild->IsDailyDonationLoaded())
        SetRedDotActive(kDonationFree, guild->CachedDailyDonationCount() < kFreeDonations);
}

void RedDotManager::CheckGuildSupplyDiscountAvailability() {
    auto guild = Managers::Find<GuildManager>();
    if (IsGuildContentUnlocked() && !guild) return;
    if (!IsGuildContentUnlocked() || !guild->HasGuild()) {
        SetRedDotActive(kSupplyDiscount, false);
        return;
    }
    GuildDiscountModule* discount = guild->Discount();
    // Without today's discount in the cache the badge stays with the summary's value.
    if (discount && discount->CachedToday())
        SetRedDotActive(kSupplyDiscount, !discount->HasParticipatedToday());
}

// Missions that dropped out of today's list are switched off, so yesterday's unclaimed one does not
// leave a badge that nothing can clear.
void RedDotManager::CheckGuildMissionAvailability() {
    if (!IsGuildContentUnlocked()) {
        DeactivateAllGuildMissionDynamicNodes();
        return;
    }
    auto guild = Managers::Find<GuildManager>();
    GuildQuestModule* quest = guild ? guild->Quest() : nullptr;
    if (!quest || !quest->IsStatusLoaded()) return;
    SetRedDotActive(kQuestAggregate, false);
    SetRedDotActive(kProgressAggregate, false);

    std::set<std::string> active;
    for (const ClanQuestDataData* row : quest->ActiveOrdered()) {
        if (!row) continue;
        const std::string id = GuildRedDotKeys::MissionQuest(row->questID);
        // Quest nodes are not among the essential ones, so the node must be added before its badge
        // is set. Adding an id that exists changes nothing, which lets this run on every check.
        AddNode(id, engine::Compose("미션 {0}", row->questID), std::string(GuildRedDotKeys::Mission));
        SetRedDotActive(id, quest->IsQuestCompleted(*row) && !quest->IsQuestClaimed(row->questID));
        active.insert(id);
    }
    const std::string prefix = std::string(GuildRedDotKeys::Mission) + ".";
    std::vector<std::string> dropped;
    // If the tree holds quests 3 and 7 and today's list is 7 and 9, only 3 is dropped. The ids are
    // gathered before any badge is set, as in the deactivation above.
    for (const auto& [id, node] : _redDotNodes)
        if (IsMissionQuestNode(id, prefix) && !active.contains(id)) dropped.push_back(id);
    for (const std::string& id : dropped) SetRedDotActive(id, false);

    const int32_t total = quest->TotalExp();
    for (const ClanQuestProgressDataData* tier : quest->ProgressOrdered()) {
        if (!tier) continue;
        const std::string id = GuildRedDotKeys::MissionProgress(tier->index);
        AddNode(id, engine::Compose("진척도 {0}", tier->index), std::string(GuildRedDotKeys::Mission));
        // The threshold is inclusive: with 50 tickets required, a total of 49 leaves the tier dark
        // and 50 lights it until it is claimed.
        SetRedDotActive(id, !quest->IsProgressTierClaimed(tier->index) && total >= tier->requiredTickets);
    }
}

void RedDotManager::CheckGuildRaidAvailability() {
    auto guild = Managers::Find<GuildManager>();
    if (!IsGuildContentUnlocked() || !guild || !guild->HasGuild()) {
        // Goes through the helper and not a plain switch-off, so that a refresh already under way
        // cannot light the badge afterwards.
        SetGuildRaidOff();
        return;
    }
    if (guild->IsRaidQuestStatusCached()) {
        SetRedDotActive(kRaid, guild->HasClaimableRaidQuest());
        return;
    }
    // Runs detached: this check returns at once, and the badge keeps its state until the refresh
    // ends.
    RefreshGuildRaidRedDotAsync(guild).Forget();
}

// A refresh that finishes after the player left the guild finds its generation gone and changes
// nothing.
engine::Task<> RedDotManager::RefreshGuildRaidRedDotAsync(engine::Ref<GuildManager> guild) {
    // Copied before the wait, to be compared after it. If 4 is copied and the player leaves
    // meanwhile, the counter is 5 and the result is discarded.
    const uint64_t generation = _guildRaidGeneration;
    bool fresh = false;
    try {
        fresh = co_await guild->EnsureRaidQuestStatusFreshAsync(false);
    } catch (const std::exception&) {
        // A failed request leaves the badge as it was; nobody awaits this task, so the exception
        // ends here.
        co_return;
    }
    if (!fresh || !guild || generation != _guildRaidGeneration) co_return;
    SetRedDotActive(kRaid, guild->HasClaimableRaidQuest());
}

void RedDotManager::SetGuildRaidOff() {
    // Makes every refresh started earlier stale.
    ++_guildRaidGeneration;
    SetRedDotActive(kRaid, false);
}

// Leaving also ends the raid badge and any refresh still on its way.
void RedDotManager::OnGuildLeftForRedDot(const GuildLeftMessage&) {
    ClearGuildRedDots();
    // Needed besides the call above, which does not touch the raid badge.
    SetGuildRaidOff();
}

// Subscribes, or removes the same subscriptions.
void RedDotManager::WireGuildEvents(bool subscribe) {
    using E = GameEventType;
    // Five messages with different payloads go to one handler name, so the payload type is spelled
    // out for each.
    WireEvent<GuildJoinedMessage>(subscribe, E::GuildJoined, this,
                                  &RedDotManager::OnGuildStateChangedForRedDot);
    WireEvent<GuildUpdatedMessage>(subscribe, E::GuildUpdated, this,
                                   &RedDotManager::OnGuildStateChangedForRedDot);
    WireEvent<GuildLeaderChangedMessage>(subscribe, E::GuildLeaderChanged, this,
                                         &RedDotManager::OnGuildStateChangedForRedDot);
    WireEvent<GuildJoinTypeChangedMessage>(subscribe, E::GuildJoinTypeChanged, this,
                                           &RedDotManager::OnGuildStateChangedForRedDot);
    WireEvent<GuildMemberJoinedMessage>(subscribe, E::GuildMemberJoined, this,
                                        &RedDotManager::OnGuildStateChangedForRedDot);
    WireEvent(subscribe, E::GuildLeft, this, &RedDotManager::OnGuildLeftForRedDot);
    WireEvent(subscribe, E::GuildPendingJoinRequestCountChanged, this,
              &RedDotManager::OnGuildPendingJoinRequestCountChanged);
    WireEvent(subscribe, E::GuildDailyDonationChanged, this, &RedDotManager::OnGuildDailyDonationChanged);
    WireEvent(subscribe, E::GuildDiscountTodayChanged, this, &RedDotManager::OnGuildDiscountTodayChanged);
    WireEvent(subscribe, E::GuildMainRedDotChanged, this, &RedDotManager::OnGuildMainRedDotChanged);
    WireEvent(subscribe, E::ClanQuestStatusRefreshed, this, &RedDotManager::OnGuildQuestRefreshed);
    WireEvent(subscribe, E::ClanQuestProgressChanged, this, &RedDotManager::OnGuildQuestProgressChanged);
    WireEvent(subscribe, E::ClanQuestClaimed, this, &RedDotManager::OnGuildQuestClaimed);
    WireEvent(subscribe, E::ClanQuestProgressTierClaimed, this, &RedDotManager::OnGuildQuestTierClaimed);
    WireEvent(subscribe, E::ClanQuestExpChanged, this, &RedDotManager::OnGuildQuestExpChanged);
    WireEvent(subscribe, E::GuildRaidStatusUpdated, this, &RedDotManager::OnGuildRaidStatusUpdated);
    // Not a guild event, but the checks here all depend on the content lock, so an unlock can
    // change their answers.
    WireEvent(subscribe, E::ContentUnlocked, this, &RedDotManager::OnContentUnlockedForGuildRedDot);
}

}  // namespace cb
