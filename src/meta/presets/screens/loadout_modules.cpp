/*
 * Draws what the player has equipped into the panels of the loadout screen and answers their
 * buttons. A module's Initialize looks up its managers and hands over to the base, which stores
 * the slot index, wires the buttons and calls the module's own UpdateDisplay. Later redraws arrive
 * through OnSlotChanged or a direct UpdateDisplay call. The drawing reads the managers' live
 * state, not a stored preset; the slot index is kept but picks nothing here. Managers therefore
 * have to be in place before the base Initialize runs, or the first draw finds none.
 */
#include "meta/presets/screens/loadout_modules.h"

#include "battle/bunker/progress/bunker_skin_manager.h"
#include "battle/bunker/screens/bunker_skin_skill_equip_panel_ui.h"
#include "core/managers/managers.h"
#include "core/managers/unbuilt.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "lobby/routes/acquisition_route_manager.h"
#include "meta/chips/chip_manager.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/equipment/ui/equipment_popup.h"
#include "meta/equipment/ui/equipment_slot.h"
#include "meta/minions/minion_manager.h"
#include "meta/minions/screens/minion_utility.h"
#include "meta/presets/screens/loadout_popup_ui.h"
#include "meta/presets/screens/loadout_texts.h"
#include "meta/quests/content_unlock_manager.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/ui/skin_skill_equip_popup.h"
#include "meta/skins/ui/unit_skin_skill_equip_panel.h"
#include "meta/skins/unit_skin_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/confirm_popup_ui.h"
#include "ui/popups/server_loading_popup_ui.h"

namespace cb {

REGISTER_COMPONENT(LoadoutHeroSkillModule, "_moduleRoot", "_titleText", "_countText", "_editButton",
                   "_shortcutButton");
REGISTER_COMPONENT(LoadoutUnitSkillModule, "_moduleRoot", "_titleText", "_countText", "_editButton",
                   "_shortcutButton");
REGISTER_COMPONENT(LoadoutBunkerSkinModule, "_moduleRoot", "_titleText", "_countText", "_editButton",
                   "_shortcutButton");
REGISTER_COMPONENT(LoadoutMinionModule, "_moduleRoot", "_titleText", "_countText", "_editButton",
                   "_shortcutButton", "_emptySlotSprite");
REGISTER_COMPONENT(LoadoutCharacterModule, "_moduleRoot", "_titleText", "_countText", "_editButton",
                   "_shortcutButton");

namespace {

// Screens are opened through ScreenRegistry by these strings, so each must equal the name its
// screen is registered under.
constexpr std::string_view kSkillEquipPopup = "SkillEquipPopup";
constexpr std::string_view kUnitSkinSkillEquipPanel = "UnitSkinSkillEquipPanelUI";
constexpr std::string_view kBunkerSkinSkillEquipPanel = "BunkerSkinSkillEquipPanelUI";
constexpr std::string_view kMinionMainUI = "MinionMainUI";
const engine::Color kWhite{1, 1, 1, 1};

// Slot widget i shows skill slot i of its manager; the loadout gives it no press action.
template <class Slot>
void InitializeSlots(const std::vector<engine::Ref<Slot>>& slots) {
    // A missing widget is skipped but keeps its place: with slots[1] unset, the other two of three
    // still get indexes 0 and 2.
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i]) slots[i]->Initialize(static_cast<int32_t>(i), nullptr);
}

// Redraws at most `shown` widgets from the front. With five widgets wired and shown = 3, indexes 0
// to 2 are drawn and the rest stay untouched; with two wired, the vector's size ends the loop
// first. A negative `shown` would turn into a huge limit in the cast.
template <class Slot>
void UpdateSlots(const std::vector<engine::Ref<Slot>>& slots, int32_t shown) {
    for (size_t i = 0; i < slots.size() && i < static_cast<size_t>(shown); ++i)
        if (slots[i]) slots[i]->UpdateDisplay();
}

}  // namespace

// ---------------------------------------------------------------- base

void LoadoutModuleBase::Initialize(int32_t slotIndex) {
    // SetupButtons and UpdateDisplay are virtual, so a derived class's versions run from here, and
    // whatever they read has to be set before the derived Initialize calls this one. The popup
    // runs this at each opening, so the steps must stand repetition.
    _currentSlotIndex = slotIndex;
    _uiManager = UIManager::Find();
    SetupButtons();
    UpdateDisplay();
}

