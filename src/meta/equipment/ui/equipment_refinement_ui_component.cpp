/*
 * Runs the refinement tab: it picks a worn item by type, shows its bonus options and effect as
 * lockable rows, prices a run from those locks and plays the outcome back into the same rows.
 * SetRefinementComponent leads into SelectEquipment, which redraws the tab through RefreshDisplay.
 * The methods share the current item, the locks and _isRefinementMode, which a finished run sets
 * and confirming or leaving clears. That flag decides whether the action button starts a run or
 * confirms one, and whether a refresh may rebuild the rows, so it has to change before the redraw
 * that depends on it.
 */
#include "meta/equipment/ui/equipment_refinement_ui_component.h"

#include <cmath>
#include <limits>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "meta/equipment/equipment.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/equipment/ui/equipment_refine_result_payload.h"
#include "meta/equipment/ui/equipment_refinement_slot.h"
#include "meta/equipment/ui/equipment_screens.h"
#include "meta/equipment/ui/equipment_slot.h"
#include "meta/upgrades/ui/upgrade_screen_helpers.h"
#include "player/currency/currency_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/info/gacha_probability.h"
#include "ui/widgets/cost_ui_component.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_COMPONENT(EquipmentRefinementUIComponent, "_topCurrencyBox", "_refineEffectObject", "_costSingleBG",
                   "_costDoubleBG", "_descriptionButton", "_effectProbabilityButton",
                   "_effectResultSlotTemplate", "_contentRoot");

bool EquipmentRefineResultPayload::Approximately(float a, float b) {
    const float limit =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8 * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < limit;
}

