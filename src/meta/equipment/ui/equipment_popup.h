// The lobby's character screen, behind the hero tab: the hero figure in its skins, the hero power,
// the six slots with their chip sockets, and one inventory grid with three tabs (chips, equipment,
// materials). From here the player equips items through a comparison panel, equips chips, filters
// the grid, and opens the workshop, the hero upgrade, the bunker upgrade, the attack overview, the
// chip totals and the loadouts. Frame in equipment_popup.cpp, grid and equip flow in
// equipment_popup_grid.cpp.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "core/text/filter_service.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tween/ease.h"
#include "engine/values/enum_names.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Animator;
class Button;
class Node;
class Sequence;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class Chip;
class ChipInventoryItem;
class CostUIComponent;
class DeferredCells;
class Equipment;
class EquipmentInfoDisplay;
class EquipmentInventoryItem;
class EquipmentSlot;
class TopCurrencyBoxComponent;
struct CurrencyChangedEventData;
struct EquipmentEnhanceEventData;
class IActionPayload;

CB_ENUM(ECharacterTabType, int32_t, Chip = 0, Equipment = 1, Material = 2)

class EquipmentPopup : public UIBase {
public:
    static const std::set<ECurrencyType>& HiddenCurrencies();

    // ---- Frame
    engine::Ref<engine::Button> _equipmentTabButton, _chipTabButton, _materialTabButton;
    engine::Ref<engine::Node> _equipmentTabIndicator, _chipTabIndicator, _materialTabIndicator;
    std::vector<engine::Ref<EquipmentSlot>> _equipmentSlots;
    engine::Ref<engine::Animator> _heroSkinAnim;
    engine::Ref<engine::UiImage> _heroSkinWeapon;
    engine::Ref<engine::UiText> _heroPowerText;
    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    engine::Ref<CostUIComponent> _eRefineCostUI;
    engine::Ref<engine::Button> _enhancementTabButton, _heroUpgradeButton, _equipmentComparisonPanelClose,
        _chipCompositionButton, _equipmentDecompositionButton, _dismantleButton, _fillterButton,
        _chipAllStatButton, _bunkerUpgradeButton, _atkOverviewButton, _loadoutButton, _testButton,
        _testRemoveChipsButton;
    // ---- Grid
    engine::Ref<engine::Node> _inventoryContent, _equipmentComparisonPanel;
    std::string _equipmentItemTemplate, _chipItemTemplate, _materialItemTemplate, _trailEffect;
    engine::Ref<EquipmentInfoDisplay> _equippedItemDisplay, _selectedItemDisplay;
    float _flyDuration = 0.5f;
    engine::Ease _flyEase = engine::Ease::InOutQuad;
    bool _playInventoryCollapseOnEquip = false;
    FIELDS(_equipmentTabButton, _chipTabButton, _materialTabButton, _equipmentTabIndicator, _chipTabIndicator,
           _materialTabIndicator, _equipmentSlots, _heroSkinAnim, _heroSkinWeapon, _heroPowerText,
           _topCurrencyBox, _eRefineCostUI, _enhancementTabButton, _heroUpgradeButton,
           _equipmentComparisonPanelClose, _chipCompositionButton, _equipmentDecompositionButton,
           _dismantleButton, _fillterButton, _chipAllStatButton, _bunkerUpgradeButton, _atkOverviewButton,
           _loadoutButton, _testButton, _testRemoveChipsButton, _inventoryContent, _equipmentComparisonPanel,
           _equipmentItemTemplate, _chipItemTemplate, _materialItemTemplate, _trailEffect,
           _equippedItemDisplay, _selectedItemDisplay, _flyDuration, _flyEase, _playInventoryCollapseOnEquip)

    std::optional<EBottomTabType> OwningBottomTab() const override { return EBottomTabType::HeroUpgrade; }
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    // ---- Frame
    float BaseAttackDamage() const { return _baseAttackDamage; }
    void RefreshAll();
    void SwitchTab(ECharacterTabType tab);
    ECharacterTabType CurrentTab() const { return _currentTabtype; }
    void RefreshEquipmentSlots();
    void UpdateHeroPower();
    void PlayHeroPowerChangeAnimation(float previous, float current);
    void UpdateHeroSKin(int32_t skinID, ESkinType skinType);
    void OpenEnhancementPopup();
    void OpenHeroUpgradePopup();
    engine::Node* GetEquipmentTabButtonTransform() const;
    engine::Node* GetHeroUpgradeButtonTransform() const;
    engine::Node* GetEnhancementTabButtonTransform() const;
    static bool IsLoadoutOpen();

