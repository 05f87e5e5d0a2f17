// The half-anniversary event: its server record, kill rewards and lobby button.
#pragma once
#include <string>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"

namespace cb {

class HalfAnniversaryManager : public BaseManager {
public:
    bool IsEventActive() const {
        UNBUILT("half anniversary");
        return false;
    }
    // Grants the event shop product that the store sold.
    void OnIapPurchased(const std::string& /*productId*/) { UNBUILT("half anniversary"); }
};

}  // namespace cb
