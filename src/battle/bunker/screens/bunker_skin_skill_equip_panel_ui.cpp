/*
 * Lets the player place skin skills into slots and take them out again. The manager holds what is
 * placed; slots and rows reread it at each redraw and pass taps up to the panel through callbacks.
 * The panel decides what a tap means, awaits the manager's answer and redraws on success, and it
 * also redraws on the manager's own events. A full refresh runs in a fixed order: data, slots,
 * list, rows, because the list is built from the data and the rows exist only after the list.
 */
#include "battle/bunker/screens/bunker_skin_skill_equip_panel_ui.h"

#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/skin_panel_parts.h"

namespace cb {

REGISTER_COMPONENT(BunkerSkinSkillSlotUI, "_button");
REGISTER_COMPONENT(BunkerSkinSkillItemUI, "_equippedMark");
REGISTER_SCREEN(BunkerSkinSkillEquipPanelUI, "_panelContainer", "_closeButton2");

namespace {
std::string LevelLine(int32_t level) { return engine::Compose("Lv. {0}", level); }
}  // namespace

// ---------------------------------------------------------------- slot

void BunkerSkinSkillSlotUI::Initialize(int32_t slotIndex, std::function<void(int32_t)> onClick) {
    _slotIndex = slotIndex;
    _onClickCallback = std::move(onClick);
    // Stored before UpdateDisplay runs below, which returns at once without a manager.
    _bunkerSkinManager = Managers::Find<BunkerSkinManager>();
    // The slot's template is the button itself.
    if (!_button) _button = engine::Ref<engine::Button>(GetNode()->GetComponent<engine::Button>());
    if (_button) {
        // Cleared first, so that a repeated Initialize leaves one handler; with two, a single tap
        // would be reported twice.
        _button->onClick.Clear();
        _button->OnClick(this, &BunkerSkinSkillSlotUI::OnClicked);
    }
    UpdateDisplay();
}

void BunkerSkinSkillSlotUI::OnClicked() {
    if (_onClickCallback) _onClickCallback(_slotIndex);
}

void BunkerSkinSkillSlotUI::UpdateDisplay() {
    if (!_bunkerSkinManager) return;
    // Read anew at each update, so the slot follows the manager and needs no notice of what
    // changed.
    _equippedSkill = _bunkerSkinManager->GetEquippedSkill(_slotIndex);
    if (_equippedSkill) {
        // The placed skill's skinId is the number of a row, while the row's own skinId is the text
        // key that the icon lookup takes.
        const BunkerSkinDataSO* row = _bunkerSkinManager->GetSkinData(_equippedSkill->skinId);
        if (!row) return;
        if (_skinIcon) {
            if (auto sprite = ResourceUtility::GetBunkerSkinSkillIcon(row->skinId))
                _skinIcon->SetSprite(sprite->path);
            _skinIcon->GetNode()->SetActive(true);
        }
        if (_emptyIndicator) _emptyIndicator->SetActive(false);
        return;
    }
    // An empty slot hides the icon node instead of clearing its sprite; the branch above switches
    // it on again.
    if (_skinIcon) _skinIcon->GetNode()->SetActive(false);
    if (_emptyIndicator) _emptyIndicator->SetActive(true);
}

// ---------------------------------------------------------------- row

void BunkerSkinSkillItemUI::Initialize(const BunkerSkinDataSO* row,
                                       std::function<void(const BunkerSkinDataSO*)> onClick) {
    _skinData = row;
    _onClickCallback = std::move(onClick);
    _bunkerSkinManager = Managers::Find<BunkerSkinManager>();
    // Both buttons run the same callback. Whether the press places or removes the skill is decided
    // in the panel's OnSkillItemClicked, from the equipped list.
    for (auto& button : {_equipButton, _unequipButton}) {
        if (!button) continue;
        button->onClick.Clear();
        // The row pointer is read at the press, not stored in the handler.
        button->onClick.Connect(this, [this] {
            if (_onClickCallback) _onClickCallback(_skinData);
        });
    }
    UpdateDisplay();
}

void BunkerSkinSkillItemUI::UpdateDisplay() {
    if (!_skinData) return;
    if (_skillLevelText) _skillLevelText->SetText(LevelLine(_skinData->rank));
    if (_bunkerSkinManager && _skillValueText)
        _skillValueText->SetText(_bunkerSkinManager->GetEffectDescription(_skinData));
    if (_skinIcon)
        if (auto sprite = ResourceUtility::GetBunkerSkinSkillIcon(_skinData->skinId))
            _skinIcon->SetSprite(sprite->path);
    if (!_bunkerSkinManager) return;
    // Matches on the row's id, not on the text skinId, so the row has to be the one the equipped
    // entry refers to.
    bool placed = false;
    for (const EquippedBunkerSkinSkill& skill : _bunkerSkinManager->GetEquippedSkills())
        if (skill.skinId == _skinData->id) placed = true;
    skin_panel::DrawPlacedState(_equippedMark.Get(), _equipButton.Get(), _unequipButton.Get(), placed);
}

// Changes the text alone. The bound row keeps its own rank, and the next UpdateDisplay writes that
// rank again.
void BunkerSkinSkillItemUI::UpdateSkillLevel(int32_t level) {
    if (_skillLevelText) _skillLevelText->SetText(LevelLine(level));
}

// Without a row the id is 0, and the text id below is empty.
int32_t BunkerSkinSkillItemUI::GetSkinId() const { return _skinData ? _skinData->id : 0; }
std::string BunkerSkinSkillItemUI::GetSkinIdString() const {
    return _skinData ? _skinData->skinId : std::string();
}

// ---------------------------------------------------------------- panel

void BunkerSkinSkillEquipPanelUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // Starts hidden; ShowPanel brings the container in with its animation.
    if (_panelContainer) _panelContainer->SetActive(false);
}

