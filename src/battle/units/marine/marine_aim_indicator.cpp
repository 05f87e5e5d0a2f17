/*
 * Shows the arrow on spawn and keeps the line hidden until UpdateState, which also places and
 * turns the indicator, reports active input.
 */
#include "battle/units/marine/marine_aim_indicator.h"

#include "engine/math/angles.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(MarineAimIndicator, "_lineObject");

void MarineAimIndicator::OnSpawn() {
    if (_arrowObject) _arrowObject->SetActive(true);
    if (_lineObject) _lineObject->SetActive(false);
}

void MarineAimIndicator::OnDespawn() {
    if (_lineObject) _lineObject->SetActive(false);
}

void MarineAimIndicator::UpdateState(engine::Vec2 position, float rotationDegrees, bool isInputActive) {
    GetNode()->SetPosition(position);
    // The caller gives degrees, but the node takes radians.
    GetNode()->SetRotation(engine::RadiansOf(rotationDegrees));
    // The line is switched only when its state differs, which avoids repeated SetActive calls.
    if (_lineObject && _lineObject->ActiveSelf() != isInputActive) _lineObject->SetActive(isInputActive);
}

}  // namespace cb
