// The three treasure boxes of each stage and their claims.
#pragma once
#include "core/managers/base_manager.h"

namespace cb {

// UNBUILT("TreasureBoxManager"): declared for its look-ups; not created until its feature is built.
class TreasureBoxManager : public BaseManager {};

}  // namespace cb
