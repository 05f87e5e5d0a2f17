/*
 * Turns the duel mode's state and the wallet's balances into on and off nodes of the badge tree.
 * Wire ties game events to handlers that rerun just the checks they affect, while a wallet change
 * reruns the shop, fortress and duel checks and a new season reruns the whole set. The checks
 * share no results with one another: they look up the managers afresh and write their nodes again,
 * so they can be repeated and do not depend on their order.
 */
#include "modes/vanguard/vanguard_badges.h"

#include "core/assets/resource_manager.h"
#include "core/events/event_payloads.h"
#include "core/events/event_wiring.h"
#include "core/managers/managers.h"
#include "events/event_shop/event_shop_manager.h"
#include "meta/passes/pass_badges.h"
#include "modes/vanguard/vanguard_chips.h"
#include "modes/vanguard/vanguard_manager.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {

// Registers the class under its feature name when the program's static objects are built; nothing
// in this file creates the badges directly.
const FeatureBadgesRegistration<VanguardBadges> kVanguardBadges("Vanguard");

constexpr int32_t kDuelTokenCost = 1;

// One way to pay for one chest. A chest has a row for its key and a row for its DS currency, so
// each payment lights its own node.
struct ChestBadge {
    const char* node;
    EVanguardChestType chest;
    ECurrencyType payCurrency;
};
constexpr ChestBadge kChestBadges[] = {
    {"Lobby.Vanguard.Shop.StandardGacha.Key", EVanguardChestType::Standard,
     ECurrencyType::VanguardStandardKey},
    {"Lobby.Vanguard.Shop.StandardGacha.DS", EVanguardChestType::Standard, ECurrencyType::VanguardStandardDS},
    {"Lobby.Vanguard.Shop.SpecialGacha.Key", EVanguardChestType::Special, ECurrencyType::VanguardSpecialKey},
    {"Lobby.Vanguard.Shop.SpecialGacha.DS", EVanguardChestType::Special, ECurrencyType::VanguardSpecialDS},
};
constexpr const char* kStandardPity = "Lobby.Vanguard.Shop.StandardPity";
constexpr const char* kSpecialPity = "Lobby.Vanguard.Shop.SpecialPity";
constexpr const char* kShopBox = "Lobby.Vanguard.Shop.Box";
constexpr const char* kShopExchange = "Lobby.Vanguard.Shop.Exchange";
constexpr const char* kDuel = "Lobby.Vanguard.Duel";
constexpr const char* kDuelContinue = "Lobby.Vanguard.Duel.Continue";
constexpr const char* kPassId = "VanguardPass";
constexpr const char* kPass = "Lobby.Vanguard.Pass";

}  // namespace

// A new check has to be added here too, or its node stays stale after a season change and on a
// full refresh.
void VanguardBadges::CheckAllVanguardStates() {
    CheckVanguardLobbyEntryAvailability();
    CheckVanguardChipAvailability();
    CheckVanguardShopAvailability();
    CheckVanguardPassRewardAvailability();
    CheckVanguardFortressAvailability();
    CheckVanguardDuelAvailability();
    CheckVanguardLeaderboardAvailability();
    CheckVanguardAutoPatrolAvailability();
}

// The changed currencies are not looked at: these three checks compare balances or tokens with
// costs and simply run again.
void VanguardBadges::CheckAfterWalletChange(const WalletChanges&) {
    CheckVanguardShopAvailability();
    CheckVanguardFortressAvailability();
    CheckVanguardDuelAvailability();
}

// One list serves both directions, so an event added here is also unsubscribed when called with
// false.
void VanguardBadges::Wire(bool subscribe) {
    using E = GameEventType;
    WireEvent(subscribe, E::VanguardChipChanged, this, &VanguardBadges::OnVanguardChipChanged);
    WireEvent(subscribe, E::VanguardShopPurchased, this, &VanguardBadges::OnVanguardShopPurchased);
    WireEvent(subscribe, E::VanguardDuelStateChanged, this, &VanguardBadges::OnVanguardDuelStateChanged);
    WireEvent(subscribe, E::VanguardTierChanged, this, &VanguardBadges::OnVanguardTierChanged);
    WireEvent(subscribe, E::VanguardSeasonChanged, this, &VanguardBadges::OnVanguardSeasonChanged);
    // The payload type is spelled out because this handler takes an argument, while the handlers
    // above take none.
    WireEvent<EmptyEventData>(subscribe, E::VanguardStatUpgraded, this,
                              &VanguardBadges::OnVanguardStatUpgraded);
}

// ---- Shop

bool VanguardBadges::CanAffordVanguardOpen(const VanguardManager& vanguard, CurrencyManager& wallet,
                                           EVanguardChestType chest, ECurrencyType payCurrency) {
    // The gacha service is used without a null check, so callers must make sure that it exists, as
    // the shop check does.
    const int32_t cost = vanguard.ChipGacha()->GetOpenCost(chest, payCurrency);
    // A cost below 1 counts as not payable with this currency. Without that test a cost of 0 would
    // light the badge for an empty wallet, since 0 >= 0.
    return cost >= 1 && wallet.GetCurrency(payCurrency) >= cost;
}

// The exchange rows come from the resource service's cache after the first load: every currency
// change runs this check.
bool VanguardBadges::HasPurchasableVanguardExchange(const VanguardManager& vanguard) {
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return false;
    // Stops at the first active row of this mode's event type that can be bought; one is enough
    // for the badge. Empty entries are skipped.
    for (const auto& row : resources->LoadAllCached<EventShopDataSO>(EventShopManager::kEventShopFolder))
        if (row && row->isActive && row->eventType == EEventType::Vanguard &&
            vanguard.CanPurchaseExchange(*row))
            return true;
    return false;
}

