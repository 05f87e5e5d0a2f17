/*
 * Lists the guild shop's articles and carries out purchases. Opening subscribes to events and
 * starts RefreshAsync, which fetches the catalog unless it is fresh and then calls Render to
 * rebuild all rows. Render draws from the server's catalog when that is fresh and from the local
 * table otherwise. A buy press is checked locally, sent through GuildManager and followed by
 * another Render and a reward popup. Both coroutines hold a reference to the popup across their
 * wait, since it may be gone when the answer comes.
 */
#include "modes/guild/ui/guild_shop_popup.h"

#include <limits>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_messages.h"
#include "modes/guild/ui/guild_shop_item_slot.h"
#include "modes/guild/ui/guild_utils.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_SCREEN(GuildShopPopup);

namespace {

// Looked up on each use instead of being stored; null when there is no guild manager, so callers
// test it.
GuildShopCatalogModule* Catalog() {
    auto guild = Managers::Find<GuildManager>();
    return guild ? guild->ShopCatalog() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- opening and closing

void GuildShopPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void GuildShopPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (_currencyBox)
        _currencyBox->ShowWalletCurrencies(
            std::vector<ECurrencyType>(std::begin(DisplayedCurrencies), std::end(DisplayedCurrencies)));
    GuildUtils::BindButton(_closeButton, [this] { OnCloseClicked(); });
    WireEvents(true);
    // Starts with the overlay hidden. This stands before RefreshAsync, which may raise it for a
    // fetch.
    SetLoading(false);
    RefreshAsync(true).Forget();
}

// Showing the popup while it is already open refreshes the rows but doesn't subscribe or bind
// again; Opened has done that.
void GuildShopPopup::OnShowWhileOpen(const UIParams& params) {
    UIBase::OnShowWhileOpen(params);
    RefreshAsync(true).Forget();
}

void GuildShopPopup::Closed(const UIParams& params) {
    // Unsubscribing comes first, so guild and reset events no longer reach a popup that is
    // closing.
    WireEvents(false);
    ClearSlots();
    SetLoading(false);
    UIBase::Closed(params);
}

// Both branches must name the same events and handlers; an event added to one only would stay
// subscribed after closing or never arrive.
void GuildShopPopup::WireEvents(bool subscribe) {
    if (subscribe) {
        EventManager::Subscribe(GameEventType::GuildLeft, this, &GuildShopPopup::OnGuildLeft);
        EventManager::Subscribe(GameEventType::DailyReset, this, &GuildShopPopup::OnDailyReset);
    } else {
        EventManager::Unsubscribe(GameEventType::GuildLeft, this, &GuildShopPopup::OnGuildLeft);
        EventManager::Unsubscribe(GameEventType::DailyReset, this, &GuildShopPopup::OnDailyReset);
    }
}

void GuildShopPopup::OnCloseClicked() {
    if (auto ui = UIManager::Find()) ui->Hide<GuildShopPopup>();
}

void GuildShopPopup::OnGuildLeft(const GuildLeftMessage&) { OnCloseClicked(); }

// Closes the shop on the reset instead of redrawing it, and the toast tells the player why it
// vanished.
void GuildShopPopup::OnDailyReset(const TimeEventData&) {
    GuildUtils::Toast(DailyResetClosedKey);
    OnCloseClicked();
}

void GuildShopPopup::SetLoading(bool shown) {
    if (_loadingOverlay) _loadingOverlay->SetActive(shown);
}

// ---------------------------------------------------------------- the rows

engine::Task<> GuildShopPopup::RefreshAsync(bool showLoading) {
    engine::Ref<GuildShopCatalogModule> catalog(Catalog());
    if (!catalog) co_return;
    // A fresh cache is drawn at once, without a request and without the overlay flashing up.
    if (catalog->IsCacheFresh()) {
        Render();
        co_return;
    }
    // Tested after the wait, before any member is touched, because the popup may be destroyed
    // meanwhile.
    engine::Ref<GuildShopPopup> self(this);
    if (showLoading) SetLoading(true);
    try {
        co_await catalog->RefreshAsync(false);
    } catch (...) {
        // The exception is passed on, but the overlay is lowered first, or it would keep covering
        // the shop.
        if (self && showLoading) SetLoading(false);
        throw;
    }
    if (!self) co_return;
    if (showLoading) SetLoading(false);
    // A failed fetch still draws the rows, from the table.
    Render();
}

// Returns the player's level, then the guild's. Each falls back to 1 when its source is missing,
// so the table can still be filtered.
std::pair<int32_t, int32_t> GuildShopPopup::GetLevels() {
    auto player = Managers::Find<PlayerDataManager>();
    auto guild = Managers::Find<GuildManager>();
    const Guild* mine = guild ? guild->CachedMyGuild() : nullptr;
    return {player ? player->CurrentLevel : 1, mine ? mine->Level : 1};
}

void GuildShopPopup::ClearSlots() {
    for (auto& slot : _spawnedSlots)
        if (slot) slot->GetNode()->Destroy();
    _spawnedSlots.clear();
}

// Rebuilds from nothing each time. The old rows are cleared before the checks, so a missing
// catalog, container or template leaves an empty list, not an outdated one.
void GuildShopPopup::Render() {
    ClearSlots();
    GuildShopCatalogModule* catalog = Catalog();
    if (!catalog || !_slotContent || _slotTemplate.empty()) return;
    const auto [playerLevel, guildLevel] = GetLevels();
    // The server's list is filtered by player level alone here; the table path below also passes
    // the guild level. Rows from the server path get both sources, so Bind can merge them.
    if (catalog->IsCacheFresh()) {
        for (const GuildShopCatalogItem& item : catalog->GetVisibleCatalog(playerLevel))
            SpawnSlot(catalog->GetByItemID(item.itemID), catalog->GetServerItem(item.itemID));
        return;
    }
    // Without a fresh cache, the rows are grouped by cycle in the order of DisplayCycleOrder, and
    // the null server item makes each slot show table values.
    for (int32_t cycle : DisplayCycleOrder)
        for (const ClanShopDataData& row :
             catalog->GetVisibleByCycleFromSheet(cycle, playerLevel, guildLevel))
            SpawnSlot(catalog->GetByItemID(row.itemID), nullptr);
}

void GuildShopPopup::SpawnSlot(const ClanShopDataData* row, const GuildShopCatalogItem* serverItem) {
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_slotTemplate, _slotContent.Get());
    auto* slot = node ? node->GetComponent<GuildShopItemSlot>() : nullptr;
    if (!slot) return;
    slot->Bind(row, serverItem, [this](GuildShopItemSlot* pressed) { OnBuyClicked(pressed); });
    // Named by article, so that each row can be told apart.
    node->SetName("Item_" + std::to_string(slot->ItemID()));
    _spawnedSlots.emplace_back(slot);
}

