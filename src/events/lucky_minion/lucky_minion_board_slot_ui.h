// One cell of the LuckyMinion board: the reward's icon, amount, name and rarity frame, the chase
// light and the won-cell effect; a touch says which cell it was.
#pragma once
#include <cstdint>
#include <optional>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "events/lucky_minion/lucky_minion_roulette_service.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class LuckyMinionBoardSlotUI : public engine::Component {
public:
    engine::Ref<engine::UiImage> _iconImage, _backgroundImage;
    engine::Ref<engine::UiText> _amountText, _nameText;
    engine::Ref<engine::Button> _slotButton;
    engine::Ref<engine::Node> _highlightEffect, _rewardVFX;
    FIELDS(_iconImage, _backgroundImage, _amountText, _nameText, _slotButton, _highlightEffect, _rewardVFX)

    engine::Signal<LuckyMinionBoardSlotUI*> OnSlotClicked;

    void Setup(const LuckyMinionTableDataSO& row);
    void SetHighlight(bool on);
    void PlayRewardVFX();
    void HideRewardVFX();
    void ResetState();
    int32_t SlotIndex() const { return _slotIndex; }
    const std::optional<LuckyMinionTableDataSO>& SlotData() const { return _slotData; }

private:
    void OnDestroy() override;
    void UpdateVisuals();

    int32_t _slotIndex = 0;
    std::optional<LuckyMinionTableDataSO> _slotData;
};

}  // namespace cb
