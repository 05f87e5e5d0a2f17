// One chip in full, inside the chip detail and description popups: name, slot type, rarity,
// picture, effect, the units it is for, its lock toggle and up to a few action buttons.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_forward.h"
#include "ui/widgets/action_button.h"

namespace cb {

class Chip;
class RarityLabelComponent;

class ChipInfoDisplay : public engine::Component {
public:
    using Action = std::pair<std::string, ActionCallback>;

    engine::Ref<engine::UiText> _chipNameText, _chipEquipmentTypeText, _chipEffectText;
    engine::Ref<engine::UiImage> _chipIcon, _chipBackground;
    engine::Ref<RarityLabelComponent> _chipRarityLabel;
    engine::Ref<engine::Node> _unitCardBox, _unitContainer;
    std::string _unitIconPrefab = "ChipUnitIcon";
    std::vector<engine::Ref<engine::Button>> _actionButtonViews;
    engine::Ref<engine::Toggle> _lockToggle;
    FIELDS(_chipNameText, _chipEquipmentTypeText, _chipEffectText, _chipIcon, _chipBackground,
           _chipRarityLabel, _unitCardBox, _unitContainer, _unitIconPrefab, _actionButtonViews, _lockToggle)

    void SetChip(std::shared_ptr<Chip> chip, const std::vector<Action>& actions);
    void SetLockToggleVisible(bool visible);
    // Names the shown chip after the owner it is worn by, where its slot type would stand: a duel
    // unit's own chip has no slot type of its own.
    void ShowOwnerName(const std::string& owner);
    engine::RectTransform* GetFirstActionButtonTransform() const;
    const std::shared_ptr<Chip>& CurrentChip() const { return _currentChip; }
    // The lock flag is set on this chip (the live stack) rather than the one shown, when given.
    std::function<std::shared_ptr<Chip>(const std::shared_ptr<Chip>&)> lockTarget;

private:
    void OnDestroy() override;
    void OnLockToggled(bool locked);
    void BindActionButtons();
    void ShowNoChip();
    void ShowChipFace();
    void ShowUnits();
    void ShowActions(const std::vector<Action>& actions);

    std::shared_ptr<Chip> _currentChip;
    std::vector<ActionButton> _actionButtons;
    std::vector<engine::Ref<engine::Node>> _unitIcons;
};

}  // namespace cb