namespace {

// Looked up afresh on each call and null when there is no manager, so callers test the result
// before using it.
EquipmentManager* Gear() { return Managers::Find<EquipmentManager>().Get(); }

// Null for a missing item or an index past the end, which lets callers compare items with
// different option counts. The pointer leads into the item's own vector, so it must not be kept
// across a change to that vector.
const EquipmentBonusOption* OptionAt(const Equipment* equipment, size_t index) {
    return equipment && index < equipment->bonusOptions.size() ? &equipment->bonusOptions[index] : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void EquipmentRefinementUIComponent::OnEnable() {
    EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                      &EquipmentRefinementUIComponent::HandleCurrencyChanged);
}

// Undoes what opening the tab did to the shared panels: the general cost panel comes back and the
// refinement one goes. Clearing the mode means a preview left open does not carry over to the next
// visit.
void EquipmentRefinementUIComponent::OnDisable() {
    EventManager::Unsubscribe<CurrencyChangedEventData>(
        GameEventType::CurrencyChanged, this, &EquipmentRefinementUIComponent::HandleCurrencyChanged);
    EventManager::Dispatch(GameEventType::EquipmentRefineTabClosed);
    if (_costPanelForRefinement) _costPanelForRefinement->SetActive(false);
    if (_costPanelGeneral) _costPanelGeneral->SetActive(true);
    if (_lockedOverlay) _lockedOverlay->SetActive(false);
    _isRefinementMode = false;
}

void EquipmentRefinementUIComponent::OnDestroy() {
    EventManager::Unsubscribe<CurrencyChangedEventData>(
        GameEventType::CurrencyChanged, this, &EquipmentRefinementUIComponent::HandleCurrencyChanged);
    ClearBonusSlots();
    ClearEffectSlots();
    // ClearEffectSlots hides this widget but keeps it for reuse, so it has to be destroyed
    // separately here.
    if (_spawnedEffectResultSlot) _spawnedEffectResultSlot->GetNode()->Destroy();
    ClearSideSlots();
    if (_descriptionButton) _descriptionButton->onClick.DisconnectOwner(this);
    if (_effectProbabilityButton) _effectProbabilityButton->onClick.DisconnectOwner(this);
}

void EquipmentRefinementUIComponent::HandleCurrencyChanged(const CurrencyChangedEventData& event) {
    // A run is priced in these two currencies, so a change to another one cannot affect the cost
    // display.
    if (event.CurrencyType == ECurrencyType::ReforgeCurrency || event.CurrencyType == ECurrencyType::Gem)
        UpdateCostUIComponents();
}

// ---------------------------------------------------------------- set-up and selection

void EquipmentRefinementUIComponent::SetRefinementComponent(std::shared_ptr<Equipment> equipment) {
    // The item passed in decides which type is opened first. SelectEquipment at the end replaces
    // it with the worn item of that type, so a null argument opens the helmet slot rather than an
    // empty tab.
    _currentEquipment = std::move(equipment);
    _currentEquipmentType = _currentEquipment ? _currentEquipment->equipmentType : EquipmentType::Helmet;
    if (_descriptionButton) {
        // This method can run again on the same component. Disconnecting first keeps one handler
        // per button, where a second connection would open the popup twice for one click.
        _descriptionButton->onClick.DisconnectOwner(this);
        _descriptionButton->OnClick(this, &EquipmentRefinementUIComponent::OnDescriptionButtonClicked);
    }
    if (_effectProbabilityButton) {
        _effectProbabilityButton->onClick.DisconnectOwner(this);
        _effectProbabilityButton->OnClick(this,
                                          &EquipmentRefinementUIComponent::OnEffectProbabilityButtonClicked);
    }
    SetupActionButtons();
    if (_costPanelGeneral) _costPanelGeneral->SetActive(false);
    if (_costPanelForRefinement) _costPanelForRefinement->SetActive(true);
    if (_refineEffectObject) _refineEffectObject->SetActive(false);
    SetupTopBox();
    InitializeSideSlots();
    // Comes last because it redraws the rows, costs and buttons, and marks the side slot as
    // selected after InitializeSideSlots has given the slots their items.
    SelectEquipment(_currentEquipmentType, true);
}

void EquipmentRefinementUIComponent::SetupActionButtons() {
    // The action buttons are a shared strip: the one at the refine index gets the handler and the
    // others are cleared. With too few buttons the loop simply finds no match.
    for (size_t i = 0; i < _actionButtons.size(); ++i) {
        ActionButton action = EquipmentScreens::Wrap(_actionButtons[i]);
        if (i == REFINE_ACTION_BUTTON_INDEX)
            action.Initialize(
                UIText::Get(REFINE_LABEL_KEY),
                [self = engine::Ref<EquipmentRefinementUIComponent>(this)](std::shared_ptr<IActionPayload>) {
                    // The handler holds a Ref instead of a bare this and tests it, so a click does
                    // nothing once the ref is empty.
                    if (self) self->OnRefineButtonClicked();
                },
                nullptr);
        else
            action.Clear();
    }
}

void EquipmentRefinementUIComponent::SetupTopBox() {
    if (_topCurrencyBox)
        _topCurrencyBox->ShowWalletCurrencies(
            {ECurrencyType::Gold, ECurrencyType::Gem, ECurrencyType::ReforgeCurrency});
}

// Only the connections are dropped. The side slots come with the layout and are reused, unlike the
// spawned rows, which are destroyed.
void EquipmentRefinementUIComponent::ClearSideSlots() {
    for (auto& slot : _equipmentSlots)
        if (slot) slot->OnSlotClicked.DisconnectOwner(this);
}

void EquipmentRefinementUIComponent::InitializeSideSlots() {
    // Disconnecting first makes this repeatable without a slot reporting one click twice.
    ClearSideSlots();
    EquipmentManager* gear = Gear();
    if (!gear) return;
    for (auto& slot : _equipmentSlots) {
        if (!slot) continue;
        auto worn = gear->EquippedItems().find(slot->EquipmentType());
        // A type with nothing worn leaves its slot without a click handler, so clicking it does
        // not select an empty item.
        if (worn == gear->EquippedItems().end() || !worn->second) continue;
        slot->Initialize(slot->EquipmentType(), worn->second);
        slot->OnSlotClicked.Connect(this, &EquipmentRefinementUIComponent::OnSideSlotClicked);
    }
}

void EquipmentRefinementUIComponent::OnSideSlotClicked(EquipmentType type) { SelectEquipment(type, true); }

void EquipmentRefinementUIComponent::SelectEquipment(EquipmentType type, bool resetLocks) {
    _currentEquipmentType = type;
    EquipmentManager* gear = Gear();
    // Reset before the lookup, so a type with nothing worn, or a missing manager, ends with no
    // item and the tab falls into its no-stats state instead of still showing the previous item.
    _currentEquipment.reset();
    if (gear)
        if (auto worn = gear->EquippedItems().find(type); worn != gear->EquippedItems().end())
            _currentEquipment = worn->second;
    // Locks are stored as option positions, which have no meaning for another item: a lock on
    // index 2 of the helmet would otherwise lock index 2 of the shield.
    if (resetLocks) {
        _lockedOptionIndices.clear();
        _effectLocked = false;
    }
    for (auto& slot : _equipmentSlots)
        if (slot) slot->SetSelected(slot->EquipmentType() == type);
    // Must come before RefreshDisplay, since UpdateStatsDisplay leaves the rows alone while the
    // mode is on and the old item's rows would stay.
    _isRefinementMode = false;
    RefreshDisplay();
}

void EquipmentRefinementUIComponent::RefreshDisplay() {
    UpdateEquipmentInfo();
    UpdateStatsDisplay();
    UpdateCostUIComponents();
    UpdateButtons();
}

void EquipmentRefinementUIComponent::UpdateEquipmentInfo() {
    if (_equipmentDisplaySlot) _equipmentDisplaySlot->SetDisplayEquipment(_currentEquipment);
    if (_equipmentNameText)
        _equipmentNameText->SetText(
            _currentEquipment ? EquipmentScreens::TypeName(_currentEquipment->equipmentType) : std::string());
}

bool EquipmentRefinementUIComponent::HasAdditionalStats() const {
    // Items up to and including Rare count as having no additional stats, whatever their options
    // hold. The comparison relies on the rarity enum being declared in ascending order.
    if (!_currentEquipment || _currentEquipment->rarity <= EquipmentRarity::Rare) return false;
    for (const EquipmentBonusOption& option : _currentEquipment->bonusOptions)
        if (option.statType != EquipmentBonusType::None) return true;
    return false;
}

void EquipmentRefinementUIComponent::UpdateStatsDisplay() {
    // Also covers the case of no current item. The rows are cleared as well as hidden, so later
    // loops over the rows have nothing of the previous item to work on.
    if (!HasAdditionalStats()) {
        if (_scrollViewport) _scrollViewport->SetActive(false);
        if (_noAdditionalStatsObject) _noAdditionalStatsObject->SetActive(true);
        ClearBonusSlots();
        ClearEffectSlots();
        return;
    }
    if (_scrollViewport) _scrollViewport->SetActive(true);
    if (_noAdditionalStatsObject) _noAdditionalStatsObject->SetActive(false);
    // In preview the rows hold the before and after of a run. Rebuilding them would throw that
    // away, so they stay until the mode is cleared.
    if (!_isRefinementMode) BuildSlots();
}

// ---------------------------------------------------------------- rows

void EquipmentRefinementUIComponent::ClearBonusSlots() {
    for (auto& row : _spawnedBonusSlots) {
        if (!row) continue;
        // The connection is cut before the node is destroyed, so a row on its way out cannot alter
        // the lock set. The set itself is left as it is, and BuildSlots reads it to restore the
        // locks on new rows.
        row->OnLockToggled.DisconnectOwner(this);
        row->GetNode()->SetActive(false);
        row->GetNode()->Destroy();
    }
    _spawnedBonusSlots.clear();
}

void EquipmentRefinementUIComponent::ClearEffectSlots() {
    if (_spawnedEffectSlot) {
        _spawnedEffectSlot->OnLockToggled.DisconnectOwner(this);
        _spawnedEffectSlot->GetNode()->SetActive(false);
        _spawnedEffectSlot->GetNode()->Destroy();
    }
    _spawnedEffectSlot = {};
    // The before-and-after widget is hidden, not destroyed, so ShowEffectResult can bind it again
    // after the next run.
    if (_spawnedEffectResultSlot) _spawnedEffectResultSlot->GetNode()->SetActive(false);
}

std::string EquipmentRefinementUIComponent::GetStatName(EquipmentBonusType type) const {
    // None yields an empty name, which is what the before side gets when an option did not exist
    // ahead of the run. Without a manager the enum's own name stands in.
    if (type == EquipmentBonusType::None) return "";
    EquipmentManager* gear = Gear();
    return gear ? gear->GetEquipmentBonusTypeName(type) : std::string(engine::EnumName(type));
}

void EquipmentRefinementUIComponent::BuildSlots() {
    ClearBonusSlots();
    ClearEffectSlots();
    EquipmentManager* gear = Gear();
    if (!_currentEquipment || _bonusSlotTemplate.empty() || !_bonusSlotContainer) return;
    // Stays 0 without a manager, which the rows treat as no known maximum.
    const float maximum =
        gear ? gear->GetBonusMaxValue(_currentEquipment->tier, _currentEquipment->rarity) : 0;
    const auto& options = _currentEquipment->bonusOptions;
    for (size_t i = 0; i < options.size(); ++i) {
        // Skipped options still use up an index. With options None, A, B the two rows get indices
        // 1 and 2, and locks and run results are matched by those numbers, not by row order.
        if (options[i].statType == EquipmentBonusType::None) continue;
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(_bonusSlotTemplate, _bonusSlotContainer.Get());
        auto* row = node ? node->GetComponent<EquipmentBonusStatSlot>() : nullptr;
        if (!row) continue;
        row->OnLockToggled.Connect(this, &EquipmentRefinementUIComponent::OnBonusLockToggled);
        const auto index = static_cast<int32_t>(i);
        // The lock state comes from the set, not from the old row, so a rebuild of the same item
        // keeps the player's locks.
        row->Bind(index, &options[i], maximum, GetStatName(options[i].statType),
                  _lockedOptionIndices.contains(index));
        row->SetLockInteractable(true);
        _spawnedBonusSlots.emplace_back(row);
    }
    BuildEffectSlot();
    RebuildLayout();
}

void EquipmentRefinementUIComponent::BuildEffectSlot() {
    EquipmentManager* gear = Gear();
    // Leaving early keeps _spawnedEffectSlot empty, and its users test for that. Callers make sure
    // it is empty before calling, because a second row would replace the reference while the first
    // row's node stayed in the container.
    if (!_currentEquipment || !gear || !gear->HasEquipmentEffect(_currentEquipment->rarity) ||
        !_currentEquipment->equipmentEffect || _effectSlotTemplate.empty() || !_effectSlotContainer)
        return;
    engine::Node* node =
        engine::TemplateLibrary::Main().Instantiate(_effectSlotTemplate, _effectSlotContainer.Get());
    auto* row = node ? node->GetComponent<EquipmentEffectSlot>() : nullptr;
    if (!row) return;
    row->OnLockToggled.Connect(this, &EquipmentRefinementUIComponent::OnEffectLockToggled);
    row->Bind(gear->GetEquipmentEffectDescriptionText(_currentEquipment.get()), _effectLocked);
    row->SetLockInteractable(true);
    _spawnedEffectSlot = engine::Ref<EquipmentEffectSlot>(row);
}

void EquipmentRefinementUIComponent::RebuildLayout() {
    // Visibility is read from the nodes themselves, so callers must show or hide the effect
    // widgets before they call this.
    const bool effectRow = _spawnedEffectSlot && _spawnedEffectSlot->GetNode()->ActiveSelf();
    const bool changeRow = _spawnedEffectResultSlot && _spawnedEffectResultSlot->GetNode()->ActiveSelf();
    // Set before the rebuilds below, so an empty effect container does not take up room and a
    // filled one is measured while active.
    if (_effectSlotContainer) _effectSlotContainer->SetActive(effectRow || changeRow);
    if (changeRow)
        _spawnedEffectResultSlot->RebuildLayout();
    else if (effectRow)
        _spawnedEffectSlot->RebuildLayout();
    // The order runs from the inside out: the row, then the containers, then the content root or,
    // without one, the bonus container's parent. An outer layout rebuilt first would use the old
    // sizes of its children.
    if (_bonusSlotContainer) engine::UiLayout::RebuildNow(_bonusSlotContainer.Get());
    if (_effectSlotContainer && (effectRow || changeRow))
        engine::UiLayout::RebuildNow(_effectSlotContainer.Get());
    if (_contentRoot)
        engine::UiLayout::RebuildNow(_contentRoot->GetNode());
    else if (_bonusSlotContainer && _bonusSlotContainer->Parent())
        engine::UiLayout::RebuildNow(_bonusSlotContainer->Parent());
}

// ---------------------------------------------------------------- locks, costs, button

void EquipmentRefinementUIComponent::OnBonusLockToggled(int32_t optionIndex) {
    for (const auto& row : _spawnedBonusSlots) {
        if (!row || row->OptionIndex() != optionIndex) continue;
        // The signal carries just the index, so the new state is read from the row. A row for
        // option 2 that is now locked adds 2 to the set; unlocking it takes 2 out.
        if (row->IsLocked())
            _lockedOptionIndices.insert(optionIndex);
        else
            _lockedOptionIndices.erase(optionIndex);
        // Locks feed both the price and the question of whether there is anything left to refine,
        // so both displays follow a toggle.
        UpdateCostUIComponents();
        UpdateButtons();
        return;
    }
}

void EquipmentRefinementUIComponent::OnEffectLockToggled(bool locked) {
    _effectLocked = locked;
    UpdateCostUIComponents();
    UpdateButtons();
}

std::vector<int32_t> EquipmentRefinementUIComponent::GetLockedIndices() const {
    return {_lockedOptionIndices.begin(), _lockedOptionIndices.end()};
}

// The first number is the price in reforge currency and the second the price in gems. Without an
// item or a manager both are 0.
std::pair<int32_t, int32_t> EquipmentRefinementUIComponent::GetCurrentRefineCost() const {
    EquipmentManager* gear = Gear();
    if (!_currentEquipment || !gear) return {0, 0};
    const std::vector<int32_t> locked = GetLockedIndices();
    return gear->GetRefineCost(_currentEquipmentType, &locked, _effectLocked);
}

void EquipmentRefinementUIComponent::UpdateCostUIComponents() {
    auto wallet = Managers::Find<CurrencyManager>();
    if (!Gear() || !wallet || _costUIComponents.empty()) return;
    const auto [refine, gems] = GetCurrentRefineCost();
    // The gem part picks the layout. A cost of {5, 30} shows the double background and both cost
    // widgets; {5, 0} shows the single background and hides the second widget.
    if (_costDoubleBG) _costDoubleBG->GetNode()->SetActive(gems > 0);
    if (_costSingleBG) _costSingleBG->GetNode()->SetActive(gems <= 0);
    if (CostUIComponent* first = _costUIComponents[0].Get()) {
        first->Show();
        first->InitializeCost(wallet->GetCurrencyData(ECurrencyType::ReforgeCurrency), refine,
                              wallet->GetCurrency(ECurrencyType::ReforgeCurrency));
    }
    if (_costUIComponents.size() > 1 && _costUIComponents[1]) {
        CostUIComponent* second = _costUIComponents[1].Get();
        second->GetNode()->SetActive(gems > 0);
        if (gems > 0)
            second->InitializeCost(wallet->GetCurrencyData(ECurrencyType::Gem), gems,
                                   wallet->GetCurrency(ECurrencyType::Gem));
    }
    // The widgets are shared with other uses of the cost area, and a run has two prices at most,
    // so the rest are hidden.
    for (size_t i = 2; i < _costUIComponents.size(); ++i)
        if (_costUIComponents[i]) _costUIComponents[i]->Hide();
}

void EquipmentRefinementUIComponent::UpdateButtons() {
    const bool hasStats = HasAdditionalStats();
    EquipmentManager* gear = Gear();
    const std::vector<int32_t> locked = GetLockedIndices();
    const bool refinable = gear && gear->HasRefinableTarget(_currentEquipmentType, &locked, _effectLocked);
    // In preview the overlay stays off for an item with stats even if nothing more can be refined,
    // because the player still has to confirm. Outside it, the overlay covers an item with no
    // stats or no target left under the current locks.
    if (_lockedOverlay) _lockedOverlay->SetActive(!hasStats || (!_isRefinementMode && !refinable));
    if (_actionButtons.size() <= REFINE_ACTION_BUTTON_INDEX || !_actionButtons[REFINE_ACTION_BUTTON_INDEX])
        return;
    ActionButton refine = EquipmentScreens::Wrap(_actionButtons[REFINE_ACTION_BUTTON_INDEX]);
    _actionButtons[REFINE_ACTION_BUTTON_INDEX]->GetNode()->SetActive(true);
    if (hasStats) {
        if (refine.text)
            refine.text->SetText(UIText::Get(_isRefinementMode ? CONFIRM_LABEL_KEY : REFINE_LABEL_KEY));
        // The mode keeps the button usable as a confirmation. With no refinable target it is
        // disabled before a run but enabled during a preview.
        refine.SetInteractable(refinable || _isRefinementMode);
    } else {
        refine.SetInteractable(false);
        if (refine.text) refine.text->SetText(UIText::Get(REFINE_LABEL_KEY));
    }
}

// ---------------------------------------------------------------- a run

void EquipmentRefinementUIComponent::OnRefineButtonClicked() {
    if (!_currentEquipment) return;
    // One button serves both steps: the first click starts a run, and the next one, during the
    // preview, confirms it.
    if (_isRefinementMode) {
        ConfirmRefineResult();
        return;
    }
    PublicRefine();
}

void EquipmentRefinementUIComponent::PublicRefine() {
    // The task is started without being awaited, so the caller returns before the outcome is
    // known.
    if (_currentEquipment && !_isRefinementMode) DoRefineAsync().Forget();
}

engine::Task<> EquipmentRefinementUIComponent::DoRefineAsync() {
    EquipmentManager* gear = Gear();
    if (!gear || !_currentEquipment || _isRefinementMode) co_return;
    // The copy is taken before the run because the outcome is read from _currentEquipment
    // afterwards. Without it there would be nothing to compare the new values with.
    std::shared_ptr<Equipment> before = _currentEquipment->Clone();
    const bool ok =
        co_await gear->RefineEquipmentAsync(_currentEquipmentType, GetLockedIndices(), _effectLocked);
    // A failed run returns before any display is touched, so the rows, the locks and the mode stay
    // as they were.
    if (!ok) co_return;
    EventManager::Dispatch(GameEventType::EquipmentRefinementCompleted);
    UpgradeScreens::Replay(_refineEffectObject.Get());
    // Set before UpdateButtons below, which reads it to switch the label to confirm and keep the
    // button enabled.
    _isRefinementMode = true;
    ShowRefineResultsInSlots(*before, *_currentEquipment);
    UpdateSideSlotDisplay();
    if (_equipmentDisplaySlot) _equipmentDisplaySlot->SetDisplayEquipment(_currentEquipment);
    ShowRefineResultPopup(*before, *_currentEquipment);
    UpdateButtons();
    UpdateCostUIComponents();
}

void EquipmentRefinementUIComponent::UpdateSideSlotDisplay() {
    EquipmentManager* gear = Gear();
    if (!gear) return;
    for (auto& slot : _equipmentSlots)
        if (slot && slot->EquipmentType() == _currentEquipmentType) {
            // The item is fetched from the manager again so the side slot shows the state after
            // the run. One slot stands for a type, so the search ends at the first match.
            slot->UpdateEquipment(gear->GetEquippedItem(_currentEquipmentType));
            break;
        }
}

void EquipmentRefinementUIComponent::ShowRefineResultsInSlots(const Equipment& before,
                                                              const Equipment& after) {
    EquipmentManager* gear = Gear();
    const float maximum = gear ? gear->GetBonusMaxValue(after.tier, after.rarity) : 0;
    for (const auto& row : _spawnedBonusSlots) {
        if (!row) continue;
        // Old and new options are paired by position, not by stat type, because a run may change
        // the type itself.
        const auto index = static_cast<size_t>(row->OptionIndex());
        const EquipmentBonusOption* was = OptionAt(&before, index);
        const EquipmentBonusOption* now = OptionAt(&after, index);
        if (!now) continue;
        // Locks are held still while the result is previewed; ConfirmRefineResult enables them
        // again.
        row->SetLockInteractable(false);
        row->ShowReforgeResult(was, now, maximum, GetStatName(was ? was->statType : EquipmentBonusType::None),
                               GetStatName(now->statType));
    }
    ShowEffectResult(before, after);
    RebuildLayout();
}

void EquipmentRefinementUIComponent::ShowEffectResult(const Equipment& before, const Equipment& after) {
    EquipmentManager* gear = Gear();
    if (!gear || !gear->HasEquipmentEffect(after.rarity) || !after.equipmentEffect) return;
    // Before and after appear side by side only if both effects exist and their ids differ. An
    // effect gained where there was none falls through to the code below, and if no effect row
    // exists yet, it appears once RestoreEffectSlot builds one on confirmation.
    if (before.equipmentEffect && before.equipmentEffect->id != after.equipmentEffect->id &&
        !_effectResultSlotTemplate.empty() && _effectSlotContainer) {
        // The normal row gives way to the comparison but is kept, so RestoreEffectSlot can show it
        // again without a new instance.
        if (_spawnedEffectSlot) _spawnedEffectSlot->GetNode()->SetActive(false);
        if (!_spawnedEffectResultSlot) {
            engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_effectResultSlotTemplate,
                                                                             _effectSlotContainer.Get());
            if (node)
                _spawnedEffectResultSlot =
                    engine::Ref<EquipmentReforgeResultSlot>(node->GetComponent<EquipmentReforgeResultSlot>());
        }
        if (_spawnedEffectResultSlot) {
            _spawnedEffectResultSlot->GetNode()->SetActive(true);
            _spawnedEffectResultSlot->Bind(gear->GetEquipmentEffectDescriptionText(&before),
                                           gear->GetEquipmentEffectDescriptionText(&after));
        }
        return;
    }
    if (_spawnedEffectSlot) {
        _spawnedEffectSlot->SetLockInteractable(false);
        _spawnedEffectSlot->Bind(gear->GetEquipmentEffectDescriptionText(&after), _effectLocked);
    }
}

