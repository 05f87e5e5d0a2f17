// The punch-king weekly boss challenge. Only what the battle calls is declared so far.
#pragma once
#include "core/managers/base_manager.h"

namespace cb {

class PunchKingDungeonManager : public BaseManager {
public:
    void CheckEnrageCondition();
};

}  // namespace cb
