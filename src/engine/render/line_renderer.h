// Draws a line through points on its node (in its local units, or in the world's), with the
// width, colours, loop and texture mode of a LineStyle. Its texture is a sprite by path, or a
// region the owner painted (a dash pattern).
#pragma once
#include <span>
#include <string>
#include <vector>

#include "engine/records/fields.h"
#include "engine/render/drawable.h"
#include "engine/render/polyline.h"
#include "engine/render/sprite_source.h"

namespace engine {

class LineRenderer : public Drawable {
public:
    std::vector<Vec2> points;
    bool useWorldSpace = false;
    LineStyle style;     // its key is the drawable's; its region comes from sprite when set
    std::string sprite;  // empty: style.region as given (none: plain colour)

    void SetPositions(std::span<const Vec2> positions) { points.assign(positions.begin(), positions.end()); }
    size_t PointCount() const { return points.size(); }

    FIELDS(sortingLayer, order, useWorldSpace, sprite)

private:
    void Submit(DrawList& list) override;

    SpriteSource source_;
};

}  // namespace engine
