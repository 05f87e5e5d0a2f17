#include "modes/vanguard/vanguard_module_service.h"

#include "core/managers/unbuilt.h"

namespace cb {

const VanguardModuleDataSO* VanguardModuleService::GetModuleData(int32_t) const {
    UNBUILT("vanguard");
    return nullptr;
}

engine::Task<> VanguardModuleService::AddModuleAsync(int32_t) {
    UNBUILT("vanguard");
    co_return;
}

std::optional<std::vector<float>> VanguardModuleService::GetFirstEffectValues(int32_t) const {
    UNBUILT("vanguard");
    return std::nullopt;
}

}  // namespace cb
