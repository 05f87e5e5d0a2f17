// Makes a decorative snake drawn from UI pieces sway: a wave that runs from the head down the
// body, each segment swinging across the way it faces.
#pragma once
#include <unordered_map>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class RectTransform;
}

namespace cb {

class UISnakeMovement : public engine::Component {
public:
    engine::Ref<engine::RectTransform> head;
    std::vector<engine::Ref<engine::RectTransform>> bodies;
    float waveSpeed = 5;
    float waveAmplitude = 70;
    float waveFrequency = 1;
    float baseRotation = 0;  // degrees, for a segment whose own turn is unknown
    FIELDS(head, bodies, waveSpeed, waveAmplitude, waveFrequency, baseRotation)

    // Where a segment sits at a time since the start: its start place moved across its facing.
    static engine::Vec2 SwayedPosition(engine::Vec2 start, float rotationDegrees, float amplitude,
                                       float speed, float frequency, int index, float seconds);

private:
    void Start() override;
    void Update() override;

    struct Rest {
        engine::Vec2 position;
        float rotationDegrees = 0;
    };
    std::unordered_map<const engine::RectTransform*, Rest> _initial;
    float _startTime = 0;
};

}  // namespace cb
