// The newbie packages: the beginner's offers and whether the player bought them all.
#pragma once
#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"

namespace cb {

class NewbiePackageManager : public BaseManager {
public:
    bool IsAllPackagesPurchased() const {
        UNBUILT("newbie packages");
        return true;
    }
};

}  // namespace cb
