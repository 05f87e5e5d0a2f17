/*
 * Switches the lobby's upgrade badges on or off by what the player can pay for now. Each check
 * looks up its managers afresh, reduces their answers to a yes or no and sets it on nodes of the
 * badge tree, keeping no state between runs. The checks run together in CheckAll, in part after a
 * wallet change, and singly on the events that Wire connects.
 */
#include "meta/upgrades/upgrade_badges.h"

#include "core/events/event_payloads.h"
#include "core/events/event_wiring.h"
#include "core/managers/managers.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "meta/quests/content_unlock_manager.h"
#include "meta/relics/relic_manager.h"
#include "meta/relics/relic_types.h"
#include "meta/upgrades/hero_upgrade_manager.h"
#include "meta/upgrades/unit_badge_order.h"
#include "meta/upgrades/unit_upgrade_manager.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {

const FeatureBadgesRegistration<UpgradeBadges> kUpgradeBadges("Upgrades");

constexpr int32_t kHeroOptionCount = 3;
constexpr std::string_view kUnitUpgrades = "Lobby.Upgrade.Unit";
constexpr std::string_view kUnitUpgradeNode = "Lobby.Upgrade.Unit.{0}.Upgrade";

bool Holds(const CurrencyManager& wallet, ECurrencyType type, int32_t amount) {
    return wallet.GetCurrency(type) >= amount;
}

}  // namespace

void UpgradeBadges::CheckAll() {
    CheckHeroUpgradeAvailability();
    CheckUnitUpgradeAvailability();
    CheckUnitUpgradeRelicAvailability();
}

// The relic button is not rechecked here; it follows the relic events and CheckAll.
void UpgradeBadges::CheckAfterWalletChange(const WalletChanges&) {
    CheckHeroUpgradeAvailability();
    CheckUnitUpgradeAvailability();
}

// One list serves both directions, so what is connected with true is disconnected with false. The
// handlers ignore their payload and run the whole check again.
void UpgradeBadges::Wire(bool subscribe) {
    using E = GameEventType;
    WireEvent(subscribe, E::HeroUpgradeCompleted, this, &UpgradeBadges::OnHeroUpgradeCompleted);
    WireEvent(subscribe, E::UnitUpgradeCompleted, this, &UpgradeBadges::OnUnitUpgradeCompleted);
    for (E key : {E::RelicAcquired, E::RelicEnhanced, E::RelicRankedUp})
        WireEvent(subscribe, key, this, &UpgradeBadges::OnRelicChangedForRedDot);
}

// A missing manager returns before SetActive, so the badge keeps its last state. A locked hero
// screen or a missing rank switches it off instead.
void UpgradeBadges::CheckHeroUpgradeAvailability() {
    auto hero = Managers::Find<HeroUpgradeManager>();
    auto wallet = Managers::Find<CurrencyManager>();
    auto gate = Managers::Find<ContentUnlockManager>();
    if (!hero || !wallet || !gate) return;
    bool on = false;
    const HeroUpgradeDataSO* rank = hero->CurrentRankData();
    if (gate->IsContentUnlocked(EContentType::UI_HeroUpgrade) && rank) {
        // Both costs belong to the rank, so one affordable option with room left is enough.
        const bool affordable = Holds(*wallet, ECurrencyType::Gold, rank->goldCost) &&
                                Holds(*wallet, ECurrencyType::MarineKit, rank->marineKitCost);
        // Stops at the first option with room: with a maximum of 5 and counts of 5, 5 and 3, the
        // third lights the badge.
        for (int32_t option = 0; option < kHeroOptionCount && affordable && !on; ++option)
            on =
                hero->GetOptionUpgradeCount(hero->CurrentRankID(), option) < rank->GetMaxUpgradeCount(option);
    }
    SetActive("Lobby.Character.Hero", on);
}

void UpgradeBadges::CheckUnitUpgradeAvailability() {
    auto units = Managers::Find<UnitUpgradeManager>();
    auto gate = Managers::Find<ContentUnlockManager>();
    if (!units || !gate) return;
    // While the unit screen is locked the tab's node is switched off and the nodes of the single
    // units are not visited.
    if (!gate->IsContentUnlocked(EContentType::UI_UnitUpgrade)) {
        SetActive(std::string(kUnitUpgrades), false);
        return;
    }
    for (EUnitType unit : kUnitTypesForCheck) {
        const std::string node = engine::Compose(kUnitUpgradeNode, engine::EnumName(unit));
        // For Turret the node is Lobby.Upgrade.Unit.Turret.Upgrade. It is created on first need,
        // before SetActive addresses it.
        if (!Tree().HasNode(node)) Tree().CreateNodeHierarchy(node);
        SetActive(node, gate->IsUnitUnlocked(unit) && units->CanUpgradeUnit(unit));
    }
}

// The unit tab's relic button: some relic can be unlocked, ranked up or enhanced.
void UpgradeBadges::CheckUnitUpgradeRelicAvailability() {
    auto relics = Managers::Find<RelicManager>();
    // Before the relic manager is initialised the button keeps its state, as the rows may not be
    // there yet.
    if (!relics || !relics->IsInitialized()) return;
    bool any = false;
    for (const RelicData* row : relics->GetAllRelicData()) {
        const bool owned = relics->IsOwned(row->id);
        // A relic not owned counts through its unlock price alone, an owned one through a rank-up
        // or an enhancement. One hit settles the answer, so the walk ends there.
        if ((!owned && relics->CanAffordUnlock(row->id)) ||
            (owned && (relics->CanRankUp(row->id) || relics->CanEnhance(row->id)))) {
            any = true;
            break;
        }
    }
    SetActive("Lobby.Upgrade.Unit.Relic", any);
}

}  // namespace cb
