// The rarity of a chip or an item: its name ("Rare") and its coloured frame, on one scale of seven
// steps shared by chips and equipment.
#pragma once
#include <concepts>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "player/tables/currency_tables.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class RarityLabelComponent : public engine::Component {
public:
    std::vector<std::string> _chipRarityFrames;  // by rarity value, Common to Transcend
    engine::Ref<engine::UiImage> _chipRarityFrame;
    engine::Ref<engine::UiText> _chipRarityText;
    FIELDS(_chipRarityFrames, _chipRarityFrame, _chipRarityText)

    // A chip (or another item that names its own rarity) is named as it names it.
    template <class Item>
        requires requires(const Item& item) {
            { item.GetRarityDisplayName() } -> std::convertible_to<std::string>;
            item.rarity;
        }
    void Initialize(const Item& item) {
        Show(item.GetRarityDisplayName(), static_cast<int>(item.rarity));
    }
    void Initialize(EChipRarityType rarity);
    void Initialize(EquipmentRarity rarity);

    static std::string GetRarityDisplayName(EChipRarityType rarity);
    static std::string GetRarityDisplayNameByEquipment(EquipmentRarity rarity);
    std::string SetFrameByRarity(EChipRarityType rarity) const;
    std::string SetFrameByRarityByEquipment(EquipmentRarity rarity) const;

private:
    void Apply(int value);
    void Show(const std::string& name, int value);
};

}  // namespace cb
