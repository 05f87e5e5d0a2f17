/*
 * Fills one exchange tab of the event shop: a currency header, a reset note and a scrollable list
 * of rows to buy. Enabling the panel subscribes it to shop and currency events and draws
 * everything; disabling undoes both. A shop update or a successful purchase leads back to
 * BuildItems, which throws the old cells away and makes new ones from the manager's rows, while a
 * currency change redraws the header alone. TabEvent and TabCurrency tell the shared code which
 * event's rows and which currency it is working for.
 */
#include "events/event_shop/event_exchange_tab_panel.h"

#include "core/assets/resource_utility.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/events/game_event_type.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/stable_sort.h"
#include "events/event_shop/event_shop_item_ui.h"
#include "events/event_shop/event_shop_manager.h"
#include "events/kit/busy_flag.h"
#include "player/currency/currency_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/detail/item_detail_popup_ui.h"

namespace cb {

namespace {

constexpr int kVertical = 1;
constexpr float kListTop = 1;

}  // namespace

void EventExchangeTabPanel::Awake() {
    _shopManager = Managers::Find<EventShopManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    SetupCurrencyIconButton();
}

void EventExchangeTabPanel::Init() {
    UpdateCurrencyHeader();
    BuildItems();
}

// Everything OnDisable takes down is put back here, so the panel can be hidden and shown
// repeatedly. The two lookups run again only for a manager that Awake did not find.
void EventExchangeTabPanel::OnEnable() {
    if (!_shopManager) _shopManager = Managers::Find<EventShopManager>();
    if (!_currencyManager) _currencyManager = Managers::Find<CurrencyManager>();
    EventManager::Subscribe(GameEventType::EventShopUpdated, this,
                            &EventExchangeTabPanel::OnEventShopUpdated);
    EventManager::Subscribe(GameEventType::CurrencyChanged, this, &EventExchangeTabPanel::OnCurrencyChanged);
    SetupCurrencyIconButton();
    UpdateCurrencyHeader();
    BuildItems();
}

void EventExchangeTabPanel::OnDisable() {
    EventManager::Unsubscribe(GameEventType::EventShopUpdated, this,
                              &EventExchangeTabPanel::OnEventShopUpdated);
    EventManager::Unsubscribe(GameEventType::CurrencyChanged, this,
                              &EventExchangeTabPanel::OnCurrencyChanged);
    TeardownCurrencyIconButton();
    ClearItems();
}

// ---------------------------------------------------------------- the header

// The icon's own button, else the nearest one above it, else one added without a look of its own.
void EventExchangeTabPanel::SetupCurrencyIconButton() {
    if (!_currencyIconImage) return;
    // The search runs once; later calls keep the button found and only renew its handler.
    if (!_currencyIconButton) {
        engine::Node* icon = _currencyIconImage->GetNode();
        engine::Button* button = icon->GetComponent<engine::Button>();
        if (!button) button = icon->GetComponentInParent<engine::Button>(true);
        if (!button) button = icon->AddComponent<engine::Button>();
        _currencyIconButton = engine::Ref<engine::Button>(button);
    }
    // Awake and OnEnable both come through here, so the old handler goes first; otherwise one tap
    // would open the popup twice.
    _currencyIconButton->onClick.DisconnectOwner(this);
    _currencyIconButton->OnClick(this, &EventExchangeTabPanel::OnCurrencyIconClicked);
}

// Drops this panel's handlers alone and leaves the button in place, since it may belong to a
// parent node that has other listeners.
void EventExchangeTabPanel::TeardownCurrencyIconButton() {
    if (_currencyIconButton) _currencyIconButton->onClick.DisconnectOwner(this);
}

void EventExchangeTabPanel::ShowCurrencyIcon(ECurrencyType currency) {
    if (!_currencyIconImage) return;
    std::optional<Sprite> icon = ResourceUtility::GetCurrencyIcon(currency);
    if (icon) _currencyIconImage->sprite = icon->path;
    // With no icon for the currency the image is switched off, which hides the sprite left from an
    // earlier call.
    _currencyIconImage->SetEnabled(icon.has_value());
}

void EventExchangeTabPanel::ShowCurrencyAmount(int32_t amount) {
    if (_currencyAmountText) _currencyAmountText->SetText(std::to_string(amount));
}

int32_t EventExchangeTabPanel::OwnedAmount(ECurrencyType currency) const {
    return _currencyManager ? _currencyManager->GetCurrency(currency) : 0;
}

void EventExchangeTabPanel::OnCurrencyChanged(const CurrencyChangedEventData& data) {
    // A tab without a currency holds an empty optional, which equals no currency, so the event
    // passes it by.
    if (TabCurrency() == data.CurrencyType) UpdateCurrencyHeader();
}

void EventExchangeTabPanel::OnCurrencyIconClicked() {
    auto ui = UIManager::Find();
    const std::optional<ECurrencyType> currency = TabCurrency();
    if (!ui || !currency) return;
    ui->Show<ItemDetailPopupUI>({*currency, OwnedAmount(*currency)});
}

std::string EventExchangeTabPanel::ResetText(const EventShopTabPresentation& presentation) const {
    return presentation.ResetDescription;
}

void EventExchangeTabPanel::UpdateResetDescription() {
    if (!_resetDescriptionText || !_shopManager) return;
    EventShopTabPresentation presentation;
    // On failure the text already on screen stays.
    if (!_shopManager->TryGetTabPresentation(TabEvent(), presentation)) return;
    _resetDescriptionText->SetText(ResetText(presentation));
}

// ---------------------------------------------------------------- the list

void EventExchangeTabPanel::SetEmpty(bool empty) {
    if (_emptyRoot) _emptyRoot->SetActive(empty);
}

// Hidden at once, so that the list lays out without them before they go at the frame's end: a
// rebuild may run inside a row's own press.
void EventExchangeTabPanel::ClearItems() {
    for (const auto& item : _itemInstances)
        if (item) item->GetNode()->Destroy();
    _itemInstances.clear();
    if (!_contentRoot) return;
    // Walks a copy of the child list, so changes to the real one cannot upset the loop. This pass
    // also catches nodes absent from _itemInstances, such as those BuildItems made but found no
    // EventShopItemUI on.
    for (engine::Node* child : std::vector<engine::Node*>(_contentRoot->Children())) {
        child->SetActive(false);
        child->Destroy();
    }
}

// One build at a time; a build runs to its end without waiting, so the shop's and the purchase's
// rebuilds never overlap.
void EventExchangeTabPanel::BuildItems() {
    // A call that lands during a build is dropped, not queued.
    if (_isBuilding) return;
    const event_kit::BusyFlag busy(_isBuilding);
    if (!_shopManager || _itemTemplate.Empty() || !_contentRoot) return SetEmpty(true);
    ClearItems();
    std::vector<EventShopRow> rows;
    for (const EventShopRow& row : _shopManager->GetItemsForTab(TabEvent()))
        if (row) rows.push_back(row);
    if (rows.empty()) return SetEmpty(true);
    // Lower order first, then lower itemID: (order 2, id 5), (1, 9), (1, 3) become (1, 3), (1, 9),
    // (2, 5). Rows equal in both keep the manager's sequence.
    engine::StableSort(rows, [](const EventShopRow& a, const EventShopRow& b) {
        return a->order != b->order ? a->order < b->order : a->itemID < b->itemID;
    });
    engine::Ref<EventShopManager> shop = _shopManager;
    for (const EventShopRow& row : rows) {
        engine::Node* node = _itemTemplate.Instantiate(_contentRoot.Get());
        auto* cell = node ? node->GetComponent<EventShopItemUI>() : nullptr;
        if (!cell) continue;
        node->SetName("Item" + std::to_string(row->itemID));
        // The purchased count is read once, at build time, so a cell shows a new count only after
        // a rebuild. Whether the row can be bought is asked of the manager through the callback
        // instead.
        cell->Setup(
            row, _shopManager->GetPurchasedCount(row.get()), row->purchaseLimit,
            [shop](const EventShopDataSO& item) { return shop && shop->CanPurchase(&item); },
            [this](EventShopRow item) { OnBuyClicked(std::move(item)).Forget(); });
        _itemInstances.emplace_back(cell);
    }
    SetEmpty(false);
    UpdateResetDescription();
    if (_scrollRect) _scrollRect->SetNormalizedPosition(kVertical, kListTop);
}

engine::Task<> EventExchangeTabPanel::OnBuyClicked(std::shared_ptr<const EventShopDataSO> row) {
    if (!row || !_shopManager) co_return;
    // The panel may be gone by the time the purchase ends, so self is tested before BuildItems
    // touches any member. Taking row by value keeps its data alive through the wait, even if a
    // rebuild destroys the pressed cell meanwhile.
    engine::Ref<EventExchangeTabPanel> self(this);
    const bool bought = co_await _shopManager->PurchaseAsync(row);
    if (bought && self) BuildItems();
}

void EventExchangeTabPanel::OnEventShopUpdated(const EventShopUpdatedEventData&) { BuildItems(); }

}  // namespace cb
