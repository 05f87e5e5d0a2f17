// A duel-mode season module's row, and which Ark module art it is drawn with: the shared reward
// popups and the pass cells show a duel module as an Ark one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/records/fields.h"
#include "modes/ark/ark_tables.h"

namespace cb {

struct VanguardModuleDataSO {
    int32_t moduleId = 0;
    std::string moduleName;         // a text key
    std::string moduleDescription;  // a text key
    EModuleType moduleType = EModuleType::None;
    std::vector<float> effectValues;
    int32_t weight = 0;
    FIELDS(moduleId, moduleName, moduleDescription, moduleType, effectValues, weight)
};

class VanguardModuleArtMap {
public:
    // The Ark module art's id for a duel module; the id itself when the map has none.
    static int32_t GetArkIconId(int32_t moduleId);
};

}  // namespace cb
