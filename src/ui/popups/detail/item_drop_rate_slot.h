// One entry of the item detail popup's drop-rate list: a rarity's frame, the box's icon, its share
// and, for equipment boxes, the tier of what it gives.
#pragma once
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "player/tables/currency_tables.h"

namespace engine {
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class ItemDropRateSlot : public engine::Component {
public:
    engine::Ref<engine::Node> _tierBox;
    engine::Ref<engine::UiText> _tierText;
    engine::Ref<engine::UiImage> _icon;
    engine::Ref<engine::UiImage> _rarityBackground;
    engine::Ref<engine::UiText> _dropRateText;
    FIELDS(_tierBox, _tierText, _icon, _rarityBackground, _dropRateText)

    // A chip box's share, without a tier.
    void UseSlot(const std::string& iconPath, float dropRate, EChipRarityType rarity);
    // An equipment box's share, with the tier of what it gives.
    void UseSlot(int tier, const std::string& iconPath, float dropRate, EChipRarityType rarity);

private:
    void Fill(const std::string& iconPath, float dropRate, EChipRarityType rarity);
};

}  // namespace cb
