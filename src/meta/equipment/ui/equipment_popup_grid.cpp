// The equipment screen's inventory grid: the rows of the shown tab, the filters, the comparison
// panel, equipping with the fly into the slot, and the chip rows with their selection.
#include <functional>

#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/tween/sequence.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/values/composite_format.h"
#include "meta/chips/chip.h"
#include "meta/chips/chip_inventory_item.h"
#include "meta/equipment/equipment.h"
#include "meta/equipment/equipment_inventory_item.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/equipment/equipment_payload.h"
#include "meta/equipment/ui/equipment_chip_links.h"
#include "meta/equipment/ui/equipment_fly.h"
#include "meta/equipment/ui/equipment_info_display.h"
#include "meta/equipment/ui/equipment_popup.h"
#include "meta/equipment/ui/equipment_slot.h"
#include "meta/equipment/work_shop_mode.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_step.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/grid_collapse_animator.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

namespace {

constexpr float kItemFlyEndScale = 0.2f;
constexpr float kItemFlyEndAlpha = 0.7f;

bool Passes(const Equipment& item, const EquipmentFilterOptions& options) {
    const Equipment* one[] = {&item};
    auto kept = FilterService::ApplyEquipmentFilter(one, options);
    return kept.begin() != kept.end();
}

bool Passes(const Chip& chip, const ChipFilterOptions& options) {
    const Chip* one[] = {&chip};
    auto kept = FilterService::ApplyChipFilter(one, options);
    return kept.begin() != kept.end();
}

bool HoldsItem(engine::Node* row, const Equipment& equipment) {
    auto* cell = row ? row->GetComponent<EquipmentInventoryItem>() : nullptr;
    return cell && cell->GetEquipment() &&
           (cell->GetEquipment().get() == &equipment ||
            cell->GetEquipment()->equipmentId == equipment.equipmentId);
}

}  // namespace

// ---------------------------------------------------------------- rebuilding

void EquipmentPopup::RefreshInventory() {
    if (_isInventoryAnimating) {
        _pendingInventoryRefresh = true;
        return;
    }
    HideComparisonPanel();
    ClearRows();
    switch (_currentTabtype) {
        case ECharacterTabType::Chip:
            BuildChipRows();
            break;
        case ECharacterTabType::Equipment:
            BuildEquipmentRows();
            break;
        case ECharacterTabType::Material:
            BuildMaterialRows();
            break;
    }
}

void EquipmentPopup::ClearRows() {
    for (const auto& row : _inventoryItems) {
        if (!row) continue;
        if (auto* cell = row->GetComponent<EquipmentInventoryItem>())
            cell->OnItemClicked.DisconnectOwner(this);
        if (auto* chip = row->GetComponent<ChipInventoryItem>()) chip->OnChipClicked.DisconnectOwner(this);
        // Out of the layout at once: destruction waits for the end of the frame.
        row->SetActive(false);
        row->Destroy();
    }
    _inventoryItems.clear();
    _selectedInventoryChip = {};
}

engine::Node* EquipmentPopup::AddRow(const std::string& templateName) {
    if (!_inventoryContent || templateName.empty()) return nullptr;
    engine::Node* row = engine::TemplateLibrary::Main().Instantiate(templateName, _inventoryContent.Get());
    if (row) _inventoryItems.emplace_back(row);
    return row;
}

void EquipmentPopup::BuildEquipmentRows() {
    auto equipment = Managers::Find<EquipmentManager>();
    if (!equipment) return;
    for (const auto& item : equipment->Inventory()) {
        engine::Node* row = AddRow(_equipmentItemTemplate);
        auto* cell = row ? row->GetComponent<EquipmentInventoryItem>() : nullptr;
        if (!cell) continue;
        cell->Initialize(item, true);
        cell->OnItemClicked.Connect(this, &EquipmentPopup::OnEquipmentRowClicked);
    }
}

void EquipmentPopup::BuildMaterialRows() {
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet || !Managers::Find<EquipmentManager>()) return;
    for (const auto& [currency, amount] : wallet->GetAllCurrencies()) {
        if (amount <= 0 || HiddenCurrencies().contains(currency)) continue;
        engine::Node* row = AddRow(_materialItemTemplate);
        if (auto* display = row ? row->GetComponentInChildren<ItemDisplayComponent>(true) : nullptr)
            display->SetupItem(currency, amount, wallet->GetCurrencyData(currency));
    }
}

