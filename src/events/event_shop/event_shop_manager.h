// The shared exchange shop of the live events, one tab per event.
#pragma once
#include <string_view>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"
#include "engine/records/fields.h"
#include "events/schedule/event_type.h"

namespace cb {

// One row of the exchange shop.
struct EventShopDataSO {
    bool isActive = false;
    EEventType eventType{};
    FIELDS(isActive, eventType)
};

class EventShopManager : public BaseManager {
public:
    static constexpr std::string_view kEventShopFolder = "ScriptableObjects/EventShopData";

    // One of the tabs on offer is marked new.
    bool HasNewEventShopTabs() const {
        UNBUILT("event shop");
        return false;
    }
    // The lobby's event button tells each change of an event's running state once.
    void OnEventActivationChanged(EEventType /*eventType*/, bool /*isActive*/) { UNBUILT("event shop"); }
};

}  // namespace cb
