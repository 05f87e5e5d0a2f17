/*
 * Draws the exchange tab's header for the panel's one currency, using the base panel's helpers for
 * the icon and the amount.
 */
#include "modes/vanguard/screens/vanguard_exchange_shop_panel.h"

#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"

namespace cb {

REGISTER_COMPONENT(VanguardExchangeShopPanel, EVENT_EXCHANGE_TAB_OPTIONAL_PARTS);

void VanguardExchangeShopPanel::UpdateCurrencyHeader() {
    ShowCurrencyIcon(ExchangeCurrency);
    if (_currencyNameText) {
        const CurrencyDataSO* row =
            _currencyManager ? _currencyManager->GetCurrencyData(ExchangeCurrency) : nullptr;
        const std::string name = row ? LocalizationManager::GetLocalizedText(row->currencyName) : "";
        // A row whose name has no localized text shows its raw currencyName; without a row the
        // label is blanked, so no earlier name stays.
        _currencyNameText->SetText(!row ? "" : name.empty() ? row->currencyName : name);
    }
    ShowCurrencyAmount(OwnedAmount(ExchangeCurrency));
}

}  // namespace cb
