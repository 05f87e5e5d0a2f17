// A fading ribbon behind something that moves: it drops a point each time the head has moved far
// enough, lets points go after a set time, and draws them as a line that narrows and fades from
// head to tail. Time comes from the caller, so it follows the game's clock.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/render/color_gradient.h"
#include "engine/render/draw_types.h"

namespace engine {

class DrawList;

struct TrailStyle {
    float time = 0.5f;               // seconds a point lasts
    float minVertexDistance = 0.1f;  // world units the head moves before a new point
    float startWidth = 0.2f;         // at the head
    float endWidth = 0;              // at the tail
    ColorGradient colors;            // head (0) to tail (1)
    Color color = Color::White();
    int maxPoints = 64;
    TextureRegion region;
    BlendMode blend = BlendMode::Alpha;
    SortKey key;
};

class Trail {
public:
    void SetStyle(const TrailStyle& style);
    const TrailStyle& Style() const { return style_; }

    // The head is now at position (world units) at time now (seconds, the caller's clock).
    void Update(Vec2 position, float now);
    // While not emitting the head drops no points; those there still age out.
    void SetEmitting(bool emitting) { emitting_ = emitting; }
    bool IsEmitting() const { return emitting_; }
    void Clear();
    // Points that have stayed, oldest first (the line runs on from the last to the head).
    size_t PointCount() const { return points_.size(); }
    Vec2 PointAt(size_t i) const { return points_[i].position; }
    // Adds the ribbon in world units, with the style's texture and key or the ones given.
    void Write(DrawList& list) const { Write(list, style_.region, style_.key); }
    void Write(DrawList& list, const TextureRegion& region, SortKey key) const;

private:
    struct Point {
        Vec2 position;
        float time = 0;
    };
    TrailStyle style_;
    std::vector<Point> points_;  // oldest first
    Vec2 head_;
    bool hasHead_ = false;
    float now_ = 0;
    bool emitting_ = true;
};

}  // namespace engine
