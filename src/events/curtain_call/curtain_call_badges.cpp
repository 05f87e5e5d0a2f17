/*
 * Works out which CurtainCall badges are lit and writes them to the badge tree. CheckAll adds the
 * nodes, asks the manager's services for each state, and then sets the five leaf badges. The root
 * and shop nodes get no state of their own here; they serve as parents.
 */
#include "events/curtain_call/curtain_call_badges.h"

#include "core/managers/managers.h"
#include "events/curtain_call/curtain_call_manager.h"
#include "events/schedule/event_type.h"

namespace cb {

namespace {

const FeatureBadgesRegistration<CurtainCallBadges> kCurtainCallBadges("CurtainCall");

constexpr const char* kRoot = "Lobby.Event.CurtainCall";
constexpr const char* kMissions = "Lobby.Event.CurtainCall.Missions";
constexpr const char* kPlay = "Lobby.Event.CurtainCall.Play";
constexpr const char* kShop = "Lobby.Event.CurtainCall.Shop";
constexpr const char* kPass = "Lobby.Event.CurtainCall.Shop.Pass";
constexpr const char* kPackage = "Lobby.Event.CurtainCall.Shop.Package";
constexpr const char* kReward = "Lobby.Event.CurtainCall.Reward";

// Stops at the first claimable quest, since the badge needs only a yes or no.
bool AnyQuestClaimable(CurtainCallQuestService& quests) {
    for (const CurtainCallQuestDataSO& quest : quests.GetAllQuests())
        if (quests.CanClaimQuest(quest.eventquestID)) return true;
    return false;
}

}  // namespace

void CurtainCallBadges::CheckAll() {
    // Each entry gives id, label and parent. Parents stand before their children: the root first,
    // and the shop ahead of its pass and package.
    constexpr Node kNodes[] = {
        {kRoot, "커튼콜 이벤트", kEvents}, {kMissions, "커튼콜 미션", kRoot},
        {kPlay, "커튼콜 플레이", kRoot},   {kShop, "커튼콜 상점", kRoot},
        {kPass, "커튼콜 패스", kShop},     {kPackage, "커튼콜 패키지", kShop},
        {kReward, "커튼콜 보상", kRoot},
    };
    AddNodes(kNodes);
    auto event = Managers::Find<CurtainCallManager>();
    // Starting from false and writing all five at the end turns off badges left lit from an
    // earlier check once the event stops.
    bool missions = false;
    bool play = false;
    bool package = false;
    bool pass = false;
    bool reward = false;
    if (event && IsRunning(EEventType::CurtainCall)) {
        if (CurtainCallQuestService* quests = event->QuestService()) missions = AnyQuestClaimable(*quests);
        // Tickets alone do not light it: with 3 tickets and a game in progress the badge stays
        // off.
        play = Tickets(ECurrencyType::CurtainCallCurrency) > 0 && !event->GetSaveData()->ccMiniGameInProgress;
        package = HasFreePackage(event->ShopService());
        if (CurtainCallPassService* passService = event->PassService())
            pass = passService->HasClaimableReward();
        reward = event->HasUnclaimedPreviousSeasonReward();
    }
    SetActive(kMissions, missions);
    SetActive(kPlay, play);
    SetActive(kPackage, package);
    SetActive(kPass, pass);
    SetActive(kReward, reward);
}

}  // namespace cb
