// The rows of the discount popup: one product reward, and one member who took part with how much
// they lowered the price.
#pragma once
#include <cstdint>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "player/currency/currency_type.h"

namespace engine {
class UiText;
}  // namespace engine

namespace cb {

class ItemDisplayComponent;
struct GuildDiscountParticipantDoc;

class GuildDiscountRewardSlot : public engine::Component {
public:
    engine::Ref<ItemDisplayComponent> _itemDisplay;
    FIELDS(_itemDisplay)

    void Bind(ECurrencyType type, int32_t amount);
};

class GuildDiscountParticipantSlot : public engine::Component {
public:
    engine::Ref<engine::UiText> _nickText;
    engine::Ref<engine::UiText> _discountText;
    FIELDS(_nickText, _discountText)

    // The player's own row wears the player's membership colour.
    void Bind(const GuildDiscountParticipantDoc* entry, const std::string& myGamerId);
};

}  // namespace cb
