// One of another player's six equipment slots on their ranking profile, filled from the public
// snapshot: the item's picture, tier and attack with the slot's enhancement, and its chip sockets.
// A tap on a filled slot opens the read-only detail popup. Nothing here changes any equipment.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class Chip;
class ChipSlotIndicator;
class Equipment;
struct RankingEquipmentPayload;
struct RankingEquippedChipPayload;
struct RankingEquippedEquipmentPayload;
struct RankingChipPayload;

class RankingEquipmentSlot : public engine::Component {
public:
    engine::Ref<engine::UiImage> _equipmentIcon, _rarityBackground;
    engine::Ref<engine::UiText> _tierText, _enhancementLevelText;
    engine::Ref<engine::Button> _slotButton;
    std::vector<engine::Ref<ChipSlotIndicator>> _chipSlotIndicators;
    std::string _emptySlotSprite;
    engine::Color _emptySlotColor{0.5f, 0.5f, 0.5f, 1};
    FIELDS(_equipmentIcon, _rarityBackground, _tierText, _enhancementLevelText, _slotButton,
           _chipSlotIndicators, _emptySlotSprite, _emptySlotColor)

    void Initialize(EquipmentType type);
    void SetEquipmentData(const RankingEquippedEquipmentPayload* payload, int32_t enhancementLevel,
                          const std::vector<RankingEquippedChipPayload>& chips);
    void SetEmpty();
    void OnSlotClicked();

    // Stand-alone records of a snapshot, for this view and its popup.
    static std::shared_ptr<Equipment> BuildEquipment(const RankingEquipmentPayload& payload);
    static std::shared_ptr<Chip> BuildChip(const RankingChipPayload& payload, int32_t equipmentType);

    const std::shared_ptr<Equipment>& GetEquipment() const { return _equipment; }
    const std::map<int32_t, std::shared_ptr<Chip>>& EquippedChips() const { return _equippedChips; }

private:
    void Awake() override;
    void ShowEquipment();
    void UpdateChipSlots();

    EquipmentType _equipmentType = EquipmentType::Shield;
    std::shared_ptr<Equipment> _equipment;
    int32_t _enhancementLevel = 0;
    std::map<int32_t, std::shared_ptr<Chip>> _equippedChips;
};

}  // namespace cb
