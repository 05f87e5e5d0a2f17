#include "meta/chips/chip_slot_widgets.h"

#include "core/managers/unbuilt.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(ChipSlotIndicator);
REGISTER_COMPONENT(ChipSlotDisplay);

void ChipSlotIndicator::SetState(EChipSlotState, std::shared_ptr<Chip>) { UNBUILT("chips"); }
void ChipSlotDisplay::SetState(EChipSlotState, std::shared_ptr<Chip>) { UNBUILT("chips"); }

}  // namespace cb
