// What the root asks of the battle's object pools when memory runs low: to give back what they hold
// in reserve. The pools' manager implements it; look it up with `Managers::FindAs<ReservePools>()`.
#pragma once
#include "engine/tasks/task.h"

namespace cb {

class ReservePools {
public:
    virtual engine::Task<> TrimAllPoolsAsync() = 0;

protected:
    ~ReservePools() = default;
};

}  // namespace cb
