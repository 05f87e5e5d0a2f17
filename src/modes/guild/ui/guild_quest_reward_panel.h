// The small floating preview of a mission tier's rewards, shown beside the tier's box and closed
// by a tap anywhere.
#pragma once
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "player/currency/currency_type.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace cb {

class ItemDisplayComponent;

class GuildQuestRewardPanel : public engine::Component {
public:
    // How far under the tier's box the bubble stands, so that the box stays in sight.
    static constexpr float BubbleDrop = 230;

    engine::Ref<engine::Button> _backdropButton;
    engine::Ref<ItemDisplayComponent> _rewardSlot1;
    engine::Ref<ItemDisplayComponent> _rewardSlot2;
    engine::Ref<engine::RectTransform> _bubble;
    FIELDS(_backdropButton, _rewardSlot1, _rewardSlot2, _bubble)

    void Show(const engine::RectTransform* anchor, ECurrencyType type1, int32_t amount1, ECurrencyType type2,
              int32_t amount2);
    void Hide();

private:
    void Awake() override;
};

}  // namespace cb
