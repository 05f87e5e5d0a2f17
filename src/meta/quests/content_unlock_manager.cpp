#include "meta/quests/content_unlock_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

float ContentUnlockManager::GetOwnedFrameParameterTotal(EFrameParameter) const {
    UNBUILT("content unlocks");
    return 0;
}

}  // namespace cb