void EquipmentPopup::BuildChipRows() {
    const EquipmentChipLinks::PresetBadges presets = EquipmentChipLinks::BuildInventoryPresetBadgeMap();
    for (const auto& chip : EquipmentChipLinks::Inventory()) {
        if (!chip) continue;
        engine::Node* row = AddRow(_chipItemTemplate);
        auto* cell = row ? row->GetComponent<ChipInventoryItem>() : nullptr;
        if (!cell) continue;
        cell->Initialize(chip, true, false);
        cell->OnChipClicked.Connect(this, &EquipmentPopup::OnChipInventoryItemClicked);
        bool freeSocket = false;
        for (int32_t socket = 0; socket < EquipmentChipLinks::kSocketCount && !freeSocket; ++socket)
            freeSocket = EquipmentChipLinks::IsSlotUnlocked(chip->slotType, socket) &&
                         !EquipmentChipLinks::GetEquippedChip(chip->slotType, socket);
        // A chip is worth attention when a socket is free or it beats every worn chip of its effect.
        bool attention = freeSocket, blocked = false;
        for (const auto& worn : EquipmentChipLinks::EquippedChipsOf(chip->slotType)) {
            if (!worn || !EquipmentChipLinks::HasSameEffect(*chip, *worn)) continue;
            if (EquipmentChipLinks::IsBetterOrEqual(*worn, *chip)) {
                blocked = true;
                attention = false;
                break;
            }
            attention = true;
        }
        EquipmentChipLinks::SetRowBlocked(cell, blocked);
        EquipmentChipLinks::SetRowAttention(cell, attention && !blocked);
        if (auto preset = presets.find({chip->chipEffectDataId, static_cast<int32_t>(chip->rarity)});
            preset != presets.end())
            EquipmentChipLinks::SetRowPresetNumbers(cell, std::to_string(preset->second));
    }
}

// ---------------------------------------------------------------- filters

void EquipmentPopup::OpenFilter() {
    if (!UIManager::Find()) return;
    if (_currentTabtype == ECharacterTabType::Equipment) {
        std::function<void(std::optional<EquipmentType>)> picked =
            [self = engine::Ref<EquipmentPopup>(this)](std::optional<EquipmentType> type) {
                if (self) self->ApplyEquipmentTypeFilter(type);
            };
        engine::Node* anchor = _fillterButton ? _fillterButton->GetNode() : nullptr;
        ScreenRegistry::ShowByName("EquipmentTypeFilterPopupLiteUI",
                                   UIParams{picked, _equipmentFilterOptions, anchor});
    } else if (_currentTabtype == ECharacterTabType::Chip) {
        std::function<void(ChipFilterOptions)> confirmed =
            [self = engine::Ref<EquipmentPopup>(this)](ChipFilterOptions options) {
                if (self) self->ApplyChipFilter(options);
            };
        ScreenRegistry::ShowByName("ChipFilterPopupUI", UIParams{confirmed, _chipFilterOptions});
    }
}

void EquipmentPopup::ApplyEquipmentTypeFilter(std::optional<EquipmentType> type) {
    _equipmentFilterOptions = {};
    if (type) _equipmentFilterOptions.EquipmentTypes.insert(*type);
    for (const auto& row : _inventoryItems)
        if (auto* cell = row ? row->GetComponent<EquipmentInventoryItem>() : nullptr;
            cell && cell->GetEquipment())
            row->SetActive(Passes(*cell->GetEquipment(), _equipmentFilterOptions));
}

void EquipmentPopup::ApplyChipFilter(const ChipFilterOptions& options) {
    _chipFilterOptions = options;
    for (const auto& row : _inventoryItems)
        if (auto* cell = row ? row->GetComponent<ChipInventoryItem>() : nullptr; cell && cell->GetChip())
            row->SetActive(Passes(*cell->GetChip(), _chipFilterOptions));
}

// ---------------------------------------------------------------- comparison panel

void EquipmentPopup::OnEquipmentRowClicked(std::shared_ptr<Equipment> equipment) {
    if (!equipment) return;
    if (!_firstEquipmentClickHandled && IsTutorialListening()) {
        _firstEquipmentClickHandled = true;
        ReportTutorial(static_cast<int32_t>(ETutorialTarget::FirstEquipmentInInventory), nullptr);
    }
    ShowComparisonPanel(std::move(equipment));
}

