// The Ark lobby's five unit slots and the list of units to put in them: unlocking a slot, placing,
// replacing and taking off a unit, opening a unit's deck, and the switch between the overview and
// the list view.
#include <algorithm>

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/template_library.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_layout.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "modes/ark/ark_deck_rules.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ui/lobby/ark_lobby_panel.h"
#include "modes/ark/ui/lobby/ark_ui_helpers.h"
#include "modes/ark/ui/lobby/ark_unit_edit_popup.h"
#include "modes/ark/ui/lobby/ark_unit_slot_ui.h"
#include "services/audio/audio_utils.h"
#include "ui/animation/ui_tweens.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/confirm_popup_ui.h"
#include "ui/popups/detail/item_detail_popup_ui.h"

namespace cb {

namespace {

// Kept as a number because the save's slot entries store unit types as integers.
constexpr int32_t kHero = static_cast<int32_t>(EUnitType::Marine);
// The highest unit type value that UpdateUnitList offers; a type of 1000 or more gets no cell.
constexpr int32_t kLastUnitValue = 999;
// Entries with a sibling index from 0 to 4 scroll the list to its top; position is computed only
// from index 5 on.
constexpr int32_t kScrolledEntryIndex = 5;
// The order in which OnUnitSelectClicked looks for a free slot. Slot 2 is left out, so that button
// doesn't fill it.
constexpr int32_t kUnitSlotFillOrder[] = {0, 1, 3, 4};

// Null means the slot has no entry at all, which differs from an entry holding kArkNoUnit. The
// pointer leads into the save's own vector, so look it up again after anything that may add or
// change entries.
const ArkUnitSlotData* EntryOf(const ArkSaveDataType& save, int32_t slotIndex) {
    for (const ArkUnitSlotData& entry : save.equippedUnits)
        if (entry.slotIndex == slotIndex) return &entry;
    return nullptr;
}

// The node itself counts as being under the ancestor. A null ancestor gives false, so a missing
// container matches nothing.
bool IsUnder(const engine::Node* node, const engine::Node* ancestor) {
    for (const engine::Node* at = node; at && ancestor; at = at->Parent())
        if (at == ancestor) return true;
    return false;
}

}  // namespace

ArkUnitSlotUI* ArkLobbyPanel::SlotWidget(int32_t slotIndex) const {
    if (!_equippedSlotContainer) return nullptr;
    for (engine::Node* child : _equippedSlotContainer->Children()) {
        // A cell waiting to be destroyed still stands among the children after a rebuild; without
        // this test the search could return the old cell in place of the new one with the same
        // index.
        if (child->IsDestroyPending()) continue;
        if (auto* slot = child->GetComponent<ArkUnitSlotUI>(); slot && slot->SlotIndex() == slotIndex)
            return slot;
    }
    return nullptr;
}

void ArkLobbyPanel::UpdateEquippedSlots() {
    if (!_equippedSlotContainer) return;
    // The selection box may be hanging on one of these cells and would be destroyed with it, so it
    // goes back to its own parent before the children are cleared.
    ResetUnitSelectionBoxParent();
    ArkUi::ClearChildren(_equippedSlotContainer.Get());
    if (!_arkManager || !_arkManager->SaveData()) return;
    // The hero slot is kept unlocked and holding the hero whatever the save says. The slot is
    // unlocked first, then filled.
    if (!_arkManager->IsUnitSlotUnlocked(kHeroSlot)) _arkManager->UnlockUnitSlot(kHeroSlot);
    const ArkUnitSlotData* hero = EntryOf(*_arkManager->SaveData(), kHeroSlot);
    if (!hero || hero->unitType != kHero) _arkManager->SetUnitInSlot(kHeroSlot, kHero);
    // This may append to the entries, which can move them in memory; the hero pointer above must
    // not be used past this point.
    EnsureEquippedSlotEntries();
    // Read after the hero slot has been unlocked, so that the answer takes that unlock into
    // account.
    const int32_t next = _arkManager->GetNextUnlockableSlotIndex();
    for (int32_t slotIndex = 0; slotIndex < kSlotCount; ++slotIndex) {
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(_unitSlotTemplate, _equippedSlotContainer.Get());
        auto* slot = node ? node->GetComponent<ArkUnitSlotUI>() : nullptr;
        if (!slot) continue;
        node->SetName("Slot" + std::to_string(slotIndex));
        const bool locked = !_arkManager->IsUnitSlotUnlocked(slotIndex);
        const ArkUnitSlotData* entry = EntryOf(*_arkManager->SaveData(), slotIndex);
        // Only the next slot in line is offered for unlocking. If slots 0 to 2 are open and the
        // next is 3, slot 3 is locked and offered while slot 4 is just locked.
        slot->Init(slotIndex, entry, locked, locked && slotIndex == next,
                   _arkManager->GetUnitSlotUnlockCost(slotIndex),
                   [this](ArkUnitSlotUI* tapped) { OnEquippedSlotClicked(tapped); });
        // The manager is asked only about an unlocked slot with a unit in it; the tests before the
        // call keep kArkNoUnit from being cast to a unit type.
        std::string reason;
        const bool warn =
            !locked && entry && entry->unitType != kArkNoUnit &&
            _arkManager->TryGetComboUnavailableReason(static_cast<EUnitType>(entry->unitType), reason);
        slot->SetComboUnavailableOverlay(warn, warn ? reason : std::string());
    }
}

// Gives an unlocked slot without an entry an empty one, and saves after each addition. Slots that
// already have an entry are untouched, so calling this again changes nothing.
void ArkLobbyPanel::EnsureEquippedSlotEntries() {
    ArkSaveDataType* save = _arkManager ? _arkManager->MutableSaveData() : nullptr;
    if (!save) return;
    for (int32_t slotIndex = 0; slotIndex < kSlotCount; ++slotIndex) {
        if (!_arkManager->IsUnitSlotUnlocked(slotIndex) || EntryOf(*save, slotIndex)) continue;
        save->equippedUnits.push_back({slotIndex, kArkNoUnit});
        _arkManager->Save();
    }
}

int32_t ArkLobbyPanel::GetEquippedCardCount(int32_t unitType) const {
    ArkSaveDataType* save = _arkManager ? _arkManager->MutableSaveData() : nullptr;
    if (!save) return 0;
    const std::vector<int32_t>& ids =
        save->GetUnitConfiguration(static_cast<EUnitType>(unitType)).equippedCardIds;
    // Only positive ids count as cards, so {12, 0, 7} gives 2.
    return static_cast<int32_t>(std::count_if(ids.begin(), ids.end(), [](int32_t id) { return id > 0; }));
}

void ArkLobbyPanel::UpdateUnitList() {
    if (!_unitListContainer) return;
    // Same reason as in UpdateEquippedSlots: the box may hang on a list cell that is about to be
    // cleared.
    ResetUnitSelectionBoxParent();
    ArkUi::ClearChildren(_unitListContainer.Get());
    // The types held by the slots are collected first, so that a unit already placed gets no cell
    // in the list.
    std::vector<int32_t> placed;
    const ArkSaveDataType* save = _arkManager ? _arkManager->SaveData() : nullptr;
    if (save)
        for (const ArkUnitSlotData& entry : save->equippedUnits) placed.push_back(entry.unitType);
    for (EUnitType unit : engine::EnumValues<EUnitType>()) {
        const int32_t type = static_cast<int32_t>(unit);
        if (type > kLastUnitValue || unit == EUnitType::Bunker) continue;
        // Bans are looked up by the enum's name, not its number, so renaming an enum value would
        // change which units are matched.
        if (_arkManager && _arkManager->IsUnitBanned(engine::EnumName(unit))) continue;
        if (std::find(placed.begin(), placed.end(), type) != placed.end()) continue;
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(_unitSlotTemplate, _unitListContainer.Get());
        auto* entry = node ? node->GetComponent<ArkUnitSlotUI>() : nullptr;
        if (!entry) continue;
        node->SetName(engine::EnumName(unit));
        entry->InitForList(type, save ? save->GetUnitRank(unit) : 0, GetEquippedCardCount(type),
                           [this](ArkUnitSlotUI* tapped) { OnUnitListSlotClicked(tapped); });
    }
}

// Updates the badges on the existing cells without rebuilding them, so the selection box and the
// cells stay as they are.
void ArkLobbyPanel::RefreshUnlockableSlotRedDots() {
    if (!_equippedSlotContainer) return;
    for (engine::Node* child : _equippedSlotContainer->Children())
        if (auto* slot = child->GetComponent<ArkUnitSlotUI>()) slot->RefreshUnlockRedDotState();
}

// Both rebuilds clear their cells, so an ArkUnitSlotUI pointer held from before this call must not
// be used after it. An open edit popup is told last, when the panel already shows the new state.
void ArkLobbyPanel::RefreshAllSlots() {
    UpdateEquippedSlots();
    UpdateUnitList();
    RefreshOpenUnitEditPopup();
}

void ArkLobbyPanel::RefreshOpenUnitEditPopup() {
    auto ui = UIManager::Find();
    if (auto* popup = ui ? ui->IsOpened<ArkUnitEditPopup>() : nullptr) popup->RefreshForDeckUpdate();
}

// ---- taps ----

void ArkLobbyPanel::OnEquippedSlotClicked(ArkUnitSlotUI* slot) {
    if (!_arkManager || !slot || !_arkManager->SaveData()) return;
    const int32_t slotIndex = slot->SlotIndex();
    // A locked slot reacts only when it is the next in line; a tap on one further along does
    // nothing.
    if (!_arkManager->IsUnitSlotUnlocked(slotIndex)) {
        if (slotIndex == _arkManager->GetNextUnlockableSlotIndex()) TryUnlockSlot(slotIndex);
        return;
    }
    // Opening the list rebuilds only the list's cells, so the tapped slot remains valid for the
    // selection box below.
    if (!_isUnitListOpen) PlayUnitListScrollUp();
    const ArkUnitSlotData* entry = EntryOf(*_arkManager->SaveData(), slotIndex);
    // The hero can be edited but not taken off. Unit type 0 makes OnUnitSelectClicked return at
    // once, and -1 leaves OnUnitDeselectClicked nothing to detach.
    if (slotIndex == kHeroSlot) {
        _selectedSlotIndex = -1;
        _selectedUnitType = 0;
        _pendingDetachSlotIndex = -1;
        ShowUnitSelectionBox(slot->GetNode(), false, true, false);
    } else if (entry && entry->unitType != kArkNoUnit) {
        // A filled slot selects its unit and remembers where to take it from. No slot is marked as
        // waiting, so the next tap in the list selects a unit there and doesn't replace this one.
        _selectedUnitType = entry->unitType;
        _selectedSlotIndex = -1;
        _pendingDetachSlotIndex = slotIndex;
        ShowUnitSelectionBox(slot->GetNode(), false, true, true);
    } else {
        // An empty slot becomes the waiting slot: the next unit tapped in the list goes straight
        // into it, with no selection box shown.
        _selectedSlotIndex = slotIndex;
        _pendingDetachSlotIndex = -1;
        if (!_isUnitListOpen) PlayUnitListScrollUp();
    }
}

void ArkLobbyPanel::OnSlotEditButtonClicked(int32_t slotIndex) {
    if (_isScrollAnimating || !_arkManager || !_arkManager->SaveData()) return;
    if (!_arkManager->IsUnitSlotUnlocked(slotIndex)) {
        if (slotIndex == _arkManager->GetNextUnlockableSlotIndex()) TryUnlockSlot(slotIndex);
        return;
    }
    PlayUnitListScrollUp();
    const ArkUnitSlotData* entry = EntryOf(*_arkManager->SaveData(), slotIndex);
    // The box can't be placed yet because the switch has just begun, so a filled slot is handed to
    // a task that waits. An empty slot only opens the list.
    if (entry && entry->unitType != kArkNoUnit)
        ApplySelectionBoxToSlotAsync(slotIndex, entry->unitType).Forget();
}

// Waits for the view switch to end, a frame at a time, then points at the slot it was asked for.
engine::Task<> ArkLobbyPanel::ApplySelectionBoxToSlotAsync(int32_t slotIndex, int32_t unitType) {
    // The panel can be destroyed while the task is suspended, so members are reached through this
    // reference, which is tested again after every wait.
    engine::Ref<ArkLobbyPanel> self(this);
    while (self && self->_isScrollAnimating) co_await engine::NextFrame();
    // The wait also ends when the switch is cut short, for instance by closing, so the panel must
    // still be visible for the box to appear.
    if (!self || !self->GetNode()->ActiveInHierarchy()) co_return;
    // The cell is looked up after the wait, by index, because a rebuild in between would have
    // replaced it.
    ArkUnitSlotUI* slot = self->SlotWidget(slotIndex);
    if (!slot) co_return;
    self->_selectedUnitType = unitType;
    self->_pendingDetachSlotIndex = slotIndex;
    self->ShowUnitSelectionBox(slot->GetNode(), false, true, slotIndex != kHeroSlot);
}

// Callers must have checked _arkManager, which is used here without a test.
void ArkLobbyPanel::TryUnlockSlot(int32_t slotIndex) {
    const int32_t cost = _arkManager->GetUnitSlotUnlockCost(slotIndex);
    const int32_t owned = _arkManager->GetCurrency(ECurrencyType::ArkGold);
    auto ui = UIManager::Find();
    // With too little gold no confirmation is offered; the item's popup shows both amounts, such
    // as 30 owned against 50 needed.
    if (owned < cost) {
        if (ui)
            ui->Show<ItemDetailPopupUI>(
                {ECurrencyType::ArkGold, static_cast<int>(owned), static_cast<int>(cost)});
        return;
    }
    ConfirmPopupUI::ShowConfirmPopup(
        UIText::Format("ARK_UNIT_RANKUP_CONFIRM", {std::to_string(cost)}), UIText::Get("unlock_prefix"),
        UIText::Get("cancel"),
        [self = engine::Ref<ArkLobbyPanel>(this), slotIndex] {
            // The answer comes later, when the panel or its manager may be gone. The unlock's own
            // result decides, not the balance read before the dialog opened, since that may have
            // changed.
            if (!self || !self->_arkManager) return;
            if (!self->_arkManager->UnlockUnitSlot(slotIndex)) {
                ArkUi::ToastKey("error_insufficient_currency");
                return;
            }
            // The selection is cleared before the rebuild so that nothing still refers to the old
            // cells.
            self->ClearSelectionState();
            self->RefreshAllSlots();
            ArkUi::ToastKey("ARK_SLOT_UNLOCK_SUCCESS");
        },
        nullptr);
}

void ArkLobbyPanel::OnUnitListSlotClicked(ArkUnitSlotUI* slot) {
    if (!slot) return;
    const int32_t unit = slot->UnitType();
    // A slot is waiting, so the tap places the unit there and stops. The slot stays chosen
    // afterwards, and another tap replaces the unit in the same slot.
    if (_selectedSlotIndex >= 0) {
        if (!_arkManager) return;
        // The hero slot accepts only the hero.
        if (_selectedSlotIndex == kHeroSlot && unit != kHero) return;
        _arkManager->SetUnitInSlot(_selectedSlotIndex, unit);
        RefreshAllSlots();
        return;
    }
    // A second tap on the selected unit closes the box. _isSelectUnit is part of the test, so a
    // third tap on the same unit opens it again.
    if (unit == _selectedUnitType && _isSelectUnit) {
        ArkUi::Show(_unitSelectionBox, false);
        ResetUnitSelectionBoxParent();
        _isSelectUnit = false;
        return;
    }
    AdjustUnitListScrollPosition(slot->GetNode());
    // Set before ShowUnitSelectionBox, which builds the edit button's red dot id from the selected
    // type.
    _selectedUnitType = unit;
    _pendingDetachSlotIndex = -1;
    if (!_unitSelectionBox) return;
    const ArkSaveDataType* save = _arkManager ? _arkManager->SaveData() : nullptr;
    const ArkUnitSlotData* holder = nullptr;
    if (save)
        for (const ArkUnitSlotData& entry : save->equippedUnits)
            if (entry.unitType == unit) holder = &entry;
    // A unit that no slot holds gets select and edit; one held by a slot gets edit and detach;
    // type 0 gets edit alone.
    ShowUnitSelectionBox(slot->GetNode(), unit != 0 && !holder, true, unit != 0 && holder);
    if (holder) _pendingDetachSlotIndex = holder->slotIndex;
}

void ArkLobbyPanel::OnUnitSelectClicked() {
    if (!_arkManager || !_arkManager->SaveData() || _selectedUnitType == 0) return;
    // Takes the first slot in the fill order that is unlocked and empty. With slot 0 filled, slot
    // 1 locked and slot 3 empty, the unit goes to slot 3.
    for (int32_t slotIndex : kUnitSlotFillOrder) {
        if (!_arkManager->IsUnitSlotUnlocked(slotIndex)) continue;
        const ArkUnitSlotData* entry = EntryOf(*_arkManager->SaveData(), slotIndex);
        if (entry && entry->unitType != kArkNoUnit) continue;
        _arkManager->SetUnitInSlot(slotIndex, _selectedUnitType);
        RefreshAllSlots();
        // Used here to clear the selection. The select button is shown only for a unit without a
        // slot, which leaves _pendingDetachSlotIndex at -1, so nothing is taken off.
        OnUnitDeselectClicked();
        return;
    }
    // Reached only when no slot in the fill order is both unlocked and empty.
    ArkUi::ToastKey("ARK_CARD_DESC_3");
}

void ArkLobbyPanel::OnUnitDeselectClicked() {
    // Taking a unit off writes kArkNoUnit into the slot's entry. With no slot pending, only the
    // selection is cleared.
    if (_arkManager && _pendingDetachSlotIndex >= 0) {
        _arkManager->SetUnitInSlot(_pendingDetachSlotIndex, kArkNoUnit);
        _pendingDetachSlotIndex = -1;
        RefreshAllSlots();
    }
    ClearSelectionState();
}

void ArkLobbyPanel::OnUnitEditClicked() {
    // Copied first, because ClearSelectionState sets the selected type to 0 before the popup is
    // shown.
    const int32_t unit = _selectedUnitType;
    ClearSelectionState();
    // The popup may call this after the panel is gone, hence the reference that is tested inside.
    std::function<void()> refresh = [self = engine::Ref<ArkLobbyPanel>(this)] {
        if (self) self->RefreshAllSlots();
    };
    if (auto ui = UIManager::Find()) ui->Show<ArkUnitEditPopup>({static_cast<int>(unit), refresh});
}

// ---- the selection box ----

void ArkLobbyPanel::ClearSelectionState() {
    // Besides hiding the box, this returns every selection field to its empty value: -1 for a
    // slot, 0 for a unit.
    ArkUi::Show(_unitSelectionBox, false);
    ResetUnitSelectionBoxParent();
    _isSelectUnit = false;
    _pendingDetachSlotIndex = -1;
    _selectedSlotIndex = -1;
    _selectedUnitType = 0;
}

void ArkLobbyPanel::ResetUnitSelectionBoxParent() {
    if (!_unitSelectionBox) return;
    // Covers a call made before CacheRestPositions. It is right only while the box hasn't been
    // moved, which is why ShowUnitSelectionBox makes the same note before reparenting.
    if (!_unitSelectionBoxRoot) _unitSelectionBoxRoot = _unitSelectionBox->Parent();
    // Already at home: its position and its order among its siblings are left alone.
    if (_unitSelectionBox->Parent() == _unitSelectionBoxRoot.Get()) return;
    _unitSelectionBox->SetParent(_unitSelectionBoxRoot.Get(), false);
    if (auto* rect = _unitSelectionBox->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition({0, 0});
    _unitSelectionBox->SetAsLastSibling();
}

void ArkLobbyPanel::ShowUnitSelectionBox(engine::Node* anchor, bool showSelect, bool showEdit,
                                         bool showDetach) {
    if (!_unitSelectionBox || !anchor) return;
    if (!_unitSelectionBoxRoot) _unitSelectionBoxRoot = _unitSelectionBox->Parent();
    _unitSelectionBox->SetActive(true);
    const bool inSlots = IsUnder(anchor, _equippedSlotContainer.Get());
    const bool inList = IsUnder(anchor, _unitListContainer.Get());
    // On a cell the box rides along the cell's foot, clear of its rank and its picture, and takes no
    // place in the cell's row or grid.
    _unitSelectionBox->SetParent(anchor, false);
    // Without ignoreLayout the box would be arranged as one more item by the cell's container. The
    // element is added if missing, and the flag is turned off again for an anchor outside both
    // containers.
    auto* layout = _unitSelectionBox->GetComponent<engine::LayoutElement>();
    if (!layout) layout = _unitSelectionBox->AddComponent<engine::LayoutElement>();
    layout->ignoreLayout = inSlots || inList;
    if (auto* box = _unitSelectionBox->GetComponent<engine::RectTransform>()) {
        const bool onCell = inSlots || inList;
        // Anchors and pivot share one point, so position (0, 0) sets the box's bottom edge on the
        // cell's bottom edge, or its centre on the centre of another anchor. The position is set
        // after them because it is measured from them.
        box->SetAnchors({0.5f, onCell ? 0.0f : 0.5f}, {0.5f, onCell ? 0.0f : 0.5f});
        box->SetPivot({0.5f, onCell ? 0.0f : 0.5f});
        box->SetAnchoredPosition({0, 0});
        if (onCell) _unitSelectionBox->SetLocalScale(1);
    }
    _unitSelectionBox->SetAsLastSibling();
    if (_unitSelectButton) _unitSelectButton->GetNode()->SetActive(showSelect);
    if (_unitEditButton) _unitEditButton->GetNode()->SetActive(showEdit);
    if (_unitDeselectButton) _unitDeselectButton->GetNode()->SetActive(showDetach);
    // With no unit selected there is no name to build an id from, so the red dot keeps the id it
    // had.
    if (_unitEditButtonRedDot && _selectedUnitType != 0)
        _unitEditButtonRedDot->SetNodeID(engine::Compose(
            "Lobby.Ark.UnitEdit.{0}", engine::EnumName(static_cast<EUnitType>(_selectedUnitType))));
    // Read by OnUnitListSlotClicked to tell a repeated tap from a first one.
    _isSelectUnit = true;
}

void ArkLobbyPanel::AdjustUnitListScrollPosition(engine::Node* entry) {
    if (!_unitListScrollRect || !entry) return;
    // Stops the previous scroll, so that two tweens don't pull the list to different places.
    if (_unitListScrollTweener) _unitListScrollTweener->Kill();
    // The vertical position is normalized: 1 is the top of the list and 0 the bottom.
    float target = 1;
    if (entry->SiblingIndex() >= kScrolledEntryIndex) {
        // Cells made a moment ago have no settled place yet; the layout is rebuilt now so that the
        // positions and sizes read below are current.
        engine::UiLayout::RebuildNow(_unitListScrollRect->GetNode());
        auto* rect = entry->GetComponent<engine::RectTransform>();
        auto content = _unitListScrollRect->content;
        auto viewport = _unitListScrollRect->viewport;
        if (!rect || !content || !viewport) return;
        const float contentHeight = content->Size().y, viewHeight = viewport->Size().y;
        // Content that fits needs no scrolling, and this also keeps the divisor below above zero.
        if (contentHeight <= viewHeight) return;
        // The share of the scrollable height to pass, counted downward, as y is negative below the
        // top. With y -450, a view of 400, a cell of 100 and content of 1000, it is (450 - 200 +
        // 50) / 600 = 0.5.
        const float c = (-rect->AnchoredPosition().y - viewHeight / 2 + rect->Size().y / 2) /
                        (contentHeight - viewHeight);
        // Turns the share into a position counted from the bottom and keeps it in range: 0.5 gives
        // 0.5, a negative share gives the top, and 1.25 is cut to 1 and gives 0.
        target = c < 0 ? 1 : 1 - std::min(c, 1.0f);
    }
    // The tween's functions hold this reference and not the panel, and test it on each use because
    // the list may be gone before the scroll ends.
    engine::Ref<engine::ScrollView> scroll = _unitListScrollRect;
    _unitListScrollTweener =
        engine::Tweens::To<float>(
            scroll.Get(), [scroll] { return scroll ? scroll->NormalizedPosition().y : 1.0f; },
            [scroll](const float& value) {
                if (scroll) scroll->SetNormalizedPosition(1, value);
            },
            target, _unitListScrollDuration)
            ->SetEase(engine::Ease::OutCubic);
}

}  // namespace cb
