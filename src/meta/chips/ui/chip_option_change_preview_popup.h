// The effects a refinement can give a chip of one rarity and slot type, each with its chance.
// Opened with [rarity, slot type].
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/ui/ui_forward.h"
#include "meta/chips/chip.h"
#include "ui/framework/ui_base.h"

namespace cb {

class LoopGridView;
class LoopGridViewItem;

struct ChipOptionScrollItem {
    ChipEffectData chipEffectData;
};

class ChipOptionChangePreviewPopup : public UIBase {
public:
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<LoopGridView> _loopGridView;
    engine::Ref<engine::Button> _closeButton, _backgroundCloseButton;
    std::string _itemTemplate = "ChipEffectDescSlot Variant";
    FIELDS(uiPosition, _titleText, _loopGridView, _closeButton, _backgroundCloseButton, _itemTemplate)

    // "12.5%": a row's share of the total weight; "0.0%" below a total of 1.
    static std::string RateText(int32_t weight, int32_t totalWeight);

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void ClosePopup();
    // The grid's one item template, built from the shared effect line and pooled by its name.
    void AddItemTemplate();
    LoopGridViewItem* MakeRow(LoopGridView& grid, int index);

    EChipRarityType _currentRarity = EChipRarityType::Common;
    EquipmentType _currentSlotType = EquipmentType::Shield;
    int32_t _totalWeight = 0;
    std::vector<ChipOptionScrollItem> _chipOptionScrollItems;
};

}  // namespace cb
