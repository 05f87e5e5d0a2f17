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

    void CheckAll() override { CheckGuildAvailability(); }
    // Every guild badge, or all but the raid's off while the guild is locked.
    void CheckGuildAvailability();
    void Wire(bool subscribe) override;

    static bool IsGuildContentUnlocked();
    // Every guild badge but the raid's.
    void ClearGuildRedDots();
    void CheckGuildMainRedDotAvailability();
    // Only an officer of a guild that approves joins is asked to look at requests.
    void CheckGuildJoinRequestAvailability();
    void CheckGuildMissionAvailability();
    void CheckGuildDonationAvailability();
    void CheckGuildSupplyDiscountAvailability();
    void CheckGuildRaidAvailability();
    void DeactivateAllGuildMissionDynamicNodes();

private:
    // What a raid refresh under way needs when it ends: the tree, gone with the set, and the count
    // of the times the raid badge was ended, so that a refresh from before then is dropped.
    struct RaidBadge {
        RedDotTree* tree = nullptr;
        uint64_t generation = 0;
    };
    static engine::Task<> RefreshGuildRaidRedDotAsync(std::shared_ptr<RaidBadge> raid,
                                                      engine::Ref<GuildManager> guild);
    void SetRaidOff();

    void OnGuildStateChangedForRedDot() {
        CheckGuildMainRedDotAvailability();
        CheckGuildJoinRequestAvailability();
        CheckGuildDonationAvailability();
        CheckGuildSupplyDiscountAvailability();
        CheckGuildMissionAvailability();
        CheckGuildRaidAvailability();
    }
    void OnGuildStateChangedForRedDot(const GuildJoinedMessage&) { OnGuildStateChangedForRedDot(); }
    void OnGuildStateChangedForRedDot(const GuildUpdatedMessage&) { OnGuildStateChangedForRedDot(); }
    void OnGuildStateChangedForRedDot(const GuildLeaderChangedMessage&) { OnGuildStateChangedForRedDot(); }
    void OnGuildStateChangedForRedDot(const GuildJoinTypeChangedMessage&) { OnGuildStateChangedForRedDot(); }
    void OnGuildStateChangedForRedDot(const GuildMemberJoinedMessage&) { OnGuildStateChangedForRedDot(); }
    void OnGuildLeftForRedDot(const GuildLeftMessage&);
    void OnGuildPendingJoinRequestCountChanged(const GuildPendingJoinRequestCountChangedMessage&) {
        CheckGuildJoinRequestAvailability();
    }
    void OnGuildDailyDonationChanged(const GuildDailyDonationChangedMessage&) {
        CheckGuildDonationAvailability();
    }
    void OnGuildDiscountTodayChanged(const GuildDiscountTodayChangedMessage&) {
        CheckGuildSupplyDiscountAvailability();
    }
    void OnGuildMainRedDotChanged(const GuildMainRedDotChangedMessage&) {
        CheckGuildMainRedDotAvailability();
    }
    void OnGuildQuestRefreshed(const ClanQuestStatusRefreshedMessage&) { CheckGuildMissionAvailability(); }
    void OnGuildQuestProgressChanged(const ClanQuestProgressChangedMessage&) {
        CheckGuildMissionAvailability();
    }
    void OnGuildQuestClaimed(const ClanQuestClaimedMessage&) { CheckGuildMissionAvailability(); }
    void OnGuildQuestTierClaimed(const ClanQuestProgressTierClaimedMessage&) {
        CheckGuildMissionAvailability();
    }
    void OnGuildQuestExpChanged(const ClanQuestExpChangedMessage&) { CheckGuildMissionAvailability(); }
    void OnGuildRaidStatusUpdated(const GuildRaidStatusUpdatedMessage&) { CheckGuildRaidAvailability(); }
    void OnContentUnlockedForGuildRedDot(const ContentUnlockEventData&) { CheckGuildAvailability(); }

    std::shared_ptr<RaidBadge> _raid;
};

}  // namespace cb
