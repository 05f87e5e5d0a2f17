/*
 * Holds what the event's screens share: looking up currency icons and names, framing images by
 * rarity, attaching badges, opening detail popups, selling the anniversary currency for gems, and
 * closing everything when the event ends. The helpers keep no state; each call finds the managers
 * it needs and gives up quietly or falls back when one is absent. The exchange runs in two steps:
 * one function opens the purchase popup with a fixed price, and the popup's callback later makes
 * the payment.
 */
#include "events/half_anniversary/half_anniversary_ui_utils.h"

#include "core/assets/resource_utility.h"
#include "core/data/balance_value_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/ui/ui_image.h"
#include "engine/values/enum_names.h"
#include "events/half_anniversary/half_anniversary_flip_popup.h"
#include "events/half_anniversary/half_anniversary_mileage_popup.h"
#include "events/half_anniversary/half_anniversary_reward_info.h"
#include "events/half_anniversary/half_anniversary_shop_popup.h"
#include "events/half_anniversary/half_anniversary_skin_select_popup.h"
#include "events/half_anniversary/half_anniversary_ui.h"
#include "player/currency/currency_families.h"
#include "player/currency/currency_manager.h"
#include "shop/material/material_shop_purchase_popup_ui.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/info/description_popup.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/currency_top_ups.h"

