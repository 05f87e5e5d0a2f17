// The item detail of a lucky dungeon special box: the shared item detail with, below it, what the
// box can give and the chance of each.
#pragma once
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "player/currency/currency_type.h"
#include "ui/popups/detail/item_detail_popup_ui.h"

namespace engine {
class Node;
}  // namespace engine

namespace cb {

class SkinBoxItemDisplayComponent;

class LuckyDungeonSpecialBoxDetailPopupUI : public ItemDetailPopupUI {
public:
    engine::Ref<engine::Node> _boxListContainer, _boxListScrollContent;
    engine::Ref<SkinBoxItemDisplayComponent> _boxItemTemplate;
    FIELDS(_contentRectTransform, _defaultHeight, _dropRateHeight, _popupContainer, _backgroundCanvasGroup,
           _backgroundButton, _itemIcon, _itemRarityIcon, _itemNameText, _itemDescriptionText,
           _itemRarityLabel, _itemQuantityText, _itemDropRateSlotList, _acquisitionPathScrollContent,
           _acquisitionPathDisplayPrefab, _animationDuration, _boxListContainer, _boxListScrollContent,
           _boxItemTemplate)

    void UpdateItemDisplay() override;
    void ShowBoxDropList(ECurrencyType box);
    size_t ShownRowCount() const { return _spawnedBoxItems.size(); }

protected:
    void Closed(const UIParams& params) override;

private:
    void CreateBoxItem(ECurrencyType currency, int32_t amount, float probability);
    void ClearBoxList();
    void HideBoxList();

    std::vector<engine::Ref<engine::Node>> _spawnedBoxItems;
};

}  // namespace cb
