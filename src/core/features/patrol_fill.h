// How full the idle patrol is: what the local notifications ask to say when it will be full. The
// patrol's manager implements it; look it up with `Managers::FindAs<PatrolFill>()`.
#pragma once
#include <cstdint>

#include "engine/values/time_span.h"

namespace cb {

class PatrolFill {
public:
    // Server time now minus the check time, within 0 .. the cap.
    virtual engine::TimeSpan GetAccumulatedTime() const = 0;
    virtual int32_t MaxAccumulationHours() const = 0;

protected:
    ~PatrolFill() = default;
};

}  // namespace cb
