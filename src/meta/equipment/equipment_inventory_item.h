// The equipment tile of inventories and reward lists. Only what the shared popups call is declared
// so far.
#pragma once
#include <memory>

#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"

namespace cb {

class Equipment;

class EquipmentInventoryItem : public engine::Component {
public:
    engine::Signal<std::shared_ptr<Equipment>> OnItemClicked;

    void Initialize(std::shared_ptr<Equipment> equipment, bool showRedDot);
    void SetSpecialBoxEffect(bool show);
    void SetDoubleRewardDisplay(bool show);
    // Completes once the double-reward icon has bounced.
    engine::Task<> PlayDoubleIconBounceAsync();
    void UpdateQuantityDisplay(int quantity);
    const std::shared_ptr<Equipment>& GetEquipment() const { return _equipment; }

private:
    std::shared_ptr<Equipment> _equipment;
};

}  // namespace cb
