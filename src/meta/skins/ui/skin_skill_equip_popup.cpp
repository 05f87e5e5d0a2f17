/*
 * Draws the skill slots and the list of unlocked skills, and turns presses into equip or unequip
 * requests to the SkinManager. The popup and the panel each hold a SkillEquipBoard, which reads
 * skills and levels, decides what a press asks for and redraws. A press runs from a slot or item
 * through its callback into a Choose function, then into PerformAsync, which waits for the manager
 * and redraws if something changed. The manager's equip and rank-up signals lead to the same
 * redraws. ReadSkills has to run before the items are created, since they take their level from
 * the board.
 */
#include "meta/skins/ui/skin_skill_equip_popup.h"

#include <algorithm>
#include <set>

#include "core/assets/resource_utility.h"
#include "core/data/skin_rows.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/skins/skill_slot_packing.h"
#include "meta/skins/skin_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/destroy_all.h"
#include "ui/widgets/filter/filter_buttons.h"
#include "ui/widgets/skin_panel_parts.h"

namespace cb {

REGISTER_COMPONENT(SkillSlotUI, "slotButton", "_indicator1", "_indicator2", "_indicator3");
REGISTER_COMPONENT(SkillItemUI, "equippedOverlay");
REGISTER_COMPONENT(SkillEquipPanel, "_closeButton2");
REGISTER_SCREEN(SkillEquipPopup, "_closeButton2", "_skillListScrollRect", "_unitFilterAllButton",
                "_unitFilterButtons", "_unitFilterUnits", "_emptySlotSprite");

// ---------------------------------------------------------------- slot

void SkillSlotUI::Initialize(int32_t slotIndex, std::function<void(int32_t)> onClick) {
    // The index is both the position in the owner's _skillSlots and the slot number asked of the
    // manager, so the two orders must agree.
    _slotIndex = slotIndex;
    _onClickCallback = std::move(onClick);
    // Has to come before UpdateDisplay, which draws nothing without the manager.
    _skinManager = Managers::Find<SkinManager>();
    skin_panel::WireSlotButton(GetNode(), slotButton, this, [this] { OnClick(); });
    UpdateDisplay();
}

void SkillSlotUI::OnClick() {
    if (_onClickCallback) _onClickCallback(_slotIndex);
}

// A slot whose first skill is not in the tables keeps its icon and shows only its pips.
void SkillSlotUI::UpdateDisplay() {
    // Without a manager the slot keeps what it last showed, pips included.
    if (!_skinManager) return;
    // GetEquippedCount and GetSlotTargetUnit answer from this list, so they are as old as the last
    // UpdateDisplay.
    _equippedSkills = _skinManager->GetEquippedSkillsInSlot(_slotIndex);
    if (_equippedSkills.empty()) {
        if (skillIcon) skillIcon->GetNode()->SetActive(false);
        if (_emptyIndicator) _emptyIndicator->SetActive(true);
    } else if (const SkinSkillDataSO* skill = _skinManager->GetSkillData(_equippedSkills.front().skillID)) {
        // The first skill stands for the whole slot: the icon is that of its unit, not of the
        // skill itself.
        if (skillIcon) {
            skillIcon->GetNode()->SetActive(true);
            skillIcon->SetSprite(ResourceUtility::GetUnitIconPath(skill->TargetUnitType()));
        }
        if (_emptyIndicator) _emptyIndicator->SetActive(false);
    }
    // Reached from every branch: an empty slot passes 0 and a slot with two skills passes 2,
    // whether or not an icon could be drawn.
    UpdateIndicators(GetEquippedCount());
}

void SkillSlotUI::UpdateIndicators(int32_t count) {
    skin_panel::DrawSlotPips({_indicator1.Get(), _indicator2.Get(), _indicator3.Get()}, count,
                             _filledIndicatorSprite, _emptyIndicatorSprite);
}

std::optional<EUnitType> SkillSlotUI::GetSlotTargetUnit() const {
    // No unit is the answer for an empty slot and also for one whose first skill is missing from
    // the tables, so a caller can't take it as proof that the slot has room.
    if (_equippedSkills.empty() || !_skinManager) return std::nullopt;
    const SkinSkillDataSO* skill = _skinManager->GetSkillData(_equippedSkills.front().skillID);
    return skill ? std::optional<EUnitType>(skill->TargetUnitType()) : std::nullopt;
}

// Draws the slot from the values handed in, without asking the manager. The equipped list and the
// pips stay as they were, and a later UpdateDisplay draws over the result.
void SkillSlotUI::SetSkill(const SkinSkillDataSO* skill, int32_t, const std::optional<Sprite>& icon,
                           std::function<void()> onClick) {
    // An icon passed in wins over the skill's own. With neither, shown is empty and the image is
    // left alone.
    const std::optional<Sprite>& shown = icon ? icon : (skill ? skill->SkillIcon() : icon);
    if (skillIcon && shown) {
        skillIcon->SetSprite(shown->path);
        skillIcon->GetNode()->SetActive(true);
    }
    if (_emptyIndicator) _emptyIndicator->SetActive(false);
    if (slotButton) {
        // Drops the press wired by Initialize, so that a press doesn't run the old action along
        // with the new one.
        slotButton->onClick.Clear();
        if (onClick) slotButton->onClick.Connect(this, std::move(onClick));
    }
}

// With a sprite, the image shows it and the empty mark is off; without one, the image is hidden
// and the mark is on. The equipped list isn't touched, so GetEquippedCount still tells what
// UpdateDisplay last read.
void SkillSlotUI::SetEmpty(const std::optional<Sprite>& sprite) {
    if (skillIcon) {
        if (sprite) skillIcon->SetSprite(sprite->path);
        skillIcon->GetNode()->SetActive(sprite.has_value());
    }
    if (_emptyIndicator) _emptyIndicator->SetActive(!sprite);
    // From here on a press does nothing until SetSkill or Initialize wires the button again.
    if (slotButton) slotButton->onClick.Clear();
    UpdateIndicators(0);
}

// ---------------------------------------------------------------- item

void SkillItemUI::Initialize(const SkinSkillDataSO* skill, int32_t level, std::optional<Sprite> unitIcon,
                             std::function<void()>, std::function<void()> onEquip) {
    // The row is kept as a bare pointer and isn't owned, so it must outlive the item.
    _skillData = skill;
    _skillLevel = level;
    // May be empty, as it is for the items of both the popup and the panel; UpdateUI then falls
    // back to the skill's own icon.
    _unitIcon = std::move(unitIcon);
    _onEquipCallback = std::move(onEquip);
    if (equipButton) {
        // Cleared first, so that a second Initialize on the same item doesn't leave two handlers
        // that would each send a request.
        equipButton->onClick.Clear();
        equipButton->OnClick(this, &SkillItemUI::OnEquipButtonClicked);
    }
    if (unequipButton) {
        unequipButton->onClick.Clear();
        unequipButton->OnClick(this, &SkillItemUI::OnUnequipButtonClicked);
    }
    UpdateUI();
}

// Until it has found the manager, a new item shows its skill as not equipped.
void SkillItemUI::Start() {
    _skinManager = Managers::Find<SkinManager>();
    UpdateEquipButtonState();
}

void SkillItemUI::UpdateUI() {
    if (!_skillData) return;
    const std::optional<Sprite>& icon = _unitIcon ? _unitIcon : _skillData->SkillIcon();
    if (skillIcon && icon) skillIcon->SetSprite(icon->path);
    if (skillLevelText) skillLevelText->SetText(engine::Compose("Lv. {0}", _skillLevel));
    if (skillDescriptionText) skillDescriptionText->SetText(skin_panel::SkillText(*_skillData));
    UpdateEquipButtonState();
}

void SkillItemUI::UpdateSkillLevel(int32_t level) {
    // Set before the redraw, because UpdateUI writes the level text from this field.
    _skillLevel = level;
    UpdateUI();
}

// Asks the manager afresh instead of reading _isEquipped, which is as old as the last redraw.
// False also stands for a missing manager or skill.
bool SkillItemUI::IsPlaced() const {
    if (!_skinManager || !_skillData) return false;
    const auto placed = _skinManager->EquippedSkills();
    return std::any_of(placed.begin(), placed.end(),
                       [this](const EquippedSkillData& s) { return s.skillID == _skillData->SkillID(); });
}

void SkillItemUI::UpdateEquipButtonState() {
    // Remembers the state the buttons are drawn in. OnEquipButtonClicked picks its branch by it,
    // so this has to run again whenever the placement changes.
    _isEquipped = IsPlaced();
    skin_panel::DrawPlacedState(equippedOverlay.Get(), equipButton.Get(), unequipButton.Get(), _isEquipped);
}

// Both buttons lead to the equip action, which takes an equipped skill out.
void SkillItemUI::OnEquipButtonClicked() {
    if (_isEquipped) {
        OnUnequipButtonClicked();
        return;
    }
    if (_onEquipCallback) _onEquipCallback();
}

void SkillItemUI::OnUnequipButtonClicked() {
    // IsPlaced is asked again because the callback works both ways: if the skill had been taken
    // out since the last redraw, ChooseForSkill would find it unplaced and the unequip press would
    // put it back in.
    if (_skinManager && _isEquipped && IsPlaced() && _onEquipCallback) _onEquipCallback();
}

// An item without a skill answers -1 here and kAllUnits below, so a search over the items has to
// test just the item reference.
int32_t SkillItemUI::GetSkillID() const { return _skillData ? _skillData->SkillID() : -1; }
EUnitType SkillItemUI::GetTargetUnitType() const {
    return _skillData ? _skillData->TargetUnitType() : kAllUnits;
}

// ---------------------------------------------------------------- shared board

// One skill per owned hero skin, at the owned rank of its skin; a skill without one shows level 1.
void SkillEquipBoard::ReadSkills(const SkinManager& manager) {
    unlockedSkills = manager.GetUnlockedSkills();
    // No level from an earlier reading may remain. A skill that finds no matching skin below gets
    // no entry, which LevelOf reads as level 1.
    skillLevels.clear();
    const auto owned = manager.GetUnlockedSkinsOnly(ESkinType::Hero);
    // The first owned skin that carries the skill sets its level and ends the search. If skill 12
    // belongs to an owned skin of rank 4, skillLevels[12] becomes 4.
    for (const SkinSkillDataSO* skill : unlockedSkills)
        for (const SkinDataSO* row : owned)
            if (manager.IsSkinUnlocked(row->SkinID()) && row->SkinSkill() &&
                row->SkinSkill()->SkillID() == skill->SkillID()) {
                skillLevels[skill->SkillID()] = manager.GetSkinRank(row->SkinID());
                break;
            }
}

int32_t SkillEquipBoard::LevelOf(int32_t skillID) const {
    const auto it = skillLevels.find(skillID);
    return it == skillLevels.end() ? 1 : it->second;
}

void SkillEquipBoard::RedrawSlots(const std::vector<engine::Ref<SkillSlotUI>>& slots) const {
    for (const auto& slot : slots)
        if (slot) slot->UpdateDisplay();
}

// Redraws the items that exist and adds none. A newly unlocked skill needs ReadSkills and a new
// set of items.
void SkillEquipBoard::RedrawItems() const {
    for (const auto& item : skillItemUIs)
        if (item) item->UpdateUI();
}

std::optional<SkillEquipBoard::Request> SkillEquipBoard::ChooseForSkill(const SkinManager& manager,
                                                                        int32_t skillID) {
    // Looking for the skill among the placed ones first makes the press a toggle. A skill found in
    // slot 1 at sub index 2 gives {true, 1, 2}; one that isn't placed goes on to the search for a
    // slot.
    const auto placed = manager.EquippedSkills();
    if (auto it = std::find_if(placed.begin(), placed.end(),
                               [skillID](const EquippedSkillData& s) { return s.skillID == skillID; });
        it != placed.end())
        return Request{true, it->slotIndex, it->subIndex};
    // The unit decides which slot fits, so an id missing from the tables gives no request.
    const SkinSkillDataSO* skill = manager.GetSkillData(skillID);
    if (!skill) return std::nullopt;
    // A placement names just the slot. The sub index of 0 is a filler that PerformAsync doesn't
    // read when remove is false.
    if (const auto slot = skill_slots::ChooseSlotFor(manager, skill->TargetUnitType()))
        return Request{false, *slot, 0};
    return std::nullopt;
}

std::optional<SkillEquipBoard::Request> SkillEquipBoard::ChooseForSlot(const SkinManager& manager,
                                                                       int32_t slotIndex) {
    // When LastPlaced finds nothing there is no request, so pressing an empty slot has no effect.
    // The removal carries the skill's stored sub index, not its position in the list.
    if (const auto last = skill_slots::LastPlaced(manager.GetEquippedSkillsInSlot(slotIndex)))
        return Request{true, slotIndex, last->subIndex};
    return std::nullopt;
}

std::optional<int32_t> SkillEquipBoard::ApplyRankUp(const SkinManager& manager, int32_t skinID,
                                                    int32_t rank) {
    const SkinDataSO* row = manager.GetSkinData(skinID);
    // Weapon rows and hero rows without a skill end here, and the callers then leave their slots
    // undrawn.
    if (!row || !row->IsHeroSkin() || !row->SkinSkill()) return std::nullopt;
    const int32_t skillID = row->SkinSkill()->SkillID();
    // The map changes along with the item, so LevelOf and the drawn level agree until the next
    // ReadSkills.
    skillLevels[skillID] = rank;
    // CreateSkillItems makes one item per listed skill, so the search stops at the first match.
    for (const auto& item : skillItemUIs)
        if (item && item->GetSkillID() == skillID) {
            item->UpdateSkillLevel(rank);
            break;
        }
    return rank;
}

// ---------------------------------------------------------------- popup

void SkillEquipPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // Kept between openings: it follows equip changes and rank-ups also while closed.
    uiOptions.isDestroyOnHide = false;
    // Stays off until ShowPanel turns it on as its last step.
    if (_panelContainer) _panelContainer->SetActive(false);
}

