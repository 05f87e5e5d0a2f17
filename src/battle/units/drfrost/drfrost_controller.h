// The DrFrost unit. Only what other units call is declared so far.
#pragma once
#include "battle/units/unit_controller.h"
#include "core/managers/unbuilt.h"

namespace cb {

class DrFrostController : public UnitController {
public:
    // A small blizzard at the position, from the DrFrost's own template and stats.
    void CreateMiniBlizzard(engine::Vec2) { UNBUILT("DrFrost"); }
};

}  // namespace cb
