// The unit filter of the skin skill lists: one button per unit that has a listed skill, all on at
// each opening, and an "all" button that switches them together. An empty selection shows every
// skill, so switching "all" off shows everything again.
#pragma once
#include <functional>
#include <set>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"

namespace engine {
class Button;
}

namespace cb {

class UnitFilterButton;

class SkillUnitFilter {
public:
    // Shows the buttons of the present units (hidden otherwise), each reporting to `onChanged`, and
    // switches them on quietly; the owner wires the "all" button itself.
    void SetUp(const std::vector<engine::Ref<UnitFilterButton>>& buttons, const std::vector<EUnitType>& units,
               engine::Button* allButton, const std::set<EUnitType>& present,
               std::function<void(EUnitType, bool)> onChanged);
    void OnUnitChanged(EUnitType unit, bool on);
    void ToggleAll();
    void Clear() { _selectedUnitTypes.clear(); }
    bool Shows(EUnitType unit) const {
        return _selectedUnitTypes.empty() || _selectedUnitTypes.contains(unit);
    }
    bool IsAllOn() const { return _isAllFilterOn; }
    size_t ActiveCount() const { return _activeFilterButtons.size(); }

    // Units that have no filter button: the bunker and every unit at once.
    static bool HasFilterButton(EUnitType unit);

private:
    std::set<EUnitType> _selectedUnitTypes;
    std::vector<engine::Ref<UnitFilterButton>> _activeFilterButtons;
    bool _isAllFilterOn = true;
};

}  // namespace cb
