// The badges of the duel mode: its lobby entry, chips, chest shop and exchange, pass, fortress,
// duels, leaderboard and auto patrol. Each sets its nodes on every run; a missing manager or
// service counts as nothing to do.
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "events/event_shop/event_shop_manager.h"
#include "lobby/badges/red_dot_manager.h"
#include "modes/vanguard/vanguard_chips.h"
#include "modes/vanguard/vanguard_manager.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {

// Tokens that one new duel needs; the duel badge stays dark with fewer.
constexpr int32_t kDuelTokenCost = 1;

// One way of paying for one chest, with the node that shows it.
struct ChestBadge {
    const char* node;
    EVanguardChestType chest;
    ECurrencyType payCurrency;
};
// Both the check and its switch-off branch walk this table, so a row added here is covered by
// both. Each chest has two rows, one for its key and one for its DS currency, and they light
// independently.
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

}  // namespace

// Runs the whole mode's checks. Each one looks up its own managers and none uses another's result,
// so they can also be called singly.
void RedDotManager::CheckAllVanguardStates() {
    CheckVanguardLobbyEntryAvailability();
    CheckVanguardChipAvailability();
    CheckVanguardShopAvailability();
    CheckVanguardPassRewardAvailability();
    CheckVanguardFortressAvailability();
    CheckVanguardDuelAvailability();
    CheckVanguardLeaderboardAvailability();
    CheckVanguardAutoPatrolAvailability();
}

// ---- Shop

bool RedDotManager::CanAffordVanguardOpen(const VanguardManager& vanguard, CurrencyManager& wallet,
                                          EVanguardChestType chest, ECurrencyType payCurrency) {
    // The gacha service is used without a null test, so the caller must have made sure that it
    // exists, as CheckVanguardShopAvailability does. A cost below 1 counts as no offer: without
    // that test, a cost of 0 would light the badge for an empty wallet. A cost of 10 with 10 in
    // the wallet lights it.
    const int32_t cost = vanguard.ChipGacha()->GetOpenCost(chest, payCurrency);
    return cost >= 1 && wallet.GetCurrency(payCurrency) >= cost;
}

// The exchange rows come from the resource service's cache after the first load: every currency
// change runs this check.
bool RedDotManager::HasPurchasableVanguardExchange(const VanguardManager& vanguard) {
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return false;
    // One purchasable row settles the answer. The cheap tests for a null, inactive or foreign
    // event's row come first, and the mode's manager is asked only about rows that pass them.
    for (const auto& row : resources->LoadAllCached<EventShopDataSO>(EventShopManager::kEventShopFolder))
        if (row && row->isActive && row->eventType == EEventType::Vanguard &&
            vanguard.CanPurchaseExchange(*row))
            return true;
    return false;
}

void RedDotManager::CheckVanguardShopAvailability() {
    auto vanguard = Managers::Find<VanguardManager>();
    auto wallet = Managers::Find<CurrencyManager>();
    // The manager is tested before its gacha service is read from it. If any of the three is
    // absent, all shop nodes go dark, so no badge remains from an earlier run.
    if (!vanguard || !vanguard->ChipGacha() || !wallet) {
        for (const ChestBadge& badge : kChestBadges) SetRedDotActive(badge.node, false);
        for (const char* node : {kStandardPity, kSpecialPity, kShopBox, kShopExchange})
            SetRedDotActive(node, false);
        return;
    }
    // Collects whether any chest can be opened. The loop goes on after a hit because each payment
    // row has a node of its own to refresh.
    bool any = false;
    for (const ChestBadge& badge : kChestBadges) {
        const bool open = CanAffordVanguardOpen(*vanguard, *wallet, badge.chest, badge.payCurrency);
        SetRedDotActive(badge.node, open);
        any = any || open;
    }
    const bool standardPity = vanguard->ChipGacha()->IsPityClaimable(EVanguardChestType::Standard);
    const bool specialPity = vanguard->ChipGacha()->IsPityClaimable(EVanguardChestType::Special);
    SetRedDotActive(kStandardPity, standardPity);
    SetRedDotActive(kSpecialPity, specialPity);
    // The box node sums up chests and pity claims only. An affordable exchange row lights its own
    // node and leaves this one alone.
    SetRedDotActive(kShopBox, any || standardPity || specialPity);
    SetRedDotActive(kShopExchange, HasPurchasableVanguardExchange(*vanguard));
}

