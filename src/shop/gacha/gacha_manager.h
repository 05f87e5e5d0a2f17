// The chip gacha's manager. Only what the relic screens read is declared so far: its own copy of
// the relic chances, built from the relic tables at its start.
#pragma once
#include <vector>

#include "core/managers/base_manager.h"
#include "meta/relics/relic_types.h"

namespace cb {

class GachaManager : public BaseManager {
public:
    std::vector<RelicGachaProbabilityEntry> GetRelicGachaProbabilities() const;
};

}  // namespace cb