void EquipmentPopup::ShowComparisonPanel(std::shared_ptr<Equipment> selected) {
    _selectedInventoryEquipment = std::move(selected);
    if (!_selectedInventoryEquipment) return;
    if (_equipmentComparisonPanel) _equipmentComparisonPanel->SetActive(true);
    if (_equippedItemDisplay) {
        std::shared_ptr<Equipment> worn;
        if (auto equipment = Managers::Find<EquipmentManager>())
            if (auto it = equipment->EquippedItems().find(_selectedInventoryEquipment->equipmentType);
                it != equipment->EquippedItems().end())
                worn = it->second;
        _equippedItemDisplay->SetEquipment(worn);
    }
    if (_selectedItemDisplay) {
        engine::Ref<EquipmentPopup> self(this);
        _selectedItemDisplay->SetEquipment(
            _selectedInventoryEquipment,
            {{UIText::Get("ui_equip"),
              [self](std::shared_ptr<IActionPayload> payload) {
                  if (self) self->OnEquipButtonClicked(std::move(payload));
              }},
             {UIText::Get("dismantle"), [self](std::shared_ptr<IActionPayload> payload) {
                  if (self) self->OnDismantleButtonClicked(std::move(payload));
              }}});
    }
}

void EquipmentPopup::HideComparisonPanel() {
    _selectedInventoryEquipment.reset();
    if (_equipmentComparisonPanel) _equipmentComparisonPanel->SetActive(false);
}

void EquipmentPopup::OnEquipButtonClicked(std::shared_ptr<IActionPayload> payload) {
    auto* held = dynamic_cast<EquipmentPayload*>(payload.get());
    if (!held || !held->Equipment) return;
    auto equipment = Managers::Find<EquipmentManager>();
    if (!equipment) return;
    const std::shared_ptr<Equipment> item = held->Equipment;
    const auto& inventory = equipment->Inventory();
    if (std::none_of(inventory.begin(), inventory.end(),
                     [&](const auto& entry) { return entry && entry->equipmentId == item->equipmentId; })) {
        HideComparisonPanel();
        return;
    }
    ReportTutorial(static_cast<int32_t>(ETutorialTarget::EquipmentEquipButton), nullptr);
    // The grid keeps its rows until the fly has left them.
    _suppressInventoryRefreshDuringEquip = true;
    try {
        equipment->EquipItem(item);
    } catch (...) {
        _suppressInventoryRefreshDuringEquip = false;
        throw;
    }
    _suppressInventoryRefreshDuringEquip = false;
    HideComparisonPanel();
    AudioUtils::PlaySFXUnscaled("ButtonClick", 1, 1).Forget();
}

void EquipmentPopup::OnDismantleButtonClicked(std::shared_ptr<IActionPayload> payload) {
    auto* held = dynamic_cast<EquipmentPayload*>(payload.get());
    if (held && held->Equipment && held->Equipment->IsLocked()) return;
    if (UIManager::Find())
        ScreenRegistry::ShowByName("EquipmentWorkShopPopup", UIParams{EWorkShopMode::Dismantle});
}

void EquipmentPopup::OnInventoryChanged() {
    if (!_suppressInventoryRefreshDuringEquip) RefreshInventory();
}

// ---------------------------------------------------------------- equipping

void EquipmentPopup::OnEquipmentEquipped(EquipmentType type, std::shared_ptr<Equipment> equipment) {
    if (IsLoadoutOpen()) {
        if (_equipSequence) _equipSequence->Kill();
        _equipSequence = {};
        _isInventoryAnimating = _pendingInventoryRefresh = false;
        RefreshEquipmentSlots();
        RefreshInventory();
        UpdateHeroPower();
        return;
    }
    if (equipment) PlayEquipAnimation(type, equipment);
    if (equipment && equipment->rarity > EquipmentRarity::Rare) {
        // The tutorial's first refinement lesson starts after the first Epic item is worn.
        if (auto tutorial = Managers::Find<TutorialManager>())
            tutorial->TriggerEpicEquipmentRefinementTutorial(type);
    }
}

