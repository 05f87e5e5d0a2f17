#include "modes/vanguard/vanguard_module_art_map.h"

#include "core/managers/unbuilt.h"

namespace cb {

int32_t VanguardModuleArtMap::GetArkIconId(int32_t moduleId) {
    UNBUILT("vanguard modules");
    return moduleId;
}

}  // namespace cb
