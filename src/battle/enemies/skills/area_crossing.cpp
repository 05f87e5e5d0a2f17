/*
 * Solves for where a straight flight first comes within a distance of a point, once for the target
 * and once for the area, and reports places only if the area is reached no later than the target.
 */
#include "battle/enemies/skills/area_crossing.h"

#include <cmath>
#include <optional>

namespace cb {
namespace {

// The first share of the flight (0 at `from`, 1 at `from + flight`) at which it is within `reach` of
// `centre`, or none.
std::optional<float> FirstWithin(engine::Vec2 from, engine::Vec2 flight, engine::Vec2 centre, float reach) {
    const engine::Vec2 offset = from - centre;
    const float outside = offset.Dot(offset) - reach * reach;
    if (outside <= 0) return 0.0f;
    const float lengthSqr = flight.Dot(flight);
    if (lengthSqr <= 0) return std::nullopt;
    // Half the linear term of the quadratic in the share. From (0, 10) with flight (0, -20) and
    // reach 5 around the origin, outside is 75, half -200 and the discriminant 10000, so the share
    // is (200 - 100) / 400 = 0.25, at (0, 5).
    const float half = offset.Dot(flight);
    const float discriminant = half * half - lengthSqr * outside;
    if (discriminant < 0) return std::nullopt;
    const float share = (-half - std::sqrt(discriminant)) / lengthSqr;
    if (share < 0 || share > 1) return std::nullopt;
    return share;
}

}  // namespace

AreaCrossing CrossingBeforeHit(engine::Vec2 from, engine::Vec2 to, engine::Vec2 centre, float reach,
                               engine::Vec2 target, float hitReach) {
    const engine::Vec2 flight = to - from;
    const float hit = FirstWithin(from, flight, target, hitReach).value_or(1.0f);
    const std::optional<float> entry = FirstWithin(from, flight, centre, reach);
    AreaCrossing crossing;
    if (!entry || *entry > hit) return crossing;
    crossing.points[crossing.count++] = from + flight * *entry;
    // Without a hit, hit is 1 and this is the flight's end.
    if (hit > *entry) crossing.points[crossing.count++] = from + flight * hit;
    return crossing;
}

}  // namespace cb
