// The equipment screen's inventory grid: the rows of the shown tab, the filters, the comparison
// panel, equipping with the fly into the slot, and the chip rows with their selection.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/assets/resource_utility.h"
#include "core/events/event_manager.h"
#include "core/events/game_event_type.h"
#include "core/events/tutorial_step.h"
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
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/deferred_cells.h"
#include "ui/widgets/grid_collapse_animator.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

namespace {

constexpr float kItemFlyEndScale = 0.2f;
constexpr float kItemFlyEndAlpha = 0.7f;

// A row matches by object identity or by equipment id, so a different object carrying the same id
// still counts. A null row or a row of another tab gives false, which lets callers pass the result
// of RowAt unchecked.
bool HoldsItem(const EquipmentPopup::InventoryRow* row, const Equipment& equipment) {
    return row && row->equipment &&
           (row->equipment.get() == &equipment || row->equipment->equipmentId == equipment.equipmentId);
}

// What a chip row reads of its type's sockets. It is the same for every chip of the type and stays
// so while the rows are made: read for each of a thousand rows, it was a sixth of a later opening.
struct SocketsOfType {
    bool freeSocket = false;
    std::vector<std::shared_ptr<Chip>> worn;
};

SocketsOfType ReadSockets(EquipmentType type) {
    SocketsOfType sockets;
    // The scan ends at the first socket that is unlocked and empty. With socket 0 locked and
    // socket 1 open but unfilled, it stops after socket 1 with freeSocket true. If the sockets are
    // all locked or filled, it stays false.
    for (int32_t socket = 0; socket < EquipmentChipLinks::kSocketCount && !sockets.freeSocket; ++socket)
        sockets.freeSocket = EquipmentChipLinks::IsSlotUnlocked(type, socket) &&
                             !EquipmentChipLinks::GetEquippedChip(type, socket);
    sockets.worn = EquipmentChipLinks::EquippedChipsOf(type);
    return sockets;
}

}  // namespace

// ---------------------------------------------------------------- rebuilding

void EquipmentPopup::RefreshInventory() {
    // Rebuilding now would destroy the rows an animation is still moving, so the request is only
    // noted. The steps that end an equip animation clear both flags first and then rebuild, which
    // covers the postponed request.
    if (_isInventoryAnimating) {
        _pendingInventoryRefresh = true;
        return;
    }
    // Hiding the panel also drops the selected equipment. A caller that wants the panel back after
    // a rebuild has to keep its own copy first, as RefreshAfterEquip does.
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
    for (size_t i = 0; i < _inventoryItems.size(); ++i) {
        const InventoryRow& row = _inventoryItems[i];
        if (!row.node) continue;
        // The chip is shared with the inventory and can outlive its row, so the row's listener has
        // to be taken off before the row goes. A lockListener of 0 means that none was connected.
        if (row.chip && row.lockListener) row.chip->OnLockStateChanged.Disconnect(row.lockListener);
        // BuiltWidget only looks up a cell that exists already, whereas RowCell would build the
        // waiting ones just to tear them down. The index works for both lists because rows and
        // cells are added in step.
        if (engine::Node* cell = _rowCells ? _rowCells->BuiltWidget(i) : nullptr) {
            if (auto* item = cell->GetComponent<EquipmentInventoryItem>())
                item->OnItemClicked.DisconnectOwner(this);
            if (auto* chip = cell->GetComponent<ChipInventoryItem>())
                chip->OnChipClicked.DisconnectOwner(this);
        }
        // Out of the layout at once: destruction waits for the end of the frame.
        row.node->SetActive(false);
        row.node->Destroy();
    }
    _inventoryItems.clear();
    // The selected chip cell belongs to the rows just destroyed. Dropping the reference keeps a
    // later click from comparing with it or unmarking it.
    _selectedInventoryChip = {};
}

// Rows are places in the grid from the start; each is built into a cell of the tab's template
// when it first comes into view, so a long inventory opens as fast as a short one. The tabs give
// the list its room before they add rows: a row is copied, not moved, as the list grows.
EquipmentPopup::InventoryRow& EquipmentPopup::AddRow() {
    // StartRows must have returned true before this runs, since _rowCells is used without a check.
    // The returned reference holds only while the list does not reallocate. The builders therefore
    // reserve the full inventory size first, an upper bound because skipped entries take no row.
    _inventoryItems.push_back({});
    InventoryRow& row = _inventoryItems.back();
    row.node = engine::Ref<engine::Node>(_rowCells->Add());
    return row;
}