void BunkerSkinSkillEquipPanelUI::OnEnable() {
    // Enabling can happen many times, but the handlers below may be connected once: a second round
    // would make each manager event redraw the panel twice.
    if (_initialized) return;
    _initialized = true;
    _bunkerSkinManager = Managers::Find<BunkerSkinManager>();
    // The position in _skillSlots becomes the slot's number. A null entry still uses up its
    // number: with the middle one of three missing, the last remains slot 2.
    for (int32_t i = 0; i < static_cast<int32_t>(_skillSlots.size()); ++i)
        if (_skillSlots[static_cast<size_t>(i)])
            _skillSlots[static_cast<size_t>(i)]->Initialize(
                i, [this](int32_t slot) { OnSkillSlotClicked(slot); });
    for (auto& button : {_closeButton, _closeButton2})
        if (button) button->OnClick(this, &BunkerSkinSkillEquipPanelUI::HidePanel);
    if (_bunkerSkinManager) {
        _bunkerSkinManager->OnSkillEquipped.Connect(this, &BunkerSkinSkillEquipPanelUI::OnSkillEquipped);
        _bunkerSkinManager->OnSkillUnequipped.Connect(this, &BunkerSkinSkillEquipPanelUI::OnSkillUnequipped);
        _bunkerSkinManager->OnSkinRankUp.Connect(this, &BunkerSkinSkillEquipPanelUI::OnSkinRankUp);
    }
    RefreshData();
    RefreshSlots();
    RefreshList();
    RefreshRows();
}

void BunkerSkinSkillEquipPanelUI::OnDestroy() {
    // Without a manager nothing was connected. Otherwise the handlers must go, or a manager that
    // outlives the panel would call into a destroyed object.
    if (!_bunkerSkinManager) return;
    _bunkerSkinManager->OnSkillEquipped.DisconnectOwner(this);
    _bunkerSkinManager->OnSkillUnequipped.DisconnectOwner(this);
    _bunkerSkinManager->OnSkinRankUp.DisconnectOwner(this);
}

// Called at every opening, so that the rows stand for each skin's current rank.
void BunkerSkinSkillEquipPanelUI::ShowPanel() {
    if (!_bunkerSkinManager) _bunkerSkinManager = Managers::Find<BunkerSkinManager>();
    RefreshData();
    RefreshSlots();
    RefreshList();
    RefreshRows();
    // Played last, so that the panel comes in with its content already redrawn.
    skin_panel::PlayPanelShow(_panelContainer.Get());
}

void BunkerSkinSkillEquipPanelUI::HidePanel() {
    auto ui = UIManager::Find();
    // With no container there is nothing to animate, so the screen is hidden directly.
    if (!_panelContainer) {
        if (ui) ui->Hide<BunkerSkinSkillEquipPanelUI>();
        return;
    }
    // The screen is hidden when the animation ends, not before, or it would vanish at once. The UI
    // manager is looked up again inside, because the callback runs later.
    skin_panel::PlayPanelHide(_panelContainer.Get(), this, [this] {
        if (auto screens = UIManager::Find())
            screens->Hide<BunkerSkinSkillEquipPanelUI>();
        else if (_panelContainer)
            _panelContainer->SetActive(false);
    });
}

void BunkerSkinSkillEquipPanelUI::RefreshData() {
    // Cleared ahead of the manager check, so a missing manager gives an empty list instead of a
    // stale one.
    _unlockedSkillSkins.clear();
    _skillLevels.clear();
    if (!_bunkerSkinManager) return;
    for (const UnlockedBunkerSkinData& unlocked : _bunkerSkinManager->GetUnlockedSkins()) {
        const BunkerSkinDataSO* row = _bunkerSkinManager->GetSkinData(unlocked.skinId);
        // A skin without a row is left out of both containers, which keeps them covering the same
        // skins.
        if (!row) continue;
        _unlockedSkillSkins.push_back(row);
        _skillLevels[unlocked.skinId] = _bunkerSkinManager->GetUnlockedSkinRank(unlocked.skinId);
    }
}

void BunkerSkinSkillEquipPanelUI::RefreshSlots() {
    for (auto& slot : _skillSlots)
        if (slot) slot->UpdateDisplay();
}

