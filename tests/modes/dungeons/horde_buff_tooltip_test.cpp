// Where the horde buff card lands near a tap: inside its parent, and against the parent's lower
// left when it is larger than the parent.
#include <gtest/gtest.h>

#include "engine/app/frame_fixture.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "modes/dungeons/screens/horde_buff_tooltip_ui.h"

namespace cb {
namespace {

class HordeBuffTooltipTest : public engine::testing::FrameTest {
protected:
    // A 400 by 300 parent whose lower left corner is the canvas origin, holding a card of the size.
    HordeBuffTooltipUI& Tooltip(engine::Vec2 cardSize) {
        engine::Node* area = engine::Node::Create("Area");
        auto* areaRect = area->AddComponent<engine::RectTransform>();
        areaRect->ApplyIn({0, 0, 400, 300});
        engine::Node* card = area->AddChild("Card");
        auto* cardRect = card->AddComponent<engine::RectTransform>();
        cardRect->spec = engine::RectSpec::Pinned({0.5f, 0.5f}, cardSize);
        cardRect->ApplyIn(areaRect->LocalRect());
        auto* tooltip = engine::Node::Create("Tooltip")->AddComponent<HordeBuffTooltipUI>();
        tooltip->_container = engine::Ref<engine::RectTransform>(cardRect);
        return *tooltip;
    }
};

TEST_F(HordeBuffTooltipTest, TheCardStaysInsideItsParentOrKeepsToItsLowerLeft) {
    struct Case {
        engine::Vec2 cardSize, tap, placed;
    };
    const Case cases[] = {
        {{100, 60}, {200, 100}, {0, 50}},     // 100 above the tap
        {{100, 60}, {390, 280}, {150, 120}},  // pushed back in at the upper right
        {{100, 60}, {5, 10}, {-150, -40}},    // and at the lower left
        {{600, 400}, {350, 250}, {100, 50}},  // larger than the parent: its lower left
        {{600, 400}, {50, 20}, {100, 50}},
    };
    for (const Case& c : cases) {
        HordeBuffTooltipUI& tooltip = Tooltip(c.cardSize);
        tooltip.SetPositionFromScreenPoint(c.tap);
        const engine::Vec2 placed = tooltip._container->AnchoredPosition();
        EXPECT_FLOAT_EQ(placed.x, c.placed.x) << c.tap.x << "," << c.tap.y;
        EXPECT_FLOAT_EQ(placed.y, c.placed.y) << c.tap.x << "," << c.tap.y;
    }
}

}  // namespace
}  // namespace cb