engine::Node* EquipmentPopup::RowCell(const InventoryRow& row) const {
    // Asking for the widget builds the cell if it is still waiting, so a look-up through here can
    // create one. Code that must not build cells uses BuiltWidget instead.
    return _rowCells && row.node ? _rowCells->Widget(row.node.Get()) : nullptr;
}

const EquipmentPopup::InventoryRow* EquipmentPopup::RowAt(const engine::Node* node) const {
    // Maps a child of the grid back to its row through the cell index. Null nodes, nodes the cells
    // do not know and indices beyond the list give null, so callers can walk the grid's children
    // without sorting them first.
    const int index = _rowCells && node ? _rowCells->IndexOf(node) : -1;
    return index >= 0 && static_cast<size_t>(index) < _inventoryItems.size() ? &_inventoryItems[index]
                                                                             : nullptr;
}

void EquipmentPopup::FillRow(size_t index, engine::Node& cell) {
    // DeferredCells calls this when a cell is built, which may be long after the row was added.
    // Everything the cell shows must therefore already be stored in the row.
    if (index >= _inventoryItems.size()) return;
    const InventoryRow& row = _inventoryItems[index];
    if (row.equipment) {
        if (auto* item = cell.GetComponent<EquipmentInventoryItem>()) {
            item->Initialize(row.equipment, true);
            item->OnItemClicked.Connect(this, &EquipmentPopup::OnEquipmentRowClicked);
        }
    } else if (row.chip) {
        if (auto* chip = cell.GetComponent<ChipInventoryItem>()) {
            chip->Initialize(row.chip, true, false);
            chip->OnChipClicked.Connect(this, &EquipmentPopup::OnChipInventoryItemClicked);
            EquipmentChipLinks::SetRowBlocked(chip, row.blocked);
            EquipmentChipLinks::SetRowAttention(chip, row.attention);
            if (!row.presetNumbers.empty()) EquipmentChipLinks::SetRowPresetNumbers(chip, row.presetNumbers);
        }
    } else if (auto wallet = Managers::Find<CurrencyManager>()) {
        if (auto* display = cell.GetComponentInChildren<ItemDisplayComponent>(true))
            display->SetupItem(row.currency, row.amount, wallet->GetCurrencyData(row.currency));
    }
}

// A chip cell asks for the synthesis badge check when its chip's lock changes; a row whose cell
// is not built yet asks in its place, so a lock changed elsewhere (the detail's second chip) is
// checked once for every row that shows the chip, built or not.
void EquipmentPopup::ListenToLockUntilBuilt(InventoryRow& row) {
    // The row must already sit in _inventoryItems, because its index is its distance from the
    // start of the list: the fourth row gives 3. The listener keeps this index and not the row's
    // address, which changes if the list grows.
    const auto index = static_cast<size_t>(&row - _inventoryItems.data());  // rows and cells come in step
    row.lockListener = row.chip->OnLockStateChanged.Connect(row.node.Get(), [cells = _rowCells, index] {
        // Once the cell is built it answers lock changes itself. The row's listener stays
        // connected but does nothing from then on, so one change does not ask twice for the same
        // row.
        if (cells && !cells->BuiltWidget(index))
            EventManager::Dispatch(GameEventType::ChipSynthesizeAvailable);
    });
}

bool EquipmentPopup::StartRows(const std::string& templateName) {
    if (!_inventoryContent || templateName.empty()) return false;
    // The component is looked up once and kept for later rebuilds. It is added to the grid when
    // the layout does not already carry one.
    if (!_rowCells) {
        auto* cells = _inventoryContent->GetComponent<DeferredCells>();
        if (!cells) cells = _inventoryContent->AddComponent<DeferredCells>();
        _rowCells = engine::Ref<DeferredCells>(cells);
    }
    _rowCells->Reset(templateName, [this](size_t index, engine::Node& cell) { FillRow(index, cell); });
    return true;
}

void EquipmentPopup::BuildEquipmentRows() {
    auto equipment = Managers::Find<EquipmentManager>();
    // The manager is checked before StartRows, so the cells are not reset for a list that cannot
    // be filled. The material tab keeps the same order.
    if (!equipment || !StartRows(_equipmentItemTemplate)) return;
    _inventoryItems.reserve(equipment->Inventory().size());
    for (const auto& item : equipment->Inventory()) {
        if (!item) continue;
        AddRow().equipment = item;
        // The badge tree knows every item's node, whether or not its cell is built yet.
        EquipmentInventoryItem::UpdateBadge(*item);
    }
}

