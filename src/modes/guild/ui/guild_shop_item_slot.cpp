/*
 * Displays one shop article from a table row, a server item or both, merged by
 * GuildShopDisplayView. Bind settles the article number first, hides the slot when there is none,
 * and otherwise fills the widgets and wires the buy button. The slot buys nothing: it passes
 * itself to the owner's callback, and the owner reads ItemID from it.
 */
#include "modes/guild/ui/guild_shop_item_slot.h"

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "modes/guild/guild_shop_catalog_module.h"
#include "modes/guild/ui/guild_utils.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(GuildShopItemSlot);

namespace {

// Cycle values that have a text of their own in FormatRemainCountText.
constexpr int32_t kDailyCycle = 0;
constexpr int32_t kWeeklyCycle = 1;

// Prefers the localized name from the currency table. Without a wallet, a row or a name in it, the
// enum's own name is shown, so the label isn't left blank.
std::string RewardName(ECurrencyType type) {
    auto wallet = Managers::Find<CurrencyManager>();
    const CurrencyDataSO* row = wallet ? wallet->GetCurrencyData(type) : nullptr;
    if (row && !row->currencyName.empty()) return LocalizationManager::GetLocalizedText(row->currencyName);
    return engine::EnumName(type);
}

}  // namespace

std::string GuildShopItemSlot::FormatRemainCountText(int32_t cycle, int32_t remain, int32_t limit) {
    if (cycle == kDailyCycle)
        return LocalizationManager::GetLocalizedTextFormat("daily_limited_purchase", remain, limit);
    if (cycle == kWeeklyCycle)
        return LocalizationManager::GetLocalizedTextFormat("weekly_limited_purchase", remain, limit);
    // Any other cycle gets bare numbers: cycle 2 with 3 left of 5 gives "3/5".
    return engine::Compose("{0}/{1}", remain, limit);
}

void GuildShopItemSlot::Bind(const ClanShopDataData* so, const GuildShopCatalogItem* serverItem,
                             std::function<void(GuildShopItemSlot*)> onBuyClicked) {
    _so = so;
    _onBuyClicked = std::move(onBuyClicked);
    // The server's number comes first, then the table row's, then 0. Anything below 1 means there
    // is no article to show.
    _itemID = serverItem ? serverItem->itemID : (so ? so->itemID : 0);
    if (_itemID < 1) {
        GetNode()->SetActive(false);
        return;
    }
    GetNode()->SetActive(true);
    const GuildShopDisplayView view = GuildShopDisplayView::Build(so, serverItem);
    if (_rewardDisplay) {
        _rewardDisplay->SetupItem(view.RewardCurrency, view.RewardAmount);
        _rewardDisplay->SetShowDetailPopup(true);
    }
    if (_rewardNameText) _rewardNameText->SetText(RewardName(view.RewardCurrency));
    if (_costAmountText)
        _costAmountText->SetText("<sprite name=icon_guild_currency> " + std::to_string(view.CostAmount));
    if (_remainCountText) {
        // An article without a limit has no count to show, so the label is hidden and its text
        // left alone.
        _remainCountText->GetNode()->SetActive(!view.Unlimited());
        if (!view.Unlimited())
            _remainCountText->SetText(
                FormatRemainCountText(view.Cycle, view.RemainCount, view.PurchaseLimit));
    }
    if (_soldOutOverlay) _soldOutOverlay->SetActive(view.SoldOut());
    // Set on every Bind, so a reused slot becomes pressable again when its new article isn't sold
    // out.
    if (_buyButton) _buyButton->SetInteractable(!view.SoldOut());
    GuildUtils::BindButton(_buyButton, [this] {
        if (_onBuyClicked) _onBuyClicked(this);
    });
}

// Drops the handler that captures this slot; the next Bind that has an article sets it again.
void GuildShopItemSlot::OnDisable() { GuildUtils::BindButton(_buyButton, nullptr); }

}  // namespace cb
