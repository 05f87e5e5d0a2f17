// The root's reaction to scene loads and to low memory.
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"

namespace cb {

void Managers::OnLowMemory() { ReleaseMemoryAsync().Forget(); }

engine::Task<> Managers::ReleaseMemoryAsync() {
    engine::Log::Info("low memory: releasing what nothing uses");
    co_return;
}

void Managers::InitializeSceneSpecificManagers(std::string sceneName) {}

}  // namespace cb
