#include "modes/ark/ui/shop/ark_exchange_shop_panel.h"

#include "core/assets/resource_utility.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/events/game_event_type.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/stable_sort.h"
#include "events/event_shop/event_shop_item_ui.h"
#include "events/event_shop/event_shop_manager.h"
#include "events/schedule/event_type.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ui/lobby/ark_ui_helpers.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/detail/item_detail_popup_ui.h"

namespace cb {

REGISTER_COMPONENT(ArkExchangeShopPanel, "_scrollRect", "_currencyIconImage", "_currencyNameText",
                   "_currencyAmountText", "_resetDescriptionText", "_emptyRoot", "_currencyIconButton");

namespace {

constexpr int kVertical = 1;
constexpr float kListTop = 1;

}  // namespace

void ArkExchangeShopPanel::Awake() {
    _shopManager = Managers::Find<EventShopManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    _arkManager = Managers::Find<ArkManager>();
    SetupCurrencyIconButton();
}

void ArkExchangeShopPanel::Init() {
    UpdateCurrencyHeader();
    BuildItems();
}

void ArkExchangeShopPanel::OnEnable() {
    if (!_shopManager) _shopManager = Managers::Find<EventShopManager>();
    if (!_currencyManager) _currencyManager = Managers::Find<CurrencyManager>();
    if (!_arkManager) _arkManager = Managers::Find<ArkManager>();
    EventManager::Subscribe(GameEventType::EventShopUpdated, this, &ArkExchangeShopPanel::OnEventShopUpdated);
    EventManager::Subscribe(GameEventType::CurrencyChanged, this, &ArkExchangeShopPanel::OnCurrencyChanged);
    SetupCurrencyIconButton();
    UpdateCurrencyHeader();
    BuildItems();
}

void ArkExchangeShopPanel::OnDisable() {
    EventManager::Unsubscribe(GameEventType::EventShopUpdated, this,
                              &ArkExchangeShopPanel::OnEventShopUpdated);
    EventManager::Unsubscribe(GameEventType::CurrencyChanged, this, &ArkExchangeShopPanel::OnCurrencyChanged);
    TeardownCurrencyIconButton();
    ClearItems();
}

// ---------------------------------------------------------------- the header

// The icon's own button, else the nearest one above it, else one added without a look of its own.
void ArkExchangeShopPanel::SetupCurrencyIconButton() {
    if (!_currencyIconImage) return;
    if (!_currencyIconButton) {
        engine::Node* icon = _currencyIconImage->GetNode();
        engine::Button* button = icon->GetComponent<engine::Button>();
        if (!button) button = icon->GetComponentInParent<engine::Button>(true);
        if (!button) button = icon->AddComponent<engine::Button>();
        _currencyIconButton = engine::Ref<engine::Button>(button);
    }
    ArkUi::Bind(_currencyIconButton, this, [this] { OnCurrencyIconClicked(); });
}

void ArkExchangeShopPanel::TeardownCurrencyIconButton() {
    if (_currencyIconButton) _currencyIconButton->onClick.DisconnectOwner(this);
}

void ArkExchangeShopPanel::UpdateCurrencyHeader() {
    if (!_currencyIconImage && !_currencyNameText && !_currencyAmountText) return;
    if (_currencyIconImage) {
        std::optional<Sprite> icon = ResourceUtility::GetCurrencyIcon(ECurrencyType::ArkCurrency);
        if (icon) _currencyIconImage->sprite = icon->path;
        _currencyIconImage->SetEnabled(icon.has_value());
    }
    const CurrencyDataSO* row =
        _currencyManager ? _currencyManager->GetCurrencyData(ECurrencyType::ArkCurrency) : nullptr;
    if (_currencyNameText) {
        std::string name;
        if (row) {
            name = LocalizationManager::GetLocalizedText(row->currencyName);
            if (name.empty()) name = row->currencyName;
        }
        _currencyNameText->SetText(name);
    }
    if (_currencyAmountText) {
        const int32_t amount =
            _arkManager && _currencyManager ? _currencyManager->GetCurrency(ECurrencyType::ArkCurrency) : 0;
        _currencyAmountText->SetText(std::to_string(amount));
    }
}

void ArkExchangeShopPanel::OnCurrencyChanged(const CurrencyChangedEventData& data) {
    if (data.CurrencyType == ECurrencyType::ArkCurrency) UpdateCurrencyHeader();
}

void ArkExchangeShopPanel::OnCurrencyIconClicked() {
    auto ui = UIManager::Find();
    if (!ui) return;
    ui->Show<ItemDetailPopupUI>(
        {ECurrencyType::ArkCurrency,
         _currencyManager ? _currencyManager->GetCurrency(ECurrencyType::ArkCurrency) : 0});
}

std::string ArkExchangeShopPanel::BuildResetDescription(const EventShopTabPresentation& presentation) {
    if (presentation.ResetRemainingTime && presentation.ResetRemainingTime->Ticks() > 0)
        return TextUtility::FormatCountdown(*presentation.ResetRemainingTime);
    return presentation.ResetDescription;
}

void ArkExchangeShopPanel::UpdateResetDescription() {
    if (!_resetDescriptionText || !_shopManager) return;
    EventShopTabPresentation presentation;
    if (!_shopManager->TryGetTabPresentation(EEventType::Ark, presentation)) return;
    _resetDescriptionText->SetText(BuildResetDescription(presentation));
}

// ---------------------------------------------------------------- the list

void ArkExchangeShopPanel::SetEmpty(bool empty) { ArkUi::Show(_emptyRoot, empty); }

void ArkExchangeShopPanel::ClearItems() {
    for (const auto& item : _itemInstances)
        if (item) item->GetNode()->Destroy();
    _itemInstances.clear();
    // Hidden at once, so that the list lays out without them before they go at the frame's end.
    ArkUi::ClearChildren(_contentRoot.Get());
}

// One build at a time; a build runs to its end without waiting, so the event's and the purchase's
// rebuilds never overlap.
void ArkExchangeShopPanel::BuildItems() {
    if (_isBuilding) return;
    _isBuilding = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{_isBuilding};
    if (!_shopManager || _itemTemplate.Empty() || !_contentRoot) return SetEmpty(true);
    ClearItems();
    std::vector<EventShopRow> rows;
    for (const EventShopRow& row : _shopManager->GetItemsForTab(EEventType::Ark))
        if (row) rows.push_back(row);
    if (rows.empty()) return SetEmpty(true);
    engine::StableSort(rows, [](const EventShopRow& a, const EventShopRow& b) {
        return a->order != b->order ? a->order < b->order : a->itemID < b->itemID;
    });
    engine::Ref<EventShopManager> shop = _shopManager;
    for (const EventShopRow& row : rows) {
        engine::Node* node = _itemTemplate.Instantiate(_contentRoot.Get());
        auto* cell = node ? node->GetComponent<EventShopItemUI>() : nullptr;
        if (!cell) continue;
        node->SetName("Item" + std::to_string(row->itemID));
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

// The purchase may wait on an advert, during which the shop can be closed and this tab destroyed.
engine::Task<> ArkExchangeShopPanel::OnBuyClicked(std::shared_ptr<const EventShopDataSO> row) {
    if (!row || !_shopManager) co_return;
    engine::Ref<ArkExchangeShopPanel> self(this);
    const bool bought = co_await _shopManager->PurchaseAsync(row);
    if (bought && self) self->BuildItems();
}

void ArkExchangeShopPanel::OnEventShopUpdated(const EventShopUpdatedEventData&) { BuildItems(); }

}  // namespace cb
