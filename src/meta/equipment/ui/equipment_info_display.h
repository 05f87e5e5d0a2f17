// The info card of one item: name, slot type, tier, picture, attack and the slot's enhancement
// level, its bonus lines from Epic up, stars, special effect, action buttons and the lock toggle
// through which the player locks or unlocks the item. The equipment screen's comparison panel shows
// two: the worn item and the one tapped in the inventory.
#pragma once
#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "meta/equipment/ui/equipment_screens.h"

namespace engine {
class Button;
class Node;
class Toggle;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class Equipment;
class StarRatingComponent;

// One bonus line of an info card or detail popup.
class StatRowView : public engine::Component {
public:
    engine::Ref<engine::UiText> nameText, valueText;
    FIELDS(nameText, valueText)
};

class EquipmentInfoDisplay : public engine::Component {
public:
    // The empty look's name: the text of kEmptyNameKey, these words where the language has none.
    static constexpr std::string_view kEmptyName = "장비 없음";
    static constexpr std::string_view kEmptyNameKey = "equipment_none_worn";
    // The empty look's picture: the slot's own, greyed.
    static constexpr engine::Color kEmptyIconGrey{0.5f, 0.5f, 0.5f, 1};

    engine::Ref<engine::UiText> _equipmentNameText, _equipmentTypeText, _equipmentTierText;
    engine::Ref<engine::UiImage> _equipmentIcon, _equipmentBackground;
    engine::Ref<engine::Toggle> _lockToggle;
    engine::Ref<StarRatingComponent> _starRating;
    std::vector<engine::Ref<engine::UiText>> _baseStatTexts;
    engine::Ref<engine::Node> _bonusStatsPanelRoot;
    std::vector<engine::Ref<StatRowView>> _bonusStatRows;
    engine::Ref<engine::Node> _effectBoxRoot;
    engine::Ref<engine::UiText> _effectText;
    std::vector<engine::Ref<engine::Node>> _layoutRebuildOrder;
    std::vector<engine::Ref<engine::Button>> _actionButtons;
    FIELDS(_equipmentNameText, _equipmentTypeText, _equipmentTierText, _equipmentIcon, _equipmentBackground,
           _lockToggle, _starRating, _baseStatTexts, _bonusStatsPanelRoot, _bonusStatRows, _effectBoxRoot,
           _effectText, _layoutRebuildOrder, _actionButtons)

    void SetEquipment(std::shared_ptr<Equipment> equipment, const EquipmentScreens::Labelled& actions);
    void SetEquipment(std::shared_ptr<Equipment> equipment) { SetEquipment(std::move(equipment), {}); }
    void SetEmpty();
    engine::Node* GetFirstActionButtonTransform() const;
    const std::shared_ptr<Equipment>& CurrentEquipment() const { return _currentEquipment; }

    // Fills the bonus lines of an item into rows; whether any row was filled. Shared with the
    // detail popup.
    static bool FillBonusRows(const Equipment& equipment, const std::vector<engine::Ref<StatRowView>>& rows);
    // The item's special effect into the text, the box shown only when the item has one.
    static void ShowEffect(const Equipment& equipment, engine::Node* box, engine::UiText* text);
    static void RebuildLayouts(const std::vector<engine::Ref<engine::Node>>& roots, engine::Node* self,
                               engine::UiText* effectText);

private:
    void OnDestroy() override;
    void OnLockToggled(bool locked);
    void ShowEmptySlot(const Equipment& placeholder);
    void ShowNamePictureAndLock(const Equipment& item);
    void ShowStats(const Equipment& item);
    void WireLockAndActions(const EquipmentScreens::Labelled& actions);

    std::shared_ptr<Equipment> _currentEquipment;
};

}  // namespace cb
