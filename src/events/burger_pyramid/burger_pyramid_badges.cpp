/*
 * Declares the event's badge nodes under the lobby's event node and recomputes their states from
 * the manager's services. CheckAll first adds the nodes, then works out one flag for each of the
 * five children, and finally writes all five.
 */
#include "events/burger_pyramid/burger_pyramid_badges.h"

#include "core/managers/managers.h"
#include "events/burger_pyramid/burger_pyramid_manager.h"
#include "events/schedule/event_type.h"

namespace cb {

namespace {

const FeatureBadgesRegistration<BurgerPyramidBadges> kBurgerPyramidBadges("BurgerPyramid");

constexpr const char* kRoot = "Lobby.Event.BurgerPyramid";
constexpr const char* kMissions = "Lobby.Event.BurgerPyramid.Missions";
constexpr const char* kShop = "Lobby.Event.BurgerPyramid.Shop";
constexpr const char* kPass = "Lobby.Event.BurgerPyramid.Pass";
constexpr const char* kPlay = "Lobby.Event.BurgerPyramid.Play";
constexpr const char* kMultiPlay = "Lobby.Event.BurgerPyramid.MultiPlay";

}  // namespace

void BurgerPyramidBadges::CheckAll() {
    constexpr Node kNodes[] = {
        {kRoot, "버거피라미드", kEvents},      {kMissions, "버거피라미드 미션", kRoot},
        {kShop, "버거피라미드 상점", kRoot},   {kPass, "버거피라미드 패스", kRoot},
        {kPlay, "버거피라미드 플레이", kRoot}, {kMultiPlay, "버거피라미드 멀티플레이", kRoot},
    };
    AddNodes(kNodes);
    auto event = Managers::Find<BurgerPyramidManager>();
    // The flags start false and are written even when the manager is missing or the event is not
    // running, so badges lit earlier go out.
    bool missions = false;
    bool shop = false;
    bool pass = false;
    bool play = false;
    bool multiPlay = false;
    if (event && IsRunning(EEventType::BurgerPyramid)) {
        // A service may be null, in which case its flag stays false.
        if (auto* quests = event->QuestService()) missions = quests->CanClaimAnyQuest();
        shop = HasFreePackage(event->ShopService());
        if (auto* passService = event->PassService()) pass = passService->HasAnyClaimableReward();
        const Spins spins = AffordableSpins(ECurrencyType::BurgerPyramidCurrency);
        play = spins.one;
        multiPlay = spins.ten;
    }
    // Only the children are set here; the root is just named as their parent in the table above.
    SetActive(kMissions, missions);
    SetActive(kShop, shop);
    SetActive(kPass, pass);
    SetActive(kPlay, play);
    SetActive(kMultiPlay, multiPlay);
}

}  // namespace cb
