#include <gtest/gtest.h>

#include "engine/ui/scroll_motion.h"

using namespace engine;

namespace {
// A 1000-high view over content 3000 high; at position 0 the content's top meets the view's top.
constexpr Rect kView{0, 0, 800, 1000};
constexpr Rect kContent{0, -2000, 800, 3000};
constexpr float kFrame = 1.f / 60;

Vec2 Coast(ScrollMotion& m, Vec2 p, float seconds) {
    for (float t = 0; t < seconds; t += kFrame) p = m.Step(kFrame, p, kView, kContent);
    return p;
}
}  // namespace

TEST(ScrollMath, RubberBandGivesLessTheFurtherItIsPulled) {
    float last = 0;
    for (float pull : {10.f, 100.f, 1000.f, 100000.f}) {
        float give = scroll_math::RubberBand(pull, 1000);
        EXPECT_GT(give, last);
        EXPECT_LT(give, pull);
        EXPECT_LT(give, 1000);
        EXPECT_FLOAT_EQ(scroll_math::RubberBand(-pull, 1000), -give);
        last = give;
    }
    EXPECT_EQ(scroll_math::RubberBand(50, 0), 0);
}

TEST(ScrollMotion, AFlingCoastsAndSlowsToAStop) {
    ScrollMotion m;
    m.velocity = {0, 3000};
    Vec2 p = m.Step(kFrame, {0, 200}, kView, kContent);
    EXPECT_GT(p.y, 200);
    p = Coast(m, p, 10);
    EXPECT_EQ(m.velocity.y, 0);
    EXPECT_GT(p.y, 400);
    EXPECT_LE(p.y, 2000);  // it springs back if it went past the end
}

TEST(ScrollMotion, PulledPastAnEdgeItGivesWayAndSpringsBack) {
    ScrollMotion m;
    m.BeginDrag({0, 0}, {0, 0});
    // Dragging down at the top would show space above the content: it stretches, but less.
    Vec2 p = m.Drag({0, -400}, kView, kContent);
    EXPECT_LT(p.y, 0);
    EXPECT_GT(p.y, -400);
    m.EndDrag();
    p = Coast(m, p, 1);
    EXPECT_NEAR(p.y, 0, 0.5f);

    m.settings.movement = ScrollMovement::Clamped;
    m.BeginDrag({0, 0}, {0, 1900});
    EXPECT_FLOAT_EQ(m.Drag({0, 500}, kView, kContent).y, 2000);
}

TEST(ScrollMotion, ReleasingADragCarriesItsSpeed) {
    ScrollMotion m;
    m.BeginDrag({0, 0}, {0, 500});
    Vec2 p{0, 500};
    for (int i = 1; i <= 10; ++i) {
        p = m.Drag({0, i * 20.f}, kView, kContent);
        m.Step(kFrame, p, kView, kContent);
    }
    m.EndDrag();
    EXPECT_GT(m.velocity.y, 300);
    EXPECT_GT(m.Step(kFrame, p, kView, kContent).y, p.y);
}

TEST(ScrollMotion, NormalizedPositionRunsFromBottomToTop) {
    EXPECT_FLOAT_EQ(ScrollMotion::Normalized(1, {0, 0}, kView, kContent), 1);
    EXPECT_FLOAT_EQ(ScrollMotion::Normalized(1, {0, 2000}, kView, kContent), 0);
    EXPECT_FLOAT_EQ(ScrollMotion::PositionFor(1, 0.25f, kView, kContent), 1500);
}

// A list shorter than its view has one place, against its start edge, where it rests: asked for
// either end, it goes there, with nothing to spring back from.
TEST(ScrollMotion, AListTooShortToScrollIsSetWhereItRests) {
    constexpr Rect kShort{0, 600, 800, 400};
    ScrollMotion m;
    for (float normalized : {0.f, 1.f}) {
        const float y = ScrollMotion::PositionFor(1, normalized, kView, kShort);
        EXPECT_FLOAT_EQ(y, 0) << normalized;
        EXPECT_FLOAT_EQ(m.Overshoot({0, y}, kView, kShort).y, 0) << normalized;
        EXPECT_FLOAT_EQ(ScrollMotion::PositionFor(0, normalized, {0, 0, 1000, 800}, kShort), 0) << normalized;
    }
}
