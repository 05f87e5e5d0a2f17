/*
 * Draws the skill slots and the list of owned unit skins, and turns presses into calls on
 * UnitSkinManager. Slots and list items decide nothing themselves: each passes its press through a
 * callback to the panel, which chooses between placing and removing. The manager holds the placed
 * skills, and the widgets reread them in UpdateDisplay. Opening the panel runs Initialize once,
 * then ShowPanel reloads the rows and rebuilds the filter and the list. Later changes arrive
 * through the manager's signals or at the end of an awaited call, and both redraw the existing
 * widgets in place.
 */
#include "meta/skins/ui/unit_skin_skill_equip_panel.h"

#include <algorithm>

#include "core/assets/resource_utility.h"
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
#include "meta/skins/unit_skin_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/filter/filter_buttons.h"
#include "ui/widgets/skin_panel_parts.h"

namespace cb {

REGISTER_COMPONENT(UnitSkinSkillSlotUI, "_button", "_indicator1", "_indicator2", "_indicator3");
REGISTER_COMPONENT(UnitSkinSkillItemUI, "_equippedMark");
REGISTER_SCREEN(UnitSkinSkillEquipPanelUI, "_closeButton2", "_skillListScrollRect", "_unitFilterAllButton",
                "_unitFilterButtons", "_unitFilterUnits");

namespace {
constexpr float kToastSeconds = 0.1f;
constexpr std::string_view kUnitFullToast = "vanguard_chip_unequippable";

// Level 3 reads "Lv. 3".
std::string LevelLine(int32_t level) { return engine::Compose("Lv. {0}", level); }

}  // namespace

// ---------------------------------------------------------------- slot

void UnitSkinSkillSlotUI::Initialize(int32_t slotIndex, std::function<void(int32_t)> onClick) {
    _slotIndex = slotIndex;
    _onClickCallback = std::move(onClick);
    _unitSkinManager = Managers::Find<UnitSkinManager>();
    skin_panel::WireSlotButton(GetNode(), _button, this, [this] { OnClick(); });
    UpdateDisplay();
}

void UnitSkinSkillSlotUI::OnClick() {
    // A slot set up with an empty callback ignores its press; calling an empty std::function would
    // throw.
    if (_onClickCallback) _onClickCallback(_slotIndex);
}

void UnitSkinSkillSlotUI::UpdateDisplay() {
    if (!_unitSkinManager) return;
    // The slot keeps its own copy of its contents. GetEquippedCount and GetSlotTargetUnit answer
    // from that copy, so they are as fresh as the last UpdateDisplay.
    _equippedSkills = _unitSkinManager->GetEquippedSkillsInSlot(_slotIndex);
    // The first placed skill stands for the whole slot, since a slot serves one unit. The pips
    // below are drawn whichever branch runs.
    if (_equippedSkills.empty()) {
        if (_unitIcon) _unitIcon->SetEnabled(false);
        if (_emptyIndicator) _emptyIndicator->SetActive(true);
    } else if (const UnitSkinDataSO* row = _unitSkinManager->GetSkinData(_equippedSkills.front().skinId)) {
        if (_unitIcon) {
            _unitIcon->SetEnabled(true);
            _unitIcon->SetSprite(ResourceUtility::GetUnitIconPath(row->targetUnit));
        }
        if (_emptyIndicator) _emptyIndicator->SetActive(false);
    }
    // Two placed skills pass a count of 2 for the three indicators, and an empty slot passes 0.
    UpdateIndicators(GetEquippedCount());
}

void UnitSkinSkillSlotUI::UpdateIndicators(int32_t count) {
    skin_panel::DrawSlotPips({_indicator1.Get(), _indicator2.Get(), _indicator3.Get()}, count,
                             _filledIndicatorSprite, _emptyIndicatorSprite);
}

// Gives no unit for an empty slot, and also when the manager or the skill's row is not there, so
// callers must not read an empty answer as proof of an empty slot.
std::optional<EUnitType> UnitSkinSkillSlotUI::GetSlotTargetUnit() const {
    if (_equippedSkills.empty() || !_unitSkinManager) return std::nullopt;
    const UnitSkinDataSO* row = _unitSkinManager->GetSkinData(_equippedSkills.front().skinId);
    return row ? std::optional<EUnitType>(row->targetUnit) : std::nullopt;
}

// ---------------------------------------------------------------- item

void UnitSkinSkillItemUI::Initialize(const UnitSkinDataSO* row,
                                     std::function<void(const UnitSkinDataSO*)> onClick) {
    _skinData = row;
    _onClickCallback = std::move(onClick);
    _unitSkinManager = Managers::Find<UnitSkinManager>();
    if (_equipButton) {
        // Old handlers go first, so that initialising the same item again does not make one press
        // call the callback twice.
        _equipButton->onClick.Clear();
        _equipButton->OnClick(this, &UnitSkinSkillItemUI::OnEquipClick);
    }
    if (_unequipButton) {
        _unequipButton->onClick.Clear();
        _unequipButton->OnClick(this, &UnitSkinSkillItemUI::OnUnequipClick);
    }
    UpdateDisplay();
}

void UnitSkinSkillItemUI::OnEquipClick() {
    if (_onClickCallback) _onClickCallback(_skinData);
}

// Both buttons make the same call with the same row. The panel works out from the manager's state
// whether the press places or removes, so the item never has to.
void UnitSkinSkillItemUI::OnUnequipClick() {
    if (_onClickCallback) _onClickCallback(_skinData);
}

void UnitSkinSkillItemUI::UpdateDisplay() {
    if (!_skinData) return;
    UpdateSkillLevel(_skinData->skinRank);
    // GetEffectDescription needs the manager, while the level and the icon come from the row alone
    // and are drawn without it.
    if (_skillValueText && _unitSkinManager)
        _skillValueText->SetText(_unitSkinManager->GetEffectDescription(_skinData));
    if (_unitIcon) _unitIcon->SetSprite(ResourceUtility::GetUnitIconPath(_skinData->targetUnit));
    if (!_unitSkinManager) return;
    const auto placed = _unitSkinManager->GetEquippedSkills();
    // Compares exact row ids, so the id of another rank of the same skin does not count as placed.
    const bool isPlaced = std::any_of(placed.begin(), placed.end(), [this](const EquippedUnitSkinSkill& s) {
        return s.skinId == _skinData->id;
    });
    skin_panel::DrawPlacedState(_equippedMark.Get(), _equipButton.Get(), _unequipButton.Get(), isPlaced);
}

void UnitSkinSkillItemUI::UpdateSkillLevel(int32_t level) {
    if (_skillLevelText) _skillLevelText->SetText(LevelLine(level));
}

// Before Initialize has given the item a row, the getters answer 0, an empty string and kAllUnits
// instead of reading through a null pointer.
int32_t UnitSkinSkillItemUI::GetSkinId() const { return _skinData ? _skinData->id : 0; }
std::string UnitSkinSkillItemUI::GetUnitSkinId() const {
    return _skinData ? _skinData->unitSkinId : std::string();
}
EUnitType UnitSkinSkillItemUI::GetTargetUnitType() const {
    return _skinData ? _skinData->targetUnit : kAllUnits;
}

std::string UnitSkinSkillItemUI::GetFormattedText(const std::string& description, float value) {
    // Works on a copy, so the caller's description keeps its marker for the next value.
    // "+{value}%" with 12 becomes "+12.0%".
    std::string text = description;
    TextUtility::ReplaceAll(text, "{value}", engine::FormatValue(value, "F1"));
    return text;
}

// ---------------------------------------------------------------- panel

void UnitSkinSkillEquipPanelUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // The container stays off until ShowPanel hands it to PlayPanelShow.
    if (_panelContainer) _panelContainer->SetActive(false);
}