// Adds the option values to the attack power as plain numbers, whatever their stat type: 100
// attack with options of 5 and 3 scores 108. Options of type None are left out even if they hold a
// value.
float EquipmentRefinementUIComponent::ComputePowerScore(const Equipment* equipment) {
    if (!equipment) return 0;
    float score = equipment->attackPower;
    for (const EquipmentBonusOption& option : equipment->bonusOptions)
        if (option.statType != EquipmentBonusType::None) score += option.value;
    return score;
}

// Collects just what the run changed. Null means there is nothing to report, and the caller then
// opens no popup.
std::shared_ptr<EquipmentRefineResultPayload> EquipmentRefinementUIComponent::BuildResultPayload(
    const Equipment* before, const Equipment* after) const {
    if (!after) return nullptr;
    auto payload = std::make_shared<EquipmentRefineResultPayload>();
    payload->PowerBefore = ComputePowerScore(before);
    payload->PowerAfter = ComputePowerScore(after);
    for (size_t i = 0; i < after->bonusOptions.size(); ++i) {
        const EquipmentBonusOption& now = after->bonusOptions[i];
        // The list follows the new item, so an option that ended as None is not reported.
        if (now.statType == EquipmentBonusType::None) continue;
        const EquipmentBonusOption* was = OptionAt(before, i);
        const EquipmentBonusType typeBefore = was ? was->statType : EquipmentBonusType::None;
        const float valueBefore = was ? was->value : 0;
        // Both type and value must match for an option to be left out. A stat that stays at 5 is
        // skipped, while a different stat with the value 5 is listed. An option missing before the
        // run counts as None with value 0, so it is listed as new.
        if (typeBefore == now.statType && EquipmentRefineResultPayload::Approximately(valueBefore, now.value))
            continue;
        payload->Stats.push_back({typeBefore, now.statType, GetStatName(typeBefore),
                                  GetStatName(now.statType), valueBefore, now.value});
    }
    EquipmentManager* gear = Gear();
    // A gained effect does not count as a change here, since there would be no earlier description
    // to show.
    if (gear && gear->HasEquipmentEffect(after->rarity) && before && before->equipmentEffect &&
        after->equipmentEffect && before->equipmentEffect->id != after->equipmentEffect->id) {
        payload->EffectChanged = true;
        payload->EffectBefore = gear->GetEquipmentEffectDescriptionText(before);
        payload->EffectAfter = gear->GetEquipmentEffectDescriptionText(after);
    }
    if (payload->Stats.empty() && !payload->EffectChanged) return nullptr;
    return payload;
}

