// The RevoruzeDazer event: a conveyor of rewards. Only what the lobby asks is declared so far.
#pragma once
#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"

namespace cb {

class RevoruzeDazerManager : public BaseManager {
public:
    bool IsEventActive() const {
        UNBUILT("RevoruzeDazer event");
        return false;
    }
    // No claim animation runs and the current slot is free and holds a valid reward.
    bool CanClaim() const {
        UNBUILT("RevoruzeDazer event");
        return false;
    }
};

}  // namespace cb
