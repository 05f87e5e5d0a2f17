/*
 * Shows the first-purchase reward in two popups that share one base. The base binds the buttons
 * and sets up the reward once, decides whether the benefit can be claimed and runs the claim.
 * RefreshUI sets the claim button and passes the result to AfterRefresh, where the start-up popup
 * swaps its two buttons. The lobby popup also refreshes on later openings and listens for newbie
 * package purchases.
 */
#include "shop/packages/screens/first_purchase_benefit_popup.h"

#include <fmt/format.h>

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/tween/ease.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "lobby/routes/acquisition_route_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/tables/currency_tables.h"
#include "shop/free_reward/free_reward_manager.h"
#include "shop/packages/newbie_package_manager.h"
#include "shop/packages/screens/newbie_package_ui.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(FirstPurchaseBenefitPopup, "_popupPanel");
REGISTER_SCREEN(SingleFirstPurchaseBenefitPopup, "_popupPanel");

namespace {

constexpr EFreeRewardId kBenefit = EFreeRewardId::FirstPurchaseBenefit;
constexpr float kPressScale = 0.95f;
constexpr float kPressSeconds = 0.1f;
constexpr float kReleaseSeconds = 0.15f;

// The first grant of the benefit's definition, or ten epic keys without one.
std::pair<ECurrencyType, int32_t> BenefitReward() {
    auto rewards = Managers::Find<FreeRewardManager>();
    const FreeRewardDefinition* definition = rewards ? rewards->GetDefinition(kBenefit) : nullptr;
    // A missing manager, a missing definition and an empty grant list all lead to the fallback, so
    // front() is never called on an empty list. Of several grants, just the first is displayed.
    if (!definition || definition->grants.empty())
        return {FirstPurchaseBenefitPopupBase::kFallbackReward,
                FirstPurchaseBenefitPopupBase::kFallbackAmount};
    return {definition->grants.front().currencyType, definition->grants.front().amount};
}

}  // namespace

void FirstPurchaseBenefitPopupBase::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void FirstPurchaseBenefitPopupBase::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // The handlers are added without clearing old ones, so setup must run once; a second pass
    // would make each press count twice.
    if (_initialized) return;
    _initialized = true;
    InitializeUI();
}

void FirstPurchaseBenefitPopupBase::InitializeUI() {
    if (_closeButton) _closeButton->OnClick(this, &FirstPurchaseBenefitPopupBase::OnCloseClicked);
    if (_claimButton) _claimButton->OnClick(this, &FirstPurchaseBenefitPopupBase::OnClaimButtonClicked);
    const auto [type, amount] = BenefitReward();
    if (_itemDisplayComponent) {
        _itemDisplayComponent->SetupItem(type, amount);
        // The display's own detail popup is switched off because the click handler connected below
        // opens one.
        _itemDisplayComponent->SetShowDetailPopup(false);
        _itemDisplayComponent->OnItemClicked.Connect(this, [](ECurrencyType clicked, int clickedAmount) {
            ShowItemDetailPopup(clicked, clickedAmount);
        });
    }
    if (_rewardCountText) _rewardCountText->SetText(fmt::format("{}", amount));
    RefreshUI();
}

// Needs at least one store purchase as well as the manager's consent: with a count of 0 the answer
// is no, whatever CanClaim says. A missing manager also means no.
bool FirstPurchaseBenefitPopupBase::CanClaimNow() const {
    auto player = Managers::Find<PlayerDataManager>();
    auto rewards = Managers::Find<FreeRewardManager>();
    return player && rewards && player->PurchaseIAPCount() >= 1 && rewards->CanClaim(kBenefit);
}

void FirstPurchaseBenefitPopupBase::RefreshUI() {
    // Without both managers the controls keep their present state and AfterRefresh is not called.
    if (!Managers::Find<PlayerDataManager>() || !Managers::Find<FreeRewardManager>()) return;
    const bool claimable = CanClaimNow();
    if (_claimButton) _claimButton->SetInteractable(claimable);
    if (_claimButtonText) _claimButtonText->color = claimable ? engine::Color::White() : _dimmedColor;
    AfterRefresh(claimable);
}

