// The minion badges: recruit tickets in hand, and minions whose fragments unlock them or that can
// be promoted. Both checks set "Lobby.Minion" on directly and never off: it goes out when one of
// its children changes and none is on.
#include <memory>

#include "core/managers/managers.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/minions/minion_manager.h"
#include "meta/minions/minion_rows.h"
#include "meta/minions/minion_save_data.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {

constexpr std::string_view kMinion = "Lobby.Minion";
constexpr std::string_view kManagement = "Lobby.Minion.MinionManagement";
constexpr int32_t kTenDraws = 10;

struct MinionNodes {
    std::string minion, unlock, promoteTab, promoteButton;
};

MinionNodes NodesOf(int32_t minionId) {
    const std::string minion = std::string(kManagement) + "." + std::to_string(minionId);
    return {minion, minion + ".Unlock", minion + ".PromoteTab", minion + ".PromoteTab.PromoteButton"};
}

}  // namespace

void RedDotManager::CheckMinionGachaAvailability() {
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) {
        SetRedDotActive(std::string(kMinion), false);
        return;
    }
    const int32_t tickets = wallet->GetCurrency(ECurrencyType::MinionGachaCurrency);
    SetRedDotActive("Lobby.Minion.MinionGacha.oneGacha", tickets > 0);
    SetRedDotActive("Lobby.Minion.MinionGacha.tenGacha", tickets >= kTenDraws);
    if (tickets > 0) SetRedDotActive(std::string(kMinion), true);
}

void RedDotManager::CheckMinionUpgradeAvailability() {
    auto minions = Managers::Find<MinionManager>();
    auto wallet = Managers::Find<CurrencyManager>();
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
        AddNode(nodes.minion, "Minion " + label, std::string(kManagement));
        AddNode(nodes.unlock, "Unlock " + label, nodes.minion);
        AddNode(nodes.promoteTab, "Promote tab " + label, nodes.minion);
        AddNode(nodes.promoteButton, "Promote " + label, nodes.promoteTab);
        bool unlock = false;
        bool promote = false;
        if (minion->isUnlocked) {
            promote = minions->CanPromote(minion->minionId, false);
        } else if (const MinionDataSO* row = minions->GetMinionData(minion->minionId)) {
            const EMinionRarity rarity = row->minionRarity;
            const int32_t needed = minions->GetRequiredFragmentsByStartRarity(
                minion->minionId, rarity, minions->GetMinRankForRarity(rarity));
            unlock = needed > 0 && wallet->GetCurrency(row->rankupCurrencyType) >= needed;
        }
        SetRedDotActive(nodes.unlock, unlock);
        SetRedDotActive(nodes.promoteButton, promote);
        any = any || unlock || promote;
    }
    if (any) SetRedDotActive(std::string(kMinion), true);
}

}  // namespace cb
