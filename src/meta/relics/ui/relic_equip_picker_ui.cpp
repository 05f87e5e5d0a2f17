/*
 * Edits a draft of the equipped relics and hands it over in one call. Opening copies the equipped
 * ids into _plannedSlots and then builds the list, whose ticks are read from that plan, so
 * BuildPlan has to run before BuildList. Taps change only the plan, the ticks and the count; the
 * equip button passes the plan to the relic manager, while the close button hides the popup
 * without applying it. List items are pooled, and an inactive node is what marks an item as free.
 */
#include "meta/relics/ui/relic_equip_picker_ui.h"

#include <algorithm>
#include <tuple>

#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/stable_sort.h"
#include "meta/relics/relic_manager.h"
#include "meta/relics/ui/relic_widgets.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_COMPONENT(RelicEquipPickerItemComponent);
REGISTER_SCREEN(RelicEquipPickerUI);

namespace {
// Equals the -1 values that _plannedSlots is declared with, so the plan also counts as empty
// before the first opening.
constexpr int32_t kEmpty = -1;
}  // namespace

// ---------------------------------------------------------------- item

void RelicEquipPickerItemComponent::Initialize(const RelicData* row, const RelicSaveData* record,
                                               bool planned, std::function<void(int32_t)> onClick) {
    _relicId = row ? row->id : 0;
    _onClick = std::move(onClick);
    if (_selectButton) {
        // A pooled item is initialized again on reuse. With the old connection left in place one
        // tap would arrive twice, and the second call would undo the tick set by the first.
        _selectButton->onClick.DisconnectOwner(this);
        _selectButton->OnClick(this, &RelicEquipPickerItemComponent::OnClicked);
    }
    if (_descComponent) _descComponent->Refresh(row, record);
    SetPlanned(planned);
}

void RelicEquipPickerItemComponent::OnClicked() {
    if (_onClick) _onClick(_relicId);
}

// Also called on its own from OnItemClicked, so a tap updates one item and the list is not
// rebuilt.
void RelicEquipPickerItemComponent::SetPlanned(bool planned) {
    if (_dim) _dim->SetActive(planned);
    if (CheckMark) CheckMark->GetNode()->SetActive(planned);
}

void RelicEquipPickerItemComponent::OnDisable() {
    // The callback captures the picker, so an item that is switched off drops it and keeps no way
    // to call back.
    _onClick = nullptr;
    _relicId = 0;
}

// ---------------------------------------------------------------- picker

void RelicEquipPickerUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void RelicEquipPickerUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (!_relicManager) _relicManager = Managers::Find<RelicManager>();
    // Parameter 0 is the callback to run after equipping and parameter 1 the preferred slot;
    // without them there is no callback and slot 0 is preferred.
    const auto* refresh = params.Get<UIAction>(0);
    _onRefreshCallback = refresh ? *refresh : nullptr;
    const auto* slot = params.Get<int32_t>(1);
    _targetSlotIndex = slot ? *slot : 0;
    if (_closeButton) _closeButton->OnClick(this, &RelicEquipPickerUI::OnCloseButtonClicked);
    if (_equipButton) _equipButton->OnClick(this, &RelicEquipPickerUI::OnEquipButtonClicked);
    BuildPlan();
    BuildList();
    // Reads _activeItems, so it is right only after BuildList has filled it.
    if (_noRelicForEquip) _noRelicForEquip->GetNode()->SetActive(_activeItems.empty());
    RefreshCountText();
}

void RelicEquipPickerUI::Closed(const UIParams& params) {
    for (engine::Button* button : {_closeButton.Get(), _equipButton.Get()})
        if (button) button->onClick.DisconnectOwner(this);
    // Items are switched off and kept, which hands them back to TakeItem for the next opening.
    for (const auto& item : _itemPool)
        if (item) item->GetNode()->SetActive(false);
    _activeItems.clear();
    _plannedSlots.fill(kEmpty);
    _onRefreshCallback = nullptr;
    UIBase::Closed(params);
}

void RelicEquipPickerUI::BuildPlan() {
    _plannedSlots.fill(kEmpty);
    if (!_relicManager) return;
    const RelicManager::Slots slots = _relicManager->GetEquippedRelics();
    // Relics keep their slot index: one equipped in slot 2 is planned in slot 2, and empty slots
    // before it stay kEmpty.
    for (size_t s = 0; s < slots.size() && s < _plannedSlots.size(); ++s)
        if (slots[s] && slots[s]->isOwned) _plannedSlots[s] = slots[s]->relicId;
}

// Returns the first inactive pooled item or creates one. The caller must activate it before
// calling again, or the same item is handed out twice. The result is null without a list container
// or when the new node lacks the component.
RelicEquipPickerItemComponent* RelicEquipPickerUI::TakeItem() {
    for (const auto& item : _itemPool)
        if (item && !item->GetNode()->ActiveSelf()) return item.Get();
    if (!_listContent) return nullptr;
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_itemPrefab, _listContent.Get());
    RelicEquipPickerItemComponent* item =
        node ? node->GetComponent<RelicEquipPickerItemComponent>() : nullptr;
    if (item) _itemPool.emplace_back(item);
    return item;
}

