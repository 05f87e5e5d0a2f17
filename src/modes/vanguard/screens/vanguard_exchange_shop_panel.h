// The duel shop's exchange tab: the shared exchange rows of the duel mode, bought with the season's
// chaos coins, under a header with the coin's icon, name and amount. The counts and purchases are
// the manager's; the tab rebuilds its rows each time it is shown and after each purchase.
#pragma once
#include <memory>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/templates/template_ref.h"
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
class VanguardManager;
struct CurrencyChangedEventData;
struct EventShopDataSO;

class VanguardExchangeShopPanel : public engine::Component {
public:
    static constexpr ECurrencyType ExchangeCurrency = ECurrencyType::VanguardChaosCoin;
    static constexpr std::string_view ExchangeSOFolder = "ScriptableObjects/EventShopData";

    engine::Ref<engine::Node> _contentRoot, _emptyRoot;
    engine::TemplateRef _itemTemplate;
    engine::Ref<engine::ScrollView> _scrollRect;
    engine::Ref<engine::UiImage> _currencyIconImage;
    engine::Ref<engine::UiText> _currencyNameText, _currencyAmountText, _resetDescriptionText;
    engine::Ref<engine::Button> _currencyIconButton;
    FIELDS(_contentRoot, _emptyRoot, _itemTemplate, _scrollRect, _currencyIconImage, _currencyNameText,
           _currencyAmountText, _resetDescriptionText, _currencyIconButton)

    void Init();
    // The duel mode's active rows, by order and then by id.
    static std::vector<std::shared_ptr<const EventShopDataSO>> SortedRows(
        const std::vector<std::shared_ptr<EventShopDataSO>>& rows);
    size_t ItemCount() const { return _itemInstances.size(); }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void SetupCurrencyIconButton();
    void UpdateCurrencyHeader();
    void BuildItems();
    void ClearItems();
    void SetEmpty(bool empty);
    bool CanPurchase(const EventShopDataSO& row) const;
    engine::Task<> OnBuyClicked(std::shared_ptr<const EventShopDataSO> row);
    void OnCurrencyChanged(const CurrencyChangedEventData& data);
    void OnCurrencyIconClicked();

    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<VanguardManager> _vanguardManager;
    std::vector<engine::Ref<EventShopItemUI>> _itemInstances;
    bool _isBuilding = false;
};

}  // namespace cb