void VanguardBadges::CheckVanguardShopAvailability() {
    auto vanguard = Managers::Find<VanguardManager>();
    auto wallet = Managers::Find<CurrencyManager>();
    // The nodes are switched off one by one rather than left alone, so a badge lit earlier does
    // not stay on once a service is gone.
    if (!vanguard || !vanguard->ChipGacha() || !wallet) {
        for (const ChestBadge& badge : kChestBadges) SetActive(badge.node, false);
        for (const char* node : {kStandardPity, kSpecialPity, kShopBox, kShopExchange})
            SetActive(node, false);
        return;
    }
    // Gathers whether at least one chest can be opened, for the box node below.
    bool any = false;
    for (const ChestBadge& badge : kChestBadges) {
        const bool open = CanAffordVanguardOpen(*vanguard, *wallet, badge.chest, badge.payCurrency);
        SetActive(badge.node, open);
        // The node is set before the results are merged, so each row is updated even after an
        // earlier one was affordable.
        any = any || open;
    }
    const bool standardPity = vanguard->ChipGacha()->IsPityClaimable(EVanguardChestType::Standard);
    const bool specialPity = vanguard->ChipGacha()->IsPityClaimable(EVanguardChestType::Special);
    SetActive(kStandardPity, standardPity);
    SetActive(kSpecialPity, specialPity);
    // The box node covers chests and pity claims only. With no affordable chest but a claimable
    // special pity, it is on; a purchasable exchange row lights just its own node.
    SetActive(kShopBox, any || standardPity || specialPity);
    SetActive(kShopExchange, HasPurchasableVanguardExchange(*vanguard));
}

void VanguardBadges::CheckVanguardPassRewardAvailability() { CheckPassBadge(Tree(), kPassId, kPass); }

// ---- Fortress and duels

void VanguardBadges::CheckVanguardFortressAvailability() {
    auto vanguard = Managers::Find<VanguardManager>();
    auto wallet = Managers::Find<CurrencyManager>();
    const VanguardStatService* stats = vanguard ? vanguard->StatService() : nullptr;
    // Each upgrade has its own currency, the false cost against standard DS and the true cost
    // against special DS, and one affordable upgrade is enough. With 80 of 100 standard and 10 of
    // 10 special the badge is on.
    const bool on = stats && wallet &&
                    (wallet->GetCurrency(ECurrencyType::VanguardStandardDS) >= stats->GetUpgradeCost(false) ||
                     wallet->GetCurrency(ECurrencyType::VanguardSpecialDS) >= stats->GetUpgradeCost(true));
    SetActive("Lobby.Vanguard.Fortress", on);
}

void VanguardBadges::CheckVanguardDuelAvailability() {
    auto vanguard = Managers::Find<VanguardManager>();
    const VanguardRankService* rank = vanguard ? vanguard->RankService() : nullptr;
    if (!rank) {
        SetActive(kDuel, false);
        SetActive(kDuelContinue, false);
        return;
    }
    // The two nodes are never on together. With a duel waiting, continue is on and the new-duel
    // node is off even if tokens are left; otherwise the latter needs both the unlock and a token.
    const bool waiting = vanguard->HasWaitingDuel();
    SetActive(kDuelContinue, waiting);
    SetActive(kDuel, !waiting && rank->IsDuelUnlocked() && vanguard->HasDuelToken(kDuelTokenCost));
}

// ---- Lobby, chips, leaderboard, patrol

void VanguardBadges::CheckVanguardLobbyEntryAvailability() {
    auto vanguard = Managers::Find<VanguardManager>();
    // A settlement still pending lights the entry by itself, whatever the schedule says. Otherwise
    // the mode must be visible and its lobby not yet entered this season.
    const bool on =
        vanguard && (vanguard->PendingSeasonSettlement() || (vanguard->IsVanguardVisibleByLocalSchedule() &&
                                                             !vanguard->HasEnteredLobbyThisSeason()));
    SetActive("Lobby.Vanguard.Entry", on);
}

void VanguardBadges::CheckVanguardChipAvailability() {
    auto vanguard = Managers::Find<VanguardManager>();
    SetActive("Lobby.Vanguard.Chip", vanguard && (vanguard->HasNewChips() || vanguard->HasEquippableChip()));
}

void VanguardBadges::CheckVanguardLeaderboardAvailability() {
    auto vanguard = Managers::Find<VanguardManager>();
    const VanguardRankService* rank = vanguard ? vanguard->RankService() : nullptr;
    const VanguardSaveData* save = vanguard ? vanguard->SaveData() : nullptr;
    // Marks a fresh unlock, not new content: the badge goes out once the save records that the
    // unlock was seen, at the next run of this check.
    SetActive("Lobby.Vanguard.Leaderboard",
              rank && save && rank->IsLeaderboardUnlocked() && !save->leaderboardUnlockSeen);
}

void VanguardBadges::CheckVanguardAutoPatrolAvailability() {
    auto vanguard = Managers::Find<VanguardManager>();
    const VanguardRankService* rank = vanguard ? vanguard->RankService() : nullptr;
    const VanguardPatrolService* patrol = vanguard ? vanguard->PatrolService() : nullptr;
    // The rewards are calculated only after the services and the unlock have been confirmed, as
    // the conditions stop at the first false one.
    SetActive("Lobby.Vanguard.AutoPatrol", rank && patrol && rank->IsAutoPatrolUnlocked() &&
                                               !patrol->CalculateAccumulatedRewards().empty());
}

}  // namespace cb
