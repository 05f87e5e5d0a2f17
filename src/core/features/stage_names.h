// What the profile asks of the stages: the name key of a stage, loaded with its table row. The
// stage manager implements it; look it up with `FeatureRef<StageNames>::Find()`.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/tasks/task.h"

namespace cb {

class StageNames {
public:
    // Nothing when the stage has no row.
    virtual engine::Task<std::optional<std::string>> LoadStageNameAsync(int32_t stageId) = 0;

protected:
    ~StageNames() = default;
};

}  // namespace cb