void SkillEquipPopup::Start() {
    // Start and Opened both make this check, so whichever comes first does the setup and the
    // signals aren't connected twice.
    if (!_isInitialized) Initialize();
}

void SkillEquipPopup::Initialize() {
    _isInitialized = true;
    _skinManager = Managers::Find<SkinManager>();
    for (size_t i = 0; i < _skillSlots.size(); ++i)
        if (_skillSlots[i])
            _skillSlots[i]->Initialize(static_cast<int32_t>(i),
                                       [this](int32_t slot) { OnSkillSlotClicked(slot); });
    for (auto& button : {_closeButton, _closeButton2})
        if (button) button->OnClick(this, &SkillEquipPopup::HidePanel);
    // The slots and close buttons are wired above this test, so the popup can be closed even
    // without a manager.
    if (!_skinManager) return;
    // Changes asked for elsewhere reach the display through these two signals.
    _skinManager->OnSkillsEquipped.Connect(this, &SkillEquipPopup::OnSkillsEquipped);
    _skinManager->OnSkinRankUp.Connect(this, &SkillEquipPopup::OnSkinRankUp);
}

void SkillEquipPopup::OnDestroy() {
    if (!_skinManager) return;
    // The popup outlives being hidden, so its connections end here and not on closing. Left in
    // place, they would have the manager call a destroyed popup.
    _skinManager->OnSkillsEquipped.DisconnectOwner(this);
    _skinManager->OnSkinRankUp.DisconnectOwner(this);
}

