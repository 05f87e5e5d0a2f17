// The desktop store put in the outside world for a fixture, which keeps the store to price products
// and answer orders; the fixture resets the outside world when it ends.
#pragma once
#include <memory>

#include "engine/device/outside_world.h"
#include "engine/device/store_client.h"

namespace cb::testing {

inline engine::DesktopStoreClient* UseDesktopStore() {
    auto owned = std::make_unique<engine::DesktopStoreClient>();
    engine::DesktopStoreClient* store = owned.get();
    engine::OutsideWorld::SetStore(std::move(owned));
    return store;
}

}  // namespace cb::testing
