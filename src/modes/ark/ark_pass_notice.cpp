// What the battle passes tell the Ark mode of its pass.
#include "core/managers/unbuilt.h"
#include "modes/ark/ark_manager.h"

namespace cb {

void ArkManager::NotifyPaidArkPassUnlocked() { UNBUILT("ark"); }

}  // namespace cb