void SkillEquipPopup::HideDirect() {
    // Just the container goes off; the items, the filter and the signal connections stay until the
    // next opening or the end of the popup.
    if (_panelContainer) _panelContainer->SetActive(false);
}

void SkillEquipPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (!_isInitialized) Initialize();
    ShowPanel();
}

// Every opening reads the skills again, with every unit filter on.
void SkillEquipPopup::ShowPanel() {
    if (!_skinManager) _skinManager = Managers::Find<SkinManager>();
    // Comes before the other steps: the filter's units, the items and their levels are taken from
    // what is read here.
    if (_skinManager) _board.ReadSkills(*_skinManager);
    _filter.Clear();
    InitializeUnitFilterButtons();
    _board.RedrawSlots(_skillSlots);
    CreateSkillItems();
    // Needs the new items, since the filter is applied to the item list.
    ApplySkillFilter();
    // Turned on last, so the list appears already built and filtered.
    if (_panelContainer) _panelContainer->SetActive(true);
}

void SkillEquipPopup::HidePanel() {
    // Closing goes through the UIManager as for other screens, not straight to the container.
    // Without a UIManager the press does nothing.
    if (auto ui = UIManager::Find()) ui->Hide<SkillEquipPopup>();
}

void SkillEquipPopup::InitializeUnitFilterButtons() {
    std::vector<EUnitType> listed;
    // One entry per skill, not per unit: two skills of the same unit list it twice.
    for (const SkinSkillDataSO* skill : _board.unlockedSkills) listed.push_back(skill->TargetUnitType());
    _filter.SetUp(
        _unitFilterButtons, _unitFilterUnits, _unitFilterAllButton.Get(), listed,
        [this](EUnitType unit, bool on) { OnUnitFilterChanged(unit, on); },
        [this] { OnAllFilterButtonClicked(); });
}

