/*
 * Shows a currency's icon with an amount in one of several text forms, and answers taps on it. The
 * two initializers take a currency row, remember its type and set text, icon, frame and plus sign
 * from it; later calls can change the text or the icon by themselves. The remembered type decides
 * whether the plus sign shows and what a tap opens, unless the caller gave a callback, which then
 * takes the tap.
 */
#include "ui/widgets/cost_ui_component.h"

#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/currency_top_ups.h"

namespace cb {

REGISTER_COMPONENT(CostUIComponent, "_currencyButton", "_bgImage", "_plusIcon");

namespace {
constexpr int64_t kShortThousandsFrom = 10'000;
constexpr int64_t kShortMillionsFrom = 1'000'000;
constexpr std::string_view kStaminaPopup = "StaminaPurchasePopupUI";
constexpr std::string_view kGemShopPopup = "GemShopPopup";
constexpr std::string_view kItemDetailPopup = "ItemDetailPopupUI";

}  // namespace

void CostUIComponent::Awake() {
    if (_currencyButton) _currencyButton->OnClick(this, &CostUIComponent::OnClick);
}

void CostUIComponent::InitializeCost(const CurrencyDataSO* currencyData, int32_t cost, int32_t currency,
                                     bool onBG, ClickCallback onClickCallback) {
    // A null row leaves the widget as it was, the old callback and type included.
    if (!currencyData) return;
    // Replaced even by the empty default, which gives taps back to the built-in popups.
    _onClickCallback = std::move(onClickCallback);
    _type = currencyData->currencyType;
    UpdateCost(cost, currency);
    SetIcon(currencyData->iconPath);
    ShowFrame(*currencyData, onBG);
    UpdatePlusIcon();
}

void CostUIComponent::InitializeCurrency(const CurrencyDataSO* currencyData, int32_t currency, bool onBG,
                                         ClickCallback onClickCallback) {
    if (!currencyData) return;
    _onClickCallback = std::move(onClickCallback);
    _type = currencyData->currencyType;
    UpdateCurrency(currency);
    SetIcon(currencyData->iconPath);
    ShowFrame(*currencyData, onBG);
    UpdatePlusIcon();
}

// Leaves the text and the callback alone, so the amount has to be set separately.
void CostUIComponent::SetCurrencyType(const CurrencyDataSO* data) {
    if (!data) return;
    _type = data->currencyType;
    SetIcon(data->iconPath);
    UpdatePlusIcon();
}

// Tests millions first, then plain numbers, which leaves 10,000 to 999,999 for K: 9,999 gives
// "9999", 12,500 gives "12.5K" and 1,500,000 gives "1.5M". Negative amounts take the plain form,
// whatever their size.
std::string CostUIComponent::FormatShort(int64_t amount) {
    if (amount >= kShortMillionsFrom)
        return engine::Compose("{0:F1}M",
                               static_cast<float>(amount) / static_cast<float>(kShortMillionsFrom));
    if (amount < kShortThousandsFrom) return std::to_string(amount);
    return engine::Compose("{0:F1}K", static_cast<float>(amount) / 1000.0f);
}

void CostUIComponent::SetAmount(int64_t amount) {
    if (_costText) _costText->SetText(FormatShort(amount));
}

// The held amount first, then the price; the held amount turns red when it falls short.
void CostUIComponent::UpdateCost(int32_t cost, int32_t currency) {
    if (!_costIcon || !_costText) return;
    _costIcon->GetNode()->SetActive(true);
    // Holding exactly the price is enough: 80 against 80 is green, 79 is red.
    std::string_view colour = currency < cost ? kShortColorRed : kShortColorGreen;
    _costText->SetText(
        engine::Compose("<color={0}>{1}</color> / {2}", colour, TextUtility::FormatCurrency(currency), cost));
}

void CostUIComponent::UpdateCurrency(int32_t cost) {
    if (_costText) _costText->SetText(TextUtility::FormatCurrency(cost));
}

void CostUIComponent::UpdateDismantleItem(int32_t current, int32_t all) {
    if (!_costText) return;
    _costText->SetText(engine::Compose("{0}: <color={1}> {2} </color> / {3} ", UIText::Get("ui_selected"),
                                       kShortColorGreen, current, all));
}

void CostUIComponent::UpdateCurrencyWithString(const std::string& desc, int32_t cost) {
    if (!_costText) return;
    _costText->SetText(desc.empty() ? std::to_string(cost) : engine::Compose("{0} {1}", desc, cost));
}

void CostUIComponent::UpdateIcon(const std::string& costIconPath) {
    if (_costIcon && !costIconPath.empty()) SetIcon(costIconPath);
}

void CostUIComponent::Initialize() {
    Show();
    // UpdateCost turns the icon on again; SetIcon changes only its sprite.
    if (_costIcon) _costIcon->GetNode()->SetActive(false);
    _onClickCallback = {};
}

void CostUIComponent::Show() { GetNode()->SetActive(true); }
void CostUIComponent::Hide() { GetNode()->SetActive(false); }
bool CostUIComponent::IsActive() const { return GetNode()->ActiveInHierarchy(); }

void CostUIComponent::SetIcon(const std::string& path) {
    if (!_costIcon || path.empty()) return;
    // A sprite that cannot be loaded leaves the current one in place.
    if (auto sprite = ResourceUtility::LoadSprite(path)) _costIcon->SetSprite(sprite->path);
}

void CostUIComponent::ShowFrame(const CurrencyDataSO& row, bool onBG) {
    // With onBG false the background is left as it stands, not hidden.
    if (!onBG || !_bgImage) return;
    _bgImage->GetNode()->SetActive(true);
    if (auto frame = ResourceUtility::LoadSprite(ResourceUtility::GetChipRarityFramePath(row.rarity)))
        _bgImage->SetSprite(frame->path);
}

// Only what the player can buy more of invites to buy.
void CostUIComponent::UpdatePlusIcon() {
    if (!_plusIcon) return;
    // The same currencies that OnClick sends to a purchase, so the two lists have to change
    // together.
    _plusIcon->SetActive(_type == ECurrencyType::Gem || _type == ECurrencyType::Stamina ||
                         _type == ECurrencyType::AnniversaryCurrency);
}

void CostUIComponent::OnClick() {
    // Checked before the callback, so a callback never receives None.
    if (_type == ECurrencyType::None) return;
    if (_onClickCallback) {
        _onClickCallback(_type);
        return;
    }
    if (!UIManager::Find()) return;
    switch (_type) {
        case ECurrencyType::AnniversaryCurrency:
            // Opens nothing when no top-up is registered for the type; the returned false is not
            // looked at.
            OpenCurrencyTopUp(_type);
            return;
        case ECurrencyType::Stamina:
            ScreenRegistry::ShowByName(kStaminaPopup, {});
            return;
        case ECurrencyType::Gem:
            ScreenRegistry::ShowByName(kGemShopPopup, {});
            return;
        default: {
            auto wallet = Managers::Find<CurrencyManager>();
            // Without a wallet the detail popup is still asked for, with 0 held.
            int32_t held = wallet ? wallet->GetCurrency(_type) : 0;
            ScreenRegistry::ShowByName(kItemDetailPopup, UIParams{_type, held});
        }
    }
}

}  // namespace cb
