// The Ark exchange tab: the rows of the shared exchange shop kept for the Ark, bought with the
// season token (and Ark gold), under a header with the token and the time to the shop's reset.
// The rows, prices, limits and purchases are the exchange shop's; this tab lists them and rebuilds
// after a purchase.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/templates/template_ref.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class ArkManager;
class CurrencyManager;
class EventShopItemUI;
class EventShopManager;
struct CurrencyChangedEventData;
struct EventShopDataSO;
struct EventShopTabPresentation;
struct EventShopUpdatedEventData;

class ArkExchangeShopPanel : public engine::Component {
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
    void UpdateCurrencyHeader();
    void UpdateResetDescription();
    static std::string BuildResetDescription(const EventShopTabPresentation& presentation);
    size_t ItemCount() const { return _itemInstances.size(); }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    engine::Task<> OnBuyClicked(std::shared_ptr<const EventShopDataSO> row);
    void OnEventShopUpdated(const EventShopUpdatedEventData& data);
    void OnCurrencyChanged(const CurrencyChangedEventData& data);
    void OnCurrencyIconClicked();
    void SetupCurrencyIconButton();
    void TeardownCurrencyIconButton();

    engine::Ref<EventShopManager> _shopManager;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<ArkManager> _arkManager;
    std::vector<engine::Ref<EventShopItemUI>> _itemInstances;
    bool _isBuilding = false;
};

}  // namespace cb