void SkillEquipPopup::OnUnitFilterChanged(EUnitType unit, bool on) {
    // The filter has to take the change before ApplySkillFilter reads it.
    _filter.OnUnitChanged(unit, on);
    ApplySkillFilter();
}

void SkillEquipPopup::OnAllFilterButtonClicked() {
    _filter.ToggleAll();
    ApplySkillFilter();
}

// New items start active, so this has to follow each CreateSkillItems for the filter to show in
// the list.
void SkillEquipPopup::ApplySkillFilter() { _filter.ApplyTo(_board.skillItemUIs); }

// The old items go at the end of the frame.
void SkillEquipPopup::CreateSkillItems() {
    // The loop below appends, so the list has to be empty after this.
    DestroyAll(_board.skillItemUIs);
    if (!_skillListContainer || !_skillItemTemplate) return;
    for (const SkinSkillDataSO* skill : _board.unlockedSkills) {
        engine::Node* node = _skillItemTemplate->Clone(_skillListContainer.Get());
        node->SetName("Skill_" + skill->SkillName());
        // Turned on here so that the item shows even if the template itself is kept inactive.
        node->SetActive(true);
        auto* item = node->GetComponent<SkillItemUI>();
        if (!item) continue;
        const int32_t id = skill->SkillID();
        // The press callback keeps the id and decides at press time. Forget starts the request
        // without waiting; the outcome is drawn by PerformAsync.
        item->Initialize(skill, _board.LevelOf(id), std::nullopt, {},
                         [this, id] { AutoEquipSkillAsync(id).Forget(); });
        _board.skillItemUIs.emplace_back(item);
    }
}

