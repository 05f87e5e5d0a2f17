#include "boot/screens/received_rewards.h"

#include "core/managers/managers.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"

namespace cb {

GrantedRewards GrantedRewards::Apply(const std::vector<RewardItem>& changedItems) {
    GrantedRewards rewards;
    if (changedItems.empty()) return rewards;
    if (auto wallet = Managers::Find<CurrencyManager>())
        rewards.granted = wallet->ApplyChangedItemRewards(changedItems, rewards.chips, rewards.equipment);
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
