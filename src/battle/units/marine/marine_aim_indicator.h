// The pooled arrow that shows where the hero aims in the 360-degree mode, with a line while the
// player is aiming.
#pragma once
#include "core/managers/pooled_object.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"

namespace cb {

class MarineAimIndicator : public PooledObject<MarineAimIndicator> {
public:
    engine::Ref<engine::Node> _arrowObject;
    engine::Ref<engine::Node> _lineObject;
    FIELDS(_arrowObject, _lineObject)

    void OnSpawn() override;
    void OnDespawn() override;
    // Rotation in degrees about the view axis.
    void UpdateState(engine::Vec2 position, float rotationDegrees, bool isInputActive);
};

}  // namespace cb
