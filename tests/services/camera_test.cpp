#include <gtest/gtest.h>

#include "boot/scenes/scene_manager.h"
#include "core/events/event_manager.h"
#include "engine/render/camera.h"
#include "engine/signals/message_broker.h"
#include "modes/vanguard/battle/vanguard_opponent_field.h"
#include "services/camera/camera_load_completed.h"
#include "services/camera/camera_resolution_manager.h"
#include "services/camera/camera_shake_manager.h"
#include "services_fixture.h"

namespace cb {
namespace {

constexpr float kBaseY = 2;

// Counts the fit announcements, as a scene component would listen for them.
class FitListener : public engine::Component {
public:
    int fits = 0;
    void Awake() override {
        engine::MessageBroker::Subscribe<OnCameraLoadCompleted>(
            this, [this](const OnCameraLoadCompleted&) { ++fits; });
    }
};

class CameraTest : public testing::ServicesTest {
protected:
    CameraTest() {
        CameraResolutionManager::ScreenSizeSource() = [this] { return screen; };
        camera = MakeSceneCamera();
    }
    ~CameraTest() override {
        CameraResolutionManager::ScreenSizeSource() = [] { return engine::Vec2{}; };
    }

    engine::Camera* MakeSceneCamera() {
        engine::Node* node = engine::Node::Create("Main Camera");
        node->SetTag("MainCamera");
        node->SetPosition({0, kBaseY});
        return node->AddComponent<engine::Camera>();
    }
    CameraResolutionManager* StartFitting() {
        auto* fitting = root_->CreateManager<CameraResolutionManager>(130, false);
        fitting->InitializeAsync().Forget();
        Frames(1);
        return fitting;
    }
    void EnterDuel(bool duel) {
        scenes->CurrentGameMode = duel ? GameModeType::Vanguard : GameModeType::Standard;
        scenes->CurrentSceneName = "GameScene";
    }

