/*
 * Answers any row id with null once past the UNBUILT marker.
 */
#include "meta/chips/chip_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

const ChipEffectDataSO* ChipManager::GetChipEffectData(int32_t) const {
    UNBUILT("chips");
    return nullptr;
}

}  // namespace cb
