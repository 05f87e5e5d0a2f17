/*
 * Lists the effects open to one rarity and slot type with the chance of each. OnCreate adds the
 * row template to the grid, which has to happen before Opened starts the grid. Opened collects the
 * matching rows and their total weight, and MakeRow reads both whenever the grid asks for a row.
 * Closed empties the list and the grid again.
 */
#include "meta/chips/ui/chip_option_change_preview_popup.h"

#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/chips/chip_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/loop_grid_view.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/chip_effect_desc_slot.h"

namespace cb {

REGISTER_SCREEN(ChipOptionChangePreviewPopup, "_backgroundCloseButton");

std::string ChipOptionChangePreviewPopup::RateText(int32_t weight, int32_t totalWeight) {
    // The cast comes before the division, since whole-number division would turn each share below
    // the total into 0. Weight 1 of 8 gives 0.125, times 100, so "12.5%". One decimal is kept, so
    // shown chances need not add up to 100: three equal weights show 33.3% each.
    const double rate = totalWeight < 1 ? 0.0 : static_cast<double>(weight) / totalWeight * 100;
    return engine::Compose("{0:F1}%", rate);
}

void ChipOptionChangePreviewPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    for (engine::Button* button : {_closeButton.Get(), _backgroundCloseButton.Get()})
        if (button) button->OnClick(this, &ChipOptionChangePreviewPopup::ClosePopup);
    AddItemTemplate();
}

void ChipOptionChangePreviewPopup::AddItemTemplate() {
    auto* scroll = _loopGridView ? _loopGridView->GetNode()->GetComponent<engine::ScrollView>() : nullptr;
    if (!scroll || !scroll->content) return;
    engine::Node* line =
        engine::TemplateLibrary::Main().Instantiate(_itemTemplate, scroll->content->GetNode());
    if (!line) return;
    // MakeRow asks the grid for an item by _itemTemplate, so the template node must carry exactly
    // this name.
    line->SetName(_itemTemplate);
    // The template sits inside the scroll content itself and would otherwise be seen there as an
    // unfilled row.
    line->SetActive(false);
    _loopGridView->mItemPrefabList.emplace_back(line);
}

LoopGridViewItem* ChipOptionChangePreviewPopup::MakeRow(LoopGridView& grid, int index) {
    // An index outside the list gets no item, which also covers a request that arrives after
    // Closed has emptied the list.
    if (index < 0 || index >= static_cast<int>(_chipOptionScrollItems.size())) return nullptr;
    LoopGridViewItem* item = grid.NewListViewItem(_itemTemplate);
    auto* line = item ? item->GetNode()->GetComponent<ChipEffectDescSlot>() : nullptr;
    if (!line) return item;
    const ChipEffectData& row = _chipOptionScrollItems[static_cast<size_t>(index)].chipEffectData;
    line->Init(TextUtility::GetFormattedEffectText(row.description, row.effectType, row.effectValue,
                                                   row.subEffectValue),
               RateText(row.weight, _totalWeight));
    return item;
}

void ChipOptionChangePreviewPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (_titleText) _titleText->SetText(LocalizationManager::GetLocalizedText("refine_popup_title"));
    const auto* rarity = params.Get<EChipRarityType>(0);
    const auto* slot = params.Get<EquipmentType>(1);
    auto chips = Managers::Find<ChipManager>();
    // Everything is checked before the list is touched, so an incomplete call changes no more than
    // the title.
    if (params.Count() < 2 || !rarity || !slot || !chips) return;
    _currentRarity = *rarity;
    _currentSlotType = *slot;
    _chipOptionScrollItems.clear();
    _totalWeight = 0;
    // A rarity without a table gives an empty grid. Only rows that are shown add to the total, so
    // the shares make up a whole: weights 30, 10 and 0 leave two rows and a total of 40, shown as
    // 75.0% and 25.0%.
    if (auto table = chips->GetEffectDataCache().find(_currentRarity);
        table != chips->GetEffectDataCache().end())
        for (const auto& [id, row] : table->second)
            if (row.slotType == _currentSlotType && row.weight > 0) {
                // The item holds its own copy of the row, so MakeRow does not depend on the
                // manager's cache while the popup is open.
                _chipOptionScrollItems.push_back({row});
                _totalWeight += row.weight;
            }
    // Started last, because the callback reads the finished list and total. It captures this popup
    // and uses only the index of the row, not the other two numbers.
    if (_loopGridView)
        _loopGridView->InitGridView(
            static_cast<int>(_chipOptionScrollItems.size()),
            [this](LoopGridView& grid, int index, int, int) { return MakeRow(grid, index); });
}

void ChipOptionChangePreviewPopup::Closed(const UIParams& params) {
    for (engine::Button* button : {_closeButton.Get(), _backgroundCloseButton.Get()})
        if (button) button->onClick.DisconnectOwner(this);
    _chipOptionScrollItems.clear();
    if (_loopGridView) _loopGridView->SetListItemCount(0);
    UIBase::Closed(params);
}

void ChipOptionChangePreviewPopup::ClosePopup() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

}  // namespace cb
