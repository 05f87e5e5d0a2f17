// Where an item's "how to get it" row leads: the screen of the route, opened on the way there. The
// lobby's route manager implements it; look it up with `Managers::FindAs<AcquisitionRoutes>()`.
#pragma once
#include <cstdint>

#include "engine/tasks/task.h"

namespace cb {

enum class EAcquisitionRouteType : int32_t;

class AcquisitionRoutes {
public:
    virtual engine::Task<> ExecuteAcquisitionRoute(EAcquisitionRouteType routeType) = 0;

protected:
    ~AcquisitionRoutes() = default;
};

}  // namespace cb
