// A unit's lobby icon on a button, as the chip information and the enemy book show the units that
// an item is for or that fight well against an enemy. Its icons are its own table, apart from the
// cards' unit icons.
#pragma once
#include <optional>
#include <string>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
}

namespace cb {

class UnitIconComponent : public engine::Component {
public:
    engine::Ref<engine::Button> _unitButton;  // its image shows the icon
    FIELDS(_unitButton)

    void Initialize(EUnitType unitType);
    void UpdateUI();
    // "Sprites/UI/Icons/Unit/" and the type's name, for the thirteen units that have an icon.
    static std::optional<std::string> IconPath(EUnitType unitType);

private:
    void Refresh();

    std::optional<EUnitType> _unitType;  // none until a unit is given
};

}  // namespace cb
