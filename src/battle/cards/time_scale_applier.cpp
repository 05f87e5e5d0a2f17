/*
 * Drives the engine-wide time scale from one component: enabling saves the current scale and sets
 * the target, each update corrects a changed scale when guarding, and disabling writes the saved
 * scale back unless told not to.
 */
#include "battle/cards/time_scale_applier.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(TimeScaleApplier);

bool TimeScaleApplier::Differs(float a, float b) {
    // The bound grows with the values: 1 against 1.5 allows 0.0000015. The tiny floor makes two
    // zero scales equal, since 0 >= 0 would count as a difference.
    const float tolerance = std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                                     8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(a - b) >= tolerance;
}

void TimeScaleApplier::Configure(float targetScale, bool guard) {
    guardExternalChanges = guard;
    target = std::max(targetScale, 0.0f);
    engine::Time::SetScale(target);
}

void TimeScaleApplier::ApplyNow() { engine::Time::SetScale(target); }

void TimeScaleApplier::OnEnable() {
    _prevScale = engine::Time::Scale();
    _restoreOnDisable = true;
    engine::Time::SetScale(target);
    GetNode()->KeepAcrossScenes();
}

void TimeScaleApplier::Update() {
    if (guardExternalChanges && Differs(engine::Time::Scale(), target)) engine::Time::SetScale(target);
}

void TimeScaleApplier::OnDisable() {
    if (_restoreOnDisable) engine::Time::SetScale(_prevScale);
}

void TimeScaleApplier::RemoveAndRestore() {
    _restoreOnDisable = true;
    GetNode()->Destroy();
}

void TimeScaleApplier::RemoveKeepCurrent() {
    // Cleared before Destroy, because OnDisable reads it.
    _restoreOnDisable = false;
    GetNode()->Destroy();
}

}  // namespace cb
