/*
 * Adds a list of possible contents to the shared item detail whenever the item shown is a special
 * box. Each refresh runs the shared display first, then asks the lucky dungeon's data whether the
 * currency is such a box, and either rebuilds the list or hides its container. Rows are clones of
 * a template, and the popup keeps references to them so that they can be destroyed before the next
 * rebuild and on closing.
 */
#include "modes/lucky_dungeon/screens/lucky_dungeon_special_box_detail_popup_ui.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "modes/lucky_dungeon/lucky_dungeon_manager.h"
#include "player/tables/currency_tables.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/detail/item_drop_rate_slot.h"
#include "ui/widgets/rarity_label_component.h"
#include "ui/widgets/skin_box_item_display_component.h"

namespace cb {

REGISTER_SCREEN(LuckyDungeonSpecialBoxDetailPopupUI, "_contentRectTransform", "_popupContainer",
                "_backgroundCanvasGroup", "_backgroundButton", "_itemRarityLabel", "_itemQuantityText",
                "_itemDropRateSlotList", "_acquisitionPathScrollContent", "_acquisitionPathDisplayPrefab");

void LuckyDungeonSpecialBoxDetailPopupUI::UpdateItemDisplay() {
    ItemDetailPopupUI::UpdateItemDisplay();
    const CurrencyDataSO* shown = CurrentRow();
    if (!shown) return;
    auto lucky = Managers::Find<LuckyDungeonManager>();
    const LuckyDungeonDataModule* data = lucky ? lucky->Data() : nullptr;
    if (data && data->IsLuckySpecialBoxType(shown->currencyType))
        ShowBoxDropList(shown->currencyType);
    else
        HideBoxList();
}

// Entries of weight 0 are never drawn and not listed; the popup still grows for every entry.
void LuckyDungeonSpecialBoxDetailPopupUI::ShowBoxDropList(ECurrencyType box) {
    // The container is shown before the data is checked, so every early exit below has to hide it
    // again. Old rows go first, which keeps a repeated refresh from stacking a second list under
    // the first.
    if (_boxListContainer) _boxListContainer->SetActive(true);
    ClearBoxList();
    auto lucky = Managers::Find<LuckyDungeonManager>();
    const auto* entries = lucky && lucky->Data() ? lucky->Data()->GetBoxGroupItems(box) : nullptr;
    if (!entries || entries->empty()) {
        HideBoxList();
        return;
    }
    int64_t total = 0;
    // Negative weights count as 0, so they cannot shrink the total and inflate the other chances.
    // Weights of 1, 3 and 0 give a total of 4: two rows at 25 and 75 percent, while the content is
    // stretched for three entries.
    for (const auto& entry : *entries) total += std::max(0, entry.weight);
    if (total < 1) {
        HideBoxList();
        return;
    }
    for (const auto& entry : *entries)
        if (entry.weight > 0)
            CreateBoxItem(entry.currencyType, entry.amount,
                          static_cast<float>(entry.weight) / static_cast<float>(total) * 100.0f);
    StretchContentSize(static_cast<int>(entries->size()));
}

void LuckyDungeonSpecialBoxDetailPopupUI::CreateBoxItem(ECurrencyType currency, int32_t amount,
                                                        float probability) {
    if (!_boxItemTemplate || !_boxListScrollContent) return;
    engine::Node* node = _boxItemTemplate->GetNode()->Clone(_boxListScrollContent.Get());
    node->SetName(engine::EnumName(currency));
    node->SetActive(true);
    auto* cell = node->GetComponent<SkinBoxItemDisplayComponent>();
    // A clone without the cell component is removed at once and never recorded, so ShownRowCount
    // counts only rows that were really filled.
    if (!cell) {
        node->DestroyImmediate();
        return;
    }
    _spawnedBoxItems.emplace_back(node);
    cell->SetupItem(currency, amount);
    cell->SetProbability(probability);
}

void LuckyDungeonSpecialBoxDetailPopupUI::ClearBoxList() {
    for (auto& item : _spawnedBoxItems)
        if (item) item->DestroyImmediate();
    _spawnedBoxItems.clear();
}

void LuckyDungeonSpecialBoxDetailPopupUI::HideBoxList() {
    if (_boxListContainer) _boxListContainer->SetActive(false);
}

void LuckyDungeonSpecialBoxDetailPopupUI::Closed(const UIParams& params) {
    // The rows go before the shared closing runs, while the popup's own nodes have not yet been
    // handled by it.
    ClearBoxList();
    ItemDetailPopupUI::Closed(params);
}

}  // namespace cb
