/*
 * Shop code reports its results through these functions, which open the shared reward popup and
 * fill it for either a purchase or rewards already claimed. Each kind has a plain form and one
 * that also takes chips and equipment. All of them return false when no popup could be opened, so
 * the caller can tell that the player saw nothing.
 */
#include "shop/common/shop_popups.h"

#include "meta/chips/chip.h"
#include "meta/equipment/equipment.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"

namespace cb {

namespace {

// Null when there is no UI manager or when Show yields no popup, so callers test the result before
// using it.
RewardClaimPopupUI* OpenPopup() {
    auto ui = UIManager::Find();
    return ui ? ui->Show<RewardClaimPopupUI>() : nullptr;
}

}  // namespace

bool ShowPurchaseCompletion(const ShopRewards& rewards, std::string description) {
    RewardClaimPopupUI* popup = OpenPopup();
    if (!popup) return false;
    // The description is taken by value and moved on, so it must not be used after this call.
    popup->ShowPurchaseCompletionRewards(rewards, "", std::move(description), {});
    return true;
}

bool ShowPurchaseCompletion(const ShopRewards& rewards, const std::vector<std::shared_ptr<Chip>>& chips,
                            const std::vector<std::shared_ptr<Equipment>>& equipment,
                            std::string description) {
    RewardClaimPopupUI* popup = OpenPopup();
    if (!popup) return false;
    popup->ShowPurchaseCompletionRewards(rewards, chips, equipment, "", std::move(description), {});
    return true;
}

// The onClose action is handed over only once a popup exists. On a false result it has not been
// run, so a caller that depends on it must handle that case.
bool ShowClaimedRewards(const ShopRewards& rewards, std::string title, std::string description,
                        UIAction onClose) {
    RewardClaimPopupUI* popup = OpenPopup();
    if (!popup) return false;
    popup->ShowAlreadyClaimedRewards(rewards, std::move(title), std::move(description), std::move(onClose));
    return true;
}

bool ShowClaimedRewards(const ShopRewards& rewards, const std::vector<std::shared_ptr<Chip>>& chips,
                        const std::vector<std::shared_ptr<Equipment>>& equipment, std::string title,
                        std::string description, UIAction onClose) {
    RewardClaimPopupUI* popup = OpenPopup();
    if (!popup) return false;
    popup->ShowAlreadyClaimedRewards(rewards, chips, equipment, std::move(title), std::move(description),
                                     std::move(onClose));
    return true;
}

}  // namespace cb