int EquipmentPopup::VisibleIndexOf(engine::Node* row) const {
    if (!_inventoryContent || !row) return -1;
    int index = 0;
    for (size_t i = 0; i < _inventoryContent->ChildCount(); ++i) {
        engine::Node* child = _inventoryContent->Child(i);
        if (child == row) return index;
        if (child && child->ActiveSelf() && !child->IsDestroyPending()) ++index;
    }
    return -1;
}

void EquipmentPopup::PlayEquipAnimation(EquipmentType type, const std::shared_ptr<Equipment>& equipment) {
    try {
        engine::Node* source = nullptr;
        if (_currentTabtype == ECharacterTabType::Equipment && _inventoryContent)
            for (size_t i = 0; i < _inventoryContent->ChildCount() && !source; ++i)
                if (HoldsItem(_inventoryContent->Child(i), *equipment)) source = _inventoryContent->Child(i);
        const auto slotIndex = static_cast<size_t>(type);
        EquipmentSlot* slot = slotIndex < _equipmentSlots.size() ? _equipmentSlots[slotIndex].Get() : nullptr;
        engine::UiImage* target =
            slot ? slot->GetNode()->GetComponentInChildren<engine::UiImage>(true) : nullptr;

        _pendingEquipAnimations = 0;
        if (source && target) {
            if (engine::Node* fly =
                    EquipmentFly::Create(_trailEffect, GetNode(), source->Position(),
                                         ResourceUtility::GetRarityColor(equipment->rarity))) {
                _isInventoryAnimating = true;
                if (_flyObject) _flyObject->Destroy();
                _flyObject = engine::Ref<engine::Node>(fly);
                if (auto* cell = fly->GetComponentInChildren<EquipmentInventoryItem>(true))
                    cell->Initialize(equipment, true);
                if (_equipSequence) _equipSequence->Kill();
                engine::Sequence* sequence =
                    EquipmentFly::Fly(fly, target->GetNode()->Position(), _flyDuration, _flyEase,
                                      kItemFlyEndScale, kItemFlyEndAlpha);
                sequence->OnComplete(this, &EquipmentPopup::FinishEquipAnimation);
                _equipSequence = engine::Ref<engine::Sequence>(sequence);
                ++_pendingEquipAnimations;
            }
        }
        auto* collapse =
            _inventoryContent ? _inventoryContent->GetComponent<GridCollapseAnimator>() : nullptr;
        // The collapse counts visible rows; a declined one calls back at once, which ends its share.
        if (_playInventoryCollapseOnEquip && collapse && source) {
            _isInventoryAnimating = true;
            ++_pendingEquipAnimations;
            collapse->PlayShiftRowsAfterAnimation(VisibleIndexOf(source), source,
                                                  [self = engine::Ref<EquipmentPopup>(this)] {
                                                      if (self) self->FinishEquipAnimation();
                                                  });
        } else if (_pendingEquipAnimations == 0) {
            _isInventoryAnimating = _pendingInventoryRefresh = false;
            RefreshAfterEquip();
        }
    } catch (...) {
        _pendingEquipAnimations = 0;
        _isInventoryAnimating = _pendingInventoryRefresh = false;
        RefreshAfterEquip();
    }
}

void EquipmentPopup::FinishEquipAnimation() {
    if (_pendingEquipAnimations > 0 && --_pendingEquipAnimations > 0) return;
    if (_flyObject) _flyObject->Destroy();
    _flyObject = {};
    _equipSequence = {};
    _isInventoryAnimating = _pendingInventoryRefresh = false;
    RefreshAfterEquip();
}

void EquipmentPopup::RefreshAfterEquip() {
    const std::shared_ptr<Equipment> selected = _selectedInventoryEquipment;
    RefreshEquipmentSlots();
    RefreshInventory();
    UpdateHeroPower();
    if (selected) ShowComparisonPanel(selected);
}

// ---------------------------------------------------------------- chip rows

