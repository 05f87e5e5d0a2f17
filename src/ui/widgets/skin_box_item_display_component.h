// The item cell of a skin box's contents, which also shows the chance of drawing the item.
#pragma once
#include "ui/widgets/item_display_component.h"

namespace cb {

class SkinBoxItemDisplayComponent : public ItemDisplayComponent {
public:
    engine::Ref<engine::UiText> _probabilityText;
    FIELDS(_itemButton, _itemIcon, _itemCountText, _doubleRewardOverlay, _itemRarityBackground,
           _specialBoxEffectPrefab, _showDetailPopupOnClick, _showCountText, _doubleIconPopUpScale,
           _doubleIconPopUpDuration, _doubleIconReturnDuration, _probabilityText)

    // The chance as a percentage already: 12.5 shows "12.50%".
    void SetProbability(float probability);
    void HideProbability();
};

}  // namespace cb
