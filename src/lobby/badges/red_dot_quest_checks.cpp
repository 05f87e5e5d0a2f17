// The badges of the daily quests, the beginner training and the contents-continue track.
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/events/event_wiring.h"
#include "core/managers/managers.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/quests/continue/contents_continue_manager.h"
#include "meta/quests/daily_quest_manager.h"
#include "meta/quests/training/newbie_training_manager.h"

namespace cb {

namespace {
constexpr const char* kDailyQuestNode = "Lobby.Quest.Daily";
constexpr const char* kTrainingNode = "Lobby.NewbieTraining";
// The same id as kTrainingNode: the root badge is also the parent of the day nodes, so a change of
// a day can recompute it.
constexpr const char* kTrainingDayParent = "Lobby.NewbieTraining";
constexpr const char* kContentsContinueNode = "Lobby.ContentsContinue";

// Day 3 gives "Lobby.NewbieTraining.Day_3".
std::string TrainingDayNode(int32_t day) { return "Lobby.NewbieTraining.Day_" + std::to_string(day); }

// A quest without a progress entry counts as not completed. A day with no quests gives false.
bool HasUnclaimedQuest(NewbieTrainingManager& training, int32_t day) {
    for (const NewbieTrainingDataSO* row : training.GetQuestsByDay(day)) {
        const NewbieTrainingQuestProgress* entry = training.GetQuestProgress(row->index);
        if (entry && entry->isCompleted && !entry->isRewardClaimed) return true;
    }
    return false;
}

// Either track is enough: a milestone claimable only on the premium track still lights the badge.
bool HasUnclaimedMilestone(const NewbieTrainingManager& training) {
    for (const NewbieTrainingRewardDataSO& row : training.AllMilestones())
        if (training.CanClaimMilestone(row, NewbieTrainingManager::kFreeTrack) ||
            training.CanClaimMilestone(row, NewbieTrainingManager::kPremiumTrack))
            return true;
    return false;
}
}  // namespace

void RedDotManager::WireQuestEvents(bool subscribe) {
    using E = GameEventType;
    WireEvent<DailyQuestCompletedEventData>(subscribe, E::DailyQuestCompleted, this,
                                            &RedDotManager::OnDailyQuestCompleted);
    WireEvent<DailyQuestRewardClaimedEventData>(subscribe, E::DailyQuestRewardClaimed, this,
                                                &RedDotManager::OnDailyQuestRewardClaimed);
    // This event carries no payload to its handler, so it is wired straight to the full check.
    WireEvent(subscribe, E::NewbieTrainingProgressUpdated, this,
              &RedDotManager::CheckNewbieTrainingRewardAvailability);
    WireEvent<NewbieTrainingQuestEventData>(subscribe, E::NewbieTrainingQuestCompleted, this,
                                            &RedDotManager::OnNewbieTrainingQuestCompleted);
    WireEvent<NewbieTrainingMilestoneEventData>(subscribe, E::NewbieTrainingMilestoneClaimed, this,
                                                &RedDotManager::OnNewbieTrainingMilestoneClaimed);
    WireEvent<TimeEventData>(subscribe, E::DailyReset, this, &RedDotManager::OnDailyReset);
    WireEvent<ContentsContinueClaimChangedEventData>(subscribe, E::ContentsContinueClaimChanged, this,
                                                     &RedDotManager::OnContentsContinueClaimChanged);
    WireEvent<PlayerLevelChangedData>(subscribe, E::PlayerLevelChanged, this,
                                      &RedDotManager::OnPlayerLevelChangedForRedDot);
}

// An empty quest list turns the badge off, while a missing manager leaves it as it was. Once one
// entry is claimable, the remaining ones are no longer asked.
void RedDotManager::CheckDailyQuestRewardAvailability() {
    auto daily = Managers::Find<DailyQuestManager>();
    if (!daily) return;
    bool claimable = false;
    for (const DailyQuestProgress& entry : daily->GetAllQuestProgress())
        claimable = claimable || entry.CanClaimReward();
    SetRedDotActive(kDailyQuestNode, claimable);
}

// A day's badge needs a completed, unclaimed quest of a day that has begun; the root also lights
// for a reached milestone still to take.
void RedDotManager::CheckNewbieTrainingRewardAvailability() {
    auto training = Managers::Find<NewbieTrainingManager>();
    if (!training) return;
    // With every reward taken the root goes dark at once, without walking the days or the
    // milestones.
    if (training->IsAllRewardsClaimed()) {
        SetRedDotActive(kTrainingNode, false);
        return;
    }
    const int32_t today = training->GetCurrentEventDay();
    bool anyDay = false;
    for (int32_t day : training->GetAvailableDays()) {
        // Later days get a node too, but a dark one: when today is 3, day 4 is off without its
        // quests being looked at.
        const bool on = day <= today && HasUnclaimedQuest(*training, day);
        const std::string node = TrainingDayNode(day);
        // Day nodes are made the first time their day is listed, and later runs reuse them.
        if (!HasNode(node)) AddNode(node, node, kTrainingDayParent);
        SetRedDotActive(node, on);
        anyDay = anyDay || on;
    }
    // The root is set after the days because a change of a day node recomputes it from its
    // children, which know nothing of milestones. If day 2 has just gone dark and a milestone is
    // still claimable, the recomputation would leave the root off, and this line lights it again.
    // Milestones are asked only when no day is lit.
    SetRedDotActive(kTrainingNode, anyDay || HasUnclaimedMilestone(*training));
}

// The track has a single node, which takes the manager's answer as it is. Without the manager the
// node keeps its state.
void RedDotManager::CheckContentsContinueRewardAvailability() {
    auto track = Managers::Find<ContentsContinueManager>();
    if (!track) return;
    SetRedDotActive(kContentsContinueNode, track->HasUnclaimedReward());
}

}  // namespace cb
