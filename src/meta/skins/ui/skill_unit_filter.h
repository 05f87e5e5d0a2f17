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
    // Shows the buttons of the units that a listed skill serves (hidden otherwise), each reporting
    // to `onChanged`, switches them on quietly, and makes the "all" button report to `onAll`. Without
    // filter buttons nothing is set up.
    void SetUp(const std::vector<engine::Ref<UnitFilterButton>>& buttons, const std::vector<EUnitType>& units,
               engine::Button* allButton, const std::vector<EUnitType>& listedUnits,
               std::function<void(EUnitType, bool)> onChanged, std::function<void()> onAll);
    void OnUnitChanged(EUnitType unit, bool on);
    void ToggleAll();
    void Clear() { _selectedUnitTypes.clear(); }
    bool Shows(EUnitType unit) const {
        return _selectedUnitTypes.empty() || _selectedUnitTypes.contains(unit);
    }
    // Shows the items whose unit the selection shows and hides the others.
    template <class Items>
    void ApplyTo(const Items& items) const {
        for (const auto& item : items)
            if (item) item->GetNode()->SetActive(Shows(item->GetTargetUnitType()));
    }
    size_t ActiveCount() const { return _activeFilterButtons.size(); }

    // Units that have no filter button: the bunker and every unit at once.
    static bool HasFilterButton(EUnitType unit);

private:
    std::set<EUnitType> _selectedUnitTypes;
    std::vector<engine::Ref<UnitFilterButton>> _activeFilterButtons;
    bool _isAllFilterOn = true;
};

}  // namespace cb
