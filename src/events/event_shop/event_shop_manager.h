// The shared exchange shop of the live events, one tab per event.
#pragma once
#include <string_view>
#include <vector>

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

    // Works out which events have a running shop tab with items; the shop screen asks first.
    void RefreshAvailableTabs() { UNBUILT("event shop"); }
    // The events whose shop tab can be entered now, in tab order.
    std::vector<EEventType> GetAvailableTabs() const {
        UNBUILT("event shop");
        return {};
    }
    // One of the tabs on offer is marked new.
    bool HasNewEventShopTabs() const {
        UNBUILT("event shop");
        return false;
    }
};

}  // namespace cb
