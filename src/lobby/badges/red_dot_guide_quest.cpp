// The guide quest's badge: on while the active quest is done and waits for its claim.
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/events/event_wiring.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/quests/guide_quest_manager.h"

namespace cb {

namespace {
constexpr std::string_view kGuideQuestNode = "Lobby.Quest.Guide";
}

void RedDotManager::WireGuideQuestEvents(bool subscribe) {
    WireEvent<GuideQuestProgressEventData>(subscribe, GameEventType::GuideQuestProgressUpdated, this,
                                           &RedDotManager::OnGuideQuestProgress);
    WireEvent<GuideQuestProgressEventData>(subscribe, GameEventType::GuideQuestCompleted, this,
                                           &RedDotManager::OnGuideQuestChainOver);
    WireEvent(subscribe, GameEventType::GuideQuestRewardClaimed, this,
              &RedDotManager::OnGuideQuestRewardClaimed);
}

void RedDotManager::OnGuideQuestProgress(const GuideQuestProgressEventData& data) {
    if (data.IsCompleted) SetRedDotActive(std::string(kGuideQuestNode), true);
}

// The end of the chain comes with a payload marked completed, but nothing is left to claim.
void RedDotManager::OnGuideQuestChainOver(const GuideQuestProgressEventData&) {
    SetRedDotActive(std::string(kGuideQuestNode), false);
}

void RedDotManager::OnGuideQuestRewardClaimed() { SetRedDotActive(std::string(kGuideQuestNode), false); }

void RedDotManager::CheckGuideQuestCompletion() {
    auto guide = Managers::Find<GuideQuestManager>();
    if (!guide) return;
    const GuideQuestDataSO* quest = guide->CurrentActiveQuest();
    const int32_t required = quest ? quest->requiredValue : 0;
    SetRedDotActive(std::string(kGuideQuestNode),
                    guide->IsGuideQuestActive() && guide->CurrentProgress() >= required);
}

}  // namespace cb
