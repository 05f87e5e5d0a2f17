/*
 * Works out which badges of the event are lit. `CheckAll` puts yes-or-no questions to the manager
 * through three helpers, each stopping at its first hit, and then writes the state of all four
 * nodes. It keeps no state of its own, so it can be run again after any change.
 */
#include "events/vuzivazizedodade/vuzivazizedodade_badges.h"

#include "core/managers/managers.h"
#include "events/schedule/event_type.h"
#include "events/vuzivazizedodade/vuzivazizedodade_manager.h"

namespace cb {

namespace {

const FeatureBadgesRegistration<VuzivazizEdodadeBadges> kVuzivazizEdodadeBadges("VuzivazizEdodade");

// A watering cycle with this many waterings lights the event by itself.
constexpr int32_t kWateringsForRootBadge = 100;

constexpr const char* kRoot = "Lobby.Event.VuzivazizEdodade";
constexpr const char* kMissions = "Lobby.Event.VuzivazizEdodade.Missions";
constexpr const char* kWaterShop = "Lobby.Event.VuzivazizEdodade.WaterShop";
constexpr const char* kPass = "Lobby.Event.VuzivazizEdodade.Pass";

bool AnyQuestClaimable(VuzivazizEdodadeManager& event) {
    for (const VuzivazizEdodadeQuestDataSO& quest : event.GetAllQuests())
        if (event.CanClaimQuest(quest.eventquestID)) return true;
    return false;
}

bool AnyFreeWaterWaits(VuzivazizEdodadeManager& event) {
    // Only free packages with a daily cycle count; a free package of another cycle does not light
    // the badge.
    for (const VuzivazizEdodadeEventPackageDataSO& package : event.GetWaterPackages())
        if (package.purchaseType == EPurchaseType::Free && package.shopCycleType == EShopCycleType::Daily &&
            !event.IsWaterPackageSoldOut(package.id))
            return true;
    return false;
}

bool AnyPassRewardClaimable(VuzivazizEdodadeManager& event) {
    const auto* levels = event.GetPassData();
    // Without a pass service the manager answers null instead of an empty list.
    if (!levels) return false;
    for (const VuzivazizEdodadePassDataSO& level : *levels)
        if (event.CanClaimPassReward(level.level, false) || event.CanClaimPassReward(level.level, true))
            return true;
    return false;
}

}  // namespace

void VuzivazizEdodadeBadges::CheckAll() {
    constexpr Node kNodes[] = {
        {kRoot, "VuzivazizEdodade", kEvents},
        {kMissions, "WR Missions", kRoot},
        {kWaterShop, "WR WaterShop", kRoot},
        {kPass, "WR Pass", kRoot},
    };
    AddNodes(kNodes);
    auto event = Managers::Find<VuzivazizEdodadeManager>();
    // All four start false and are written below even when the event is missing or not running,
    // which puts out badges lit earlier.
    bool missions = false;
    bool waterShop = false;
    bool pass = false;
    bool root = false;
    if (event && IsRunning(EEventType::VuzivazizEdodade)) {
        missions = AnyQuestClaimable(*event);
        waterShop = AnyFreeWaterWaits(*event);
        pass = AnyPassRewardClaimable(*event);
        // With 100 waterings and nothing to claim, the root is lit while its three children stay
        // dark; with 99 it needs one of the children.
        root = event->WateredCountInCycle() >= kWateringsForRootBadge || missions || waterShop || pass;
    }
    SetActive(kMissions, missions);
    SetActive(kWaterShop, waterShop);
    SetActive(kPass, pass);
    SetActive(kRoot, root);
}

}  // namespace cb