// Neither redraw turns item nodes on or off, so the filter's choice survives it.
void SkillEquipPopup::RefreshAfterChange() {
    _board.RedrawSlots(_skillSlots);
    _board.RedrawItems();
}

engine::Task<> SkillEquipPopup::AutoEquipSkillAsync(int32_t skillID) {
    if (!_skinManager) co_return;
    // Decided from the manager's present placement, not from what the item shows. Without a
    // request, as when no slot can take the skill, the press ends here.
    if (const auto request = SkillEquipBoard::ChooseForSkill(*_skinManager, skillID))
        co_await PerformAsync(*request, skillID);
}

void SkillEquipPopup::OnSkillSlotClicked(int32_t slotIndex) {
    if (!_skinManager) return;
    if (const auto request = SkillEquipBoard::ChooseForSlot(*_skinManager, slotIndex))
        UnequipSkillAsync(request->slotIndex, request->subIndex).Forget();
}

engine::Task<> SkillEquipPopup::UnequipSkillAsync(int32_t slotIndex, int32_t subIndex) {
    // A removal is told by slot and sub index, so the skill id of 0 is not read.
    co_await PerformAsync({true, slotIndex, subIndex}, 0);
}

// A refused request leaves the display as it was.
engine::Task<> SkillEquipPopup::PerformAsync(SkillEquipBoard::Request request, int32_t skillID) {
    // UnequipSkillAsync is public and takes any index, so the slot is tested here before the
    // manager is asked.
    if (!_skinManager || !skill_slots::IsSlot(request.slotIndex)) co_return;
    // Nothing is drawn before the manager has answered, so the slots don't show a change that may
    // still be refused.
    const bool changed = request.remove
                             ? co_await _skinManager->UnequipSkillAsync(request.slotIndex, request.subIndex)
                             : co_await _skinManager->EquipSkillAsync(skillID, request.slotIndex);
    // The equip signal may lead here for the same change. Both redraws read the manager's state,
    // so a second one gives the same picture.
    if (changed) RefreshAfterChange();
}

// The ids aren't needed, because the redraw reads the whole placement again.
void SkillEquipPopup::OnSkillsEquipped(const std::vector<int32_t>&) { RefreshAfterChange(); }

// The list itself is read again only at the next opening.
void SkillEquipPopup::OnSkinRankUp(int32_t skinID, int32_t rank) {
    if (!_skinManager) return;
    // ApplyRankUp has already redrawn the item concerned, which leaves the slots.
    if (_board.ApplyRankUp(*_skinManager, skinID, rank)) _board.RedrawSlots(_skillSlots);
}

// ---------------------------------------------------------------- panel

void SkillEquipPanel::Awake() {
    for (auto& button : {_closeButton, _closeButton2})
        if (button) button->OnClick(this, &SkillEquipPanel::HidePanel);
    if (panelContainer) panelContainer->SetActive(false);
}

