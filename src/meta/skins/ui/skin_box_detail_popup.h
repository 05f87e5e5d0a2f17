// The item detail of a skin box: the shared item detail with, below it, every skin the box can
// give and the chance of each in percent. Pressing a skin opens that skin's own detail popup.
#pragma once
#include <utility>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "player/currency/currency_type.h"
#include "ui/popups/detail/item_detail_popup_ui.h"

namespace engine {
class Node;
}  // namespace engine

namespace cb {

struct SkinDropDataSO;

class SkinBoxDetailPopupUI : public ItemDetailPopupUI {
public:
    engine::Ref<engine::Node> _skinListContainer, _skinListScrollContent, _skinItemTemplate;
    FIELDS(_contentRectTransform, _defaultHeight, _dropRateHeight, _popupContainer, _backgroundCanvasGroup,
           _backgroundButton, _itemIcon, _itemRarityIcon, _itemNameText, _itemDescriptionText,
           _itemRarityLabel, _itemQuantityText, _itemDropRateSlotList, _acquisitionPathScrollContent,
           _acquisitionPathDisplayPrefab, _animationDuration, _skinListContainer, _skinListScrollContent,
           _skinItemTemplate)

    void UpdateItemDisplay() override;
    void ShowSkinDropList(ECurrencyType box);
    static const SkinDropDataSO* LoadSkinDropData(ECurrencyType box);
    // The slots with a skin and a weight above 0, in slot order.
    static std::vector<std::pair<ECurrencyType, int32_t>> CollectSkinWeightPairs(const SkinDropDataSO& row);
    void ShowSkinDetailPopup(ECurrencyType skin, int amount);

protected:
    void Closed(const UIParams& params) override;

private:
    void CreateSkinItem(ECurrencyType skin, int32_t weight, int32_t totalWeight);
    void ClearSkinList();
    void HideSkinList();

    std::vector<engine::Ref<engine::Node>> _spawnedSkinItems;
};

}  // namespace cb
