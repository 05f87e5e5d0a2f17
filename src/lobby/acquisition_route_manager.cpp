/*
 * Marks acquisition routes as unbuilt and returns a completed task, so there is nothing to wait
 * for.
 */
#include "lobby/acquisition_route_manager.h"

#include "core/managers/unbuilt.h"
#include "player/tables/currency_tables.h"

namespace cb {

engine::Task<> AcquisitionRouteManager::ExecuteAcquisitionRoute(EAcquisitionRouteType) {
    UNBUILT("acquisition routes");
    return engine::Task<>::Completed();
}

}  // namespace cb
