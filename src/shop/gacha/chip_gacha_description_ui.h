// One slot type's section of the chip gacha's detail popup: the slot's name and picture, and a
// list of the effects a chip of that slot can carry with their chances, collapsed until the player
// opens it. The lines are built when the section first opens, or when something asks for them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "meta/chips/chip_effect_type.h"
#include "ui/widgets/built_on_demand.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

struct ChipEffectData;

class ChipGachaDescriptionUI : public engine::Component, public BuiltOnDemand {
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

    engine::Node& BuildWaitingIn(engine::Node& node) override;
    void BuildAllWaiting() override { BuildLines(); }

private:
    // What a line shows of its effect row.
    struct Line {
        std::string description;
        EChipEffectType effectType;
        float effectValue, subEffectValue;
        int32_t weight;
    };

    void Awake() override;
    void ShowOpen();
    void BuildLines();

    bool _open = false;
    std::vector<Line> _waitingLines;
    int32_t _totalWeight = 0;
};

}  // namespace cb
