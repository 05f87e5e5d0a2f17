#include "modes/ark/ark_module_icon_slot.h"

#include "core/managers/unbuilt.h"

namespace cb {

void ArkModuleIconSlot::Init(const ArkModuleDataSO*, bool) { UNBUILT("ark modules"); }
void ArkModuleIconSlot::InitWithArt(int32_t, bool) { UNBUILT("ark modules"); }

}  // namespace cb
