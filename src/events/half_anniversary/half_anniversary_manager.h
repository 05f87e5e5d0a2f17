// The half-anniversary event: its server record, kill rewards and lobby button.
#pragma once
#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"

namespace cb {

class HalfAnniversaryManager : public BaseManager {
public:
    bool IsEventActive() const {
        UNBUILT("half anniversary");
        return false;
    }
};

}  // namespace cb
