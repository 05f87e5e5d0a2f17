// The duel loadout screen: the lineup's cells with their units' chip sockets (Exclusive tab) or
// the six slot types' sockets (General tab), the tab's chip bag below (rarest first, marked where
// a chip is worth equipping, filtered), equipping through the chip detail popup with a chip that
// flies to its socket, the deploy panel that slides up over the bag, bought cells, the summed
// chip effects and the hero's season cards.
#pragma once
#include <memory>
#include <vector>

#include "core/text/filter_service.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/templates/template_ref.h"
#include "modes/vanguard/screens/vanguard_popup_base.h"

namespace engine {
class Button;
class Node;
class ScrollView;
}  // namespace engine

namespace cb {

class Chip;
class ChipInventoryItem;
class IVanguardChipProvider;
class RedDotComponent;
class TopCurrencyBoxComponent;
class VanguardDeployProvider;
class VanguardExclusiveChipPanel;
class VanguardGeneralChipPanel;
class VanguardManager;
class VanguardUnitDeployPanel;
enum class EVanguardChipKind : int32_t;

class VanguardUnitSetupPopup : public VanguardPopupBase {
public:
    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    engine::Ref<engine::Button> _exclusiveTabButton, _generalTabButton, _filterButton, _overviewButton,
        _deployButton;
    engine::Ref<engine::Node> _exclusiveTabDim, _generalTabDim, _deployDragGhostLayer, _marineCardBox,
        _dividerLineImg, _inventoryContent, _emptyImg, _bagScroll, _inventoryHeader, _deployTutorialFinger;
    engine::Ref<VanguardGeneralChipPanel> _generalPanel;
    engine::Ref<VanguardExclusiveChipPanel> _exclusivePanel;
    engine::Ref<VanguardUnitDeployPanel> _unitDeployPanel;
    engine::Ref<engine::ScrollView> _inventoryScrollRect;
    engine::TemplateRef _inventoryItemTemplate;
    FIELDS(_closeButton, _topCurrencyBox, _exclusiveTabButton, _generalTabButton, _filterButton,
           _overviewButton, _deployButton, _exclusiveTabDim, _generalTabDim, _deployDragGhostLayer,
           _marineCardBox, _dividerLineImg, _inventoryContent, _emptyImg, _bagScroll, _inventoryHeader,
           _deployTutorialFinger, _generalPanel, _exclusivePanel, _unitDeployPanel, _inventoryScrollRect,
           _inventoryItemTemplate)

    void SwitchTab(EVanguardChipKind kind);
    EVanguardChipKind CurrentKind() const { return _currentKind; }
    void RefreshAll();
    void RefreshBag();
    void OpenDeployPanel();
    void OpenChipOverview();
    void OpenMarineCards();
    void OpenChipDetail(int ownerIndex);
    void RequestUnlockSlot(EVanguardChipKind kind, int index);
    void OnClickFilter();
    void OnFilterConfirmed(const ChipFilterOptions& options);
    void OnBagItemClicked(ChipInventoryItem* cell);
    void OnChipEquipped(EVanguardChipKind kind, int32_t ownerKey, int32_t socket, std::shared_ptr<Chip> chip);
    int VisibleCount() const { return _visibleCount; }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnDeployChanged();
    void OnDeployPanelVisibilityChanged(bool visible);
    void RefreshTutorialPointer();
    void RefreshTabRedDots(std::optional<EVanguardChipKind> knownKind, bool knownAttention);
    bool BagHasAttention(EVanguardChipKind kind);
    void ClearBag();

    engine::Ref<VanguardManager> _manager;
    std::shared_ptr<IVanguardChipProvider> _provider;
    VanguardDeployProvider* _deployProvider = nullptr;
    EVanguardChipKind _currentKind{};
    std::vector<engine::Ref<ChipInventoryItem>> _itemPool;
    int _visibleCount = 0;
    engine::Ref<ChipInventoryItem> _selectedItem;
    ChipFilterOptions _filterOptions;
    bool _bound = false;
    RedDotComponent* _exclusiveTabRedDot = nullptr;
    RedDotComponent* _generalTabRedDot = nullptr;
    uint64_t _changedId = 0, _equippedId = 0, _deployChangedId = 0;
};

}  // namespace cb