void LoadoutModuleBase::OnSlotChanged(int32_t newSlotIndex) {
    _currentSlotIndex = newSlotIndex;
    UpdateDisplay();
}

void LoadoutModuleBase::SetVisible(bool visible) {
    engine::Node* root = _moduleRoot ? _moduleRoot.Get() : GetNode();
    root->SetActive(visible);
}

bool LoadoutModuleBase::ShowWhileUnlocked() {
    // The lock is asked afresh at each redraw, so a feature unlocked in the meantime appears with
    // the next UpdateDisplay. A caller that gets false stops there.
    const bool unlocked = IsUnlocked();
    SetVisible(unlocked);
    return unlocked;
}

void LoadoutModuleBase::SetupButtons() {
    if (_editButton) {
        // Initialize runs at each opening, so old handlers go first; otherwise a second opening
        // would make one tap fire twice. The lambda calls a virtual method, so a derived override
        // gets the tap.
        _editButton->onClick.Clear();
        _editButton->OnClick(this, [this] { OnEditButtonClicked(); });
    }
    if (_shortcutButton) {
        _shortcutButton->onClick.Clear();
        _shortcutButton->OnClick(this, [this] { OnShortcutButtonClicked(); });
    }
}

void LoadoutModuleBase::OnEditButtonClicked() { AudioUtils::PlayButtonClick(); }

void LoadoutModuleBase::OnShortcutButtonClicked() { AudioUtils::PlayButtonClick(); }

void LoadoutModuleBase::UpdateCountText(int32_t current, int32_t max) {
    if (_countText) _countText->SetText(engine::Compose("{0}/{1}", current, max));
}

void LoadoutModuleBase::OnDestroy() {
    if (_editButton) _editButton->onClick.Clear();
    if (_shortcutButton) _shortcutButton->onClick.Clear();
}

// ---------------------------------------------------------------- hero skin skills

void LoadoutHeroSkillModule::Initialize(int32_t slotIndex) {
    // Looked up before the base call, because that call already draws and IsUnlocked treats a
    // missing manager as locked: in the other order the first draw would hide the panel.
    _skinManager = Managers::Find<SkinManager>();
    LoadoutModuleBase::Initialize(slotIndex);
    SetVisible(IsUnlocked());
    InitializeSlots(_skillSlots);
}

bool LoadoutHeroSkillModule::IsUnlocked() {
    // One unlocked hero skin is enough to show the panel; no skin, or no manager, counts as
    // locked.
    return _skinManager && !_skinManager->GetUnlockedSkinsOnly(ESkinType::Hero).empty();
}

void LoadoutHeroSkillModule::UpdateDisplay() {
    if (!ShowWhileUnlocked()) return;
    UpdateSlots(_skillSlots, MaxSkillSlots);
}

void LoadoutHeroSkillModule::OnEditButtonClicked() {
    LoadoutModuleBase::OnEditButtonClicked();
    ScreenRegistry::ShowByName(kSkillEquipPopup);
}

// ---------------------------------------------------------------- unit skin skills

void LoadoutUnitSkillModule::Initialize(int32_t slotIndex) {
    _unitSkinManager = Managers::Find<UnitSkinManager>();
    LoadoutModuleBase::Initialize(slotIndex);
    SetVisible(IsUnlocked());
    InitializeSlots(_skillSlots);
}

bool LoadoutUnitSkillModule::IsUnlocked() {
    return _unitSkinManager && !_unitSkinManager->GetUnlockedSkins().empty();
}

void LoadoutUnitSkillModule::UpdateDisplay() {
    if (!ShowWhileUnlocked()) return;
    UpdateSlots(_skillSlots, MaxSkillSlots);
}

void LoadoutUnitSkillModule::OnEditButtonClicked() {
    LoadoutModuleBase::OnEditButtonClicked();
    ScreenRegistry::ShowByName(kUnitSkinSkillEquipPanel);
}

// ---------------------------------------------------------------- bunker skin skills

void LoadoutBunkerSkinModule::Initialize(int32_t slotIndex) {
    _bunkerSkinManager = Managers::Find<BunkerSkinManager>();
    LoadoutModuleBase::Initialize(slotIndex);
    SetVisible(IsUnlocked());
    InitializeSlots(_skillSlots);
}