void EquipmentPopup::OnChipInventoryItemClicked(ChipInventoryItem* row) {
    if (!row || !row->GetChip()) return;
    const std::shared_ptr<Chip> remembered =
        _selectedInventoryChip ? _selectedInventoryChip->GetChip() : nullptr;
    const std::shared_ptr<Chip>& chip = row->GetChip();
    if (chip->IsNew) {
        chip->IsNew = false;
        EquipmentChipLinks::SetRowNewIcon(row, false);
    }
    if (!_firstChipClickHandled && IsTutorialListening()) {
        _firstChipClickHandled = true;
        ReportTutorial(static_cast<int32_t>(ETutorialTarget::FirstChipInInventory), nullptr);
    }
    if (EquipmentChipLinks::IsChipDetailOpen()) EquipmentChipLinks::HideChipDetail();
    if (chip == remembered) {
        ResetSelectedItem();
        return;
    }
    EquipmentChipLinks::ShowChipDetail(chip);
    EquipmentChipLinks::SetRowSelected(row, true);
    if (_selectedInventoryChip) EquipmentChipLinks::SetRowSelected(_selectedInventoryChip.Get(), false);
    _selectedInventoryChip = engine::Ref<ChipInventoryItem>(row);
}

void EquipmentPopup::ResetSelectedItem() {
    if (!_selectedInventoryChip) return;
    EquipmentChipLinks::SetRowSelected(_selectedInventoryChip.Get(), false);
    _selectedInventoryChip = {};
}

void EquipmentPopup::OnChipEquipped(EquipmentType, int32_t, std::shared_ptr<Chip> chip, bool isEquipped) {
    if (!chip) return;
    UpdateHeroPower();
    EquipmentChipLinks::CheckCompositionAvailableChips();
    if (IsLoadoutOpen()) {
        _isInventoryAnimating = _pendingInventoryRefresh = false;
        RefreshInventory();
        RefreshEquipmentSlots();
        return;
    }
    if (!isEquipped || !_inventoryContent) return;
    engine::Node* source = nullptr;
    for (size_t i = 0; i < _inventoryContent->ChildCount() && !source; ++i) {
        engine::Node* child = _inventoryContent->Child(i);
        auto* cell = child ? child->GetComponent<ChipInventoryItem>() : nullptr;
        if (cell && cell->GetChip() && cell->GetChip()->chipEffectDataId == chip->chipEffectDataId)
            source = child;
    }
    if (!source) return;
    EquipmentChipLinks::SetRowInactive(source->GetComponent<ChipInventoryItem>());
    auto* collapse = _inventoryContent->GetComponent<GridCollapseAnimator>();
    auto done = [self = engine::Ref<EquipmentPopup>(this)] {
        if (!self) return;
        self->_isInventoryAnimating = self->_pendingInventoryRefresh = false;
        self->RefreshInventory();
        self->RefreshEquipmentSlots();
    };
    _isInventoryAnimating = true;
    // A declined collapse calls back at once.
    if (collapse) {
        collapse->PlayShiftRowsAfterAnimation(VisibleIndexOf(source), source, done);
    } else {
        done();
    }
}

// ---------------------------------------------------------------- look-ups

engine::Node* EquipmentPopup::GetInventoryContentTransform(const Chip& chip) const {
    for (const auto& row : _inventoryItems) {
        auto* cell = row ? row->GetComponent<ChipInventoryItem>() : nullptr;
        if (cell && cell->GetChip() && cell->GetChip()->chipEffectDataId == chip.chipEffectDataId &&
            cell->GetChip()->rarity == chip.rarity && row->ActiveInHierarchy())
            return row.Get();
    }
    return nullptr;
}

engine::Vec2 EquipmentPopup::GetInventoryItemScreenPosition(const Chip& chip) const {
    engine::Node* row = GetInventoryContentTransform(chip);
    return row ? row->Position() : engine::Vec2{};
}

engine::Node* EquipmentPopup::GetFirstChipInventoryItemTransform() const {
    for (const auto& row : _inventoryItems)
        if (row && row->ActiveInHierarchy() && row->GetComponent<ChipInventoryItem>()) return row.Get();
    return nullptr;
}

engine::Node* EquipmentPopup::GetFirstEquipmentInventoryItemTransform() const {
    for (const auto& row : _inventoryItems)
        if (row && row->ActiveInHierarchy() && row->GetComponent<EquipmentInventoryItem>()) return row.Get();
    return nullptr;
}

engine::Node* EquipmentPopup::GetEquipmentEquipButtonTransform() const {
    return _selectedItemDisplay ? _selectedItemDisplay->GetFirstActionButtonTransform() : nullptr;
}

}  // namespace cb
