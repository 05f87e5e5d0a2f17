#include "shop/gacha/gacha_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

std::vector<RelicGachaProbabilityEntry> GachaManager::GetRelicGachaProbabilities() const {
    UNBUILT("chip gacha");
    return {};
}

}  // namespace cb