// The free-reward manager records the claim before it waits, so a second press finds it taken.
engine::Task<> FirstPurchaseBenefitPopupBase::OnClaimButtonClickedAsync() {
    auto rewards = Managers::Find<FreeRewardManager>();
    // Checked again at the press, since the state may have changed after the button was last
    // refreshed.
    if (!rewards || !CanClaimNow()) co_return;
    const bool claimed = co_await rewards->ClaimAsync(kBenefit);
    // A claim that does not succeed leaves the popup open and the queue as it was.
    if (!claimed) co_return;
    auto ui = UIManager::Find();
    if (!ui) co_return;
    ui->ClearPopupQueue();
    ui->Hide(this);
}

void FirstPurchaseBenefitPopupBase::ShowItemDetailPopup(ECurrencyType currencyType, int32_t amount) {
    ScreenRegistry::ShowByName("ItemDetailPopupUI", UIParams{currencyType, amount});
}

void FirstPurchaseBenefitPopupBase::PlayButtonClickAnimation(engine::Button* button) {
    if (!button) return;
    engine::Node* node = button->GetNode();
    // Ends an earlier press animation on the same node, so that two do not pull at its scale. The
    // new one shrinks the button to 95% in 0.1 seconds and brings it back to full size in 0.15.
    engine::Tweens::Kill(node);
    engine::Sequence* press = engine::Tweens::MakeSequence(node);
    press->Append(engine::Tweens::ScaleTo(node, {kPressScale, kPressScale}, kPressSeconds)
                      ->SetEase(engine::Ease::OutQuad));
    press->Append(engine::Tweens::ScaleTo(node, {1, 1}, kReleaseSeconds)->SetEase(engine::Ease::OutBack));
}

// ---------------------------------------------------------------- the lobby button's popup

void FirstPurchaseBenefitPopup::Opened(const UIParams& params) {
    // Read before the base call, which sets the flag. The first opening is already refreshed by
    // InitializeUI, so only later ones need the refresh at the end.
    const bool first = !_initialized;
    FirstPurchaseBenefitPopupBase::Opened(params);
    if (auto packages = Managers::Find<NewbiePackageManager>()) {
        // This connection is made on every opening, outside the one-time setup, so the old one is
        // dropped first.
        packages->OnPackagePurchased.DisconnectOwner(this);
        packages->OnPackagePurchased.Connect(this, &FirstPurchaseBenefitPopup::OnPurchaseNewbiePackage);
    }
    if (!first) RefreshUI();
}

void FirstPurchaseBenefitPopup::OnDestroy() {
    // The manager is looked up afresh and may be gone by now, in which case there is nothing to
    // disconnect.
    if (auto packages = Managers::Find<NewbiePackageManager>())
        packages->OnPackagePurchased.DisconnectOwner(this);
}

void FirstPurchaseBenefitPopup::OnCloseClicked() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

void FirstPurchaseBenefitPopup::OnMoveToShopButtonClicked() {
    if (auto ui = UIManager::Find()) {
        ui->ClearPopupQueue();
        ui->Hide(this);
    }
    // The route starts after this popup is hidden and is not awaited, so nothing here depends on
    // its result.
    if (auto routes = Managers::Find<AcquisitionRouteManager>())
        routes->ExecuteAcquisitionRoute(EAcquisitionRouteType::Shop).Forget();
}

// ---------------------------------------------------------------- the start-up popup

void SingleFirstPurchaseBenefitPopup::InitializeUI() {
    // This button shares the close handler, so it leads to the newbie packs and not along the shop
    // route.
    if (_moveToShopButton) _moveToShopButton->OnClick(this, &SingleFirstPurchaseBenefitPopup::OnCloseClicked);
    FirstPurchaseBenefitPopupBase::InitializeUI();
}

void SingleFirstPurchaseBenefitPopup::AfterRefresh(bool claimable) {
    // The two buttons take turns: a claimable benefit shows the claim button, otherwise the other
    // one shows.
    if (_claimButton) _claimButton->GetNode()->SetActive(claimable);
    if (_moveToShopButton) _moveToShopButton->GetNode()->SetActive(!claimable);
}

// Closing always leads on to the newbie packs, bought or not.
void SingleFirstPurchaseBenefitPopup::OnCloseClicked() {
    auto ui = UIManager::Find();
    if (!ui) return;
    // The newbie screen is queued before this popup hides. The queue is not cleared here, as it is
    // after a claim, because that would drop a screen just added.
    ui->ShowQueued<NewbiePackageUI>();
    ui->Hide(this);
}

}  // namespace cb
