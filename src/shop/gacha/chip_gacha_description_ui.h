// One slot type's section of the chip gacha's detail popup: the slot's name and picture, and a
// list of the effects a chip of that slot can carry with their chances, collapsed until the player
// opens it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

struct ChipEffectData;

class ChipGachaDescriptionUI : public engine::Component {
public:
    engine::Ref<engine::UiText> equipTypeText;
    engine::Ref<engine::UiImage> equipmentImage, _arrowIcon;
    engine::Ref<engine::Button> dropDownButton;
    engine::Ref<engine::Node> contentBoxTransform;
    std::string _lineTemplate = "ChipEffectDescSlot Variant";
    FIELDS(equipTypeText, equipmentImage, _arrowIcon, dropDownButton, contentBoxTransform, _lineTemplate)

    int32_t Id = 0;
    engine::Signal<int32_t> OnDropDownClicked;

    void Init(const std::vector<ChipEffectData>& rows, EquipmentType slotType, int32_t totalWeight,
              int32_t id);
    bool IsOpen() const { return _open; }
    void OnDropDownButtonClick();

private:
    void Awake() override;
    void ShowOpen();

    bool _open = false;
    int32_t _lines = 0;
};

}  // namespace cb