void EquipmentRefinementUIComponent::ShowRefineResultPopup(const Equipment& before, const Equipment& after) {
    std::shared_ptr<EquipmentRefineResultPayload> payload = BuildResultPayload(&before, &after);
    if (payload && UIManager::Find())
        ScreenRegistry::ShowByName("EquipmentRefineResultPopup", UIParams{payload});
}

// Closes the preview on screen. The run was already applied to the item in DoRefineAsync, so
// nothing is sent to the manager here.
void EquipmentRefinementUIComponent::ConfirmRefineResult() {
    if (!_isRefinementMode) return;
    for (const auto& row : _spawnedBonusSlots)
        if (row) {
            row->ConfirmResult();
            row->SetLockInteractable(true);
        }
    // Cleared before UpdateButtons, which would otherwise leave the confirm label on the button.
    _isRefinementMode = false;
    // Has to precede RebuildLayout, which reads from the nodes which of the two effect widgets is
    // visible.
    RestoreEffectSlot();
    if (_refineEffectObject) _refineEffectObject->SetActive(false);
    RebuildLayout();
    UpdateCostUIComponents();
    UpdateButtons();
}

void EquipmentRefinementUIComponent::RestoreEffectSlot() {
    if (_spawnedEffectResultSlot) _spawnedEffectResultSlot->GetNode()->SetActive(false);
    // Happens when the item had no effect row before the run, for instance because this run gave
    // it its first effect.
    if (!_spawnedEffectSlot) {
        BuildEffectSlot();
        return;
    }
    _spawnedEffectSlot->GetNode()->SetActive(true);
    // Bound again because the row was hidden during a changed-effect preview and still carries the
    // old description.
    if (EquipmentManager* gear = Gear())
        _spawnedEffectSlot->Bind(gear->GetEquipmentEffectDescriptionText(_currentEquipment.get()),
                                 _effectLocked);
    _spawnedEffectSlot->SetLockInteractable(true);
}

