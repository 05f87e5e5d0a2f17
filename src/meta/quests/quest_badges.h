// The badges of the quests: the daily quests, the guide quest, the beginner training's days and
// milestones, and the contents-continue track. Each check sets its nodes on every run; a missing
// manager counts as nothing to do.
#pragma once
#include "ui/badges/feature_badges.h"

namespace cb {

struct ContentsContinueClaimChangedEventData;
struct DailyQuestCompletedEventData;
struct DailyQuestRewardClaimedEventData;
struct GuideQuestProgressEventData;
struct NewbieTrainingMilestoneEventData;
struct NewbieTrainingQuestEventData;
struct PlayerLevelChangedData;
struct TimeEventData;

class QuestBadges : public FeatureBadges {
public:
    using FeatureBadges::FeatureBadges;

    void CheckAll() override;
    void Wire(bool subscribe) override;

    void CheckDailyQuestRewardAvailability();
    // "Lobby.Quest.Guide": the active guide quest is done and waits for its claim.
    void CheckGuideQuestCompletion();
    void CheckNewbieTrainingRewardAvailability();
    void CheckContentsContinueRewardAvailability();

private:
    void OnDailyQuestCompleted(const DailyQuestCompletedEventData&);
    void OnDailyQuestRewardClaimed(const DailyQuestRewardClaimedEventData&) {
        CheckDailyQuestRewardAvailability();
    }
    void OnGuideQuestProgress(const GuideQuestProgressEventData& data);
    void OnGuideQuestRewardClaimed();
    void OnGuideQuestChainOver(const GuideQuestProgressEventData& data);
    void OnNewbieTrainingQuestCompleted(const NewbieTrainingQuestEventData&) {
        CheckNewbieTrainingRewardAvailability();
    }
    void OnNewbieTrainingMilestoneClaimed(const NewbieTrainingMilestoneEventData&) {
        CheckNewbieTrainingRewardAvailability();
    }
    void OnDailyReset(const TimeEventData&) { CheckNewbieTrainingRewardAvailability(); }
    void OnContentsContinueClaimChanged(const ContentsContinueClaimChangedEventData&) {
        CheckContentsContinueRewardAvailability();
    }
    void OnPlayerLevelChangedForRedDot(const PlayerLevelChangedData&) {
        CheckContentsContinueRewardAvailability();
    }
};

}  // namespace cb
