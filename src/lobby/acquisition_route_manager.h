// Takes the player to the content where an item can be obtained. Only what the item detail popup
// calls is declared so far.
#pragma once
#include "core/managers/base_manager.h"
#include "engine/tasks/task.h"

namespace cb {

enum class EAcquisitionRouteType : int32_t;

class AcquisitionRouteManager : public BaseManager {
public:
    engine::Task<> ExecuteAcquisitionRoute(EAcquisitionRouteType routeType);
};

}  // namespace cb
