#include "modes/vanguard/vanguard_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

std::vector<int32_t> VanguardManager::GetMatchStageIds() {
    UNBUILT("vanguard");
    return {};
}

std::vector<std::pair<ECurrencyType, int32_t>> VanguardManager::PreviewMatchClearRewards() const {
    UNBUILT("vanguard");
    return {};
}

engine::Task<> VanguardManager::TryEnterVanguardLobbyAsync() {
    UNBUILT("vanguard");
    return engine::Task<>::Completed();
}

}  // namespace cb
