// The hero's all-round mode: it turns on once per change, and the firing direction every unit reads
// follows where the player points, while outside the mode it stays straight up.
#include "battle/units/marine/marine_controller.h"
#include "core/events/event_manager.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "units_fixture.h"

namespace cb::testing {
namespace {

class ModeLog : public engine::Component {
public:
    int count = 0;
    void On(const UnitEventData&) { ++count; }
};

class AimTest : public UnitsTest {
protected:
    void Press(engine::Vec2 canvas) {
        engine::InputEvent down;
        down.type = engine::InputEventType::PointerDown;
        down.pointer = 0;
        down.pressed = true;
        down.canvas = canvas;
        engine::EventSystem::Get().Queue(down);
    }
};

TEST_F(AimTest, TheGunFollowsThePointerOnlyInTheAllRoundMode) {
    engine::Node::Create("Camera")->AddComponent<engine::Camera>()->halfHeight = 7;
    MarineController* hero = engine::Node::Create("Hero")->AddComponent<MarineController>();
    auto* log = engine::Node::Create("Log")->AddComponent<ModeLog>();
    EventManager::Subscribe<UnitEventData>(GameEventType::MarineAttackModeChanged, log, &ModeLog::On);
    Frames(1);
    EXPECT_EQ(MarineController::CurrentMarineGunDirection, (engine::Vec2{0, 1}));
    hero->SetIs360AttackMode(true);
    hero->SetIs360AttackMode(true);
    EXPECT_EQ(log->count, 1);
    // The canvas point to the right of the hero's place at the centre of the view.
    Press({1440, 1520});
    Frames(1);
    const engine::Vec2 aimed = MarineController::CurrentMarineGunDirection;
    EXPECT_NEAR(aimed.x, 1, 1e-3f);
    EXPECT_NEAR(aimed.y, 0, 1e-3f);
    hero->SetIs360AttackMode(false);
    Frames(1);
    EXPECT_EQ(MarineController::CurrentMarineGunDirection, (engine::Vec2{0, 1}));
    EXPECT_EQ(log->count, 2);
}

}  // namespace
}  // namespace cb::testing