// ---------------------------------------------------------------- buying

void GuildShopPopup::OnBuyClicked(GuildShopItemSlot* row) {
    if (!row || row->ItemID() < 1) return;
    // The number is copied out because the slot itself may not survive the purchase: any Render
    // destroys all slots.
    const int32_t itemId = row->ItemID();
    GuildUtils::RunGuardedAsync(this, [this, itemId] { return TryBuyAsync(itemId); });
}

// Returns the toast key of the first reason to refuse, or an empty string to go ahead. Sold out
// outranks a lack of money. A cost of 3,000,000,000 exceeds the int32_t maximum of 2,147,483,647
// and gives InsufficientCostKey whatever the currency. A cost of 500 in ClanCurrency that can't be
// paid gives InsufficientGuildCurrencyKey.
std::string GuildShopPopup::ValidationFailureKey(bool soldOut, int64_t cost, ECurrencyType costType,
                                                 bool affordable) {
    if (soldOut) return SoldOutKey;
    if (cost > std::numeric_limits<int32_t>::max()) return InsufficientCostKey;
    if (affordable) return {};
    return costType == ECurrencyType::ClanCurrency ? InsufficientGuildCurrencyKey : InsufficientCostKey;
}

bool GuildShopPopup::ValidateLocally(int32_t itemId) {
    GuildShopCatalogModule* catalog = Catalog();
    // Built from the same two sources as the slot's view but read anew, so the check uses the
    // catalog's present state and not what was drawn.
    const GuildShopDisplayView view = GuildShopDisplayView::Build(
        catalog ? catalog->GetByItemID(itemId) : nullptr, catalog ? catalog->GetServerItem(itemId) : nullptr);
    const bool fits = view.CostAmount <= std::numeric_limits<int32_t>::max();
    auto wallet = Managers::Find<CurrencyManager>();
    // The order matters: fits is tested before the cast, so the cost is never narrowed when it is
    // too large. A missing wallet counts as unable to pay.
    const bool affordable =
        fits && wallet && wallet->CanAfford(view.CostType, static_cast<int32_t>(view.CostAmount), false);
    const std::string refusal =
        ValidationFailureKey(view.SoldOut(), view.CostAmount, view.CostType, affordable);
    if (refusal.empty()) return true;
    GuildUtils::Toast(refusal);
    return false;
}

// The local check only spares a request that is bound to be refused and tells the player why; the
// server's reply still decides the purchase.
engine::Task<> GuildShopPopup::TryBuyAsync(int32_t itemId) {
    auto guild = Managers::Find<GuildManager>();
    if (!ValidateLocally(itemId) || !guild) co_return;
    engine::Ref<GuildShopPopup> self(this);
    SetLoading(true);
    GuildManager::GuildShopBuyResult result;
    try {
        result = co_await guild->BuyShopItemAsync(itemId, 1);
    } catch (...) {
        if (self) SetLoading(false);
        throw;
    }
    if (!self) co_return;
    SetLoading(false);
    // A missing response counts as a failure too. The rows stay as they are, since Render runs
    // only after a success.
    if (!result.Response || result.Response->hasError) {
        GuildUtils::ShowErrorToast(result.Response);
        co_return;
    }
    // Redraws from the catalog, so the rows show its counts after the purchase before the reward
    // popup opens.
    Render();
    ShowRewardPopup(result.ObtainedRewards);
}

void GuildShopPopup::ShowRewardPopup(const std::map<ECurrencyType, int32_t>& rewards) {
    engine::OrderedMap<ECurrencyType, int32_t> table;
    // Copies into the map type that ShowGrantedRewards is given. std::map iterates by ascending
    // key, so the rewards are inserted in the order of their currency type.
    for (const auto& [type, amount] : rewards) table[type] += amount;
    GuildUtils::ShowGrantedRewards(table, PurchaseTitleKey);
}

}  // namespace cb
