#include "modes/vanguard/screens/vanguard_exchange_shop_panel.h"

#include "core/assets/resource_manager.h"
#include "core/assets/resource_utility.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/events/game_event_type.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/stable_sort.h"
#include "events/event_shop/event_shop_data.h"
#include "events/event_shop/event_shop_item_ui.h"
#include "modes/vanguard/vanguard_manager.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/detail/item_detail_popup_ui.h"

namespace cb {

REGISTER_COMPONENT(VanguardExchangeShopPanel, "_emptyRoot", "_scrollRect", "_currencyIconImage",
                   "_currencyNameText", "_currencyAmountText", "_resetDescriptionText",
                   "_currencyIconButton");

namespace {

constexpr int kVertical = 1;
constexpr float kListTop = 1;

}  // namespace

void VanguardExchangeShopPanel::Awake() {
    _currencyManager = Managers::Find<CurrencyManager>();
    _vanguardManager = Managers::Find<VanguardManager>();
    SetupCurrencyIconButton();
}

void VanguardExchangeShopPanel::Init() {
    UpdateCurrencyHeader();
    BuildItems();
}

void VanguardExchangeShopPanel::OnEnable() {
    EventManager::Subscribe(GameEventType::CurrencyChanged, this,
                            &VanguardExchangeShopPanel::OnCurrencyChanged);
    SetupCurrencyIconButton();
    UpdateCurrencyHeader();
    BuildItems();
}

void VanguardExchangeShopPanel::OnDisable() {
    EventManager::Unsubscribe(GameEventType::CurrencyChanged, this,
                              &VanguardExchangeShopPanel::OnCurrencyChanged);
    if (_currencyIconButton) _currencyIconButton->onClick.DisconnectOwner(this);
    ClearItems();
}

// ---- the header ----

// The icon's own button, else the nearest one above it, else one added without a look of its own.
void VanguardExchangeShopPanel::SetupCurrencyIconButton() {
    if (!_currencyIconImage) return;
    if (!_currencyIconButton) {
        engine::Node* icon = _currencyIconImage->GetNode();
        engine::Button* button = icon->GetComponent<engine::Button>();
        if (!button) button = icon->GetComponentInParent<engine::Button>(true);
        if (!button) button = icon->AddComponent<engine::Button>();
        _currencyIconButton = engine::Ref<engine::Button>(button);
    }
    _currencyIconButton->onClick.DisconnectOwner(this);
    _currencyIconButton->onClick.Connect(this, &VanguardExchangeShopPanel::OnCurrencyIconClicked);
}

void VanguardExchangeShopPanel::UpdateCurrencyHeader() {
    if (_currencyIconImage) {
        std::optional<Sprite> icon = ResourceUtility::GetCurrencyIcon(ExchangeCurrency);
        if (icon) _currencyIconImage->sprite = icon->path;
        _currencyIconImage->SetEnabled(icon.has_value());
    }
    if (_currencyNameText) {
        const CurrencyDataSO* row =
            _currencyManager ? _currencyManager->GetCurrencyData(ExchangeCurrency) : nullptr;
        const std::string name = row ? LocalizationManager::GetLocalizedText(row->currencyName) : "";
        _currencyNameText->SetText(!row ? "" : name.empty() ? row->currencyName : name);
    }
    if (_currencyAmountText)
        _currencyAmountText->SetText(
            std::to_string(_currencyManager ? _currencyManager->GetCurrency(ExchangeCurrency) : 0));
}

void VanguardExchangeShopPanel::OnCurrencyChanged(const CurrencyChangedEventData& data) {
    if (data.CurrencyType == ExchangeCurrency) UpdateCurrencyHeader();
}

void VanguardExchangeShopPanel::OnCurrencyIconClicked() {
    auto ui = UIManager::Find();
    if (!ui) return;
    ui->Show<ItemDetailPopupUI>(
        {ExchangeCurrency, _currencyManager ? _currencyManager->GetCurrency(ExchangeCurrency) : 0});
}

// ---- the list ----

std::vector<std::shared_ptr<const EventShopDataSO>> VanguardExchangeShopPanel::SortedRows(
    const std::vector<std::shared_ptr<EventShopDataSO>>& rows) {
    std::vector<std::shared_ptr<const EventShopDataSO>> mine;
    for (const auto& row : rows)
        if (row && row->isActive && row->eventType == EEventType::Vanguard) mine.push_back(row);
    engine::StableSort(mine, [](const auto& a, const auto& b) {
        return a->order != b->order ? a->order < b->order : a->itemID < b->itemID;
    });
    return mine;
}

void VanguardExchangeShopPanel::SetEmpty(bool empty) {
    if (_emptyRoot) _emptyRoot->SetActive(empty);
}

void VanguardExchangeShopPanel::ClearItems() {
    for (const auto& item : _itemInstances)
        if (item) item->GetNode()->Destroy();
    _itemInstances.clear();
    if (!_contentRoot) return;
    // Hidden at once, so that the list lays out without them before they go at the frame's end.
    const std::vector<engine::Node*> children = _contentRoot->Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        (*child)->SetActive(false);
        (*child)->Destroy();
    }
}

void VanguardExchangeShopPanel::BuildItems() {
    if (_isBuilding) return;
    _isBuilding = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{_isBuilding};
    if (_itemTemplate.Empty() || !_contentRoot) return SetEmpty(true);
    ClearItems();
    std::vector<std::shared_ptr<EventShopDataSO>> loaded;
    if (engine::Ref<ResourceManager> resources = Managers::Find<ResourceManager>())
        loaded = resources->LoadAllResourcesInFolder<EventShopDataSO>(ExchangeSOFolder);
    if (loaded.empty())
        engine::Log::Warn("[VanguardExchangeShopPanel] no exchange rows under {}", ExchangeSOFolder);
    const auto rows = SortedRows(loaded);
    if (rows.empty()) return SetEmpty(true);
    for (const auto& row : rows) {
        engine::Node* node = _itemTemplate.Instantiate(_contentRoot.Get());
        auto* cell = node ? node->GetComponent<EventShopItemUI>() : nullptr;
        if (!cell) continue;
        node->SetName("Item" + std::to_string(row->itemID));
        cell->Setup(
            row, _vanguardManager ? _vanguardManager->GetExchangePurchasedCount(*row) : 0, row->purchaseLimit,
            [this](const EventShopDataSO& item) { return CanPurchase(item); },
            [this](std::shared_ptr<const EventShopDataSO> item) { OnBuyClicked(std::move(item)).Forget(); });
        _itemInstances.emplace_back(cell);
    }
    SetEmpty(false);
    if (_resetDescriptionText) _resetDescriptionText->SetText("");
    if (_scrollRect) _scrollRect->SetNormalizedPosition(kVertical, kListTop);
}

bool VanguardExchangeShopPanel::CanPurchase(const EventShopDataSO& row) const {
    return _vanguardManager && _vanguardManager->CanPurchaseExchange(row);
}

engine::Task<> VanguardExchangeShopPanel::OnBuyClicked(std::shared_ptr<const EventShopDataSO> row) {
    AudioUtils::PlayButtonClick(1);
    engine::Ref<VanguardManager> manager = _vanguardManager;
    if (!manager || !row) co_return;
    engine::Ref<VanguardExchangeShopPanel> self(this);
    if (!co_await manager->PurchaseExchangeItemAsync(row) || !self) co_return;
    UpdateCurrencyHeader();
    BuildItems();
}

}  // namespace cb
