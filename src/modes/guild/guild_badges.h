// The guild badges: join requests, the free donation, the supply discount, missions and their
// progress tiers, and the raid rewards. The guild client's detailed state wins; the server's
// summary fills a badge only while that state is not loaded.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/object/ref.h"
#include "engine/tasks/task.h"
#include "ui/badges/feature_badges.h"

namespace cb {

class GuildManager;
struct ContentUnlockEventData;
struct GuildJoinedMessage;
struct GuildLeftMessage;
struct GuildUpdatedMessage;
struct GuildMemberJoinedMessage;
struct GuildLeaderChangedMessage;
struct GuildJoinTypeChangedMessage;
struct GuildDailyDonationChangedMessage;
struct GuildPendingJoinRequestCountChangedMessage;
struct GuildDiscountTodayChangedMessage;
struct GuildMainRedDotChangedMessage;
struct GuildRaidStatusUpdatedMessage;
struct ClanQuestProgressChangedMessage;
struct ClanQuestClaimedMessage;
struct ClanQuestExpChangedMessage;
struct ClanQuestProgressTierClaimedMessage;
struct ClanQuestStatusRefreshedMessage;

class GuildBadges : public FeatureBadges {
public:
    explicit GuildBadges(RedDotTree& tree);
    ~GuildBadges() override;

    // Every guild badge, or all but the raid's off while the guild is locked.
    void CheckAll() override;
    void Wire(bool subscribe) override;

    static bool IsGuildContentUnlocked();
    // Every guild badge but the raid's.
    void ClearGuildRedDots();
    void CheckMainRedDot();
    // Only an officer of a guild that approves joins is asked to look at requests.
    void CheckJoinRequests();
    void CheckMissions();
    void CheckDonation();
    void CheckSupplyDiscount();
    void CheckRaid();
    void DeactivateAllMissionDynamicNodes();

private:
    // What a raid refresh under way needs when it ends: the tree, gone with the set, and the count
    // of the times the raid badge was ended, so that a refresh from before then is dropped.
    struct RaidBadge {
        RedDotTree* tree = nullptr;
        uint64_t generation = 0;
    };
    static engine::Task<> RefreshRaidRedDotAsync(std::shared_ptr<RaidBadge> raid,
                                                 engine::Ref<GuildManager> guild);
    void SetRaidOff();

    void OnGuildStateChanged() {
        CheckMainRedDot();
        CheckJoinRequests();
        CheckDonation();
        CheckSupplyDiscount();
        CheckMissions();
        CheckRaid();
    }
    void OnGuildStateChanged(const GuildJoinedMessage&) { OnGuildStateChanged(); }
    void OnGuildStateChanged(const GuildUpdatedMessage&) { OnGuildStateChanged(); }
    void OnGuildStateChanged(const GuildLeaderChangedMessage&) { OnGuildStateChanged(); }
    void OnGuildStateChanged(const GuildJoinTypeChangedMessage&) { OnGuildStateChanged(); }
    void OnGuildStateChanged(const GuildMemberJoinedMessage&) { OnGuildStateChanged(); }
    void OnGuildLeft(const GuildLeftMessage&);
    void OnPendingJoinRequestCountChanged(const GuildPendingJoinRequestCountChangedMessage&) {
        CheckJoinRequests();
    }
    void OnDailyDonationChanged(const GuildDailyDonationChangedMessage&) { CheckDonation(); }
    void OnDiscountTodayChanged(const GuildDiscountTodayChangedMessage&) { CheckSupplyDiscount(); }
    void OnMainRedDotChanged(const GuildMainRedDotChangedMessage&) { CheckMainRedDot(); }
    void OnQuestRefreshed(const ClanQuestStatusRefreshedMessage&) { CheckMissions(); }
    void OnQuestProgressChanged(const ClanQuestProgressChangedMessage&) { CheckMissions(); }
    void OnQuestClaimed(const ClanQuestClaimedMessage&) { CheckMissions(); }
    void OnQuestTierClaimed(const ClanQuestProgressTierClaimedMessage&) { CheckMissions(); }
    void OnQuestExpChanged(const ClanQuestExpChangedMessage&) { CheckMissions(); }
    void OnRaidStatusUpdated(const GuildRaidStatusUpdatedMessage&) { CheckRaid(); }
    void OnContentUnlocked(const ContentUnlockEventData&) { CheckAll(); }

    std::shared_ptr<RaidBadge> _raid;
};

}  // namespace cb
