// The season's stage milestones of the Ark: for each, the stage number that earns it and its
// reward, dimmed while the player's best cleared stage is still below it. It only shows.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class ItemDisplayComponent;

class ArkRewardSlot : public engine::Component {
public:
    engine::Ref<engine::UiText> _levelText;
    engine::Ref<ItemDisplayComponent> _itemDisplayComponent;
    engine::Ref<engine::Node> _dimmedImage;
    FIELDS(_levelText, _itemDisplayComponent, _dimmedImage)

    void Setup(int32_t level, bool isClear);
    void Setup(int32_t level, bool isClear, ECurrencyType currencyType, int32_t amount);
};

class ArkRewardListPopup : public UIBase {
public:
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _backgroundCloseButton;
    std::vector<engine::Ref<ArkRewardSlot>> _arkRewardSlots;
    FIELDS(_closeButton, _backgroundCloseButton, _arkRewardSlots)

    void Opened(const UIParams& params) override;
    void OnClickClose();

protected:
    void OnCreate() override;

private:
    void SetRewardList();
};

}  // namespace cb