void UnitSkinSkillEquipPanelUI::Start() {
    // Start and Opened both check the flag, so whichever comes first does the set-up. A second
    // Initialize would connect the manager's signals again.
    if (!_isInitialized) Initialize();
}

void UnitSkinSkillEquipPanelUI::Initialize() {
    _isInitialized = true;
    _unitSkinManager = Managers::Find<UnitSkinManager>();
    // The position in _skillSlots is the slot index the manager is asked about. A missing entry is
    // skipped without shifting the ones after it.
    for (size_t i = 0; i < _skillSlots.size(); ++i)
        if (_skillSlots[i])
            _skillSlots[i]->Initialize(static_cast<int32_t>(i),
                                       [this](int32_t slot) { OnSkillSlotClicked(slot); });
    for (auto& button : {_closeButton, _closeButton2})
        if (button) button->OnClick(this, &UnitSkinSkillEquipPanelUI::HidePanel);
    // The slots and close buttons are wired before this check, so the panel can still be closed
    // when there is no manager.
    if (!_unitSkinManager) return;
    _unitSkinManager->OnSkillEquipped.Connect(this, &UnitSkinSkillEquipPanelUI::OnSkillEquipped);
    _unitSkinManager->OnSkillUnequipped.Connect(this, &UnitSkinSkillEquipPanelUI::OnSkillUnequipped);
    _unitSkinManager->OnSkinRankUp.Connect(this, &UnitSkinSkillEquipPanelUI::OnSkinRankUp);
}

