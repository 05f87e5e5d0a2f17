/*
 * Lists the exchange rows of a single event in a popup, without tabs or a countdown. Opening it
 * settles the event type, then builds the cells and sets the currency strip; a finished purchase
 * or a shop update for the same event repeats those last two steps. The subscription lasts from
 * Opened to Closed, and closing also destroys the cells, so each opening starts from an empty
 * list.
 */
#include <algorithm>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_text.h"
#include "engine/values/stable_sort.h"
#include "events/event_shop/event_shop_item_ui.h"
#include "events/event_shop/event_shop_manager.h"
#include "events/event_shop/event_shop_screens.h"
#include "events/schedule/event_schedule_manager.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/destroy_all.h"
#include "ui/widgets/list_fitted_panel.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_SCREEN(EventShopPopup, "_scroll", "_topCurrencyBox", "_backgroundCloseButton");

namespace {

using C = ECurrencyType;
constexpr float kListTop = 1;
constexpr int kVertical = 1;

// The currencies the strip shows for each event; other events leave it as it is.
std::optional<std::vector<C>> StripOf(EEventType type) {
    switch (type) {
        case EEventType::VuzivazizEdodade:
            return std::vector<C>{C::Gem, C::WasteLandCurrency_Water, C::WasteLandCurrency_GoldFruit};
        case EEventType::SkinPass:
            return std::vector<C>{C::SkinPassCurrency};
        case EEventType::LuckyRoll:
            return std::vector<C>{C::LuckyRollReward};
        case EEventType::LuckyRoll2:
            return std::vector<C>{C::LuckyRoll2Reward};
        case EEventType::LuckyMinion:
            return std::vector<C>{C::LuckyMinionReward};
        case EEventType::LuckyCapsule:
            return std::vector<C>{C::LuckyCapsuleReward};
        case EEventType::BurgerPyramid:
            return std::vector<C>{C::BurgerPyramidReward};
        case EEventType::PunchKing:
            return std::vector<C>{C::PunchKingCurrency};
        // Ark and Vanguard, for example, have no case and end here, so SetTopCurrencyBox returns
        // without touching the strip.
        default:
            return std::nullopt;
    }
}

// The panel the list stands in, and the least height that keeps its title, strip and one row.
constexpr std::string_view kPanelPath = "Frame/Panel";
constexpr float kLeastPanelHeight = 900;

}  // namespace

void EventShopPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // The full height is read once, ahead of any fitting, so every later fit starts from the same
    // figure whatever the previous one left. Without this node the panel is not fitted at all.
    if (engine::Node* panel = GetNode()->Find(kPanelPath)) {
        _panel = engine::Ref<engine::RectTransform>(panel->GetComponent<engine::RectTransform>());
        if (_panel) _fullPanelHeight = _panel->spec.sizeDelta.y;
    }
    _eventShopManager = Managers::Find<EventShopManager>();
    _eventScheduleManager = Managers::Find<EventScheduleManager>();
    // Either button may be absent. Old handlers are cleared first, so one click closes the popup
    // once. The loop copies the references, but both copies lead to the same buttons.
    for (auto& button : {_closeButton, _backgroundCloseButton}) {
        if (!button) continue;
        button->onClick.Clear();
        button->OnClick(this, &EventShopPopup::OnClickClose);
    }
}

void EventShopPopup::OnDestroy() {
    // The handlers point at this popup, so they are removed before it goes.
    for (auto& button : {_closeButton, _backgroundCloseButton})
        if (button) button->onClick.Clear();
    ClearItems();
}

void EventShopPopup::OnClickClose() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Hide<EventShopPopup>();
}

void EventShopPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    EventManager::Subscribe<EventShopUpdatedEventData>(GameEventType::EventShopUpdated, this,
                                                       &EventShopPopup::OnShopUpdated);
    // Has to be settled before the two calls below, since the title, the rows and the strip are
    // all chosen by this type.
    _currentEventType = ResolveRequestedEventType(params);
    BuildForCurrentEvent();
    SetTopCurrencyBox();
}

void EventShopPopup::Closed(const UIParams& params) {
    // Unsubscribing comes before clearing, so no shop update can fill the list again once it has
    // been emptied.
    EventManager::Unsubscribe<EventShopUpdatedEventData>(GameEventType::EventShopUpdated, this,
                                                         &EventShopPopup::OnShopUpdated);
    UIBase::Closed(params);
    ClearItems();
}

