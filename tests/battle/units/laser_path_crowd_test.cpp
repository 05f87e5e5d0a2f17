// The crowd's test against a laser's path, eight places at a time, against the path's own test of
// one place: the same verdict for every place, those at the corridor's edge and ends above all.
#include "battle/units/archon/laser_path_crowd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include "engine/math/squared_reach.h"

namespace cb::testing {
namespace {

using LaserPath = ArchonController::LaserPath;

LaserPath PathAlong(engine::Vec2 start, float degrees, float length, float width) {
    LaserPath path;
    path.start = start;
    path.direction = engine::Vec2{1, 0}.Rotated(degrees * std::numbers::pi_v<float> / 180);
    path.length = length;
    path.reachSquared = engine::SquaredReach(width);
    path.tooShort = false;
    return path;
}

// Places all over the path's box, and for each place along it a run of places a few steps of a
// float apart across each edge of the corridor and across each end, where rounding decides.
void AddPlaces(const LaserPath& path, float width, std::mt19937& random, std::vector<float>& xs,
               std::vector<float>& ys) {
    std::uniform_real_distribution<float> along(-1, path.length + 1), across(-2 * width, 2 * width);
    const engine::Vec2 normal{-path.direction.y, path.direction.x};
    auto add = [&](engine::Vec2 at) {
        xs.push_back(at.x);
        ys.push_back(at.y);
    };
    for (int i = 0; i < 200; ++i) {
        const float t = along(random);
        add(path.start + path.direction * t + normal * across(random));
        for (float side : {-width, width}) {
            float off = side;
            for (int step = 0; step < 6; ++step) off = std::nextafter(off, 0.0f);
            for (int step = 0; step < 12; ++step, off = std::nextafter(off, 2 * side))
                add(path.start + path.direction * t + normal * off);
        }
        for (float end : {0.0f, path.length}) {
            float at = end;
            for (int step = 0; step < 6; ++step) at = std::nextafter(at, -1.0f);
            for (int step = 0; step < 12; ++step, at = std::nextafter(at, path.length + 1))
                add(path.start + path.direction * at + normal * across(random) * 0.25f);
        }
    }
}

TEST(LaserPathCrowd, EachPlaceOnThePathIsHeldInOrderAsThePathsOwnTestHoldsIt) {
    std::mt19937 random(29);
    std::uniform_real_distribution<float> degrees(0, 360), spot(-4, 4);
    constexpr float kNowhere = std::numeric_limits<float>::quiet_NaN();
    size_t held = 0, edgePlaces = 0;
    for (int round = 0; round < 60; ++round) {
        const float width = round % 3 == 0 ? 0.5f : 0.25f + static_cast<float>(round % 7) * 0.3f;
        const LaserPath path =
            PathAlong({spot(random), spot(random)}, degrees(random), 8 - spot(random) * 0.5f, width);
        std::vector<float> xs, ys;
        AddPlaces(path, width, random, xs, ys);
        // A gone enemy's place, and a crowd that ends inside a block of places tested at once.
        xs.push_back(kNowhere);
        ys.push_back(kNowhere);
        xs.resize(xs.size() - static_cast<size_t>(round % 8));
        ys.resize(xs.size());

        std::vector<uint32_t> expected;
        for (size_t i = 0; i < xs.size(); ++i)
            if (path.Contains(xs[i], ys[i])) expected.push_back(static_cast<uint32_t>(i));
        std::vector<Unset<uint32_t>> on;
        PlacesOnPath(path, xs, ys, on);
        std::vector<uint32_t> found;
        for (const Unset<uint32_t>& index : on) found.push_back(index.value);
        ASSERT_EQ(found, expected) << "round " << round;
        held += expected.size();
        edgePlaces += xs.size();
    }
    // The runs across the edges put places on both sides of every edge.
    EXPECT_GT(held, edgePlaces / 4);
    EXPECT_LT(held, edgePlaces * 3 / 4);

    std::vector<float> xs(8, 0), ys(8, 0);
    LaserPath tooShort = PathAlong({0, 0}, 0, 0, 1);
    tooShort.tooShort = true;
    std::vector<Unset<uint32_t>> on;
    PlacesOnPath(tooShort, xs, ys, on);
    EXPECT_TRUE(on.empty());
}

}  // namespace
}  // namespace cb::testing
