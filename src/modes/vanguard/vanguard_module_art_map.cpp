/*
 * Looks a duel module up in a fixed table of art ids: 2 gives 18, an unlisted 5 stays 5.
 */
#include "modes/vanguard/vanguard_module_art_map.h"

#include <map>

namespace cb {

namespace {

const std::map<int32_t, int32_t> kArkIconByModule = {{1, 1}, {2, 18}, {3, 35}, {4, 16}};

}  // namespace

int32_t VanguardModuleArtMap::GetArkIconId(int32_t moduleId) {
    const auto found = kArkIconByModule.find(moduleId);
    return found != kArkIconByModule.end() ? found->second : moduleId;
}

}  // namespace cb
