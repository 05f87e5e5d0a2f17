// The duel mode's season modules as the pass rewards see them. Only what the passes call is
// declared so far.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/tasks/task.h"

namespace cb {

struct VanguardModuleDataSO;

class VanguardModuleService {
public:
    // The module row of that id; none for an id the table does not hold.
    const VanguardModuleDataSO* GetModuleData(int32_t moduleId) const;
    // Adds one module to the player's duel modules.
    engine::Task<> AddModuleAsync(int32_t moduleId);
    // The effect values of the first module row of that type that has any.
    std::optional<std::vector<float>> GetFirstEffectValues(int32_t moduleType) const;
};

}  // namespace cb
