// The chip sockets of an equipment slot: the small indicator beside a slot and the larger display of
// the detail popups. Only what other features call is declared so far.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/scene/component.h"
#include "engine/values/enum_names.h"

namespace cb {

class Chip;

CB_ENUM(EChipSlotState, int32_t, Empty = 0, Equipped = 1, CantUnequip = 3, Unlockable = 4)

class ChipSlotIndicator : public engine::Component {
public:
    void SetState(EChipSlotState state, std::shared_ptr<Chip> chip);
};

class ChipSlotDisplay : public engine::Component {
public:
    void SetState(EChipSlotState state, std::shared_ptr<Chip> chip);
};

}  // namespace cb
