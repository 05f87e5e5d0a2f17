// The LuckyCapsule ticket packages, counted in the event's record.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/object/ref.h"
#include "events/kit/event_service_hosts.h"

namespace cb {

class LuckyCapsuleManager;

// A ticket package; one taken through the store has the store's product id.
using LuckyCapsulePackageDataSO = TicketPackageRow;

class LuckyCapsuleShopService : public EventTicketShopService<LuckyCapsuleManager> {
public:
    static constexpr const char* PackageResourcePath = "ScriptableObjects/LuckyCapsulePackageData";

    void Initialize(LuckyCapsuleManager* manager, std::function<bool()> isEventActive);
};

}  // namespace cb
