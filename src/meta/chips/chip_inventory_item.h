// The chip tile of inventories and reward lists. Only what the shared popups call is declared so far.
#pragma once
#include <memory>

#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"

namespace cb {

class Chip;

class ChipInventoryItem : public engine::Component {
public:
    engine::Signal<ChipInventoryItem*> OnChipClicked;

    void Initialize(std::shared_ptr<Chip> chip, bool isInInventory, bool useUnitPicto);
    void SetSpecialBoxEffect(bool show);
    void SetDoubleRewardDisplay(bool show);
    // Completes once the double-reward icon has bounced.
    engine::Task<> PlayDoubleIconBounceAsync();
    void UpdateQuantityDisplay(int quantity);
    const std::shared_ptr<Chip>& GetChip() const { return _chip; }

private:
    std::shared_ptr<Chip> _chip;
};

}  // namespace cb