bool LoadoutBunkerSkinModule::IsUnlocked() {
    return _bunkerSkinManager && !_bunkerSkinManager->GetUnlockedSkins().empty();
}

void LoadoutBunkerSkinModule::UpdateDisplay() {
    if (!ShowWhileUnlocked()) return;
    UpdateSlots(_skillSlots, MaxSkillSlots);
    // The count is the number of equipped skills the manager reports, not of widgets drawn, so a
    // missing widget does not lower it.
    const auto equipped = _bunkerSkinManager ? _bunkerSkinManager->GetEquippedSkills().size() : 0;
    UpdateCountText(static_cast<int32_t>(equipped), MaxSkillSlots);
}

void LoadoutBunkerSkinModule::OnEditButtonClicked() {
    LoadoutModuleBase::OnEditButtonClicked();
    ScreenRegistry::ShowByName(kBunkerSkinSkillEquipPanel);
}

// ---------------------------------------------------------------- minions

void LoadoutMinionModule::Initialize(int32_t slotIndex) {
    _minionManager = Managers::Find<MinionManager>();
    _contentUnlockManager = Managers::Find<ContentUnlockManager>();
    _acquisitionRouteManager = Managers::Find<AcquisitionRouteManager>();
    LoadoutModuleBase::Initialize(slotIndex);
    SetVisible(IsUnlocked());
}

bool LoadoutMinionModule::IsUnlocked() {
    return _contentUnlockManager && _contentUnlockManager->IsContentUnlocked(EContentType::Feature_Minion);
}

void LoadoutMinionModule::UpdateDisplay() {
    if (!ShowWhileUnlocked()) return;
    // Unlocking does not depend on the minion manager, so its absence is checked apart; the panel
    // then stays visible with what it last showed.
    if (!_minionManager) return;
    // Each slot is first put back to its empty look, because the second loop touches just the
    // slots that hold a minion. Without this a minion taken off would keep its icon and name.
    for (size_t i = 0; i < _minionIconSlots.size() && i < static_cast<size_t>(MaxMinionSlots); ++i) {
        if (!_minionIconSlots[i]) continue;
        _minionIconSlots[i]->SetSprite(_emptySlotSprite);
        // With an empty-slot sprite the image is drawn untinted; without one, the faint
        // defaultColor marks the slot.
        _minionIconSlots[i]->color = _emptySlotSprite.empty() ? defaultColor : kWhite;
        if (i < _minionNameTexts.size() && _minionNameTexts[i])
            _minionNameTexts[i]->GetNode()->SetActive(false);
    }
    int32_t shown = 0;
    for (const auto& minion : _minionManager->GetEquippedMinions()) {
        const int32_t slot = minion->equipSlot;
        // Tested before the cast to size_t below, which would turn a negative slot into a huge
        // index. A minion with equipSlot 2 is passed over and not counted.
        if (slot != 0 && slot != 1) continue;
        if (static_cast<size_t>(slot) >= _minionIconSlots.size() || !_minionIconSlots[slot]) continue;
        const MinionDataSO* row = _minionManager->GetMinionData(minion->minionId);
        if (!row) continue;
        if (auto icon = MinionIconProvider::Instance().GetIcon(row->id, row))
            _minionIconSlots[slot]->SetSprite(icon->path);
        _minionIconSlots[slot]->color = kWhite;
        if (static_cast<size_t>(slot) < _minionNameTexts.size() && _minionNameTexts[slot]) {
            _minionNameTexts[slot]->SetText(loadout::Text(row->name));
            _minionNameTexts[slot]->GetNode()->SetActive(true);
        }
        // Counts minions that reached a slot image. If one of two equipped minions has no data
        // row, the text reads "1/2".
        ++shown;
    }
    UpdateCountText(shown, MaxMinionSlots);
}

void LoadoutMinionModule::OnShortcutButtonClicked() {
    LoadoutModuleBase::OnShortcutButtonClicked();
    if (_acquisitionRouteManager)
        _acquisitionRouteManager->ExecuteAcquisitionRoute(EAcquisitionRouteType::MinionManagement).Forget();
    else
        ScreenRegistry::ShowByName(kMinionMainUI);
}

// ---------------------------------------------------------------- the character's equipment

