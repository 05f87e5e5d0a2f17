#include "modes/ark/ark_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

bool ArkManager::IsArkMode() const {
    UNBUILT("ark");
    return false;
}

int32_t ArkManager::GetCurrency(ECurrencyType type) const {
    UNBUILT("ark");
    return 0;
}

bool ArkManager::IsArkAdRemovalActive() const {
    UNBUILT("ark");
    return false;
}

void ArkManager::EnterArkMode() { UNBUILT("ark"); }

void ArkManager::ExitArkMode() { UNBUILT("ark"); }

engine::Task<> ArkManager::StartArkGame(int32_t stageId) {
    UNBUILT("ark");
    return engine::Task<>::Completed();
}

}  // namespace cb
