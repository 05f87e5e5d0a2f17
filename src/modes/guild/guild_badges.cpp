/*
 * Turns cached guild state into red dots on the badge tree. CheckAll and the events subscribed in
 * Wire lead to the Check methods, which read GuildManager and its modules and switch nodes by id.
 * Two sources write the same nodes: the summary speaks for a badge whose detail is not loaded, and
 * the detailed check takes over once it is. The raid works differently, since its answer may need
 * an asynchronous refresh; its state sits in a RaidBadge shared with that coroutine, where a
 * generation count voids results that come too late.
 */
#include <memory>
#include <set>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/events/event_wiring.h"
#include "core/managers/managers.h"
#include "engine/values/composite_format.h"
#include "meta/quests/content_unlock_manager.h"
#include "modes/guild/guild_badges.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_messages.h"
#include "modes/guild/guild_red_dot_keys.h"

namespace cb {

namespace {

constexpr const char* kJoinRequest = "Lobby.Guild.Hall.Manage.JoinRequest";
constexpr const char* kDonationFree = "Lobby.Guild.Mission.Donation.Free";
constexpr const char* kSupplyDiscount = "Lobby.Guild.Supply.Discount";
constexpr const char* kQuestAggregate = "Lobby.Guild.Mission.QuestAggregate";
constexpr const char* kProgressAggregate = "Lobby.Guild.Mission.ProgressAggregate";
constexpr const char* kRaid = "Lobby.Guild.Raid";
constexpr const char* kDonation = "Lobby.Guild.Mission.Donation";
// The donation badge is lit while the day's count is below this: on at 0, off from 1.
constexpr int32_t kFreeDonations = 1;

// A mission node's last segment is the quest id alone.
bool IsMissionQuestNode(const std::string& id, std::string_view prefix) {
    // The id must be longer than the prefix, because an empty tail would pass the digit test. With
    // the prefix "M.", "M.12" matches, "M." fails on length and "M.Donation" fails at the D.
    if (id.size() <= prefix.size() || id.compare(0, prefix.size(), prefix) != 0) return false;
    return id.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

const FeatureBadgesRegistration<GuildBadges> kGuildBadges("Guild");

}  // namespace

// The RaidBadge is shared because a raid refresh can still hold it after this object is destroyed.
GuildBadges::GuildBadges(RedDotTree& tree)
    : FeatureBadges(tree), _raid(std::make_shared<RaidBadge>(RaidBadge{&tree})) {}

// Clearing the pointer tells a refresh still under way that the tree may no longer be used; the
// shared block itself lives until that refresh lets go of it.
GuildBadges::~GuildBadges() { _raid->tree = nullptr; }

bool GuildBadges::IsGuildContentUnlocked() {
    return ContentUnlockManager::IsUnlockedNow(EContentType::UI_Guild);
}

void GuildBadges::CheckGuildAvailability() {
    if (!IsGuildContentUnlocked()) {
        ClearGuildRedDots();
        return;
    }
    // The summary goes first because it does not ask about membership or rank, and the checks
    // after it put out what does not apply. If the summary reports join requests to a player who
    // cannot manage them, the node is switched on here and off again by the next call.
    CheckGuildMainRedDotAvailability();
    CheckGuildJoinRequestAvailability();
    CheckGuildMissionAvailability();
    CheckGuildDonationAvailability();
    CheckGuildSupplyDiscountAvailability();
    CheckGuildRaidAvailability();
}

// The raid badge is left to its own check.
void GuildBadges::ClearGuildRedDots() {
    // The free donation has to be named in this list, because the pass over the mission nodes
    // below skips it.
    for (const char* id : {kJoinRequest, kDonationFree, kSupplyDiscount, kQuestAggregate, kProgressAggregate})
        SetActive(id, false);
    DeactivateAllGuildMissionDynamicNodes();
}

// The ids are collected first, so the tree does not change while it is walked.
void GuildBadges::DeactivateAllGuildMissionDynamicNodes() {
    // The trailing dot leaves out the Mission node itself and any sibling whose name merely starts
    // the same way.
    const std::string prefix = std::string(GuildRedDotKeys::Mission) + ".";
    std::vector<std::string> ids;
    // Both donation ids are passed over, since donations have their own check and should not go
    // dark with the missions.
    for (const auto& [id, node] : Tree().GetAllNodes())
        if (id.starts_with(prefix) && id != kDonation && id != kDonationFree) ids.push_back(id);
    for (const std::string& id : ids) SetActive(id, false);
}

void GuildBadges::CheckGuildMainRedDotAvailability() {
    if (!IsGuildContentUnlocked()) {
        ClearGuildRedDots();
        return;
    }
    auto guild = Managers::Find<GuildManager>();
    const GuildMainRedDotResponse* summary = guild ? guild->CachedMainRedDot() : nullptr;
    // Without a summary nothing is known, so the badges keep what they show.
    if (!summary) return;
    if (!guild->IsPendingJoinRequestCountLoaded()) SetActive(kJoinRequest, summary->join_request);
    if (!guild->IsDailyDonationLoaded()) SetActive(kDonationFree, summary->donation);
    GuildDiscountModule* discount = guild->Discount();
    // A missing discount module counts as not loaded, so the summary decides then too.
    if (!discount || !discount->CachedToday()) SetActive(kSupplyDiscount, summary->discount);
    GuildQuestModule* quest = guild->Quest();
    const bool questLoaded = quest && quest->IsStatusLoaded();
    // The aggregates stand in for the single mission and tier nodes. Unlike the three badges above
    // they are written in both cases: once the quest status is loaded they go off, so an old
    // summary cannot keep them lit after the last reward is claimed.
    SetActive(kQuestAggregate, !questLoaded && summary->quest_mission);
    SetActive(kProgressAggregate, !questLoaded && summary->quest_progress);
}

// Only an officer of a guild that approves joins is asked to look at requests.
void GuildBadges::CheckGuildJoinRequestAvailability() {
    auto guild = Managers::Find<GuildManager>();
    // Unlocked content without a manager means the state is unknown, and the badge stays as it is.
    // Locked content goes on and puts the badge out even with no manager. The donation and
    // discount checks follow the same pattern.
    if (IsGuildContentUnlocked() && !guild) return;
    const Guild* mine = guild && guild->HasGuild() ? guild->CachedMyGuild() : nullptr;
    if (IsGuildContentUnlocked() && mine && guild->CanManageJoinRequests() &&
        mine->JoinType == EGuildJoinType::APPROVAL) {
        // An officer whose request count is not loaded yet keeps the present badge, which the
        // summary may have set.
        if (guild->IsPendingJoinRequestCountLoaded())
            SetActive(kJoinRequest, guild->CachedPendingJoinRequestCount() > 0);
        return;
    }
    SetActive(kJoinRequest, false);
}

void GuildBadges::CheckGuildDonationAvailability() {
    auto guild = Managers::Find<GuildManager>();
    if (IsGuildContentUnlocked() && !guild) return;
    // guild can be null here only while the content is locked, and then the || stops before
    // HasGuild is called.
    if (!IsGuildContentUnlocked() || !guild->HasGuild()) {
        SetActive(kDonationFree, false);
        return;
    }
    if (guild->IsDailyDonationLoaded())
        SetActive(kDonationFree, guild->CachedDailyDonationCount() < kFreeDonations);
}

void GuildBadges::CheckGuildSupplyDiscountAvailability() {
    auto guild = Managers::Find<GuildManager>();
    if (IsGuildContentUnlocked() && !guild) return;
    if (!IsGuildContentUnlocked() || !guild->HasGuild()) {
        SetActive(kSupplyDiscount, false);
        return;
    }
    GuildDiscountModule* discount = guild->Discount();
    // Until today's discount is cached, the badge keeps its last value, which may be the
    // summary's.
    if (discount && discount->CachedToday()) SetActive(kSupplyDiscount, !discount->HasParticipatedToday());
}

// Missions that dropped out of today's list are switched off, so yesterday's unclaimed one does not
// leave a badge that nothing can clear.
void GuildBadges::CheckGuildMissionAvailability() {
    if (!IsGuildContentUnlocked()) {
        DeactivateAllGuildMissionDynamicNodes();
        return;
    }
    auto guild = Managers::Find<GuildManager>();
    GuildQuestModule* quest = guild ? guild->Quest() : nullptr;
    // With no loaded status the aggregates stay in charge; past this line the nodes for single
    // missions and tiers replace them.
    if (!quest || !quest->IsStatusLoaded()) return;
    SetActive(kQuestAggregate, false);
    SetActive(kProgressAggregate, false);

    std::set<std::string> active;
    for (const ClanQuestDataData* row : quest->ActiveOrdered()) {
        if (!row) continue;
        const std::string id = GuildRedDotKeys::MissionQuest(row->questID);
        // This runs on each check, also for missions already in the tree, so AddNode has to accept
        // an id it knows. The node must exist before SetActive switches it.
        Tree().AddNode(id, engine::Compose("미션 {0}", row->questID), std::string(GuildRedDotKeys::Mission));
        // A mission is lit only between its completion and its claim.
        SetActive(id, quest->IsQuestCompleted(*row) && !quest->IsQuestClaimed(row->questID));
        active.insert(id);
    }
    const std::string prefix = std::string(GuildRedDotKeys::Mission) + ".";
    std::vector<std::string> dropped;
    // With missions 1 and 3 active and nodes 1, 2 and 3 in the tree, only 2 is switched off. The
    // digits test keeps other nodes under the prefix, such as the donation, out of this sweep,
    // since they are not in the active set. The ids are gathered before any change, as in the
    // method above.
    for (const auto& [id, node] : Tree().GetAllNodes())
        if (IsMissionQuestNode(id, prefix) && !active.contains(id)) dropped.push_back(id);
    for (const std::string& id : dropped) SetActive(id, false);

    // Tiers are all measured against one total, and reaching the exact requirement counts: at a
    // total of 30, unclaimed tiers needing 10 and 30 are lit and one needing 50 is not.
    const int32_t total = quest->TotalExp();
    for (const ClanQuestProgressDataData* tier : quest->ProgressOrdered()) {
        if (!tier) continue;
        const std::string id = GuildRedDotKeys::MissionProgress(tier->index);
        Tree().AddNode(id, engine::Compose("진척도 {0}", tier->index), std::string(GuildRedDotKeys::Mission));
        SetActive(id, !quest->IsProgressTierClaimed(tier->index) && total >= tier->requiredTickets);
    }
}

void GuildBadges::CheckGuildRaidAvailability() {
    auto guild = Managers::Find<GuildManager>();
    // Here a missing manager also puts the badge out. It goes through SetRaidOff, so that a
    // refresh already under way cannot light it again afterwards.
    if (!IsGuildContentUnlocked() || !guild || !guild->HasGuild()) {
        SetRaidOff();
        return;
    }
    if (guild->IsRaidQuestStatusCached()) {
        SetActive(kRaid, guild->HasClaimableRaidQuest());
        return;
    }
    // The badge keeps its state while the refresh runs. Nobody awaits the task, so it is given the
    // shared _raid and not this object.
    RefreshGuildRaidRedDotAsync(_raid, guild).Forget();
}

// A refresh that finishes after the player left the guild finds its generation gone, and one that
// outlives the badge tree finds no tree; either changes nothing.
engine::Task<> GuildBadges::RefreshGuildRaidRedDotAsync(std::shared_ptr<RaidBadge> raid,
                                                        engine::Ref<GuildManager> guild) {
    // If a refresh starts at generation 4 and the player leaves meanwhile, the count is 5 when it
    // returns; the two differ and the result is dropped.
    const uint64_t generation = raid->generation;
    bool fresh = false;
    try {
        fresh = co_await guild->EnsureRaidQuestStatusFreshAsync(false);
    } catch (const std::exception&) {
        // A failed refresh leaves the badge as it was.
        co_return;
    }
    if (!raid->tree || !fresh || !guild || generation != raid->generation) co_return;
    raid->tree->SetRedDotActive(kRaid, guild->HasClaimableRaidQuest());
}

void GuildBadges::SetRaidOff() {
    ++_raid->generation;
    SetActive(kRaid, false);
}

// Leaving also ends the raid badge and any refresh still on its way.
void GuildBadges::OnGuildLeftForRedDot(const GuildLeftMessage&) {
    ClearGuildRedDots();
    SetRaidOff();
}

// Subscribes, or removes the same subscriptions.
void GuildBadges::Wire(bool subscribe) {
    using E = GameEventType;
    // The message type is spelled out for these five because the handler is overloaded, and the
    // type selects the overload. The handlers further down have one signature each, so it can be
    // deduced.
    WireEvent<GuildJoinedMessage>(subscribe, E::GuildJoined, this,
                                  &GuildBadges::OnGuildStateChangedForRedDot);
    WireEvent<GuildUpdatedMessage>(subscribe, E::GuildUpdated, this,
                                   &GuildBadges::OnGuildStateChangedForRedDot);
    WireEvent<GuildLeaderChangedMessage>(subscribe, E::GuildLeaderChanged, this,
                                         &GuildBadges::OnGuildStateChangedForRedDot);
    WireEvent<GuildJoinTypeChangedMessage>(subscribe, E::GuildJoinTypeChanged, this,
                                           &GuildBadges::OnGuildStateChangedForRedDot);
    WireEvent<GuildMemberJoinedMessage>(subscribe, E::GuildMemberJoined, this,
                                        &GuildBadges::OnGuildStateChangedForRedDot);
    // Leaving has its own handler, which clears outright and does not depend on whether
    // GuildManager has already dropped the guild.
    WireEvent(subscribe, E::GuildLeft, this, &GuildBadges::OnGuildLeftForRedDot);
    WireEvent(subscribe, E::GuildPendingJoinRequestCountChanged, this,
              &GuildBadges::OnGuildPendingJoinRequestCountChanged);
    WireEvent(subscribe, E::GuildDailyDonationChanged, this, &GuildBadges::OnGuildDailyDonationChanged);
    WireEvent(subscribe, E::GuildDiscountTodayChanged, this, &GuildBadges::OnGuildDiscountTodayChanged);
    WireEvent(subscribe, E::GuildMainRedDotChanged, this, &GuildBadges::OnGuildMainRedDotChanged);
    WireEvent(subscribe, E::ClanQuestStatusRefreshed, this, &GuildBadges::OnGuildQuestRefreshed);
    WireEvent(subscribe, E::ClanQuestProgressChanged, this, &GuildBadges::OnGuildQuestProgressChanged);
    WireEvent(subscribe, E::ClanQuestClaimed, this, &GuildBadges::OnGuildQuestClaimed);
    WireEvent(subscribe, E::ClanQuestProgressTierClaimed, this, &GuildBadges::OnGuildQuestTierClaimed);
    WireEvent(subscribe, E::ClanQuestExpChanged, this, &GuildBadges::OnGuildQuestExpChanged);
    WireEvent(subscribe, E::GuildRaidStatusUpdated, this, &GuildBadges::OnGuildRaidStatusUpdated);
    // The payload is not read, so unlocking any content rechecks all the guild badges.
    WireEvent(subscribe, E::ContentUnlocked, this, &GuildBadges::OnContentUnlockedForGuildRedDot);
}

}  // namespace cb