void SkillEquipPanel::Start() {
    _skinManager = Managers::Find<SkinManager>();
    if (!_skinManager) return;
    // Connected for the panel's whole life, not per opening, so its slots and items also follow
    // changes while it is hidden.
    _skinManager->OnSkillsEquipped.Connect(this, &SkillEquipPanel::OnSkillsEquipped);
    _skinManager->OnSkinRankUp.Connect(this, &SkillEquipPanel::OnSkinRankUp);
}

void SkillEquipPanel::OnDestroy() {
    if (!_skinManager) return;
    _skinManager->OnSkillsEquipped.DisconnectOwner(this);
    _skinManager->OnSkinRankUp.DisconnectOwner(this);
}

void SkillEquipPanel::ShowPanel() {
    // Looked up here as well, since ShowPanel may be called before Start has run.
    if (!_skinManager) _skinManager = Managers::Find<SkinManager>();
    if (_skinManager) _board.ReadSkills(*_skinManager);
    // Unlike the popup, the panel sets its slots up at each opening; Initialize replaces the old
    // callback, so repeating it is fine.
    for (size_t i = 0; i < _skillSlots.size(); ++i)
        if (_skillSlots[i])
            _skillSlots[i]->Initialize(static_cast<int32_t>(i),
                                       [this](int32_t slot) { OnSkillSlotClicked(slot); });
    _board.RedrawSlots(_skillSlots);
    CreateSkillItems();
    _board.RedrawItems();
    skin_panel::PlayPanelShow(panelContainer.Get());
}

void SkillEquipPanel::HidePanel() {
    // The node goes off in the callback at the end of the hide motion; turning it off right here
    // would cut the motion short.
    skin_panel::PlayPanelHide(panelContainer.Get(), this, [this] { GetNode()->SetActive(false); });
}

// The old items go at once.
void SkillEquipPanel::CreateSkillItems() {
    // Builds one item per entry of unlockedSkills, so ReadSkills must come first. The first
    // function names the node, the second fills the item and wires its press.
    skin_panel::RebuildCells(
        _board.skillItemUIs, _skillListContainer.Get(), _skillItemTemplate.Get(), _board.unlockedSkills,
        [](const SkinSkillDataSO& skill) { return "Skill_" + skill.SkillName(); },
        [this](SkillItemUI& item, const SkinSkillDataSO* skill, int32_t) {
            const int32_t id = skill->SkillID();
            item.Initialize(skill, _board.LevelOf(id), std::nullopt, {},
                            [this, id] { AutoEquipSkillAsync(id).Forget(); });
        });
}

void SkillEquipPanel::RefreshAfterChange() {
    _board.RedrawSlots(_skillSlots);
    _board.RedrawItems();
}

engine::Task<> SkillEquipPanel::AutoEquipSkillAsync(int32_t skillID) {
    if (!_skinManager) co_return;
    if (const auto request = SkillEquipBoard::ChooseForSkill(*_skinManager, skillID))
        co_await PerformAsync(*request, skillID);
}

void SkillEquipPanel::OnSkillSlotClicked(int32_t slotIndex) {
    if (!_skinManager) return;
    // Slot presses yield removals or nothing, so the id of 0 passed along is not read.
    if (const auto request = SkillEquipBoard::ChooseForSlot(*_skinManager, slotIndex))
        PerformAsync(*request, 0).Forget();
}

engine::Task<> SkillEquipPanel::PerformAsync(SkillEquipBoard::Request request, int32_t skillID) {
    // Follows the popup's steps: test the slot, wait for the manager, and redraw if it reports a
    // change.
    if (!_skinManager || !skill_slots::IsSlot(request.slotIndex)) co_return;
    const bool changed = request.remove
                             ? co_await _skinManager->UnequipSkillAsync(request.slotIndex, request.subIndex)
                             : co_await _skinManager->EquipSkillAsync(skillID, request.slotIndex);
    if (changed) RefreshAfterChange();
}

void SkillEquipPanel::OnSkillsEquipped(const std::vector<int32_t>&) { RefreshAfterChange(); }

void SkillEquipPanel::OnSkinRankUp(int32_t skinID, int32_t rank) {
    if (!_skinManager) return;
    // A rank-up without a hero skill behind it changes no level here and so redraws nothing.
    if (_board.ApplyRankUp(*_skinManager, skinID, rank)) _board.RedrawSlots(_skillSlots);
}

}  // namespace cb
