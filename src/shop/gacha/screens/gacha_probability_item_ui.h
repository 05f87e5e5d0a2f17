// One row of a rates list: a rarity's name and its chance in the rarity's colour, with a button
// that opens the chip effects of that rarity. The duel mode's rates popup gives the button an
// action of its own.
#pragma once
#include <functional>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "player/tables/currency_tables.h"

namespace engine {
class Button;
class UiText;
}  // namespace engine

namespace cb {

class GachaProbabilityItemUI : public engine::Component {
public:
    static constexpr float DescriptionFontSizeMin = 45;
    static constexpr float DescriptionFontSizeMax = 55;

    engine::Ref<engine::UiText> _nameText;
    engine::Ref<engine::UiText> _probabilityText;
    engine::Ref<engine::Button> _detailButton;
    FIELDS(_nameText, _probabilityText, _detailButton)

    using DetailAction = std::function<void(EChipRarityType)>;

    void Setup(const std::string& displayName, float probability, EChipRarityType rarityType,
               DetailAction onDetailOverride = {});
    // The row as a plain line of text: no chance, no detail.
    void SetupAsDescription(const std::string& description);
    void OnDetailButtonClicked(EChipRarityType rarity);

    // Colours a label by rarity: one colour for most, the four-corner rainbow for Transcend.
    static void ApplyRarityColor(engine::UiText* text, EChipRarityType rarity);

private:
    void OnDetailTapped() { OnDetailButtonClicked(_rarity); }

    DetailAction _onDetailOverride;
    EChipRarityType _rarity = EChipRarityType::Common;
};

}  // namespace cb
