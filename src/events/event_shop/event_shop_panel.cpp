/*
 * Draws the exchange shop as a strip of tabs, a currency header with a countdown, and a list of
 * item cells cloned from a template. BuildTabs settles which tab is current and passes it to
 * BuildItems, which redraws the header, restarts the countdown and then places the cells. Shop
 * updates and a countdown that has run out lead back to BuildTabs, while a tab click or a finished
 * purchase rebuilds only the items. These paths can meet inside one another, so two flags stop a
 * rebuild from starting within itself.
 */
#include <algorithm>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_text.h"
#include "engine/values/stable_sort.h"
#include "events/event_shop/event_shop_item_ui.h"
#include "events/event_shop/event_shop_manager.h"
#include "events/event_shop/event_shop_screens.h"
#include "events/schedule/event_schedule_manager.h"
#include "meta/passes/battle_pass_manager.h"
#include "player/currency/currency_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/widgets/destroy_all.h"
#include "ui/widgets/item_display_component.h"
#include "ui/widgets/simple_tab_ui_component.h"

namespace cb {

REGISTER_COMPONENT(EventShopPanel, "_scroll", "_currencyIcon", "_currencyNameText", "_currencyAmountText",
                   "_resetDescriptionText");

namespace {

constexpr double kCountdownStepSeconds = 1;
constexpr float kListTop = 1;
constexpr int kVertical = 1;
constexpr const char* kSkinPassId = "SkinBattlePass";

// The nodes go at once and not at a later point, so the cells cloned next never stand beside the
// old ones. A reference that is already empty is skipped.
template <class T>
void DestroyCells(std::vector<engine::Ref<T>>& cells) {
    for (auto& cell : cells)
        if (cell) cell->GetNode()->DestroyImmediate();
    cells.clear();
}

// Every child but the template, which lies beside the cells.
void DestroyOthers(const engine::Ref<engine::Node>& root, const engine::Ref<engine::Node>& keep) {
    DestroyChildrenNow(root.Get(), [&](engine::Node* child) { return child != keep.Get(); });
}

}  // namespace

// Looked up once and kept; a manager that is not found stays null, which is why the methods below
// test each one before use.
void EventShopPanel::Awake() {
    _eventShopManager = Managers::Find<EventShopManager>();
    _eventScheduleManager = Managers::Find<EventScheduleManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    _battlePassManager = Managers::Find<BattlePassManager>();
}

void EventShopPanel::OnEnable() {
    // Subscribing comes first, so an update raised during the build is heard. Building on every
    // enable makes up for updates that passed while the panel was disabled.
    EventManager::Subscribe<EventShopUpdatedEventData>(GameEventType::EventShopUpdated, this,
                                                       &EventShopPanel::OnShopUpdated);
    BuildTabs();
}

void EventShopPanel::OnDisable() {
    EventManager::Unsubscribe<EventShopUpdatedEventData>(GameEventType::EventShopUpdated, this,
                                                         &EventShopPanel::OnShopUpdated);
    // The countdown runs on its own task and touches this panel at each step, so it must end with
    // the subscription.
    StopCountdown();
}

void EventShopPanel::OnDestroy() { StopCountdown(); }

// ---------------------------------------------------------------- tabs

void EventShopPanel::ClearTabs() {
    // The tracked cells go first. The sweep after them also removes clones that were never
    // tracked, such as those without a tab component.
    DestroyCells(_tabInstances);
    DestroyOthers(_tabRoot, _tabTemplate);
}

void EventShopPanel::BuildTabs() {
    if (!_eventShopManager) return;
    ClearTabs();
    // A copy, because the shop hands out its live list and could rebuild it while the tabs are
    // being made.
    const std::vector<EEventType> tabs = _eventShopManager->GetAvailableTabs();
    if (tabs.empty()) return ClearItems();
    _availableTabsCache = tabs;
    // The player's tab survives a rebuild as long as it is still offered: with Ark current and
    // SkinPass and Ark on offer, Ark stays chosen.
    const EEventType chosen = _currentTab && std::find(tabs.begin(), tabs.end(), *_currentTab) != tabs.end()
                                  ? *_currentTab
                                  : ResolveDefaultTab(tabs);
    if (_tabRoot && _tabTemplate) {
        for (EEventType tab : tabs) {
            engine::Node* node = _tabTemplate->Clone(_tabRoot.Get());
            node->SetName(engine::EnumName(tab));
            node->SetActive(true);
            auto* cell = node->GetComponent<SimpleTabUiComponent>();
            if (!cell) continue;
            cell->Setup(_eventShopManager->TabTitle(tab), [this, tab] { OnClickTab(tab); });
            cell->SetSelected(tab == chosen);
            node->GetOrAddComponent<RedDotComponent>()->SetNodeID(
                EventShopManager::GetEventShopTabNodeId(tab));
            _tabInstances.emplace_back(cell);
        }
    }
    // The choice is stored before the shop hears that the tab was seen, so a rebuild set off by
    // that call would find the same tab current.
    _currentTab = chosen;
    _eventShopManager->MarkEventShopTabSeen(chosen);
    BuildItems(chosen);
}

// The running event's tab, in the calendar's order; else the first tab.
EEventType EventShopPanel::ResolveDefaultTab(const std::vector<EEventType>& tabs) const {
    // With SkinPass and Ark offered and LuckyRoll and Ark running in that order, LuckyRoll is
    // passed over for having no tab and Ark is chosen.
    if (_eventScheduleManager)
        for (const EventScheduleRef& schedule : _eventScheduleManager->GetActiveEventSchedules())
            if (schedule && std::find(tabs.begin(), tabs.end(), schedule->eventType) != tabs.end())
                return schedule->eventType;
    // Needs a non-empty list; BuildTabs returns before this call when no tab is offered.
    return tabs.front();
}

void EventShopPanel::OnClickTab(EEventType tab) {
    _currentTab = tab;
    if (_eventShopManager) _eventShopManager->MarkEventShopTabSeen(tab);
    // The settling is not awaited, so the items drawn below may still be those of the old season
    // until the shop's update redraws them.
    if (tab == EEventType::SkinPass) SettleSkinPass();
    // Cells and tab types are paired by position, and both lengths bound the loop. Only the
    // selection marks change; the tab cells are kept.
    for (size_t i = 0; i < _tabInstances.size() && i < _availableTabsCache.size(); ++i)
        if (_tabInstances[i]) _tabInstances[i]->SetSelected(_availableTabsCache[i] == tab);
    BuildItems(tab);
}

// An expired skin pass is settled and restarted; its owner then tells the shop of the new season.
void EventShopPanel::SettleSkinPass() {
    if (_battlePassManager) _battlePassManager->HandleExpiredBattlePassAndRestartAsync(kSkinPassId).Forget();
}

// ---------------------------------------------------------------- items

void EventShopPanel::ClearItems() {
    DestroyCells(_itemInstances);
    DestroyOthers(_contentRoot, _itemTemplate);
}

// A repeated item id shows once, the first by order.
void EventShopPanel::BuildItems(EEventType tab) {
    // RestartCountdown below may find the time already run out and come back here through
    // RefreshTabsAndItems. The flag turns that inner call away, so the cells are not built twice.
    if (!_eventShopManager || _isBuildingItems) return;
    _isBuildingItems = true;
    ClearItems();
    UpdateTabDetails(tab);
    RestartCountdown(tab);
    std::vector<EventShopRow> rows;
    for (const EventShopRow& row : _eventShopManager->GetItemsForTab(tab))
        if (row) rows.push_back(row);
    // Sorts by order, then by item id: rows (order 2, id 7), (1, 9) and (1, 4) come out as ids 4,
    // 9, 7. Rows equal in both keep their load order, which decides which copy of a repeated id is
    // shown.
    engine::StableSortRange(rows.begin(), rows.end(), [](const EventShopRow& a, const EventShopRow& b) {
        return a->order != b->order ? a->order < b->order : a->itemID < b->itemID;
    });
    std::vector<int32_t> placed;
    for (const EventShopRow& row : rows) {
        // The list is sorted by now, so an id present with orders 1 and 5 keeps the row of order
        // 1, along with that row's price and limit.
        if (std::find(placed.begin(), placed.end(), row->itemID) != placed.end()) continue;
        placed.push_back(row->itemID);
        if (!_contentRoot || !_itemTemplate) continue;
        engine::Node* node = _itemTemplate->Clone(_contentRoot.Get());
        node->SetName("Item" + std::to_string(row->itemID));
        node->SetActive(true);
        auto* cell = node->GetComponent<EventShopItemUI>();
        if (!cell) continue;
        // The purchase check holds its own reference to the shop and answers false once that is
        // empty, so it does not go through the panel.
        engine::Ref<EventShopManager> shop = _eventShopManager;
        cell->Setup(
            row, _eventShopManager->GetPurchasedCount(row.get()), row->purchaseLimit,
            [shop](const EventShopDataSO& item) { return shop && shop->CanPurchase(&item); },
            [this](EventShopRow item) { OnBuyClicked(std::move(item)).Forget(); });
        _itemInstances.emplace_back(cell);
    }
    if (_scroll) _scroll->SetNormalizedPosition(kVertical, kListTop);
    _isBuildingItems = false;
}

// The row is taken by value, which keeps it alive across the wait even if its cell is destroyed by
// a rebuild meanwhile.
engine::Task<> EventShopPanel::OnBuyClicked(std::shared_ptr<const EventShopDataSO> item) {
    if (!item || !_eventShopManager) co_return;
    const bool bought = co_await _eventShopManager->PurchaseAsync(item);
    // The current tab is read after the wait, since the player may have switched tabs during the
    // purchase. A purchase that fails redraws nothing.
    if (bought && _currentTab) BuildItems(*_currentTab);
}

// ---------------------------------------------------------------- the header

void EventShopPanel::UpdateTabDetails(EEventType tab) {
    if (!_eventShopManager) return;
    auto setText = [](const engine::Ref<engine::UiText>& text, std::string value) {
        if (text) text->SetText(std::move(value));
    };
    EventShopTabPresentation presentation;
    if (!_eventShopManager->TryGetTabPresentation(tab, presentation)) {
        if (_currencyIcon) _currencyIcon->GetNode()->SetActive(false);
        setText(_currencyNameText, "");
        setText(_currencyAmountText, "");
        setText(_resetDescriptionText, "");
        return;
    }
    // Set ahead of the currency test, so a tab without its own currency still shows its reset
    // text.
    setText(_resetDescriptionText, BuildResetDescription(presentation));
    if (!presentation.HasExclusiveCurrency()) {
        if (_currencyIcon) _currencyIcon->GetNode()->SetActive(false);
        setText(_currencyNameText, "");
        setText(_currencyAmountText, "");
        return;
    }
    const ECurrencyType currency = *presentation.ExclusiveCurrencyType;
    if (_currencyIcon) {
        _currencyIcon->GetNode()->SetActive(true);
        _currencyIcon->SetupItem(currency, 1);
    }
    int32_t amount = 0;
    // A context that pays from a balance of its own is asked for the amount; otherwise the wallet
    // is read. The header thus shows the balance a purchase draws on, or 0 without a wallet.
    IEventShopContext* context = _eventShopManager ? _eventShopManager->ContextOf(tab) : nullptr;
    if (context && context->PaysFromOwnBalance(currency))
        amount = context->OwnBalance(currency);
    else
        amount = _currencyManager ? _currencyManager->GetCurrency(currency) : 0;
    std::string name = presentation.ExclusiveCurrencyDescription;
    // The name falls back from the context's text to the localized currency name, and to the
    // enum's name when the currency has no row.
    if (name.empty()) {
        const CurrencyDataSO* row = _currencyManager ? _currencyManager->GetCurrencyData(currency) : nullptr;
        name = row ? LocalizationManager::GetLocalizedText(row->currencyName) : engine::EnumName(currency);
    }
    setText(_currencyNameText, name);
    setText(_currencyAmountText, std::to_string(amount));
}

// Time left wins over the fixed text: 90 seconds give a countdown, while no time or 0 seconds give
// the description.
std::string EventShopPanel::BuildResetDescription(const EventShopTabPresentation& presentation) {
    if (presentation.ResetRemainingTime && presentation.ResetRemainingTime->TotalSeconds() > 0)
        return TextUtility::FormatCountdown(*presentation.ResetRemainingTime);
    return presentation.ResetDescription;
}

// ---------------------------------------------------------------- the countdown

void EventShopPanel::StopCountdown() {
    // Cancelling ends the wait in CountdownAsync and with it the loop; the reset records that no
    // countdown is running, so a second stop finds nothing to cancel.
    if (*_countdownCts) (*_countdownCts)->Cancel();
    _countdownCts->reset();
}

void EventShopPanel::RestartCountdown(EEventType tab) {
    StopCountdown();
    if (!_resetDescriptionText || !_eventShopManager) return;
    EventShopTabPresentation presentation;
    const bool presented = _eventShopManager->TryGetTabPresentation(tab, presentation);
    // Draws the first text at once instead of a second later. False means there is nothing to
    // count, or that the time ran out and a rebuild has been asked for.
    if (!UpdateResetCountdown(tab)) return;
    // Only a present time at or below zero ends here. An absent one still starts the loop, which
    // the skin pass tab needs to go on asking for its settlement.
    if (presented && presentation.ResetRemainingTime && presentation.ResetRemainingTime->TotalSeconds() <= 0)
        return;
    _countdownCts->emplace();
    CountdownAsync(tab, (*_countdownCts)->Token()).Forget();
}

// One step a second of game time, until cancelled.
engine::Task<> EventShopPanel::CountdownAsync(EEventType tab, engine::CancelToken token) {
    // The wait comes before the update because RestartCountdown has already drawn the first text.
    while (co_await engine::Quietly(engine::Delay(kCountdownStepSeconds, token))) {
        try {
            if (!UpdateResetCountdown(tab)) co_return;
        } catch (const std::exception& error) {
            // The task was started without anyone awaiting it, so an error is caught and logged
            // here and ends the countdown.
            engine::Log::Debug("the exchange shop's countdown stopped: {}", error.what());
            co_return;
        }
    }
}

// The skin pass tab without time left asks its pass to settle at every step; a time run out
// builds the tabs and items again.
bool EventShopPanel::UpdateResetCountdown(EEventType tab) {
    if (!_resetDescriptionText || !_eventShopManager) return false;
    EventShopTabPresentation presentation;
    std::string text;
    if (_eventShopManager->TryGetTabPresentation(tab, presentation)) {
        text = BuildResetDescription(presentation);
        if (tab == EEventType::SkinPass && !presentation.ResetRemainingTime) SettleSkinPass();
        if (presentation.ResetRemainingTime && presentation.ResetRemainingTime->TotalSeconds() <= 0) {
            // Must come before the rebuild, which starts a countdown for the tab it builds;
            // stopping afterwards would cancel the new one.
            StopCountdown();
            RefreshTabsAndItems();
            return false;
        }
    }
    // The text is set only when it differs, so a fixed description is not written again every
    // second.
    if (_resetDescriptionText->text != text) _resetDescriptionText->SetText(text);
    return true;
}

// ---------------------------------------------------------------- following the shop

void EventShopPanel::OnShopUpdated(const EventShopUpdatedEventData&) { RefreshTabsAndItems(); }

// Reached from shop updates and from a run-out countdown. The second can occur inside BuildTabs,
// by way of BuildItems and RestartCountdown, and the flag ends that inner call.
void EventShopPanel::RefreshTabsAndItems() {
    if (!_eventShopManager || _isRefreshingTabsAndItems) return;
    _isRefreshingTabsAndItems = true;
    const std::vector<EEventType>& tabs = _eventShopManager->GetAvailableTabs();
    if (!tabs.empty()) {
        // A tab that is no longer offered is forgotten, so BuildTabs falls back to the default
        // one.
        if (_currentTab && std::find(tabs.begin(), tabs.end(), *_currentTab) == tabs.end())
            _currentTab.reset();
        BuildTabs();
    } else {
        ClearTabs();
        ClearItems();
        _currentTab.reset();
    }
    _isRefreshingTabsAndItems = false;
}

}  // namespace cb
