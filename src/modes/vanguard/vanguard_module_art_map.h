// Which Ark module art a duel-mode module is drawn with. Only what the shared popups call is
// declared so far.
#pragma once
#include <cstdint>

namespace cb {

struct VanguardModuleDataSO {
    int32_t moduleId = 0;
};

class VanguardModuleArtMap {
public:
    static int32_t GetArkIconId(int32_t moduleId);
};

}  // namespace cb
