/*
 * Keeps the set of selected units in step with a row of toggle buttons. SetUp pairs buttons with
 * units and fills the set, OnUnitChanged and ToggleAll change it, and Shows and ApplyTo read it.
 */
#include "meta/skins/ui/skill_unit_filter.h"

#include "core/assets/resource_utility.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "meta/skins/skin_manager.h"
#include "ui/widgets/filter/filter_buttons.h"

namespace cb {

bool SkillUnitFilter::HasFilterButton(EUnitType unit) {
    return unit != EUnitType::Bunker && unit != kAllUnits;
}

void SkillUnitFilter::SetUp(const std::vector<engine::Ref<UnitFilterButton>>& buttons,
                            const std::vector<EUnitType>& units, engine::Button* allButton,
                            const std::vector<EUnitType>& listedUnits,
                            std::function<void(EUnitType, bool)> onChanged, std::function<void()> onAll) {
    if (buttons.empty()) return;
    std::set<EUnitType> present;
    // The set drops repeated units and those without a button, so many skills of one unit still
    // give one button.
    for (EUnitType unit : listedUnits)
        if (HasFilterButton(unit)) present.insert(unit);
    _activeFilterButtons.clear();
    for (size_t i = 0; i < buttons.size(); ++i) {
        UnitFilterButton* button = buttons[i].Get();
        // Buttons and units pair by index: with three buttons and two units, the third button is
        // passed over.
        if (!button || i >= units.size()) continue;
        const EUnitType unit = units[i];
        const bool shown = present.contains(unit);
        button->GetNode()->SetActive(shown);
        if (!shown) continue;
        button->Initialize(unit, ResourceUtility::GetUnitIconPath(unit), "", onChanged, nullptr);
        _activeFilterButtons.emplace_back(button);
    }
    if (allButton) {
        allButton->GetNode()->SetActive(true);
        // Clearing first keeps a repeated set-up from stacking handlers, which would make one
        // press toggle twice.
        allButton->onClick.Clear();
        allButton->onClick.Connect(allButton, std::move(onAll));
    }
    _isAllFilterOn = true;
    for (auto& button : _activeFilterButtons) {
        button->SetToggleState(true, false);
        _selectedUnitTypes.insert(button->Data());
    }
}

// Switching off the last unit empties the set, and an empty set shows everything: from {A, B}, A
// off leaves only B listed, then B off lists all.
void SkillUnitFilter::OnUnitChanged(EUnitType unit, bool on) {
    if (on)
        _selectedUnitTypes.insert(unit);
    else
        _selectedUnitTypes.erase(unit);
}

void SkillUnitFilter::ToggleAll() {
    _isAllFilterOn = !_isAllFilterOn;
    _selectedUnitTypes.clear();
    for (auto& button : _activeFilterButtons) {
        if (!button || !button->GetNode()->ActiveSelf()) continue;
        button->SetToggleState(_isAllFilterOn, false);
        if (_isAllFilterOn) _selectedUnitTypes.insert(button->Data());
    }
}

}  // namespace cb
