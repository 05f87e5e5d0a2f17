// The half-anniversary event: its server record, kill rewards and lobby button.
#pragma once
#include <string>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"

namespace cb {

class HalfAnniversaryManager : public BaseManager {
public:
    bool IsEventActive() const {
        UNBUILT("half anniversary");
        return false;
    }
    // The event's server data is present and active, not expired, and its stage is cleared.
    bool IsLobbyButtonVisible() const {
        UNBUILT("half anniversary");
        return false;
    }
    // Fetches the event's data from the server; completes with success.
    engine::Task<bool> RefreshFromServerAsync() {
        UNBUILT("half anniversary");
        co_return false;
    }
    // Grants the event shop product that the store sold.
    void OnIapPurchased(const std::string& /*productId*/) { UNBUILT("half anniversary"); }

    engine::Signal<> OnProgressChanged;
};

}  // namespace cb
