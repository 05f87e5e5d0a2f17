// One unit cell of the Ark lobby: a deck slot of the Ark team (locked, empty or holding a unit), or
// an entry of the list of units that can be placed. It shows how many cards the unit's deck holds
// and hands taps back.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class RedDotComponent;
struct ArkUnitSlotData;

class ArkUnitSlotUI : public engine::Component {
public:
    engine::Ref<engine::UiImage> _unitIcon;
    engine::Ref<engine::UiText> _rankText;
    engine::Ref<engine::Node> _lockObject, _unlockableOverlay, _lockedNotUnlockableOverlay;
    engine::Ref<engine::UiText> _unlockCostText;
    engine::Ref<engine::Node> _emptyObject;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::UiImage> _selectionStatusImage;
    std::vector<std::string> _selectionStatusSprites;
    engine::Ref<engine::Node> _comboUnavailableOverlay;
    engine::Ref<engine::UiText> _comboUnavailableText;
    engine::Ref<RedDotComponent> _redDotComponent;
    FIELDS(_unitIcon, _rankText, _lockObject, _unlockableOverlay, _lockedNotUnlockableOverlay,
           _unlockCostText, _emptyObject, _button, _selectionStatusImage, _selectionStatusSprites,
           _comboUnavailableOverlay, _comboUnavailableText, _redDotComponent)

    static constexpr int32_t kMaxDisplayedRank = 3;
    using ClickAction = std::function<void(ArkUnitSlotUI*)>;

    void Init(int32_t slotIndex, const ArkUnitSlotData* slotData, bool isLocked, bool isUnlockable,
              int32_t unlockCost, ClickAction onClick);
    void InitForList(int32_t unitType, int32_t rank, int32_t selectionCount, ClickAction onClick);
    void SetComboUnavailableOverlay(bool isActive, const std::string& reason);
    void RefreshUnlockRedDotState();
    int32_t SlotIndex() const { return _slotIndex; }
    int32_t UnitType() const { return _unitType; }
    // The rank shown: one more for every full tier of four cards, at most 3.
    int32_t GetDisplayedRank() const;
    bool CanAffordUnlockCost() const;

private:
    void BindButton(ClickAction onClick);
    void ShowLocked();
    void ShowEmpty();
    void ShowEquipped();
    void UpdateSelectionStatusImage();
    void BindNewCardBadge();
    void SetUnlockBadge(bool on);

    int32_t _slotIndex = -1;
    int32_t _unitType = 0;
    int32_t _selectionCount = 0;
    ClickAction _onClickAction;
    int32_t _unlockCost = 0;
    bool _isLocked = false;
    bool _isUnlockable = false;
    engine::Ref<RedDotComponent> _unlockRedDotComponent;
};

}  // namespace cb
