// The pyramid's pieces on the BurgerPyramid page: a floor row of pooled slot cells, lit while the
// scan passes and on the won slot, marked as the current floor, cleared below it and dimmed above;
// and a floor indicator of five steps with an arrow at the current one.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/templates/template_ref.h"
#include "events/burger_pyramid/burger_pyramid_roulette_service.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

// One slot of a floor: its reward's icon, frame and amount, the skin-box marks, the promotion mark
// of the floor's first slot, and the scan and win lights. A tap shows the reward's details.
class BurgerPyramidSlotItemUI : public engine::Component {
public:
    engine::Ref<engine::Button> _itemButton;
    engine::Ref<engine::UiImage> _itemIcon, _rarityBackground;
    engine::Ref<engine::UiText> _amountText;
    engine::Ref<engine::Node> _scanVFX, _highlightVFX, _targetBadge, _skinBoxBadge, _promotionBadge;
    FIELDS(_itemButton, _itemIcon, _rarityBackground, _amountText, _scanVFX, _highlightVFX, _targetBadge,
           _skinBoxBadge, _promotionBadge)

    void Setup(int32_t slotIndex, ECurrencyType rewardType, int32_t rewardAmount, bool isSkinBox,
               int32_t rewardBoxId);
    void SetPromotion(bool promoted);
    void ShowScanVFX() { SetShown(_scanVFX, true); }
    void HideScanVFX() { SetShown(_scanVFX, false); }
    void ShowHighlight() { SetShown(_highlightVFX, true); }
    void HideHighlight() { SetShown(_highlightVFX, false); }

    int32_t SlotIndex() const { return _slotIndex; }
    bool IsSkinBox() const { return _isSkinBox; }
    ECurrencyType RewardType() const { return _rewardType; }
    int32_t RewardAmount() const { return _rewardAmount; }

private:
    void Awake() override;
    void OnDestroy() override;
    void RefreshVisuals();
    void OnItemClicked();
    static void SetShown(const engine::Ref<engine::Node>& node, bool shown);

    int32_t _slotIndex = 0;
    ECurrencyType _rewardType = ECurrencyType::None;
    int32_t _rewardAmount = 0;
    bool _isSkinBox = false;
    int32_t _rewardBoxId = 0;  // kept with the slot; the tap shows the box's own details
};

// A row of the pyramid: the floor's picture, its slots from a pool that only grows, and its marks.
class BurgerPyramidFloorRowUI : public engine::Component {
public:
    static constexpr engine::Color DimColor{60 / 255.0f, 60 / 255.0f, 60 / 255.0f, 1};

    engine::Ref<engine::Node> _activeIndicator, _clearedOverlay;
    engine::Ref<engine::UiImage> _burgerImage;
    engine::TemplateRef _slotTemplate;
    engine::Ref<engine::Node> _slotContainer;
    FIELDS(_activeIndicator, _clearedOverlay, _burgerImage, _slotTemplate, _slotContainer)

    // Shows one pooled slot per row, the first with the promotion mark when `hasPromotion`; the
    // returned slots are the shown ones in row order.
    std::vector<BurgerPyramidSlotItemUI*> SetupSlots(const std::vector<BurgerPyramidTableSO>& items,
                                                     bool hasPromotion);
    void SetFloorState(bool isCurrent, bool isCleared);
    void EnsurePoolSize(size_t required);
    const std::vector<engine::Ref<BurgerPyramidSlotItemUI>>& Slots() const { return _slots; }

private:
    void Awake() override;

    std::vector<engine::Ref<BurgerPyramidSlotItemUI>> _slots;
};

// Five steps of the climb, the floors passed cleared and an arrow at the current one.
class BurgerPyramidFloorDisplay : public engine::Component {
public:
    struct FloorNode {
        engine::Ref<engine::Node> normalState, activeState, clearedState;
        engine::Ref<engine::UiImage> floorIcon;
    };

    std::vector<FloorNode> _floorNodes;  // floor 1 first
    engine::Ref<engine::Node> _currentFloorArrow;
    FIELDS(_currentFloorArrow)

    void UpdateFloor(int32_t currentFloor);
    int32_t CurrentFloor() const { return _currentFloor; }

private:
    int32_t _currentFloor = 1;
};

}  // namespace cb
