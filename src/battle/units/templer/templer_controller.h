// The Templer unit. Only what other units call is declared so far.
#pragma once
#include "battle/units/unit_controller.h"
#include "core/managers/unbuilt.h"

namespace cb {

class TemplerController : public UnitController {
public:
    // A mini storm at the position when an enemy of the Templer's side stands near it.
    void CreateMiniStormAtPosition(engine::Vec2) { UNBUILT("Templer"); }
};

}  // namespace cb
