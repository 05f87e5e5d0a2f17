/*
 * Keeps the badge tree's minion nodes in step with the wallet and the minion record. The recruit
 * check turns a ticket count into two nodes, while the upgrade check walks the saved minions,
 * gives each its own small branch and decides whether its unlock or its promote node is lit.
 * Unlock and promotion signals rerun only the upgrade check; a wallet change runs both through the
 * header's CheckAll.
 */
#include "meta/minions/minion_badges.h"

#include <memory>

#include "core/events/event_wiring.h"
#include "core/managers/managers.h"
#include "meta/minions/minion_manager.h"
#include "meta/minions/minion_rows.h"
#include "meta/minions/minion_save_data.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {

const FeatureBadgesRegistration<MinionBadges> kMinionBadges("Minions");

constexpr std::string_view kMinion = "Lobby.Minion";
constexpr std::string_view kManagement = "Lobby.Minion.MinionManagement";
constexpr int32_t kTenDraws = 10;

struct MinionNodes {
    std::string minion, unlock, promoteTab, promoteButton;
};

// Paths are built from the id alone: minion 7 gets "Lobby.Minion.MinionManagement.7", and below it
// ".Unlock" and ".PromoteTab.PromoteButton".
MinionNodes NodesOf(int32_t minionId) {
    const std::string minion = std::string(kManagement) + "." + std::to_string(minionId);
    return {minion, minion + ".Unlock", minion + ".PromoteTab", minion + ".PromoteTab.PromoteButton"};
}

}  // namespace

// The minion manager outlives the badges' clean-up, so its signals are left too.
void MinionBadges::Wire(bool subscribe) {
    auto minions = Managers::Find<MinionManager>();
    if (!minions) return;
    WireFeatureSignal(subscribe, minions->OnMinionUnlocked, [this] { CheckMinionUpgradeAvailability(); });
    WireFeatureSignal(subscribe, minions->OnMinionPromoted, [this] { CheckMinionUpgradeAvailability(); });
}

void MinionBadges::CheckMinionGachaAvailability() {
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) {
        SetActive(std::string(kMinion), false);
        return;
    }
    const int32_t tickets = wallet->GetCurrency(ECurrencyType::MinionGachaCurrency);
    // Both nodes are written on each check, so spending tickets also puts them out: 4 tickets
    // light the first alone, 10 light both.
    SetActive("Lobby.Minion.MinionGacha.oneGacha", tickets > 0);
    SetActive("Lobby.Minion.MinionGacha.tenGacha", tickets >= kTenDraws);
    if (tickets > 0) SetActive(std::string(kMinion), true);
}

void MinionBadges::CheckMinionUpgradeAvailability() {
    auto minions = Managers::Find<MinionManager>();
    auto wallet = Managers::Find<CurrencyManager>();
    // Without a manager or a record nothing is written, so the badges keep their last state.
    if (!minions || !wallet) return;
    const std::shared_ptr<MinionSystemSaveData> record = minions->GetSaveData();
    if (!record) return;
    bool any = false;
    // A copy of the list: a promotion check must not see the record change under it.
    const std::vector<std::shared_ptr<MinionSaveData>> list = record->minions;
    for (const auto& minion : list) {
        if (!minion) continue;
        const MinionNodes nodes = NodesOf(minion->minionId);
        const std::string label = std::to_string(minion->minionId);
        // The branch is declared from the parent down on each check, so a minion added to the
        // record later gets its nodes too.
        Tree().AddNode(nodes.minion, "Minion " + label, std::string(kManagement));
        Tree().AddNode(nodes.unlock, "Unlock " + label, nodes.minion);
        Tree().AddNode(nodes.promoteTab, "Promote tab " + label, nodes.minion);
        Tree().AddNode(nodes.promoteButton, "Promote " + label, nodes.promoteTab);
        bool unlock = false;
        bool promote = false;
        // The two cases exclude each other: an unlocked minion can only light its promote node, a
        // locked one only its unlock node.
        if (minion->isUnlocked) {
            promote = minions->CanPromote(minion->minionId, false);
        } else if (const MinionDataSO* row = minions->GetMinionData(minion->minionId)) {
            const EMinionRarity rarity = row->minionRarity;
            const int32_t needed = minions->GetRequiredFragmentsByStartRarity(
                minion->minionId, rarity, minions->GetMinRankForRarity(rarity));
            // A cost of 0 or less never lights the badge. With a cost of 20, 20 fragments light it
            // and 19 do not.
            unlock = needed > 0 && wallet->GetCurrency(row->rankupCurrencyType) >= needed;
        }
        SetActive(nodes.unlock, unlock);
        SetActive(nodes.promoteButton, promote);
        any = any || unlock || promote;
    }
    if (any) SetActive(std::string(kMinion), true);
}

}  // namespace cb
