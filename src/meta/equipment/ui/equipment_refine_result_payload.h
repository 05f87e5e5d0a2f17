// What one refinement run changed, as the refine result popup shows it.
#pragma once
#include <string>
#include <vector>

#include "meta/equipment/equipment.h"

namespace cb {

struct EquipmentRefineResultPayload {
    struct StatDelta {
        EquipmentBonusType TypeBefore = EquipmentBonusType::None;
        EquipmentBonusType TypeAfter = EquipmentBonusType::None;
        std::string NameBefore, NameAfter;
        float Before = 0, After = 0;
    };

    float PowerBefore = 0, PowerAfter = 0;
    std::vector<StatDelta> Stats;
    bool EffectChanged = false;
    std::string EffectBefore, EffectAfter;

    // Equal within a millionth of the larger magnitude, or within the smallest steps of a float.
    static bool Approximately(float a, float b);
};

}  // namespace cb
