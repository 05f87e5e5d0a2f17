/*
 * Drives one button through the stages of a package: buy at the store's price, claim the days that
 * are due, count down to the next day, and finally show that all is claimed. Refresh picks the
 * stage from the manager's state. Only the countdown needs Update, and when it reaches zero
 * WriteCountdown calls Refresh to pick again.
 */
#include "shop/packages/screens/newbie_action_button.h"

#include <fmt/format.h>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "shop/packages/newbie_package_manager.h"
#include "shop/packages/package_clock.h"
#include "shop/purchase/iap_manager.h"

namespace cb {

std::string NewbieActionButton::FormatCountdownTime(engine::TimeSpan left) {
    return TextUtility::FormatClockCountdown(left);
}

void NewbieActionButton::SetState(const std::string& sprite, bool clickable) {
    if (button) button->SetInteractable(clickable);
    // An empty sprite name keeps the current image.
    if (image && !sprite.empty()) image->SetSprite(sprite);
}

void NewbieActionButton::Refresh(const std::string& productId) {
    // Kept for WriteCountdown, which has to refresh the same product when the time is up.
    _productId = productId;
    auto packages = Managers::Find<NewbiePackageManager>();
    if (!packages) return;
    if (!packages->IsPurchased(productId)) {
        _countdownActive = false;
        SetState(purchasableSprite, true);
        auto store = Managers::Find<IAPManager>();
        std::string price =
            store && store->IsStoreInitialized() ? store->GetProductPrice(productId) : std::string();
        if (text) text->SetText(price.empty() ? LocalizationManager::GetLocalizedText("loading") : price);
        return;
    }
    // One claimable day shows the plain claim text; three show it followed by "(3)".
    const size_t claimable = packages->GetClaimableDays(productId).size();
    if (claimable >= 1) {
        _countdownActive = false;
        SetState(claimableSprite, true);
        const std::string claim = LocalizationManager::GetLocalizedText("claim_button");
        if (text) text->SetText(claimable > 1 ? fmt::format("{} ({})", claim, claimable) : claim);
        return;
    }
    SetCountdownState(productId);
}

// The first day not claimed, in the table's order, is the one counted down to.
void NewbieActionButton::SetCountdownState(const std::string& productId) {
    SetState(disabledSprite, false);
    auto packages = Managers::Find<NewbiePackageManager>();
    const NewbiePackageProductData* product = packages ? packages->GetProductData(productId) : nullptr;
    if (!product) return;
    int32_t next = 0;
    for (const auto& [day, rows] : product->rewardsByDay)
        if (!packages->IsDayClaimed(productId, day)) {
            next = day;
            break;
        }
    // Still 0 when the loop found no unclaimed day, so everything has been claimed.
    if (next < 1) {
        _countdownActive = false;
        if (text) text->SetText(LocalizationManager::GetLocalizedText("ui_claimed"));
        return;
    }
    _target = *packages->GetNextClaimTime(productId, next);
    _countdownActive = true;
    // The beat starts afresh and the text is written at once, so the label doesn't show the
    // previous stage until the next beat.
    _beat.Reset();
    WriteCountdown();
}

bool NewbieActionButton::WriteCountdown() {
    const engine::TimeSpan left = _target - PackageClock::Now();
    if (left.Ticks() <= 0) {
        // Lowered before Refresh, which may start a countdown to the following day and raise it
        // again; lowering it afterwards would stop that one.
        _countdownActive = false;
        Refresh(_productId);
        return false;
    }
    if (text) text->SetText(FormatCountdownTime(left));
    return true;
}

void NewbieActionButton::Update() {
    if (_countdownActive && _beat.Tick()) WriteCountdown();
}

}  // namespace cb