void EquipmentPopup::BuildMaterialRows() {
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet || !Managers::Find<EquipmentManager>() || !StartRows(_materialItemTemplate)) return;
    const auto& currencies = wallet->GetAllCurrencies();
    _inventoryItems.reserve(currencies.size());
    for (const auto& [currency, amount] : currencies) {
        // Currencies with nothing in stock and those in HiddenCurrencies get no row. The amount is
        // copied into the row, so a later change shows only after a rebuild.
        if (amount <= 0 || HiddenCurrencies().contains(currency)) continue;
        InventoryRow& row = AddRow();
        row.currency = currency;
        row.amount = amount;
    }
}

void EquipmentPopup::BuildChipRows() {
    if (!StartRows(_chipItemTemplate)) return;
    // Read once, before the loop, and looked up per chip below by effect id and rarity. Chips that
    // share both show the same preset number.
    const EquipmentChipLinks::PresetBadges presets = EquipmentChipLinks::BuildInventoryPresetBadgeMap();
    std::map<EquipmentType, SocketsOfType> socketsByType;
    const auto& inventory = EquipmentChipLinks::Inventory();
    _inventoryItems.reserve(inventory.size());
    for (const auto& chip : inventory) {
        if (!chip) continue;
        InventoryRow& row = AddRow();
        row.chip = chip;
        ListenToLockUntilBuilt(row);
        // try_emplace reports fresh only for the first chip of a slot type, and just then are the
        // sockets read. Later chips of that type reuse the stored result.
        auto [sockets, fresh] = socketsByType.try_emplace(chip->slotType);
        if (fresh) sockets->second = ReadSockets(chip->slotType);
        // A chip is worth attention when a socket is free or it beats every worn chip of its effect.
        bool attention = sockets->second.freeSocket, blocked = false;
        // Worn chips of another effect are ignored. Say two of the same effect are worn, the first
        // weaker and the second equal to this chip: the first sets attention, the second blocks
        // the row, clears attention and ends the loop. Being blocked outweighs a free socket too.
        // With no free socket and no worn chip of its effect, the row gets neither mark.
        for (const auto& worn : sockets->second.worn) {
            if (!worn || !EquipmentChipLinks::HasSameEffect(*chip, *worn)) continue;
            if (EquipmentChipLinks::IsBetterOrEqual(*worn, *chip)) {
                blocked = true;
                attention = false;
                break;
            }
            attention = true;
        }
        row.blocked = blocked;
        row.attention = attention && !blocked;
        if (auto preset = presets.find({chip->chipEffectDataId, static_cast<int32_t>(chip->rarity)});
            preset != presets.end())
            row.presetNumbers = std::to_string(preset->second);
    }
}

// ---------------------------------------------------------------- filters

