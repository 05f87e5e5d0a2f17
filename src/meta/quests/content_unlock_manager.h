// The gate that decides which content is open, and the bonuses of the unlocked profile frames.
// Only what the battle reads is declared so far.
#pragma once
#include <cstdint>

#include "core/data/profile_catalogue.h"
#include "core/managers/base_manager.h"

namespace cb {

class ContentUnlockManager : public BaseManager {
public:
    float GetOwnedFrameParameterTotal(EFrameParameter parameter) const;
};

}  // namespace cb