// ---------------------------------------------------------------- leaving the preview

void EquipmentRefinementUIComponent::ShowWorkshopSwitchConfirmation(std::function<void()> onConfirm) {
    // The preview ends first and the callback runs at once, so it finds the tab out of preview. An
    // empty callback is skipped.
    _isRefinementMode = false;
    if (onConfirm) onConfirm();
}

void EquipmentRefinementUIComponent::RequestWorkshopModeChange(EWorkshopTab tab) {
    // Cleared before the signal goes out, so receivers see the tab already out of preview.
    _isRefinementMode = false;
    WorkshopModeSwitchRequested.Emit(tab);
}

void EquipmentRefinementUIComponent::OnRefinementCancleButtonClicked() {
    // With the mode off, RefreshDisplay rebuilds the rows from the current item. The values from
    // the run remain, because nothing here goes back to the copy taken before it, and the locks
    // are restored from the set.
    _isRefinementMode = false;
    RefreshDisplay();
}

void EquipmentRefinementUIComponent::OnDescriptionButtonClicked() {
    if (UIManager::Find())
        ScreenRegistry::ShowByName("DescriptionPopup", UIParams{UIText::Get(DESC_POPUP_TITLE_KEY),
                                                                UIText::Get(DESC_POPUP_CONTENT_KEY)});
}

void EquipmentRefinementUIComponent::OnEffectProbabilityButtonClicked() {
    EquipmentManager* gear = Gear();
    // Needs a selected item and a UI manager as well as the equipment manager; if one is missing,
    // the click does nothing and the source held so far is kept.
    if (!gear || !_currentEquipment || !UIManager::Find()) return;
    // The list keeps a plain pointer: the tab holds the source while the list may show it.
    _probabilitySource = gear->GetEquipmentEffectProbabilityDataSource();
    ScreenRegistry::ShowByName("GachaProbabilityListPopup", UIParams{_probabilitySource.get()});
}

}  // namespace cb
