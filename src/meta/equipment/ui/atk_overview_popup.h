// The attack overview, opened from the equipment screen: the player's base attack, then one line
// for every unit and every race that the worn items' bonus lines strengthen.
#pragma once
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace cb {

class DamageCalculationManager;
class EquipmentManager;
class SimpleStatItem;

class AtkOverviewPopup : public UIBase {
public:
    engine::Ref<engine::Button> _backgroundButton, _closeButton;
    engine::Ref<engine::Node> _statContentParent, _statItemTemplate;
    FIELDS(_backgroundButton, _closeButton, _statContentParent, _statItemTemplate)

    void ClosePanel();
    void RefreshStatInfo() {}
    void Closed(const UIParams& params) override;
    // The unit and race lines, for tests and scripts.
    size_t StatLineCount() const { return _statItems.size(); }

private:
    void OnCreate() override;
    void OnDestroy() override;
    SimpleStatItem* AddLine(const std::string& name, const std::string& value);
    void DestroyLines();

    std::vector<engine::Ref<SimpleStatItem>> _statItems;
    engine::Ref<DamageCalculationManager> _damageCalculationManager;
    engine::Ref<EquipmentManager> _equipmentManager;
};

}  // namespace cb