void LoadoutCharacterModule::Initialize(int32_t slotIndex) {
    _equipmentManager = Managers::Find<EquipmentManager>();
    _chipManager = Managers::Find<ChipManager>();
    // A tap on a slot here opens the read-only detail, not the editable one.
    const auto& types = EquipmentManager::CachedEquipmentTypes();
    // Widget i stands for types[i], and UpdateDisplay walks the same list in the same way, so the
    // pairing holds. The widgets get their type before the base Initialize, whose draw calls
    // SetEquipment on them.
    for (size_t i = 0; i < types.size() && i < _equipmentSlots.size(); ++i) {
        if (!_equipmentSlots[i]) continue;
        _equipmentSlots[i]->Initialize(types[i]);
        _equipmentSlots[i]->SetReadOnly(true);
    }
    LoadoutModuleBase::Initialize(slotIndex);
}

void LoadoutCharacterModule::SetupButtons() {
    LoadoutModuleBase::SetupButtons();
    if (!_unequipChipsButton) return;
    _unequipChipsButton->onClick.Clear();
    _unequipChipsButton->OnClick(this, &LoadoutCharacterModule::OnUnequipChipsClicked);
}

void LoadoutCharacterModule::UpdateDisplay() {
    if (!_equipmentManager) return;
    const auto& types = EquipmentManager::CachedEquipmentTypes();
    const auto& worn = _equipmentManager->EquippedItems();
    for (size_t i = 0; i < types.size() && i < _equipmentSlots.size(); ++i) {
        if (!_equipmentSlots[i]) continue;
        // A type with nothing worn passes null. The enhancement level is looked up by type, not by
        // item, so an empty slot is given its level too.
        const auto item = worn.find(types[i]);
        _equipmentSlots[i]->SetEquipment(item != worn.end() ? item->second : nullptr,
                                         _equipmentManager->GetEnhancementLevel(types[i]), true);
    }
}

// Opened from the equipment screen, closing the loadout screen returns there.
void LoadoutCharacterModule::OnShortcutButtonClicked() {
    LoadoutModuleBase::OnShortcutButtonClicked();
    auto ui = UIManager::Find();
    if (!ui) return;
    // Read before the loadout closes. If the equipment screen is already open, hiding the loadout
    // is enough, and its Closed refreshes that screen; otherwise it has to be shown here.
    const bool fromEquipment = ui->IsOpened<EquipmentPopup>() != nullptr;
    ui->Hide<LoadoutPopupUI>();
    if (!fromEquipment) ui->Show<EquipmentPopup>();
}

void LoadoutCharacterModule::OnUnequipChipsClicked() {
    AudioUtils::PlayButtonClick();
    // The player may answer after this module is gone, so the callback tests its reference before
    // use.
    engine::Ref<LoadoutCharacterModule> self(this);
    ConfirmPopupUI::ShowConfirmPopup(loadout::TextOr("loadout_unequip_chips_confirm"),
                                     loadout::Text("confirm"), loadout::Text("cancel"),
                                     [self] {
                                         if (self) self->UnequipAllChipsAsync().Forget();
                                     },
                                     nullptr, {});
}

engine::Task<> LoadoutCharacterModule::UnequipAllChipsAsync() {
    if (!_chipManager) co_return;
    ServerLoadingPopupUI::Show(loadout::Text("loading"));
    // A failure is kept here instead of leaving at once, so the loading popup is hidden on both
    // paths before the exception goes on.
    std::exception_ptr failure;
    try {
        // Straight to the chip manager, not through the presets: the active preset follows later.
        for (const auto& [slotType, sockets] : _chipManager->EquippedChips()) {
            // The socket numbers are copied out first, so the walk over sockets has ended before
            // UnequipChip can change them. Sockets 0 and 2 filled give indexes {0, 2}.
            std::vector<int32_t> indexes;
            for (const auto& [index, chip] : sockets) indexes.push_back(index);
            for (int32_t index : indexes) _chipManager->UnequipChip(slotType, index, true);
        }
        co_await engine::NextFrame();
        UpdateDisplay();
        loadout::ToastKey("loadout_chips_unequipped");
    } catch (...) {
        failure = std::current_exception();
    }
    ServerLoadingPopupUI::Hide();
    if (failure) std::rethrow_exception(failure);
}

void LoadoutCharacterModule::OnDestroy() {
    LoadoutModuleBase::OnDestroy();
    if (_unequipChipsButton) _unequipChipsButton->onClick.Clear();
}

}  // namespace cb
