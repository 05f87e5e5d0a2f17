// The relic screen: the warehouse tab shows every relic in the row of its grade with the total relic
// attack, and opens a relic's upgrade screen; the equipped tab shows the four slots and a card for
// each equipped relic, and a slot opens the equip picker. The detail button lists every relic
// bonus the player has.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class RedDotComponent;
class RelicDisplayComponent;
class RelicEquippedDescComponent;
class RelicEquippedSlotComponent;
class RelicManager;
struct CurrencyChangedEventData;
struct RelicData;
struct RelicEventData;
struct RelicSaveData;

class RelicMainUI : public UIBase {
public:
    CB_MEMBER_ENUM(ERelicMainTab, int32_t, Warehouse = 0, Equipped = 1)
    static constexpr int32_t POOL_PER_GRADE = 11;
    static constexpr const char* STAT_POPUP_TITLE_KEY = "relic_profile_attack_power";
    static constexpr const char* kWarehouseBadge = "Lobby.Upgrade.Unit.Relic";

    engine::Ref<engine::Button> _warehouseTabButton, _equippedTabButton, _closeButton, _detailButton,
        _descriptionButton;
    engine::Ref<engine::UiImage> _warehouseTabBg, _equippedTabBg;
    engine::Ref<engine::Node> _warehousePanel, _equippedPanel;
    engine::Ref<engine::Node> _rareContent, _epicContent, _legendaryContent, _mythicContent;
    std::vector<engine::Ref<RelicEquippedSlotComponent>> _equippedSlots;
    std::vector<engine::Ref<RelicEquippedDescComponent>> _equippedDescs;
    engine::Ref<engine::Node> _equippedDescContent;
    engine::Ref<engine::UiText> _totalRelicDamageText;
    engine::Color _activeTabColor{1, 1, 1, 1}, _inactiveTabColor{0.6f, 0.6f, 0.6f, 1};
    std::string _displayPrefab = "RelicDisplay";
    FIELDS(_warehouseTabButton, _equippedTabButton, _closeButton, _detailButton, _descriptionButton,
           _warehouseTabBg, _equippedTabBg, _warehousePanel, _equippedPanel, _rareContent, _epicContent,
           _legendaryContent, _mythicContent, _equippedSlots, _equippedDescs, _equippedDescContent,
           _totalRelicDamageText, _activeTabColor, _inactiveTabColor, _displayPrefab)

    ERelicMainTab CurrentTab() const { return _currentTab; }
    void SwitchTab(ERelicMainTab tab);
    void RefreshWarehouseTab();
    void RefreshEquippedTab();
    // The taps, also for the driver and tests.
    void OnWarehouseClicked(const RelicData* row, std::shared_ptr<RelicSaveData> record);
    void OnEquippedSlotClicked(int32_t slotIndex);
    void OnDetailButtonClicked();

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void Bind(bool bind);
    void OnWarehouseTabClicked();
    void OnEquippedTabClicked();
    void OnCloseButtonClicked();
    void OnDescriptionButtonClicked();
    void OnRelicChanged(const RelicEventData& data);
    void OnCurrencyChanged(const CurrencyChangedEventData& data);
    void RefreshCurrentTab();
    std::vector<engine::Ref<RelicDisplayComponent>>& PoolOf(int32_t grade);
    engine::Node* ContentOf(int32_t grade) const;
    RelicDisplayComponent* TakeIcon(int32_t grade);
    RelicDisplayComponent* AddIcon(int32_t grade);
    void HideAllIcons();

    ERelicMainTab _currentTab = ERelicMainTab::Warehouse;
    std::vector<engine::Ref<RelicDisplayComponent>> _rarePool, _epicPool, _legendaryPool, _mythicPool;
    std::vector<int32_t> _sortedRelicIds;
    engine::Ref<RedDotComponent> _warehouseTabRedDot;
    engine::Ref<RelicManager> _relicManager;
};

}  // namespace cb