// Rows are rebuilt whenever a row stands for another rank than its skin's current one, not only
// when the number of skins changes.
void BunkerSkinSkillEquipPanelUI::RefreshList() {
    if (!_skillListContainer || !_skillItemTemplate) return;
    // Compares count, order and row ids, and stops at the first difference. With three rows and
    // three skins, one changed id in the middle is enough to rebuild all three; a null row counts
    // as a difference too.
    bool current = _skillItemUIs.size() == _unlockedSkillSkins.size();
    for (size_t i = 0; current && i < _skillItemUIs.size(); ++i)
        current = _skillItemUIs[i] && _skillItemUIs[i]->GetSkinId() == _unlockedSkillSkins[i]->id;
    if (current) return;
    // Destroyed at once, so the old rows are gone from the container before the new clones enter
    // it.
    for (auto& row : _skillItemUIs)
        if (row) row->GetNode()->DestroyImmediate();
    _skillItemUIs.clear();
    for (const BunkerSkinDataSO* skin : _unlockedSkillSkins) {
        engine::Node* node = _skillItemTemplate->Clone(_skillListContainer.Get());
        node->SetName(skin->skinId);
        // Activated explicitly, so the template itself can stay inactive.
        node->SetActive(true);
        auto* row = node->GetComponent<BunkerSkinSkillItemUI>();
        if (!row) continue;
        row->Initialize(skin, [this](const BunkerSkinDataSO* pressed) { OnSkillItemClicked(pressed); });
        _skillItemUIs.emplace_back(row);
    }
}

void BunkerSkinSkillEquipPanelUI::RefreshRows() {
    for (auto& row : _skillItemUIs)
        if (row) row->UpdateDisplay();
}

// Placing or removing a skill changes neither the owned skins nor their ranks, so the list is kept
// and only its state is redrawn.
void BunkerSkinSkillEquipPanelUI::RedrawAll() {
    RefreshSlots();
    RefreshRows();
}

void BunkerSkinSkillEquipPanelUI::OnSkillSlotClicked(int32_t slotIndex) {
    // A tap on an empty slot does nothing.
    if (!_bunkerSkinManager || !_bunkerSkinManager->GetEquippedSkill(slotIndex)) return;
    UnequipAsync(slotIndex).Forget();
}

void BunkerSkinSkillEquipPanelUI::OnSkillItemClicked(const BunkerSkinDataSO* row) {
    if (!_bunkerSkinManager || !row) return;
    // Works as a toggle: a placed skill is removed, another goes to the lowest free slot. With
    // slots 0 and 2 taken, used is {true, false, true} and the skill goes to slot 1. With all
    // three taken the last loop finds nothing and the tap has no effect.
    std::vector<bool> used(kSlotCount, false);
    for (const EquippedBunkerSkinSkill& skill : _bunkerSkinManager->GetEquippedSkills()) {
        if (skill.skinId == row->id) {
            // The return follows directly, because the started task may change the list this loop
            // is walking.
            UnequipAsync(skill.slotIndex).Forget();
            return;
        }
        // Guards the index into used against a slot number outside 0 to 2.
        if (skill.slotIndex >= 0 && skill.slotIndex < kSlotCount)
            used[static_cast<size_t>(skill.slotIndex)] = true;
    }
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
        if (!used[static_cast<size_t>(slot)]) {
            EquipAsync(row->id, slot).Forget();
            return;
        }
}

engine::Task<> BunkerSkinSkillEquipPanelUI::UnequipAsync(int32_t slotIndex) {
    // Both tasks use the manager unchecked, so their callers have to test it first, as the two
    // click handlers do. A refused request leaves the display as it is.
    if (co_await _bunkerSkinManager->UnequipSkillAsync(slotIndex)) RedrawAll();
}

engine::Task<> BunkerSkinSkillEquipPanelUI::EquipAsync(int32_t id, int32_t slotIndex) {
    if (co_await _bunkerSkinManager->EquipSkillAsync(id, slotIndex)) RedrawAll();
}

void BunkerSkinSkillEquipPanelUI::OnSkillEquipped(int32_t, int32_t) { RedrawAll(); }
void BunkerSkinSkillEquipPanelUI::OnSkillUnequipped(int32_t) { RedrawAll(); }

// The ranked-up skin's row is bound to its new rank at once: a row of the old rank would show the
// skill as not placed and try to place it a second time.
void BunkerSkinSkillEquipPanelUI::OnSkinRankUp(int32_t id, int32_t rank) {
    RefreshData();
    RefreshList();
    // Set after RefreshData, which has just refilled the map, so the rank that came with the event
    // is the one that stays.
    _skillLevels[id] = rank;
    for (auto& row : _skillItemUIs)
        if (row && row->GetSkinId() == id) {
            // The order matters: UpdateDisplay writes the bound row's rank, then UpdateSkillLevel
            // puts the event's rank over it.
            row->UpdateDisplay();
            row->UpdateSkillLevel(rank);
        }
    RefreshSlots();
}

}  // namespace cb
