// The punch king's boss preview over the packed boss templates: a model that only plays its idle
// (no enemy behaviour, nothing to hit, on unscaled time) made once per boss and kept, the
// texture's side by screen size, and a model that arrives after its screen was hidden is dropped.
#include <gtest/gtest.h>

#include <vector>

#include "battle/enemies/base_enemy_controller.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_raw_image.h"
#include "meta/minions/minion_templates.h"
#include "modes/punch_king/screens/boss_preview_renderer.h"
#include "player/player_fixture.h"

namespace cb::testing {
namespace {

constexpr int32_t kIronBoss = 11401, kBrambleBoss = 12401;

TEST(BossPreviewTextureSize, TheShortSideGivesFiveHundredTwelveSevenSixtyEightOrTenTwentyFour) {
    struct Case {
        // The rows place the steps: 960 still gives 512 while 1000 gives 768, and 1440 gives 768
        // while 2160 gives 1024. The values 100 and 4000 show that the result stays at 512 and
        // 1024 beyond the ends.
        int32_t shortSide, side;
    } cases[] = {{960, 512}, {1000, 768}, {1080, 768}, {1440, 768}, {2160, 1024}, {100, 512}, {4000, 1024}};
    for (const Case& c : cases) {
        // The smaller side may come as either argument, so both orders are tried. For the 4000 row
        // the short side of this call is really 3040, which still gives 1024.
        EXPECT_EQ(BossPreviewRenderer::CalculateOptimalTextureSize(c.shortSide, 3040), c.side) << c.shortSide;
        EXPECT_EQ(BossPreviewRenderer::CalculateOptimalTextureSize(5000, c.shortSide), c.side) << c.shortSide;
    }
}

class BossPreviewRendererTest : public PlayerTest {
protected:
    // The screen is inactive while it is put together, so the renderer is first enabled when
    // _targetImage is already set. Adding it to an active screen would enable it without an image.
    BossPreviewRendererTest() {
        AddTemplateFolders({"enemies/walkers"});
        screen = engine::Node::Create("Screen");
        screen->SetActive(false);
        engine::Node* image = engine::Node::Create("Model");
        image->SetParent(screen);
        image->AddComponent<engine::RectTransform>();
        renderer = screen->AddComponent<BossPreviewRenderer>();
        renderer->_targetImage = engine::Ref<engine::UiRawImage>(image->AddComponent<engine::UiRawImage>());
        screen->SetActive(true);
        Frames(1);
    }
    // This body runs before the base fixture is taken down, so the screen and its models go while
    // the engine parts they use are still there. The frame lets the destruction finish.
    ~BossPreviewRendererTest() override {
        if (screen) screen->Destroy();
        Frames(1);
    }
    // The load is asynchronous; running it to its end here means the checks after a call see the
    // settled state.
    void Show(int32_t bossId) {
        engine::Task<> shown = renderer->ShowPreviewAsync(bossId);
        RunUntilDone(shown);
    }

    engine::Node* screen = nullptr;
    BossPreviewRenderer* renderer = nullptr;
};

TEST_F(BossPreviewRendererTest, EachBossIsMadeOnceAsAStillModelAndKept) {
    Show(kIronBoss);
    engine::Node* iron = renderer->CurrentPreview();
    ASSERT_NE(iron, nullptr);
    EXPECT_EQ(renderer->CurrentBossId(), kIronBoss);
    EXPECT_FALSE(iron->GetComponent<BaseEnemyController>()->Enabled()) << "a model, not an enemy";
    std::vector<engine::Collider*> colliders;
    iron->GetComponentsInChildren<engine::Collider>(colliders, true);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(colliders.empty());
    for (engine::Collider* collider : colliders) EXPECT_FALSE(collider->Enabled());
    EXPECT_TRUE(renderer->_renderCamera->Enabled()) << "drawing";
    EXPECT_TRUE(iron->GetComponent<engine::Animator>()->unscaledTime)
        << "moving while the game's clock stands";

    // The same id again must not start a load, so the count stays at 1 and the node is the same
    // one.
    Show(kIronBoss);
    EXPECT_EQ(renderer->LoadCount(), 1) << "the boss on show again changes nothing";
    EXPECT_EQ(renderer->CurrentPreview(), iron);

    // Switching away deactivates the old model but does not destroy it. Coming back finds it in
    // the cache, so three switches between two bosses cost two loads.
    Show(kBrambleBoss);
    EXPECT_FALSE(iron->ActiveSelf());
    Show(kIronBoss);
    EXPECT_EQ(renderer->CurrentPreview(), iron) << "kept, not made again";
    EXPECT_TRUE(iron->ActiveSelf());
    EXPECT_EQ(renderer->LoadCount(), 2);
    EXPECT_EQ(renderer->CachedCount(), 2u);

    // No model of that id: nothing is shown, the camera stops.
    Show(999999);
    // -1 is the id that stands for no boss on show.
    EXPECT_EQ(renderer->CurrentBossId(), -1);
    EXPECT_FALSE(renderer->_renderCamera->Enabled());

    // The plain pointer cannot tell that its node is gone, but a Ref turns false then, so it is
    // taken before the models are cleared.
    const engine::Ref<engine::Node> ironLeft(iron);
    renderer->ClearAllPreviews();
    Frames(1);
    EXPECT_EQ(renderer->CachedCount(), 0u);
    EXPECT_FALSE(ironLeft) << "destroyed";
}

TEST_F(BossPreviewRendererTest, TheTextureIsMadeOnEnableAndReleasedOnDisable) {
    ASSERT_NE(renderer->Texture(), nullptr);
    Show(kIronBoss);
    // Hiding drops the texture and the choice of boss, while the loaded model stays in the cache.
    // Showing the screen again makes a texture but does not bring the boss back by itself.
    screen->SetActive(false);
    EXPECT_EQ(renderer->Texture(), nullptr);
    EXPECT_EQ(renderer->CurrentBossId(), -1);
    EXPECT_EQ(renderer->CachedCount(), 1u) << "models outlive a hidden screen";
    screen->SetActive(true);
    EXPECT_NE(renderer->Texture(), nullptr);
}

TEST_F(BossPreviewRendererTest, AModelMadeWhileTheScreenIsHiddenIsNotKept) {
    screen->SetActive(false);
    Show(kIronBoss);
    EXPECT_EQ(renderer->CachedCount(), 0u);
    EXPECT_EQ(renderer->CurrentPreview(), nullptr);
    // The load did run and was counted; only its result was thrown away, which is why the cache is
    // empty with a count of 1.
    EXPECT_EQ(renderer->LoadCount(), 1);
}

}  // namespace
}  // namespace cb::testing
