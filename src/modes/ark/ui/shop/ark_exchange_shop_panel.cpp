/*
 * Adapts the shared exchange tab to the Ark by filling its header with the Ark currency and
 * choosing the reset text. Both lifecycle methods look for the Ark manager before they run the
 * base version, and the header shows an amount of 0 until one is found. Buying and the rows
 * themselves are left to the base panel.
 */
#include "modes/ark/ui/shop/ark_exchange_shop_panel.h"

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "events/event_shop/event_shop_data.h"
#include "modes/ark/ark_manager.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"

namespace cb {

REGISTER_COMPONENT(ArkExchangeShopPanel, EVENT_EXCHANGE_TAB_OPTIONAL_PARTS);

void ArkExchangeShopPanel::Awake() {
    _arkManager = Managers::Find<ArkManager>();
    EventExchangeTabPanel::Awake();
}

void ArkExchangeShopPanel::OnEnable() {
    // A second chance for a panel whose Awake found no manager.
    if (!_arkManager) _arkManager = Managers::Find<ArkManager>();
    EventExchangeTabPanel::OnEnable();
}

void ArkExchangeShopPanel::UpdateCurrencyHeader() {
    if (!_currencyIconImage && !_currencyNameText && !_currencyAmountText) return;
    ShowCurrencyIcon(ECurrencyType::ArkCurrency);
    const CurrencyDataSO* row =
        _currencyManager ? _currencyManager->GetCurrencyData(ECurrencyType::ArkCurrency) : nullptr;
    if (_currencyNameText) {
        std::string name;
        if (row) {
            name = LocalizationManager::GetLocalizedText(row->currencyName);
            // An empty translation falls back to the raw name from the currency row; with no row
            // at all the text is cleared.
            if (name.empty()) name = row->currencyName;
        }
        _currencyNameText->SetText(name);
    }
    ShowCurrencyAmount(_arkManager ? OwnedAmount(ECurrencyType::ArkCurrency) : 0);
}

std::string ArkExchangeShopPanel::BuildResetDescription(const EventShopTabPresentation& presentation) {
    // A countdown that is absent, zero or already negative gives way to the written description.
    if (presentation.ResetRemainingTime && presentation.ResetRemainingTime->Ticks() > 0)
        return TextUtility::FormatCountdown(*presentation.ResetRemainingTime);
    return presentation.ResetDescription;
}

}  // namespace cb
