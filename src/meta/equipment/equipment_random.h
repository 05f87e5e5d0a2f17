// The random draws of equipment (new lines, effect rolls, refinement), behind one small source so
// that tests can script them in the order the rules draw them.
#pragma once
#include <cstdint>

namespace cb {

class EquipmentRandomSource {
public:
    virtual ~EquipmentRandomSource() = default;
    // A uniform integer in 0 .. bound - 1 (0 for a bound below 1).
    virtual int32_t Below(int32_t bound);
    // A uniform float in [0, 1].
    virtual float Value();
    // A uniform float between the two, both included.
    virtual float Range(float min, float max);
};

}  // namespace cb