// The first event type among the parameters, else the first running event, else the watering event.
EEventType EventShopPopup::ResolveRequestedEventType(const UIParams& params) const {
    // Parameters are matched by type, not by position: a string followed by PunchKing opens
    // PunchKing.
    for (size_t i = 0; i < params.Count(); ++i)
        if (const auto* type = params.Get<EEventType>(i)) return *type;
    if (_eventScheduleManager) {
        const std::vector<EventScheduleRef> active = _eventScheduleManager->GetActiveEventSchedules();
        // Only the first running event is considered, whether or not the shop offers a tab for it;
        // the panel instead searches for one that has a tab.
        if (!active.empty() && active.front()) return active.front()->eventType;
    }
    return _fallbackEventType;
}

void EventShopPopup::ClearItems() {
    // Tracked cells are destroyed first, then whatever else lies under the content root except the
    // template, which the next build clones again.
    for (auto& cell : _itemInstances)
        if (cell) cell->GetNode()->DestroyImmediate();
    _itemInstances.clear();
    DestroyChildrenNow(_contentRoot.Get(),
                       [this](engine::Node* child) { return child != _itemTemplate.Get(); });
}

// Every row of the event, a repeated item id too; the shop keeps the rows of an event whose tab is
// no longer offered, so the popup goes on listing them until it closes.
void EventShopPopup::BuildForCurrentEvent() {
    if (!_eventShopManager) return;
    ClearItems();
    if (_titleText) _titleText->SetText(_eventShopManager->TabTitle(_currentEventType));
    std::vector<EventShopItemDescriptor> items;
    // The purchased count is copied into the descriptor here, so a cell shows the count as of this
    // build and needs another build to show a newer one.
    for (const EventShopRow& row : _eventShopManager->GetItemsForTab(_currentEventType))
        if (row) items.push_back({row, _eventShopManager->GetPurchasedCount(row.get()), row->purchaseLimit});
    // Lower order first, then lower item id: (order 2, id 3), (1, 8) and (1, 5) give ids 5, 8, 3.
    // Repeated rows with the same order and id stay in load order, and each gets a cell.
    engine::StableSortRange(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return a.Data->order != b.Data->order ? a.Data->order < b.Data->order
                                              : a.Data->itemID < b.Data->itemID;
    });
    if (_contentRoot && _itemTemplate) {
        engine::Ref<EventShopManager> shop = _eventShopManager;
        for (const EventShopItemDescriptor& item : items) {
            engine::Node* node = _itemTemplate->Clone(_contentRoot.Get());
            node->SetName("Item" + std::to_string(item.Data->itemID));
            node->SetActive(true);
            auto* cell = node->GetComponent<EventShopItemUI>();
            // A clone without the item component stays out of the tracked cells; the sweep in
            // ClearItems still removes it.
            if (!cell) continue;
            cell->Setup(
                item.Data, item.Purchased, item.Limit,
                [shop](const EventShopDataSO& row) { return shop && shop->CanPurchase(&row); },
                [this](EventShopRow row) { OnBuyClicked(std::move(row)).Forget(); });
            _itemInstances.emplace_back(cell);
        }
    }
    // Fitting waits until the cells are in place, so that it works with the finished list. The
    // scroll position is set last, after the panel's height has been settled.
    if (_panel && _scroll) list_fitted_panel::Fit(*_panel, *_scroll, _fullPanelHeight, kLeastPanelHeight);
    if (_scroll) _scroll->SetNormalizedPosition(kVertical, kListTop);
}

void EventShopPopup::SetTopCurrencyBox() {
    std::optional<std::vector<C>> strip = StripOf(_currentEventType);
    // Without a strip for this event the box is left untouched, so it keeps whatever it showed
    // before.
    if (!strip || !_topCurrencyBox) return;
    auto wallet = Managers::Find<CurrencyManager>();
    _topCurrencyBox->Initialize(*strip, wallet.Get(), false);
}

void EventShopPopup::OnShopUpdated(const EventShopUpdatedEventData& updated) {
    // Only one event is on show, so updates for others are ignored; the panel, whose tabs may
    // change with any event, rebuilds on all of them.
    if (updated.EventType != _currentEventType) return;
    BuildForCurrentEvent();
    SetTopCurrencyBox();
}

// Taking the row by value keeps it alive through the wait, although an update may destroy the cell
// that passed it in.
engine::Task<> EventShopPopup::OnBuyClicked(std::shared_ptr<const EventShopDataSO> item) {
    if (!item || !_eventShopManager) co_return;
    // A purchase that was refused or failed leaves the list and strip as they are. After a
    // successful one both are rebuilt, since the counts on the cells date from the last build.
    if (!co_await _eventShopManager->PurchaseAsync(item)) co_return;
    BuildForCurrentEvent();
    SetTopCurrencyBox();
}

}  // namespace cb