void EquipmentPopup::OpenFilter() {
    if (!UIManager::Find()) return;
    if (_currentTabtype == ECharacterTabType::Equipment) {
        // The filter popup calls back later, when this screen may be gone, so the callback checks
        // its reference before using it. The current options go along so the popup can start from
        // them. The material tab opens no filter.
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
    // Starting from empty options makes each pick replace the last one instead of adding to it.
    // Picking no type leaves the set of types empty.
    _equipmentFilterOptions = {};
    if (type) _equipmentFilterOptions.EquipmentTypes.insert(*type);
    // Filtering switches the places of existing rows on and off and builds nothing. It reads the
    // row's own data, so rows whose cells are still waiting are filtered as well.
    for (const InventoryRow& row : _inventoryItems)
        if (row.node && row.equipment)
            row.node->SetActive(FilterService::KeepsEquipment(*row.equipment, _equipmentFilterOptions));
}

void EquipmentPopup::ApplyChipFilter(const ChipFilterOptions& options) {
    _chipFilterOptions = options;
    for (const InventoryRow& row : _inventoryItems)
        if (row.node && row.chip)
            row.node->SetActive(FilterService::KeepsChip(*row.chip, _chipFilterOptions));
}

// ---------------------------------------------------------------- comparison panel

void EquipmentPopup::OnEquipmentRowClicked(std::shared_ptr<Equipment> equipment) {
    if (!equipment) return;
    // The mark is set only while the tutorial listens. Clicks made before that do not use it up,
    // and the first one the tutorial can hear is still reported.
    if (!_firstEquipmentClickHandled && IsTutorialListening()) {
        _firstEquipmentClickHandled = true;
        ReportTutorial(static_cast<int32_t>(ETutorialTarget::FirstEquipmentInInventory), nullptr);
    }
    ShowComparisonPanel(std::move(equipment));
}

void EquipmentPopup::ShowComparisonPanel(std::shared_ptr<Equipment> selected) {
    // A null item clears the selection and returns before the panel is touched, so it does not
    // close an open panel. HideComparisonPanel does that.
    _selectedInventoryEquipment = std::move(selected);
    if (!_selectedInventoryEquipment) return;
    if (_equipmentComparisonPanel) _equipmentComparisonPanel->SetActive(true);
    if (_equippedItemDisplay) {
        // Stays null when nothing is worn in that slot or the manager is missing. The display is
        // set even then, so it does not go on showing the item compared before.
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
    // The cast gives null for a missing payload as well as for one of another kind, so both end
    // here without effect.
    auto* held = dynamic_cast<EquipmentPayload*>(payload.get());
    if (!held || !held->Equipment) return;
    auto equipment = Managers::Find<EquipmentManager>();
    if (!equipment) return;
    // This copy keeps the item alive through the equip, whatever the inventory, the payload or the
    // panel's selection let go of meanwhile.
    const std::shared_ptr<Equipment> item = held->Equipment;
    const auto& inventory = equipment->Inventory();
    // The inventory may have changed since the panel opened. An item whose id is no longer there
    // is not equipped, and the outdated panel closes.
    if (std::none_of(inventory.begin(), inventory.end(),
                     [&](const auto& entry) { return entry && entry->equipmentId == item->equipmentId; })) {
        HideComparisonPanel();
        return;
    }
    ReportTutorial(static_cast<int32_t>(ETutorialTarget::EquipmentEquipButton), nullptr);
    // The grid keeps its rows until the fly has left them.
    _suppressInventoryRefreshDuringEquip = true;
    // The flag has to fall on both ways out. Left set after an exception, it would make
    // OnInventoryChanged ignore every later change and the grid would stop following the
    // inventory.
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
    // A locked item stops here. Otherwise the workshop opens in dismantle mode; nothing is
    // dismantled by this click, and the item itself is not passed on.
    if (held && held->Equipment && held->Equipment->IsLocked()) return;
    if (UIManager::Find())
        ScreenRegistry::ShowByName("EquipmentWorkShopPopup", UIParams{EWorkShopMode::Dismantle});
}

void EquipmentPopup::OnInventoryChanged() {
    if (!_suppressInventoryRefreshDuringEquip) RefreshInventory();
}

// ---------------------------------------------------------------- equipping

void EquipmentPopup::OnEquipmentEquipped(EquipmentType type, std::shared_ptr<Equipment> equipment) {
    // With the loadouts open there is no fly. The running sequence is ended and the flags are
    // cleared before the refresh, because RefreshInventory would only postpone itself while
    // _isInventoryAnimating is set.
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
    // Counts the visible children ahead of the row. Nodes that are filtered out or waiting for
    // destruction take no place: with children A visible, B hidden and C visible, C has index 1.
    // The row's own visibility is not checked, and a node outside the grid gives -1.
    for (size_t i = 0; i < _inventoryContent->ChildCount(); ++i) {
        engine::Node* child = _inventoryContent->Child(i);
        if (child == row) return index;
        if (child && child->ActiveSelf() && !child->IsDestroyPending()) ++index;
    }
    return -1;
}

// The item flies from its inventory row to its slot while the rows after it close up; the screen
// refreshes once both have ended, or at once when neither can play.
void EquipmentPopup::PlayEquipAnimation(EquipmentType type, const std::shared_ptr<Equipment>& equipment) {
    try {
        engine::Node* source = InventoryRowHolding(*equipment);
        engine::UiImage* target = SlotImageOf(type);
        // Counting starts anew for each equip. FlyToSlot and CollapseOrRefresh each add one share
        // when they start, and FinishEquipAnimation takes one off.
        _pendingEquipAnimations = 0;
        if (source && target) FlyToSlot(*source, *target, equipment);
        CollapseOrRefresh(source);
    } catch (...) {
        _pendingEquipAnimations = 0;
        _isInventoryAnimating = _pendingInventoryRefresh = false;
        RefreshAfterEquip();
    }
}

// The inventory row showing the item, while the equipment tab is open; null otherwise.
engine::Node* EquipmentPopup::InventoryRowHolding(const Equipment& equipment) const {
    if (_currentTabtype != ECharacterTabType::Equipment || !_inventoryContent) return nullptr;
    for (size_t i = 0; i < _inventoryContent->ChildCount(); ++i)
        if (HoldsItem(RowAt(_inventoryContent->Child(i)), equipment)) return _inventoryContent->Child(i);
    return nullptr;
}

engine::UiImage* EquipmentPopup::SlotImageOf(EquipmentType type) const {
    // The slot is found by using the type's numeric value as index, so _equipmentSlots must be
    // filled in the order of EquipmentType. A type beyond the list or an empty entry gives null,
    // and the fly is skipped.
    const auto slotIndex = static_cast<size_t>(type);
    EquipmentSlot* slot = slotIndex < _equipmentSlots.size() ? _equipmentSlots[slotIndex].Get() : nullptr;
    return slot ? slot->GetNode()->GetComponentInChildren<engine::UiImage>(true) : nullptr;
}

// A copy of the item's cell flies to the slot; its landing ends one share of the animation.
void EquipmentPopup::FlyToSlot(engine::Node& source, engine::UiImage& target,
                               const std::shared_ptr<Equipment>& equipment) {
    engine::Node* fly = EquipmentFly::Create(_trailEffect, GetNode(), source.Position(),
                                             ResourceUtility::GetRarityColor(equipment->rarity));
    // Without a flying node no share is added and the animating flag stays as it was.
    // CollapseOrRefresh then decides whether to refresh right away.
    if (!fly) return;
    _isInventoryAnimating = true;
    if (_flyObject) _flyObject->Destroy();
    _flyObject = engine::Ref<engine::Node>(fly);
    if (auto* cell = fly->GetComponentInChildren<EquipmentInventoryItem>(true))
        cell->Initialize(equipment, true);
    if (_equipSequence) _equipSequence->Kill();
    engine::Sequence* sequence = EquipmentFly::Fly(fly, target.GetNode()->Position(), _flyDuration, _flyEase,
                                                   kItemFlyEndScale, kItemFlyEndAlpha);
    sequence->OnComplete(this, &EquipmentPopup::FinishEquipAnimation);
    _equipSequence = engine::Ref<engine::Sequence>(sequence);
    ++_pendingEquipAnimations;
}

// The rows after the item's close up; without a collapse and without a fly the screen refreshes now.
void EquipmentPopup::CollapseOrRefresh(engine::Node* source) {
    auto* collapse = _inventoryContent ? _inventoryContent->GetComponent<GridCollapseAnimator>() : nullptr;
    // The collapse counts visible rows; a declined one calls back at once, which ends its share.
    if (_playInventoryCollapseOnEquip && collapse && source) {
        // The flag and the share must be set before the call, since a declined collapse calls back
        // inside it. With a fly in the air the count goes from 1 to 2 and straight back to 1, so
        // the landing still does the refresh. Without a fly it goes from 0 to 1 to 0 and refreshes
        // at once.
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
}

void EquipmentPopup::FinishEquipAnimation() {
    // With a fly and a collapse the count is 2: the first to end lowers it to 1 and returns, the
    // second reaches 0 and goes on to clean up. The test for a count above 0 keeps it from turning
    // negative.
    if (_pendingEquipAnimations > 0 && --_pendingEquipAnimations > 0) return;
    if (_flyObject) _flyObject->Destroy();
    _flyObject = {};
    _equipSequence = {};
    // Has to come before RefreshAfterEquip; with the flag still set, the rebuild would be
    // postponed instead of run.
    _isInventoryAnimating = _pendingInventoryRefresh = false;
    RefreshAfterEquip();
}

void EquipmentPopup::RefreshAfterEquip() {
    // RefreshInventory hides the panel and resets the selection, so the item is remembered here.
    // If the player opened another item during the fly, its panel comes back after the rebuild.
    const std::shared_ptr<Equipment> selected = _selectedInventoryEquipment;
    RefreshEquipmentSlots();
    RefreshInventory();
    UpdateHeroPower();
    if (selected) ShowComparisonPanel(selected);
}

// ---------------------------------------------------------------- chip rows

void EquipmentPopup::OnChipInventoryItemClicked(ChipInventoryItem* row) {
    if (!row || !row->GetChip()) return;
    // Read before the detail is hidden, so the comparison below uses the selection as it was at
    // the click, even if closing the detail should change it.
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
    // A second click on the selected chip closes its detail and removes the mark, so a row works
    // as a toggle.
    if (chip == remembered) {
        ResetSelectedItem();
        return;
    }
    EquipmentChipLinks::ShowChipDetail(chip);
    EquipmentChipLinks::SetRowSelected(row, true);
    // Reaching this line means the two chips differ, so the mark taken off here is not the one
    // just set. The reference moves to the new row only after the old one is unmarked.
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
        // Cleared first, since the rebuild on the next line would otherwise be put off.
        _isInventoryAnimating = _pendingInventoryRefresh = false;
        RefreshInventory();
        RefreshEquipmentSlots();
        return;
    }
    // Taking a chip off needs no row animation and stops here, with the hero power and the
    // composition check already updated.
    if (!isEquipped || !_inventoryContent) return;
    const InventoryRow* source = nullptr;
    for (size_t i = 0; i < _inventoryContent->ChildCount() && !source; ++i) {
        const InventoryRow* row = RowAt(_inventoryContent->Child(i));
        if (row && row->chip && row->chip->chipEffectDataId == chip->chipEffectDataId) source = row;
    }
    if (!source) return;
    // Builds the cell if the row has not been in view yet, so that there is something to set
    // inactive.
    engine::Node* cell = RowCell(*source);
    EquipmentChipLinks::SetRowInactive(cell ? cell->GetComponent<ChipInventoryItem>() : nullptr);
    auto* collapse = _inventoryContent->GetComponent<GridCollapseAnimator>();
    // The flags fall before the rebuild so that it really runs. The rebuild empties
    // _inventoryItems, which source points into, so source must not be read once this has been
    // called.
    auto done = [self = engine::Ref<EquipmentPopup>(this)] {
        if (!self) return;
        self->_isInventoryAnimating = self->_pendingInventoryRefresh = false;
        self->RefreshInventory();
        self->RefreshEquipmentSlots();
    };
    _isInventoryAnimating = true;
    // A declined collapse calls back at once.
    if (collapse) {
        collapse->PlayShiftRowsAfterAnimation(VisibleIndexOf(source->node.Get()), source->node.Get(), done);
    } else {
        done();
    }
}

// ---------------------------------------------------------------- look-ups

engine::Node* EquipmentPopup::GetInventoryContentTransform(const Chip& chip) const {
    // Matches by effect and rarity, not by the chip object, so the first visible row of that kind
    // answers. Rows hidden by the filter are passed over. The result is the row's cell, built now
    // if need be.
    for (const InventoryRow& row : _inventoryItems)
        if (row.chip && row.chip->chipEffectDataId == chip.chipEffectDataId &&
            row.chip->rarity == chip.rarity && row.node && row.node->ActiveInHierarchy())
            return RowCell(row);
    return nullptr;
}

engine::Vec2 EquipmentPopup::GetInventoryItemScreenPosition(const Chip& chip) const {
    engine::Node* row = GetInventoryContentTransform(chip);
    // The look-up may build the cell. When no row matches, the zero vector is returned, which a
    // caller cannot tell from a row lying at that position.
    return row ? row->Position() : engine::Vec2{};
}

// The tutorial presses what these return: the row's cell, built when it still waits.
engine::Node* EquipmentPopup::GetFirstChipInventoryItemTransform() const {
    // Takes the first visible row in grid order whose cell carries the component. A row whose cell
    // cannot be built or lacks it is passed over for the next one.
    for (const InventoryRow& row : _inventoryItems)
        if (row.chip && row.node && row.node->ActiveInHierarchy()) {
            engine::Node* cell = RowCell(row);
            if (cell && cell->GetComponent<ChipInventoryItem>()) return cell;
        }
    return nullptr;
}

engine::Node* EquipmentPopup::GetFirstEquipmentInventoryItemTransform() const {
    for (const InventoryRow& row : _inventoryItems)
        if (row.equipment && row.node && row.node->ActiveInHierarchy()) {
            engine::Node* cell = RowCell(row);
            if (cell && cell->GetComponent<EquipmentInventoryItem>()) return cell;
        }
    return nullptr;
}

engine::Node* EquipmentPopup::GetEquipmentEquipButtonTransform() const {
    return _selectedItemDisplay ? _selectedItemDisplay->GetFirstActionButtonTransform() : nullptr;
}

}  // namespace cb