// ---- Fortress and duels

void RedDotManager::CheckVanguardFortressAvailability() {
    // The fortress offers two upgrades, each with its own cost and currency, and one affordable
    // upgrade is enough. With costs of 50 standard and 10 special DS, a wallet of 50 and 0 lights
    // the badge.
    auto vanguard = Managers::Find<VanguardManager>();
    auto wallet = Managers::Find<CurrencyManager>();
    const VanguardStatService* stats = vanguard ? vanguard->StatService() : nullptr;
    const bool on = stats && wallet &&
                    (wallet->GetCurrency(ECurrencyType::VanguardStandardDS) >= stats->GetUpgradeCost(false) ||
                     wallet->GetCurrency(ECurrencyType::VanguardSpecialDS) >= stats->GetUpgradeCost(true));
    SetRedDotActive("Lobby.Vanguard.Fortress", on);
}

// A duel waiting to be continued hides the new-duel badge.
void RedDotManager::CheckVanguardDuelAvailability() {
    auto vanguard = Managers::Find<VanguardManager>();
    const VanguardRankService* rank = vanguard ? vanguard->RankService() : nullptr;
    // The rank service is null when the manager is missing too, so this one test also covers the
    // uses of `vanguard` further down.
    if (!rank) {
        SetRedDotActive(kDuel, false);
        SetRedDotActive(kDuelContinue, false);
        return;
    }
    const bool waiting = vanguard->HasWaitingDuel();
    SetRedDotActive(kDuelContinue, waiting);
    // Needs three things at once: no waiting duel, duels unlocked and a token in hand. Both nodes
    // are written on each run, so they never stay lit together.
    SetRedDotActive(kDuel, !waiting && rank->IsDuelUnlocked() && vanguard->HasDuelToken(kDuelTokenCost));
}

// ---- Lobby, chips, leaderboard, patrol

void RedDotManager::CheckVanguardLobbyEntryAvailability() {
    // A pending season settlement lights the entry even when the schedule hides the mode.
    // Otherwise the mode must be visible and its lobby not yet entered this season.
    auto vanguard = Managers::Find<VanguardManager>();
    const bool on =
        vanguard && (vanguard->PendingSeasonSettlement() || (vanguard->IsVanguardVisibleByLocalSchedule() &&
                                                             !vanguard->HasEnteredLobbyThisSeason()));
    SetRedDotActive("Lobby.Vanguard.Entry", on);
}

void RedDotManager::CheckVanguardChipAvailability() {
    auto vanguard = Managers::Find<VanguardManager>();
    // New chips and chips that could be equipped share this node, so it goes dark only when
    // neither is left.
    SetRedDotActive("Lobby.Vanguard.Chip",
                    vanguard && (vanguard->HasNewChips() || vanguard->HasEquippableChip()));
}

void RedDotManager::CheckVanguardLeaderboardAvailability() {
    auto vanguard = Managers::Find<VanguardManager>();
    const VanguardRankService* rank = vanguard ? vanguard->RankService() : nullptr;
    const VanguardSaveData* save = vanguard ? vanguard->SaveData() : nullptr;
    // Lit from the moment the leaderboard unlocks until the save records that the unlock was seen;
    // without a rank service or save data it is dark.
    SetRedDotActive("Lobby.Vanguard.Leaderboard",
                    rank && save && rank->IsLeaderboardUnlocked() && !save->leaderboardUnlockSeen);
}

void RedDotManager::CheckVanguardAutoPatrolAvailability() {
    auto vanguard = Managers::Find<VanguardManager>();
    const VanguardRankService* rank = vanguard ? vanguard->RankService() : nullptr;
    const VanguardPatrolService* patrol = vanguard ? vanguard->PatrolService() : nullptr;
    // The unlock is tested before the rewards, so they are not calculated while auto patrol is
    // locked.
    SetRedDotActive("Lobby.Vanguard.AutoPatrol", rank && patrol && rank->IsAutoPatrolUnlocked() &&
                                                     !patrol->CalculateAccumulatedRewards().empty());
}

}  // namespace cb