namespace cb {

namespace {

constexpr float kExpiryToastSeconds = 2;

// The image shows only while its frame loads.
void ApplyFrame(engine::UiImage* image, const std::string& path) {
    if (!image) return;
    std::optional<Sprite> sprite = ResourceUtility::LoadSprite(path);
    if (sprite) image->SetSprite(sprite->path);
    // Also switches the image back on, so one hidden by an earlier failed load returns once a
    // frame loads.
    image->GetNode()->SetActive(sprite.has_value());
}

// The plus beside the anniversary currency opens its exchange.
const CurrencyTopUpRegistration kExchangeTopUp(ECurrencyType::AnniversaryCurrency,
                                               &HalfAnniversaryUIUtils::ShowCurrencyExchangePopup);

}  // namespace

std::optional<Sprite> HalfAnniversaryUIUtils::LoadCurrencySprite(ECurrencyType currency) {
    auto wallet = Managers::Find<CurrencyManager>();
    const CurrencyDataSO* data = wallet ? wallet->GetCurrencyData(currency) : nullptr;
    // No wallet, no record and no icon path all give the same empty result, so callers have one
    // case to handle.
    if (!data || data->iconPath.empty()) return std::nullopt;
    return ResourceUtility::LoadSprite(data->iconPath);
}

std::string HalfAnniversaryUIUtils::GetCurrencyName(ECurrencyType currency) {
    auto wallet = Managers::Find<CurrencyManager>();
    const CurrencyDataSO* data = wallet ? wallet->GetCurrencyData(currency) : nullptr;
    if (data && !data->currencyName.empty()) return LocalizationManager::GetLocalizedText(data->currencyName);
    // Without a record or a name in it, the enum member's own name serves as the localization key.
    return LocalizationManager::GetLocalizedText(engine::EnumName(currency));
}

void HalfAnniversaryUIUtils::ApplySkinRarityBackground(engine::UiImage* image, ESkinRarity rarity) {
    ApplyFrame(image, ResourceUtility::GetSkinRarityFramePath(rarity));
}

void HalfAnniversaryUIUtils::ApplyCurrencyRarityBackground(engine::UiImage* image, ECurrencyType currency) {
    if (!image) return;
    auto wallet = Managers::Find<CurrencyManager>();
    const CurrencyDataSO* data = wallet ? wallet->GetCurrencyData(currency) : nullptr;
    // An unknown currency hides the image, so that a reused one does not keep the frame of the
    // item shown before.
    if (!data) {
        image->GetNode()->SetActive(false);
        return;
    }
    ApplyFrame(image, ResourceUtility::GetChipRarityFramePath(static_cast<EChipRarityType>(data->rarity)));
}

void HalfAnniversaryUIUtils::InitializeRedDot(engine::Node* element, const std::string& nodeId) {
    if (!element || nodeId.empty()) return;
    RedDotComponent* dot = RedDotComponent::GetOrAdd(element);
    // Screens and slots call this repeatedly for the same element; the id is set only when it
    // differs, so a badge already in place is left alone.
    if (dot && dot->NodeID() != nodeId) dot->SetNodeID(nodeId);
}

void HalfAnniversaryUIUtils::ShowItemDetail(ECurrencyType currency, int32_t amount) {
    if (!UIManager::Find() || !Managers::Find<CurrencyManager>()) return;
    // Skin boxes have their own detail popup; both popups take the currency first and the amount
    // second.
    ScreenRegistry::ShowByName(IsSkinBoxType(currency) ? "SkinBoxDetailPopupUI" : "ItemDetailPopupUI",
                               UIParams{currency, static_cast<int>(amount)});
}

// One popup keeps the price it opened with.
void HalfAnniversaryUIUtils::ShowCurrencyExchangePopup() {
    auto wallet = Managers::Find<CurrencyManager>();
    auto values = Managers::Find<BalanceValueManager>();
    if (!wallet || !values) return;
    const auto costPerUnit = static_cast<int32_t>(values->GetValue(kExchangeCostValueId));
    // A price of zero or less opens nothing, which also keeps the division below from dividing by
    // zero.
    if (costPerUnit <= 0) return;
    MaterialShopPurchasePopupUI::GenericPurchaseData data;
    data.RewardType = ECurrencyType::AnniversaryCurrency;
    data.RewardAmount = 1;
    data.CostType = ECurrencyType::Gem;
    data.CostAmount = costPerUnit;
    // 250 gems at a price of 100 allow 2. With 50 gems the division gives 0 and is raised to 1, so
    // the popup still offers one unit and the affordability check at purchase refuses it.
    data.MaxPurchaseCount = std::max(1, wallet->GetCurrency(ECurrencyType::Gem) / costPerUnit);
    data.topCurrencyTypes = {ECurrencyType::Gem, ECurrencyType::AnniversaryCurrency};
    // The price is captured by value because the callback runs after this function's locals are
    // gone.
    data.OnPurchase = [costPerUnit](int32_t quantity) { OnCurrencyExchangePurchase(quantity, costPerUnit); };
    MaterialShopPurchasePopupUI::Show(std::move(data));
}

// Decided on the device; the wallet saves both changes.
void HalfAnniversaryUIUtils::OnCurrencyExchangePurchase(int32_t quantity, int32_t costPerUnit) {
    // Looked up again, as the purchase comes later than the opening of the popup.
    auto wallet = Managers::Find<CurrencyManager>();
    if (quantity < 1 || !wallet) return;
    // Multiplied in 64 bits: 50000 units at 50000 each make 2500000000, more than a 32-bit number
    // holds.
    const int64_t cost = int64_t{quantity} * costPerUnit;
    // The limit is tested first, so the cast to 32 bits only sees values that fit.
    if (cost > INT32_MAX || !wallet->CanAfford(ECurrencyType::Gem, static_cast<int32_t>(cost), false)) return;
    // Payment comes before the grant: if the gems cannot be taken, no anniversary currency is
    // given.
    if (!wallet->ModifyCurrency(ECurrencyType::Gem, -static_cast<int32_t>(cost), false, true)) return;
    wallet->ModifyCurrency(ECurrencyType::AnniversaryCurrency, quantity, false, true);
    // Both changes are made by now; a missing popup takes nothing back.
    auto ui = UIManager::Find();
    if (auto* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr)
        popup->ShowAlreadyClaimedRewards({{ECurrencyType::AnniversaryCurrency, quantity}},
                                         LocalizationManager::GetLocalizedText("congratulations"),
                                         RewardClaimPopupUI::DefaultDescription(), nullptr);
}

void HalfAnniversaryUIUtils::CloseAllOnEventExpired() {
    auto ui = UIManager::Find();
    // Without the UI manager not even the toast is shown.
    if (!ui) return;
    // The toast looks its message up as a key.
    ToastManager::ShowToast("toast_event_closed", kExpiryToastSeconds, ToastType::Default);
    // Each screen is told to hide without asking whether it is open. The popups go first and the
    // main screen, from which several of them are opened, goes last. A new popup of the event has
    // to be added here, or it would stay up after the end.
    ui->Hide<HalfAnniversarySkinSelectPopupUI>();
    ui->Hide<HalfAnniversaryShopPopupUI>();
    ui->Hide<HalfAnniversaryRewardInfoListPopup>();
    ui->Hide<HalfAnniversaryFlipPopupUI>();
    ui->Hide<HalfAnniversaryMileagePopupUI>();
    ui->Hide<DescriptionPopup>();
    ui->Hide<HalfAnniversaryUI>();
}

}  // namespace cb
