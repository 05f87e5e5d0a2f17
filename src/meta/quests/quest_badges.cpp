/*
 * Keeps the quest badge nodes in step with the quest managers. CheckAll recomputes the four groups
 * from the managers' present state, while Wire connects game events whose handlers either rerun
 * one of those checks or set a node straight from what the event means. No progress is cached
 * here: it is read from the managers each time. When a manager cannot be found, its check returns
 * before touching a node, so the node keeps its last state.
 */
#include "meta/quests/quest_badges.h"

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/events/event_wiring.h"
#include "core/managers/managers.h"
#include "meta/quests/continue/contents_continue_manager.h"
#include "meta/quests/daily_quest_manager.h"
#include "meta/quests/guide_quest_manager.h"
#include "meta/quests/training/newbie_training_manager.h"

namespace cb {

namespace {

const FeatureBadgesRegistration<QuestBadges> kQuestBadges("Quests");

constexpr std::string_view kGuideQuestNode = "Lobby.Quest.Guide";
constexpr const char* kDailyQuestNode = "Lobby.Quest.Daily";
constexpr const char* kTrainingNode = "Lobby.NewbieTraining";
// Day nodes hang straight under the training root: day 3 becomes "Lobby.NewbieTraining.Day_3".
constexpr const char* kTrainingDayParent = "Lobby.NewbieTraining";
constexpr const char* kContentsContinueNode = "Lobby.ContentsContinue";

std::string TrainingDayNode(int32_t day) { return "Lobby.NewbieTraining.Day_" + std::to_string(day); }

bool HasUnclaimedQuest(NewbieTrainingManager& training, int32_t day) {
    for (const NewbieTrainingDataSO* row : training.GetQuestsByDay(day)) {
        const NewbieTrainingQuestProgress* entry = training.GetQuestProgress(row->index);
        // A row without a saved progress entry counts as not completed and is passed over.
        if (entry && entry->isCompleted && !entry->isRewardClaimed) return true;
    }
    return false;
}

// A premium reward counts only once the premium track is unlocked, because CanClaimMilestone tests
// that; until then it lights nothing.
bool HasUnclaimedMilestone(const NewbieTrainingManager& training) {
    for (const NewbieTrainingRewardDataSO& row : training.AllMilestones())
        if (training.CanClaimMilestone(row, NewbieTrainingManager::kFreeTrack) ||
            training.CanClaimMilestone(row, NewbieTrainingManager::kPremiumTrack))
            return true;
    return false;
}
}  // namespace

void QuestBadges::CheckAll() {
    CheckDailyQuestRewardAvailability();
    CheckGuideQuestCompletion();
    CheckNewbieTrainingRewardAvailability();
    CheckContentsContinueRewardAvailability();
}

// One list serves both directions: the flag is handed to each WireEvent call, so connecting and
// disconnecting always cover the same handlers.
void QuestBadges::Wire(bool subscribe) {
    using E = GameEventType;
    WireEvent<GuideQuestProgressEventData>(subscribe, E::GuideQuestProgressUpdated, this,
                                           &QuestBadges::OnGuideQuestProgress);
    WireEvent<GuideQuestProgressEventData>(subscribe, E::GuideQuestCompleted, this,
                                           &QuestBadges::OnGuideQuestChainOver);
    WireEvent(subscribe, E::GuideQuestRewardClaimed, this, &QuestBadges::OnGuideQuestRewardClaimed);
    WireEvent<DailyQuestCompletedEventData>(subscribe, E::DailyQuestCompleted, this,
                                            &QuestBadges::OnDailyQuestCompleted);
    WireEvent<DailyQuestRewardClaimedEventData>(subscribe, E::DailyQuestRewardClaimed, this,
                                                &QuestBadges::OnDailyQuestRewardClaimed);
    WireEvent(subscribe, E::NewbieTrainingProgressUpdated, this,
              &QuestBadges::CheckNewbieTrainingRewardAvailability);
    WireEvent<NewbieTrainingQuestEventData>(subscribe, E::NewbieTrainingQuestCompleted, this,
                                            &QuestBadges::OnNewbieTrainingQuestCompleted);
    WireEvent<NewbieTrainingMilestoneEventData>(subscribe, E::NewbieTrainingMilestoneClaimed, this,
                                                &QuestBadges::OnNewbieTrainingMilestoneClaimed);
    // A new day can open training quests that were finished early, so their check runs again at
    // the reset.
    WireEvent<TimeEventData>(subscribe, E::DailyReset, this, &QuestBadges::OnDailyReset);
    WireEvent<ContentsContinueClaimChangedEventData>(subscribe, E::ContentsContinueClaimChanged, this,
                                                     &QuestBadges::OnContentsContinueClaimChanged);
    WireEvent<PlayerLevelChangedData>(subscribe, E::PlayerLevelChanged, this,
                                      &QuestBadges::OnPlayerLevelChangedForRedDot);
}

// Lights the node without asking the manager, since one finished quest is enough. A claim goes
// through the full check instead, as other quests may still be waiting.
void QuestBadges::OnDailyQuestCompleted(const DailyQuestCompletedEventData&) {
    SetActive(kDailyQuestNode, true);
}

// Progress short of completion leaves the node alone; switching off is left to the claim, the end
// of the chain and the full check.
void QuestBadges::OnGuideQuestProgress(const GuideQuestProgressEventData& data) {
    if (data.IsCompleted) SetActive(std::string(kGuideQuestNode), true);
}

// The end of the chain comes with a payload marked completed, but nothing is left to claim.
void QuestBadges::OnGuideQuestChainOver(const GuideQuestProgressEventData&) {
    SetActive(std::string(kGuideQuestNode), false);
}

void QuestBadges::OnGuideQuestRewardClaimed() { SetActive(std::string(kGuideQuestNode), false); }

void QuestBadges::CheckGuideQuestCompletion() {
    auto guide = Managers::Find<GuideQuestManager>();
    if (!guide) return;
    const GuideQuestDataSO* quest = guide->CurrentActiveQuest();
    const int32_t required = quest ? quest->requiredValue : 0;
    // Reaching the value is enough: at 5 of 5 the badge lights, at 4 of 5 it goes dark. While no
    // guide quest is active it stays dark whatever the progress.
    SetActive(std::string(kGuideQuestNode),
              guide->IsGuideQuestActive() && guide->CurrentProgress() >= required);
}

void QuestBadges::CheckDailyQuestRewardAvailability() {
    auto daily = Managers::Find<DailyQuestManager>();
    if (!daily) return;
    // One claimable entry lights the node, and an empty list turns it off.
    bool claimable = false;
    for (const DailyQuestProgress& entry : daily->GetAllQuestProgress())
        claimable = claimable || entry.CanClaimReward();
    SetActive(kDailyQuestNode, claimable);
}

// A day's badge needs a completed, unclaimed quest of a day that has begun; the root also lights
// for a reached milestone still to take.
void QuestBadges::CheckNewbieTrainingRewardAvailability() {
    auto training = Managers::Find<NewbieTrainingManager>();
    if (!training) return;
    if (training->IsAllRewardsClaimed()) {
        SetActive(kTrainingNode, false);
        return;
    }
    const int32_t today = training->GetCurrentEventDay();
    bool anyDay = false;
    for (int32_t day : training->GetAvailableDays()) {
        // On day 2 a finished quest of day 3 stays dark; it lights when a later check finds today
        // at 3.
        const bool on = day <= today && HasUnclaimedQuest(*training, day);
        const std::string node = TrainingDayNode(day);
        // Days come from the quest table, so a node is created on first sight of its day, before
        // SetActive addresses it.
        if (!Tree().HasNode(node)) Tree().AddNode(node, node, kTrainingDayParent);
        SetActive(node, on);
        anyDay = anyDay || on;
    }
    // Milestones have no node of their own, so a claimable one shows on the root even when every
    // day is dark.
    SetActive(kTrainingNode, anyDay || HasUnclaimedMilestone(*training));
}

void QuestBadges::CheckContentsContinueRewardAvailability() {
    auto track = Managers::Find<ContentsContinueManager>();
    if (!track) return;
    SetActive(kContentsContinueNode, track->HasUnclaimedReward());
}

}  // namespace cb
