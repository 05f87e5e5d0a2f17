/*
 * Sets the Ark's lobby badges from its manager's currencies, costs, stage progress and patrol
 * time. The upgrade, draw and patrol checks start from ActiveArkSave, and a null answer switches
 * their nodes off. The pass check leaves its node to CheckPassBadge. The entry check reads the
 * season and the profile itself, because an unreceived reward can light it with no season running.
 */
#include "modes/ark/ark_badges.h"

#include "core/managers/managers.h"
#include "meta/passes/pass_badges.h"
#include "modes/ark/ark_manager.h"
#include "player/profile/player_data_manager.h"

namespace cb {

namespace {

const FeatureBadgesRegistration<ArkBadges> kArkBadges("Ark");

// The gold and gem draws open once this many stages are cleared (a stage number, not an id); key
// draws are open from the start.
constexpr int32_t kCurrencyDrawStages = 20;
constexpr int32_t kNormalDraw = 1;
constexpr int32_t kSpecialDraw = 2;
// The patrol badge lights from exactly this many hours: 0.9 is too little, 1.0 is enough.
constexpr double kPatrolBadgeHours = 1.0;
constexpr const char* kPassId = "ArkPass";
constexpr const char* kPass = "Lobby.Ark.Shop.ArkPass";

// The three preconditions: the manager, its save record and a running season.
const ArkSaveDataType* ActiveArkSave(const ArkManager* ark) {
    if (!ark || !ark->IsArkScheduleActive()) return nullptr;
    return ark->SaveData();
}

}  // namespace

void ArkBadges::CheckAll() {
    CheckArkUpgradeAvailability();
    CheckArkGachaAvailability();
    CheckArkPatrolRewardAvailability();
    CheckArkPassRewardAvailability();
    CheckArkLobbyEntryAvailability();
}

// Holding exactly the cost is enough: 50 gems cover a cost of 50.
bool ArkBadges::CanAffordArkUpgrade(const ArkManager& ark, bool premium) {
    const ECurrencyType currency = premium ? ECurrencyType::ArkGem : ECurrencyType::ArkGold;
    return ark.GetCurrency(currency) >= ark.GetUpgradeCost(premium);
}

bool ArkBadges::CanUpgradeArkStat(const ArkManager& ark) {
    return CanAffordArkUpgrade(ark, false) || CanAffordArkUpgrade(ark, true);
}

void ArkBadges::CheckArkUpgradeAvailability() {
    auto ark = Managers::Find<ArkManager>();
    // A true value also proves that the manager exists, so the lines below may dereference it;
    // their && stops before that when it is false.
    const bool active = ActiveArkSave(ark.Get()) != nullptr;
    const bool normal = active && CanAffordArkUpgrade(*ark, false);
    const bool special = active && CanAffordArkUpgrade(*ark, true);
    SetActive("Lobby.Ark.AttackUpgrade", normal || special);
    SetActive("Lobby.Ark.NormalUpgrade", normal);
    SetActive("Lobby.Ark.SpecialUpgrade", special);
    // Draws are paid in the same ArkGold and ArkGem as the upgrades, so a balance that changes one
    // answer can change the other.
    if (active) CheckArkGachaAvailability();
}

void ArkBadges::CheckArkGachaAvailability() {
    auto ark = Managers::Find<ArkManager>();
    // All four start at false and are set on every path, so a season that has ended clears the
    // badges it left lit.
    bool normalGold = false;
    bool normalKey = false;
    bool specialGem = false;
    bool specialKey = false;
    if (ActiveArkSave(ark.Get())) {
        const auto affords = [&](int32_t draw, ECurrencyType currency) {
            return ark->GetCurrency(currency) >= ark->GetGachaCost(draw, currency);
        };
        // A last cleared stage of 19 keeps the gold and gem draws dark whatever the balance, and
        // 20 opens them. The key draws below do not ask for it.
        const bool currencyDrawsOpen = ark->GetLastClearStage() >= kCurrencyDrawStages;
        normalGold = currencyDrawsOpen && affords(kNormalDraw, ECurrencyType::ArkGold);
        normalKey = affords(kNormalDraw, ECurrencyType::ArkRareGachaKey);
        specialGem = currencyDrawsOpen && affords(kSpecialDraw, ECurrencyType::ArkGem);
        specialKey = affords(kSpecialDraw, ECurrencyType::ArkEpicGachaKey);
    }
    SetActive("Lobby.Ark.Shop.NormalGold", normalGold);
    SetActive("Lobby.Ark.Shop.NormalKey", normalKey);
    SetActive("Lobby.Ark.Shop.SpecialGem", specialGem);
    SetActive("Lobby.Ark.Shop.SpecialKey", specialKey);
}

void ArkBadges::CheckArkPatrolRewardAvailability() {
    auto ark = Managers::Find<ArkManager>();
    const ArkSaveDataType* save = ActiveArkSave(ark.Get());
    // Needs a cleared stage as well as the time. The save is tested first, since a non-null one
    // means the manager is there for the patrol call.
    SetActive("Lobby.Ark.Patrol", save && save->maxClearedStage >= 1 &&
                                      ark->GetPatrolAccumulatedTime().TotalHours() >= kPatrolBadgeHours);
}

void ArkBadges::CheckArkPassRewardAvailability() { CheckPassBadge(Tree(), kPassId, kPass); }

void ArkBadges::CheckArkLobbyEntryAvailability() {
    auto ark = Managers::Find<ArkManager>();
    bool on = false;
    if (ark) {
        auto profile = Managers::Find<PlayerDataManager>();
        // A waiting reward counts with or without a season; the second half needs a running season
        // whose lobby has not been entered. Without the Ark manager the badge goes dark, even if a
        // reward waits.
        on = (profile && profile->HasUnReceivedArkReward()) ||
             (ark->IsArkScheduleActive() && !ark->HasEnteredLobbyThisSeason());
    }
    SetActive("Lobby.Ark.Entry", on);
}

}  // namespace cb
