#include "boot/screens/received_rewards.h"

#include "core/managers/managers.h"
#include "player/currency/pending_grants.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"

namespace cb {

GrantedRewards GrantedRewards::Apply(const std::vector<RewardItem>& changedItems,
                                     const std::string& requestId) {
    GrantedRewards rewards;
    if (changedItems.empty()) {
        PendingGrants::Forget(requestId);
        return rewards;
    }
    // No wallet to take the grant (the game is closing): it stays written down, and the next launch
    // asks for it again.
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return rewards;
    rewards.granted =
        wallet->ApplyChangedItemRewards(changedItems, rewards.chips, rewards.equipment, requestId);
    return rewards;
}

void GrantedRewards::Show(const std::string& title, const std::string& description) const {
    if (Empty()) return;
    auto ui = UIManager::Find();
    if (!ui) return;
    if (auto* popup = ui->Show<RewardClaimPopupUI>())
        popup->ShowAlreadyClaimedRewards(granted, chips, equipment, title, description, {});
}

}  // namespace cb