void UnitSkinSkillEquipPanelUI::OnDestroy() {
    if (!_unitSkinManager) return;
    // The connections name this panel as their owner. Dropping them here keeps a later Emit from
    // calling into a destroyed panel.
    _unitSkinManager->OnSkillEquipped.DisconnectOwner(this);
    _unitSkinManager->OnSkillUnequipped.DisconnectOwner(this);
    _unitSkinManager->OnSkinRankUp.DisconnectOwner(this);
}

void UnitSkinSkillEquipPanelUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (!_isInitialized) Initialize();
    ShowPanel();
}

void UnitSkinSkillEquipPanelUI::ShowPanel() {
    if (!_unitSkinManager) _unitSkinManager = Managers::Find<UnitSkinManager>();
    // The order matters: the filter buttons and the list items are both made from the rows loaded
    // here, and the filter is applied last because it works on the finished items.
    RefreshSkillData();
    _filter.Clear();
    InitializeUnitFilterButtons();
    UpdateSkillSlots();
    CreateSkillItems();
    ApplySkillFilter();
    skin_panel::PlayPanelShow(_panelContainer.Get());
}

void UnitSkinSkillEquipPanelUI::HidePanel() {
    auto ui = UIManager::Find();
    // With no container there is nothing to animate, so the screen is hidden at once.
    if (!_panelContainer) {
        if (ui) ui->Hide<UnitSkinSkillEquipPanelUI>();
        return;
    }
    // The callback looks the UIManager up again instead of capturing the one above, as it can run
    // after this call has returned. Without a UIManager it just switches the container off.
    skin_panel::PlayPanelHide(_panelContainer.Get(), this, [this] {
        if (auto screens = UIManager::Find())
            screens->Hide<UnitSkinSkillEquipPanelUI>();
        else
            HideDirect();
    });
}

void UnitSkinSkillEquipPanelUI::HideDirect() {
    if (_panelContainer) _panelContainer->SetActive(false);
}

// The owned rank's row of every owned skin, in the manager's order.
void UnitSkinSkillEquipPanelUI::RefreshSkillData() {
    // Cleared before the manager check, so without a manager the list comes out empty and not left
    // over from the last opening.
    _unlockedSkillSkins.clear();
    _skillLevels.clear();
    if (!_unitSkinManager) return;
    for (const UnlockedUnitSkinData& owned : _unitSkinManager->GetUnlockedSkins()) {
        const UnitSkinDataSO* row = _unitSkinManager->GetSkinData(owned.skinId);
        if (!row) continue;
        _unlockedSkillSkins.push_back(row);
        _skillLevels[row->id] = _unitSkinManager->GetUnlockedSkinRank(owned.skinId);
    }
}

// Every unit with a listed skill gets its button, all on; "all" is on too.
void UnitSkinSkillEquipPanelUI::InitializeUnitFilterButtons() {
    std::vector<EUnitType> listed;
    // One entry per skill, so a unit with two owned skins is listed twice.
    for (const UnitSkinDataSO* row : _unlockedSkillSkins) listed.push_back(row->targetUnit);
    _filter.SetUp(
        _unitFilterButtons, _unitFilterUnits, _unitFilterAllButton.Get(), listed,
        [this](EUnitType unit, bool on) { OnUnitFilterChanged(unit, on); },
        [this] { OnAllFilterButtonClicked(); });
}

void UnitSkinSkillEquipPanelUI::OnUnitFilterChanged(EUnitType unit, bool on) {
    // The filter takes the new state first; ApplySkillFilter then carries it over to the items.
    _filter.OnUnitChanged(unit, on);
    ApplySkillFilter();
}

void UnitSkinSkillEquipPanelUI::OnAllFilterButtonClicked() {
    _filter.ToggleAll();
    ApplySkillFilter();
}

void UnitSkinSkillEquipPanelUI::ApplySkillFilter() { _filter.ApplyTo(_skillItemUIs); }

void UnitSkinSkillEquipPanelUI::CreateSkillItems() {
    skin_panel::RebuildCells(
        _skillItemUIs, _skillListContainer.Get(), _skillItemTemplate.Get(), _unlockedSkillSkins,
        [](const UnitSkinDataSO& row) { return "Skill_" + row.unitSkinId; },
        [this](UnitSkinSkillItemUI& item, const UnitSkinDataSO* row, int32_t) {
            // The item hands back the row it was given, which OnSkillItemClicked reduces to its
            // id.
            item.Initialize(row, [this](const UnitSkinDataSO* r) { OnSkillItemClicked(r); });
        });
}