    // ---- Grid
    void RefreshInventory();
    void ShowComparisonPanel(std::shared_ptr<Equipment> selected);
    void HideComparisonPanel();
    void ResetSelectedItem();
    void OpenFilter();
    void OnEquipButtonClicked(std::shared_ptr<IActionPayload> payload);
    void OnDismantleButtonClicked(std::shared_ptr<IActionPayload> payload);
    void OnEquipmentEquipped(EquipmentType type, std::shared_ptr<Equipment> equipment);
    void OnInventoryChanged();
    void ApplyEquipmentTypeFilter(std::optional<EquipmentType> type);
    void ApplyChipFilter(const ChipFilterOptions& options);
    engine::Node* GetInventoryContentTransform(const Chip& chip) const;
    engine::Vec2 GetInventoryItemScreenPosition(const Chip& chip) const;
    engine::Node* GetFirstChipInventoryItemTransform() const;
    engine::Node* GetFirstEquipmentInventoryItemTransform() const;
    engine::Node* GetEquipmentEquipButtonTransform() const;

    // One row of the grid: its place among the grid's children, built into a cell of the tab's
    // template only once it comes into view (DeferredCells), and what it shows, so that filters,
    // look-ups and closing read the row without its cell.
    struct InventoryRow {
        engine::Ref<engine::Node> node;
        std::shared_ptr<Equipment> equipment;  // Equipment tab
        std::shared_ptr<Chip> chip;            // Chip tab, with its marks as of the rebuild
        bool blocked = false;
        bool attention = false;
        std::string presetNumbers;
        ECurrencyType currency{};  // Material tab
        int32_t amount = 0;
        uint64_t lockListener = 0;  // the chip's lock changes, answered by the row while its cell waits
    };
    // For tests and scripts.
    const std::vector<InventoryRow>& InventoryRows() const { return _inventoryItems; }
    const std::shared_ptr<Equipment>& SelectedInventoryEquipment() const {
        return _selectedInventoryEquipment;
    }
    bool IsInventoryAnimating() const { return _isInventoryAnimating; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void WireButtons();
    void AttachManagerHandlers();
    void DetachManagerHandlers();
    void SetHeroPower(float value);
    void DressHeroFigure();
    void DressHeroSide(ESkinType side);
    void ShowBadge(const engine::Ref<engine::Button>& button, const std::string& node);
    void OnBunkerUpgradeClicked();
    void OnChipCompositionClicked();
    void OnCurrencyChangedEvent(const CurrencyChangedEventData& event);
    void OnEnhancementCompleted(const EquipmentEnhanceEventData& event);
    void OnBulkEnhancementCompleted();

    // Grid
    void ClearRows();
    void ScrollInventoryToTop();
    void BuildChipRows();
    void BuildEquipmentRows();
    void BuildMaterialRows();
    // Starts the rows of a rebuild, built from `templateName`; false without a grid or template.
    bool StartRows(const std::string& templateName);
    InventoryRow& AddRow();
    // The row's cell, built now when it still waits; null when the grid could not build it.
    engine::Node* RowCell(const InventoryRow& row) const;
    const InventoryRow* RowAt(const engine::Node* node) const;
    void FillRow(std::size_t index, engine::Node& cell);
    void ListenToLockUntilBuilt(InventoryRow& row);
    void OnEquipmentRowClicked(std::shared_ptr<Equipment> equipment);
    void OnChipInventoryItemClicked(ChipInventoryItem* row);
    void OnChipEquipped(EquipmentType type, int32_t socket, std::shared_ptr<Chip> chip, bool isEquipped);
    void PlayEquipAnimation(EquipmentType type, const std::shared_ptr<Equipment>& equipment);
    engine::Node* InventoryRowHolding(const Equipment& equipment) const;
    engine::UiImage* SlotImageOf(EquipmentType type) const;
    void FlyToSlot(engine::Node& source, engine::UiImage& target,
                   const std::shared_ptr<Equipment>& equipment);
    void CollapseOrRefresh(engine::Node* source);
    void FinishEquipAnimation();
    void RefreshAfterEquip();
    // The tutorial hears clicks only while it guides these screens; first-click marks wait for it.
    static bool IsTutorialListening();
    void ReportTutorial(int32_t target, engine::Node* clicked);
    int VisibleIndexOf(engine::Node* row) const;

    ECharacterTabType _currentTabtype = ECharacterTabType::Chip;
    float _baseAttackDamage = 0;
    bool _watchingHeroPower = false;
    engine::Ref<engine::Sequence> _heroPowerSeq;
    // The hero power's colour as the screen was built, which each flash returns to.
    std::optional<engine::Color> _heroPowerRestColor;
    std::string _originalWeaponSkinSprite;
    bool _bunkerListenerAttached = false;

    std::vector<InventoryRow> _inventoryItems;
    engine::Ref<DeferredCells> _rowCells;
    std::shared_ptr<Equipment> _selectedInventoryEquipment;
    engine::Ref<ChipInventoryItem> _selectedInventoryChip;
    EquipmentFilterOptions _equipmentFilterOptions;
    ChipFilterOptions _chipFilterOptions;
    engine::Ref<engine::Sequence> _equipSequence;
    engine::Ref<engine::Node> _flyObject;
    int _pendingEquipAnimations = 0;
    bool _firstChipClickHandled = false;
    bool _firstEquipmentClickHandled = false;
    bool _isInventoryAnimating = false;
    bool _pendingInventoryRefresh = false;
    bool _suppressInventoryRefreshDuringEquip = false;
};

}  // namespace cb
