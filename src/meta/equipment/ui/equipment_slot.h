// One of the hero's six slots: the item worn in its slot type with the chip sockets of that type. On
// the equipment screen it is live (a tap opens the worn item's detail, a chip flies into its socket
// when one is equipped); the workshop's tabs use it as a plain picture of an item.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/tween/ease.h"

namespace engine {
class Button;
class Node;
class Sequence;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class Chip;
class ChipSlotIndicator;
class Equipment;
class StarRatingComponent;

class EquipmentSlot : public engine::Component {
public:
    engine::Ref<engine::UiImage> _equipmentIcon, _rarityBackground;
    engine::Ref<engine::UiText> _tierText, _enhancementLevelText;
    engine::Ref<engine::UiImage> _tierBadge;  // behind the tier, shown while there is one
    engine::Ref<engine::Button> _slotButton;
    std::vector<engine::Ref<ChipSlotIndicator>> _chipSlotIndicators;
    engine::Ref<StarRatingComponent> _starRating;
    std::string _emptySlotSprite;
    engine::Color _emptySlotColor{0.5f, 0.5f, 0.5f, 1};
    float _flyDuration = 0.5f;
    engine::Ease _flyEase = engine::Ease::InOutQuad;
    std::string _trailEffect;  // the chip fly's template
    EquipmentType _equipmentType = EquipmentType::Shield;
    FIELDS(_equipmentIcon, _rarityBackground, _tierText, _tierBadge, _enhancementLevelText, _slotButton,
           _chipSlotIndicators, _starRating, _emptySlotSprite, _emptySlotColor, _flyDuration, _flyEase,
           _trailEffect, _equipmentType)

    // Raised on every tap with the slot's type, before the tap does anything else.
    engine::Signal<EquipmentType> OnSlotDetailClicked;

    void Initialize(EquipmentType type);
    // The live display; the attack line shows only when asked for and no stars are shown.
    void SetEquipment(std::shared_ptr<Equipment> equipment, int32_t level, bool showAttackPower);
    // The picture display: taps do nothing, the sockets are hidden.
    void SetDisplayEquipment(std::shared_ptr<Equipment> equipment);
    void SetReadOnly(bool readOnly) { _isReadOnly = readOnly; }
    void UpdateChipSlots();
    void OnSlotClicked();
    void OnChipEquipped(EquipmentType type, int32_t socket, std::shared_ptr<Chip> chip, bool isEquipped);

    EquipmentType Type() const { return _equipmentType; }
    const std::shared_ptr<Equipment>& CurrentEquipment() const { return _currentEquipment; }

private:
    void Awake() override;
    void OnDestroy() override;
    void ShowEmpty();
    void ShowItemLook();
    // The tier's text, its badge hidden while there is none.
    void ShowTier(const std::string& text);
    void PlayChipFly(engine::Node* row, int32_t socket, std::shared_ptr<Chip> chip);
    void KillChipFly();
    void OpenReadOnlyDetail();

    std::shared_ptr<Equipment> _currentEquipment;
    engine::Ref<engine::Sequence> _equipSequence;
    engine::Ref<engine::Node> _tIcon;
    bool _isReadOnly = false;
    bool _isDisplayOnly = false;
    bool _initialized = false;
};

}  // namespace cb
