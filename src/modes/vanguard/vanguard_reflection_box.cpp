#include "modes/vanguard/vanguard_reflection_box.h"

#include "core/managers/unbuilt.h"

namespace cb {

bool VanguardReflectionBox::TryGetFieldBounds(engine::Vec2, engine::Vec2&, engine::Vec2&) {
    UNBUILT("vanguard");
    return false;
}

engine::Signal<>& VanguardReflectionBox::BoundsChanged() {
    static engine::Signal<> changed;
    return changed;
}

}  // namespace cb