    engine::Vec2 screen{1440, 3040};
    engine::Camera* camera = nullptr;
    SceneManager* scenes = root_->CreateManager<SceneManager>(178, false);
};

TEST_F(CameraTest, EveryScreenKeepsTheReferenceAreaInView) {
    struct Case {
        engine::Vec2 screen;
        float size;
    };
    CameraResolutionManager* fitting = StartFitting();
    for (Case c :
         {Case{{1440, 3040}, 7}, Case{{1080, 2400}, 7.3684f}, Case{{1080, 1920}, 7}, Case{{2000, 1000}, 7}}) {
        screen = c.screen;
        Frames(1);  // the change check re-fits on the next frame
        EXPECT_NEAR(camera->halfHeight, c.size, 1e-3f) << c.screen.x << "x" << c.screen.y;
        EXPECT_EQ(camera->viewport.w, 1);
        EXPECT_FLOAT_EQ(fitting->GetCurrentOrthographicSize(), camera->halfHeight);
    }
}

TEST_F(CameraTest, ADuelSplitsTheScreenAndLeavingItRestoresTheView) {
    screen = {1080, 1920};
    EnterDuel(true);
    auto* listener = engine::Node::Create("Listener")->AddComponent<FitListener>();
    CameraResolutionManager* fitting = StartFitting();
    EXPECT_NEAR(camera->halfHeight, 4.9f, 1e-4f);
    EXPECT_NEAR(camera->viewport.w, 0.8421f, 1e-4f);
    EXPECT_NEAR(camera->viewport.x, 0.0789f, 1e-4f);
    EXPECT_FLOAT_EQ(camera->viewport.h, 0.5f);
    EXPECT_NEAR(camera->GetNode()->Position().y, kBaseY - 1.3168f, 1e-3f);
    engine::Camera* opponent = fitting->OpponentCamera();
    ASSERT_TRUE(opponent);
    ASSERT_TRUE(fitting->LetterboxCamera());
    EXPECT_FLOAT_EQ(opponent->viewport.y, 0.5f);
    EXPECT_NEAR(std::abs(opponent->GetNode()->Rotation()), 3.14159f, 1e-3f);  // upside down
    // Over the opponent's half, not the player's.
    EXPECT_FLOAT_EQ(opponent->GetNode()->Position().x, camera->GetNode()->Position().x + 1000);
    EXPECT_FLOAT_EQ(opponent->GetNode()->Position().y, camera->GetNode()->Position().y);
    EXPECT_EQ(fitting->LetterboxCamera()->clearColor, engine::Color::Black());
    EXPECT_LT(fitting->LetterboxCamera()->depth, camera->depth);
    EXPECT_GE(listener->fits, 1);

    // Something else resizes the camera: the split is put back on the next frame.
    camera->halfHeight = 8;
    Frames(1);
    EXPECT_NEAR(camera->halfHeight, 4.9f, 1e-4f);

    EnterDuel(false);
    fitting->RefreshCameraAdjustment();
    Frames(1);
    EXPECT_FALSE(fitting->OpponentCamera());
    EXPECT_FALSE(fitting->LetterboxCamera());
    EXPECT_EQ(camera->viewport.w, 1);
    EXPECT_FLOAT_EQ(camera->GetNode()->Position().y, kBaseY);
}

// A duel's floating texts ask which camera shows their place and which way is up there: the
// player's half reads as the world stands, the rival's half (seen turned) upside down, and a place
// that neither shows has no camera.
TEST_F(CameraTest, TheRivalHalfShowsItsPlacesTurnedAndUpIsTheWorldsDownThere) {
    screen = {1080, 1920};
    EnterDuel(true);
    CameraResolutionManager* fitting = StartFitting();
    ASSERT_TRUE(fitting->OpponentCamera());
    const engine::Vec2 mine = camera->GetNode()->Position();
    const engine::Vec2 rivals = mine + VanguardOpponentField::FieldOffset();
    EXPECT_EQ(fitting->GameCameraSeeing(mine, 0.1f), camera);
    EXPECT_EQ(fitting->GameCameraSeeing(rivals, 0.1f), fitting->OpponentCamera());
    EXPECT_EQ(fitting->GameCameraSeeing(mine + engine::Vec2{500, 0}, 0.1f), nullptr);
    EXPECT_NEAR(fitting->ScreenUpAt(mine, 0.1f).y, 1, 1e-5f);
    const engine::Vec2 up = fitting->ScreenUpAt(rivals, 0.1f);
    EXPECT_NEAR(up.x, 0, 1e-5f);
    EXPECT_NEAR(up.y, -1, 1e-5f);
}

TEST_F(CameraTest, ANarrowScreenKeepsTheWholeWidthInADuel) {
    screen = {1080, 2400};
    EnterDuel(true);
    StartFitting();
    EXPECT_FLOAT_EQ(camera->viewport.w, 1);
    EXPECT_NEAR(camera->halfHeight, 7.3684f * 0.7f, 1e-3f);
}

TEST_F(CameraTest, VisibilityCountsTheMarginAndNeedsNoCamera) {
    CameraResolutionManager* fitting = StartFitting();
    float halfWidth = 7 * camera_fit::BASE_ASPECT_RATIO;
    EXPECT_TRUE(fitting->IsWorldPositionVisibleOnGameCameras({halfWidth * 1.1f, kBaseY}, 0.1f));
    EXPECT_FALSE(fitting->IsWorldPositionVisibleOnGameCameras({halfWidth * 1.3f, kBaseY}, 0.1f));
    camera->GetNode()->DestroyImmediate();
    EXPECT_TRUE(fitting->IsWorldPositionVisibleOnGameCameras({100, 100}, 0.1f));
}

TEST_F(CameraTest, ASceneLoadFollowsTheNewCameraAfterASettlingPause) {
    CameraResolutionManager* fitting = StartFitting();
    camera->GetNode()->DestroyImmediate();
    engine::Camera* next = MakeSceneCamera();
    screen = {1080, 2400};
    EventManager::DispatchText(GameEventType::SceneLoad, "LobbyScene");
    engine::Time::SetScale(0);  // a frozen battle holds the re-fit on scaled time
    Seconds(0.5);
    EXPECT_NE(fitting->MainCamera(), next);
    engine::Time::SetScale(1);
    Seconds(0.2);
    EXPECT_EQ(fitting->MainCamera(), next);
    EXPECT_NEAR(next->halfHeight, 7.3684f, 1e-3f);
}

// A screen's live preview films its model with a camera of its own, open while a scene loads (the
// punch king's lobby comes back straight after a run, in a scene without a tagged camera): the fit
// passes it by, and the preview keeps its size.
TEST_F(CameraTest, AScenesFallbackCameraIsNeverAPreviewsOwn) {
    CameraResolutionManager* fitting = StartFitting();
    camera->GetNode()->DestroyImmediate();
    engine::Camera* preview = engine::Node::Create("Preview Camera")->AddComponent<engine::Camera>();
    preview->renderOnDemand = true;
    preview->halfHeight = 1.4f;
    EventManager::DispatchText(GameEventType::SceneLoad, "LobbyScene");
    Seconds(0.5);
    EXPECT_EQ(fitting->MainCamera(), nullptr);
    EXPECT_EQ(CameraResolutionManager::FittedOrSceneCamera(), nullptr);
    EXPECT_FLOAT_EQ(preview->halfHeight, 1.4f);

    engine::Camera* scene = engine::Node::Create("Backdrop Camera")->AddComponent<engine::Camera>();
    EventManager::DispatchText(GameEventType::SceneLoad, "LobbyScene");
    Seconds(0.5);
    EXPECT_EQ(fitting->MainCamera(), scene);
    EXPECT_FLOAT_EQ(preview->halfHeight, 1.4f);
}

// The look-ups through which the hero's drag, the duel's walls, the damage numbers and the range
// display find their camera (the fitted one, else the scene's first), and the shake its own (the
// enabled camera tagged as the main one): before the fit, in a duel after it, and once the fitted
// camera is gone.
TEST_F(CameraTest, EachLookUpFindsItsCameraBeforeTheFitInADuelAndAfterTheCameraIsGone) {
    camera->GetNode()->DestroyImmediate();
    engine::Camera* first = engine::Node::Create("Backdrop Camera")->AddComponent<engine::Camera>();
    camera = MakeSceneCamera();
    EXPECT_EQ(CameraResolutionManager::FittedOrSceneCamera(), first) << "before the fit";
    EXPECT_EQ(CameraResolutionManager::EnabledTaggedCamera(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(CameraResolutionManager::EnabledTaggedCamera(), nullptr) << "switched off";
    camera->SetEnabled(true);

    screen = {1080, 1920};
    EnterDuel(true);
    CameraResolutionManager* fitting = StartFitting();
    ASSERT_EQ(fitting->MainCamera(), camera);
    ASSERT_TRUE(fitting->OpponentCamera());
    EXPECT_EQ(CameraResolutionManager::FittedOrSceneCamera(), camera) << "in a duel";
    EXPECT_EQ(CameraResolutionManager::EnabledTaggedCamera(), camera) << "in a duel";

    camera->GetNode()->DestroyImmediate();
    EXPECT_EQ(CameraResolutionManager::FittedOrSceneCamera(), first) << "the fitted camera gone";
    EXPECT_EQ(CameraResolutionManager::EnabledTaggedCamera(), nullptr) << "the fitted camera gone";
}

class ShakeTest : public CameraTest {
protected:
    ShakeTest() {
        shake = root_->CreateManager<CameraShakeManager>(234, false);
        shake->InitializeAsync().Forget();
        Frames(1);
    }
    float OffsetY() const { return camera->GetNode()->Position().y - shake->RestPosition().y; }
    CameraShakeManager* shake = nullptr;
};

TEST_F(ShakeTest, AGenericShakeFadesItsJoltsAndEndsAtRest) {
    shake->Shake(0.5f, 1, 10);
    float limit = 0.5f;
    for (int jolt = 0; jolt < 10; ++jolt) {
        EXPECT_LE(std::abs(OffsetY()), limit + 1e-5f) << jolt;
        EXPECT_FLOAT_EQ(camera->GetNode()->Position().x, 0);
        Frames(6);
        limit *= CameraShakeManager::kFadePerJolt;
    }
    Frames(2);
    EXPECT_NEAR(OffsetY(), 0, 1e-5f);
    shake->Shake(0.5f, 1, 0);  // no jolts asked for: one, and no division by zero
    Seconds(1.2);
    EXPECT_NEAR(OffsetY(), 0, 1e-5f);
}

TEST_F(ShakeTest, ABossWalkJoltsUpwardsUntilStopped) {
    shake->StartBossMoveShake();
    EXPECT_NEAR(OffsetY(), CameraShakeManager::kBossMoveStrength, 1e-5f);
    Seconds(0.2);
    EXPECT_NEAR(OffsetY(), 0, 1e-5f);
    Seconds(0.45);
    EXPECT_NEAR(OffsetY(), CameraShakeManager::kBossMoveStrength, 1e-5f);
    shake->Shake();  // a new shake starts from rest
    EXPECT_LE(std::abs(OffsetY()), 0.5f);
    shake->StopAllShakes();
    EXPECT_NEAR(OffsetY(), 0, 1e-5f);
    EXPECT_FALSE(shake->IsShaking());
}

TEST_F(ShakeTest, AChargeShakesThroughTheChargeAndEndsAtRest) {
    shake->StartBossChargeShake(3);
    float largest = 0;
    for (int i = 0; i < 180; ++i) {  // three seconds
        Frames(1);
        largest = std::max(largest, std::abs(OffsetY()));
        if (i < 175) EXPECT_TRUE(shake->IsShaking());
    }
    EXPECT_LE(largest, CameraShakeManager::kChargeSecondStrength + 1e-4f);
    Seconds(0.2);
    EXPECT_NEAR(OffsetY(), 0, 1e-5f);
    shake->StartBossChargeShake(0.25f);  // rounds to no jolt, then one
    Seconds(0.4);
    EXPECT_NEAR(OffsetY(), 0, 1e-5f);
}

TEST_F(ShakeTest, ADeathShakeKeepsRealTimeWhileTheGameIsPaused) {
    engine::Time::SetScale(0);
    shake->BossDeathShake();
    Seconds(1);
    EXPECT_TRUE(shake->IsShaking());
    Seconds(1.1);
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_NEAR(OffsetY(), 0, 1e-5f);
}

TEST_F(ShakeTest, ARefitMovesTheRestPosition) {
    screen = {1080, 1920};
    EnterDuel(true);
    StartFitting();
    EXPECT_NEAR(shake->RestPosition().y, kBaseY - 1.3168f, 1e-3f);
    shake->Shake(0.3f, 0.5f);
    Seconds(0.6);
    EXPECT_NEAR(camera->GetNode()->Position().y, kBaseY - 1.3168f, 1e-3f);
}

}  // namespace
}  // namespace cb