// Equipped first, then grade, rank and level from the highest, then id.
void RelicEquipPickerUI::BuildList() {
    for (const auto& item : _itemPool)
        if (item) item->GetNode()->SetActive(false);
    _activeItems.clear();
    if (!_relicManager) return;
    std::vector<const RelicData*> rows = _relicManager->GetAllRelicData();
    // The tuple is compared in ascending order, so the fields that go from the highest are
    // negated: ranks 3 and 2 become -3 and -2, which puts rank 3 first. The equipped flag is 0 so
    // that it sorts ahead of 1, and a missing record counts as rank 0 and level 0.
    auto key = [this](const RelicData* row) {
        const auto record = _relicManager->GetSaveData(row->id);
        return std::tuple(record && record->isEquipped ? 0 : 1, -static_cast<int32_t>(row->grade),
                          -(record ? record->currentRank : 0), -(record ? record->enhanceLevel : 0), row->id);
    };
    engine::StableSort(rows, [&key](const RelicData* a, const RelicData* b) { return key(a) < key(b); });
    for (const RelicData* row : rows) {
        const auto record = _relicManager->GetSaveData(row->id);
        if (row->grade <= ERelicGrade::Epic || !record || !record->isOwned) continue;
        RelicEquipPickerItemComponent* item = TakeItem();
        if (!item) continue;
        const bool planned =
            std::find(_plannedSlots.begin(), _plannedSlots.end(), row->id) != _plannedSlots.end();
        item->GetNode()->SetActive(true);
        item->GetNode()->SetName(engine::Compose("Pick{0}", row->id));
        item->Initialize(row, record.get(), planned, [this](int32_t id) { OnItemClicked(id); });
        _activeItems.emplace_back(row->id, engine::Ref<RelicEquipPickerItemComponent>(item));
    }
}

void RelicEquipPickerUI::RefreshCountText() {
    if (!_equippedCountText) return;
    const auto planned =
        std::count_if(_plannedSlots.begin(), _plannedSlots.end(), [](int32_t id) { return id != kEmpty; });
    _equippedCountText->SetText(LocalizationManager::GetLocalizedTextFormat(
        EQUIP_COUNT_FORMAT_KEY, static_cast<int32_t>(planned), MAX_EQUIP_SLOTS));
}

RelicEquipPickerItemComponent* RelicEquipPickerUI::ItemOf(int32_t relicId) const {
    for (const auto& [id, item] : _activeItems)
        if (id == relicId && item) return item.Get();
    return nullptr;
}

void RelicEquipPickerUI::OnItemClicked(int32_t relicId) {
    // A tap on a planned relic frees its slot and leaves the others where they are: unticking 5 in
    // {5, 7, -1, -1} gives {-1, 7, -1, -1}.
    if (auto planned = std::find(_plannedSlots.begin(), _plannedSlots.end(), relicId);
        planned != _plannedSlots.end()) {
        *planned = kEmpty;
        if (RelicEquipPickerItemComponent* item = ItemOf(relicId)) item->SetPlanned(false);
        RefreshCountText();
        return;
    }
    // A row is found only through the manager, so past the null check below the manager can be
    // used without another test.
    const RelicData* row = _relicManager ? _relicManager->GetRelicData(relicId) : nullptr;
    if (!row) return;
    // One relic per unit: a planned relic of the same unit must be unticked first.
    for (int32_t id : _plannedSlots) {
        if (id == kEmpty) continue;
        const RelicData* other = _relicManager->GetRelicData(id);
        if (other && other->unitType == row->unitType) return;
    }
    // The preferred slot wins if it is in range and free, otherwise the lowest free slot is taken.
    // With target 2 and the plan {5, -1, -1, -1}, the first tick goes to slot 2 and the next to
    // slot 1. A full plan leaves the tap without effect.
    int32_t slot = kEmpty;
    if (_targetSlotIndex >= 0 && _targetSlotIndex < MAX_EQUIP_SLOTS &&
        _plannedSlots[static_cast<size_t>(_targetSlotIndex)] == kEmpty)
        slot = _targetSlotIndex;
    for (int32_t s = 0; slot == kEmpty && s < MAX_EQUIP_SLOTS; ++s)
        if (_plannedSlots[static_cast<size_t>(s)] == kEmpty) slot = s;
    if (slot == kEmpty) return;
    _plannedSlots[static_cast<size_t>(slot)] = relicId;
    if (RelicEquipPickerItemComponent* item = ItemOf(relicId)) item->SetPlanned(true);
    RefreshCountText();
}

void RelicEquipPickerUI::OnEquipButtonClicked() {
    // The plan is applied before the callback, so the caller refreshes from the new state. Hiding
    // comes last because Closed clears both the plan and the callback.
    if (_relicManager) _relicManager->ApplyEquipPlan(_plannedSlots);
    if (_onRefreshCallback) _onRefreshCallback();
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

void RelicEquipPickerUI::OnCloseButtonClicked() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

}  // namespace cb
