#include "meta/quests/content_unlock_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

float ContentUnlockManager::GetOwnedFrameParameterTotal(EFrameParameter) const {
    UNBUILT("content unlocks");
    return 0;
}

EContentType ContentUnlockManager::GetContentTypeFromUnit(EUnitType unitType) {
    switch (unitType) {
        case EUnitType::Turret:
            return EContentType::Unit_Turret;
        case EUnitType::Archon:
            return EContentType::Unit_Archon;
        case EUnitType::DrFrost:
            return EContentType::Unit_DrFrost;
        case EUnitType::Marauder:
            return EContentType::Unit_Marauder;
        case EUnitType::Templer:
            return EContentType::Unit_Templer;
        case EUnitType::Dragoon:
            return EContentType::Unit_Dragoon;
        case EUnitType::Vessel:
            return EContentType::Unit_Vessel;
        case EUnitType::Carrier:
            return EContentType::Unit_Carrier;
        case EUnitType::Ninja:
            return EContentType::Unit_Ninja;
        case EUnitType::Thor:
            return EContentType::Unit_Thor;
        case EUnitType::AirMan:
            return EContentType::Unit_AirMan;
        default:
            return EContentType::None;
    }
}

}  // namespace cb
