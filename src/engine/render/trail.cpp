/*
 * Keeps a history of timed positions, oldest first, and turns it into a line whose width and
 * colour follow each point's age. An update drops expired points from the front, may append one,
 * and records the moving head apart from them; writing joins the two for the polyline. Ages count
 * from the last update's time, so without further updates the fading stands still.
 */
#include "engine/render/trail.h"

#include <algorithm>

#include "engine/render/draw_list.h"
#include "engine/render/polyline.h"

namespace engine {

void Trail::SetStyle(const TrailStyle& style) {
    style_ = style;
    style_.maxPoints = std::max(2, style_.maxPoints);
    // One spare place, since Update appends before it drops the oldest.
    points_.reserve(static_cast<size_t>(style_.maxPoints) + 1);
}

void Trail::Clear() {
    points_.clear();
    hasHead_ = false;
}

void Trail::Update(Vec2 position, float now) {
    now_ = now;
    // Points older than the trail's time go from the tail.
    auto expired = std::find_if(points_.begin(), points_.end(),
                                [&](const Point& p) { return now - p.time <= style_.time; });
    points_.erase(points_.begin(), expired);
    if (!emitting_) {
        // The line then ends at the last kept point.
        hasHead_ = false;
        return;
    }

    // A point stays each time the head has come far enough from the last one; between those
    // the line still runs on to where the head is now.
    if (points_.empty() || Vec2::Distance(points_.back().position, position) >= style_.minVertexDistance) {
        points_.push_back({position, now});
        if (points_.size() > static_cast<size_t>(style_.maxPoints)) points_.erase(points_.begin());
    }
    head_ = position;
    hasHead_ = true;
}

void Trail::Write(DrawList& list, const TextureRegion& region, SortKey key) const {
    thread_local std::vector<Vec2> positions;
    thread_local std::vector<float> widths;
    thread_local std::vector<Color> colors;
    positions.clear(), widths.clear(), colors.clear();
    thread_local std::vector<Point> all;
    all.assign(points_.begin(), points_.end());
    // A head still on the last kept point is left out, as it would add a segment of no length.
    if (hasHead_ && (all.empty() || all.back().position != head_)) all.push_back({head_, now_});
    if (all.size() < 2) return;
    Vec2 lo = all.front().position, hi = lo;
    float widest = std::max(style_.startWidth, style_.endWidth);
    for (const Point& p : all) {
        // With a time of 0.5, a point 0.25 old has age 0.5, so widths 0.2 to 0 give 0.1.
        float age = style_.time > 0 ? std::clamp((now_ - p.time) / style_.time, 0.f, 1.f) : 0;
        positions.push_back(p.position);
        widths.push_back(style_.startWidth + (style_.endWidth - style_.startWidth) * age);
        colors.push_back(style_.colors.Evaluate(age) * style_.color);
        lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y)};
        hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y)};
    }
    if (!list.IsVisible(Rect::FromMinMax(lo, hi).Expanded(widest))) return;
    LineStyle line;
    line.region = region;
    line.blend = style_.blend;
    line.key = key;
    Polyline::Write(list, positions, {}, line, widths, colors);
}

}  // namespace engine
