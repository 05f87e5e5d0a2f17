/*
 * Sways a row of UI segments by a sine wave. Start records where each segment rests and how it is
 * turned, and Update places it anew from that record on every call, so errors do not add up.
 */
#include "ui/animation/ui_snake_movement.h"

#include <cmath>

#include "engine/app/time.h"
#include "engine/math/angles.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/rect_transform.h"

namespace cb {

REGISTER_COMPONENT(UISnakeMovement, "head", "bodies");

engine::Vec2 UISnakeMovement::SwayedPosition(engine::Vec2 start, float rotationDegrees, float amplitude,
                                             float speed, float frequency, int index, float seconds) {
    // Each index lags by `frequency` radians. With amplitude 70, frequency 1 and time 0, index 1
    // gets 70 * sin(-1), about -58.9; at rotation 0 that raises y by 58.9.
    const float offset = amplitude * std::sin(seconds * speed - frequency * static_cast<float>(index));
    const float r = rotationDegrees * engine::kRadiansPerDegree;
    return {start.x + std::sin(r) * offset, start.y - std::cos(r) * offset};
}

// The segments are placed by their rectangles, so the sway moves their anchored positions.
void UISnakeMovement::Start() {
    _startTime = static_cast<float>(engine::Time::GameTime());
    auto record = [this](engine::RectTransform* segment) {
        if (segment)
            _initial[segment] = {segment->AnchoredPosition(),
                                 segment->GetNode()->LocalRotation() / engine::kRadiansPerDegree};
    };
    record(head.Get());
    for (auto& body : bodies) record(body.Get());
}

void UISnakeMovement::Update() {
    if (!head) return;
    const float t = static_cast<float>(engine::Time::GameTime()) - _startTime;
    auto sway = [&](engine::RectTransform* segment, int index) {
        auto found = segment ? _initial.find(segment) : _initial.end();
        // Segments added after Start have no recorded rest place and are left alone.
        if (found == _initial.end()) return;
        segment->SetAnchoredPosition(SwayedPosition(found->second.position, found->second.rotationDegrees,
                                                    waveAmplitude, waveSpeed, waveFrequency, index, t));
    };
    sway(head.Get(), 0);
    // The head is index 0, so bodies count from 1; an empty slot still uses up its index.
    for (size_t i = 0; i < bodies.size(); ++i) sway(bodies[i].Get(), static_cast<int>(i) + 1);
}

}  // namespace cb
