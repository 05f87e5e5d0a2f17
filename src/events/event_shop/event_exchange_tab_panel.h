// One event's tab of the shared exchange shop, set in that event's own shop: a header with the
// tab's currency and the shop's reset, and the tab's rows by their order, then their id. The rows,
// prices, limits and purchases are the exchange shop's; the tab lists them, rebuilds after each
// purchase and at every change of the shop, and shows a currency's details from its icon. Each
// event says which tab it shows and how its header reads.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/templates/template_ref.h"
#include "events/schedule/event_type.h"
#include "player/currency/currency_type.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class CurrencyManager;
class EventShopItemUI;
class EventShopManager;
struct CurrencyChangedEventData;
struct EventShopDataSO;
struct EventShopTabPresentation;
struct EventShopUpdatedEventData;

// The parts a layout may leave out, for the registration of each event's tab.
#define EVENT_EXCHANGE_TAB_OPTIONAL_PARTS                                            \
    "_scrollRect", "_currencyIconImage", "_currencyNameText", "_currencyAmountText", \
        "_resetDescriptionText", "_emptyRoot", "_currencyIconButton"

class EventExchangeTabPanel : public engine::Component {
public:
    engine::Ref<engine::Node> _contentRoot;
    engine::TemplateRef _itemTemplate;
    engine::Ref<engine::ScrollView> _scrollRect;
    engine::Ref<engine::UiImage> _currencyIconImage;
    engine::Ref<engine::UiText> _currencyNameText, _currencyAmountText, _resetDescriptionText;
    engine::Ref<engine::Node> _emptyRoot;
    engine::Ref<engine::Button> _currencyIconButton;
    FIELDS(_contentRoot, _itemTemplate, _scrollRect, _currencyIconImage, _currencyNameText,
           _currencyAmountText, _resetDescriptionText, _emptyRoot, _currencyIconButton)

    void Init();
    void BuildItems();
    void ClearItems();
    void SetEmpty(bool empty);
    virtual void UpdateCurrencyHeader() = 0;
    void UpdateResetDescription();
    size_t ItemCount() const { return _itemInstances.size(); }

protected:
    virtual EEventType TabEvent() const = 0;
    // The currency the header shows and its icon explains; none: nothing to show.
    virtual std::optional<ECurrencyType> TabCurrency() const = 0;
    // The header's reset line; by default the tab's own description.
    virtual std::string ResetText(const EventShopTabPresentation& presentation) const;
    // The header's icon (enabled only with a picture) and the amount owned of the currency.
    void ShowCurrencyIcon(ECurrencyType currency);
    void ShowCurrencyAmount(int32_t amount);
    int32_t OwnedAmount(ECurrencyType currency) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Ref<EventShopManager> _shopManager;
    engine::Ref<CurrencyManager> _currencyManager;

private:
    engine::Task<> OnBuyClicked(std::shared_ptr<const EventShopDataSO> row);
    void OnEventShopUpdated(const EventShopUpdatedEventData& data);
    void OnCurrencyChanged(const CurrencyChangedEventData& data);
    void OnCurrencyIconClicked();
    void SetupCurrencyIconButton();
    void TeardownCurrencyIconButton();

    std::vector<engine::Ref<EventShopItemUI>> _itemInstances;
    bool _isBuilding = false;
};

}  // namespace cb