void UnitSkinSkillEquipPanelUI::UpdateSkillSlots() {
    for (auto& slot : _skillSlots)
        if (slot) slot->UpdateDisplay();
}

void UnitSkinSkillEquipPanelUI::RefreshAllSkillItemsUI() {
    for (auto& item : _skillItemUIs)
        if (item) item->UpdateDisplay();
}

void UnitSkinSkillEquipPanelUI::RefreshAfterChange() {
    // Nothing is rebuilt, because placing a skill does not change which skins are owned, and so
    // the items keep their filter state. It only rereads the manager, so running twice for one
    // change, by signal and by finished task, gives the same picture.
    UpdateSkillSlots();
    RefreshAllSkillItemsUI();
}

void UnitSkinSkillEquipPanelUI::OnSkillItemClicked(const UnitSkinDataSO* row) {
    // The press handler does not wait for the task; the redraw happens inside it.
    if (row) AutoEquipSkillAsync(row->id).Forget();
}

// A placed skill comes out. Otherwise it goes to the slot that serves its unit while that has
// room, else to the first empty slot; a unit with three skills placed takes no more.
engine::Task<> UnitSkinSkillEquipPanelUI::AutoEquipSkillAsync(int32_t id) {
    if (!_unitSkinManager) co_return;
    // A local copy, so the iterator and the count below hold whatever the manager changes
    // meanwhile.
    const auto placed = _unitSkinManager->GetEquippedSkills();
    if (auto it = std::find_if(placed.begin(), placed.end(),
                               [id](const EquippedUnitSkinSkill& s) { return s.skinId == id; });
        it != placed.end()) {
        co_await _unitSkinManager->UnequipSkillAsync(it->slotIndex, it->subIndex);
        RefreshAfterChange();
        co_return;
    }
    const UnitSkinDataSO* row = _unitSkinManager->FindRow(id);
    if (!row) co_return;
    const auto sameUnit = std::count_if(placed.begin(), placed.end(), [&](const EquippedUnitSkinSkill& s) {
        const UnitSkinDataSO* other = _unitSkinManager->GetSkinData(s.skinId);
        return other && other->targetUnit == row->targetUnit;
    });
    // The count covers every slot. With two skills of the unit placed, 2 is below the limit of
    // three and the search for a slot goes on; with three, the toast shows and nothing changes.
    if (sameUnit >= skill_slots::kPlacesPerSlot) {
        ToastManager::ShowToast(LocalizationManager::GetLocalizedText(kUnitFullToast), kToastSeconds,
                                ToastType::Default);
        co_return;
    }
    const auto target = skill_slots::ChooseSlotFor(*_unitSkinManager, row->targetUnit);
    // No slot has room for this unit, and the press ends without a change.
    if (!target) co_return;
    if (co_await _unitSkinManager->EquipSkillAsync(id, *target)) RefreshAfterChange();
}

// A slot gives up the skill in its highest place first.
void UnitSkinSkillEquipPanelUI::OnSkillSlotClicked(int32_t slotIndex) {
    if (!_unitSkinManager) return;
    // With places 0 and 2 filled, the skill in place 2 comes out. If LastPlaced finds nothing, the
    // press does nothing.
    if (const auto last = skill_slots::LastPlaced(_unitSkinManager->GetEquippedSkillsInSlot(slotIndex)))
        UnequipSkillAsync(slotIndex, last->subIndex).Forget();
}

engine::Task<> UnitSkinSkillEquipPanelUI::UnequipSkillAsync(int32_t slotIndex, int32_t subIndex) {
    if (!_unitSkinManager) co_return;
    // Redraws only when the manager reports that a skill was removed.
    if (co_await _unitSkinManager->UnequipSkillAsync(slotIndex, subIndex)) RefreshAfterChange();
}

void UnitSkinSkillEquipPanelUI::OnSkillEquipped(int32_t, int32_t) { RefreshAfterChange(); }

void UnitSkinSkillEquipPanelUI::OnSkillUnequipped(int32_t) { RefreshAfterChange(); }

void UnitSkinSkillEquipPanelUI::OnSkinRankUp(int32_t id, int32_t rank) {
    _skillLevels[id] = rank;
    for (auto& item : _skillItemUIs)
        if (item && item->GetSkinId() == id) {
            item->UpdateSkillLevel(rank);
            break;
        }
    UpdateSkillSlots();
}

}  // namespace cb
