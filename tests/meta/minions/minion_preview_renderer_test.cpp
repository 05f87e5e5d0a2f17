// The rendered minion preview over the packed minions and their battle templates: one model per
// minion, shown once, remembered while its screen is hidden, a rotation in turn, and the texture
// and camera sizes that the screen's size gives.
#include <gtest/gtest.h>

#include "battle/minions/base_minion_controller.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_raw_image.h"
#include "meta/minions/minion_preview_renderer.h"
#include "minion_templates.h"
#include "minions_fixture.h"

namespace cb::testing {
namespace {

class MinionPreviewRendererTest : public MinionsTest {
protected:
    MinionPreviewRendererTest() {
        AddTemplateFolders({"battle/minions"});
        EXPECT_TRUE(StartMinions());
        // Set up asleep, as a screen's template would be, then woken.
        screen = engine::Node::Create("Screen");
        screen->SetActive(false);
        engine::Node* image = engine::Node::Create("Model");
        image->SetParent(screen);
        image->AddComponent<engine::RectTransform>();
        renderer = screen->AddComponent<MinionPreviewRenderer>();
        renderer->_targetImage = engine::Ref<engine::UiRawImage>(image->AddComponent<engine::UiRawImage>());
        renderer->OnMinionChanged.Connect(screen, [this](int32_t id) { shown.push_back(id); });
        screen->SetActive(true);
        Frames(1);
    }

    engine::Node* screen = nullptr;
    MinionPreviewRenderer* renderer = nullptr;
    std::vector<int32_t> shown;
};

TEST_F(MinionPreviewRendererTest, EachMinionGetsOneModelThatIsShownOnceAndKept) {
    renderer->ShowPreview(2401);
    engine::Node* turtle = renderer->CurrentPreview();
    ASSERT_NE(turtle, nullptr);
    EXPECT_FALSE(turtle->GetComponent<BaseMinionController>()->Enabled()) << "a model, not a minion";
    EXPECT_TRUE(renderer->_targetImage->Enabled());
    renderer->ShowPreview(2401);
    EXPECT_EQ(shown, (std::vector<int32_t>{2401})) << "the shown minion again changes nothing";

    renderer->ShowPreview(2501);
    EXPECT_FALSE(turtle->ActiveSelf());
    renderer->ShowPreview(2401);
    EXPECT_EQ(renderer->CurrentPreview(), turtle);
    EXPECT_EQ(renderer->CachedCount(), 2u);
    EXPECT_EQ(shown, (std::vector<int32_t>{2401, 2501, 2401}));

    // No row: nothing is shown and nothing is told; the last model is put away.
    renderer->ShowPreview(999999);
    EXPECT_EQ(renderer->CurrentMinionId(), -1);
    EXPECT_FALSE(turtle->ActiveSelf());
    EXPECT_FALSE(renderer->_targetImage->Enabled());
    EXPECT_EQ(shown.size(), 3u);

    // The handle is taken while the model lives: a raw pointer to a freed model names nothing.
    engine::Ref<engine::Node> turtleHandle(turtle);
    renderer->ClearAllPreviews();
    Frames(1);
    EXPECT_EQ(renderer->CachedCount(), 0u);
    EXPECT_FALSE(turtleHandle);
}

TEST_F(MinionPreviewRendererTest, AMinionAskedForWhileTheScreenIsHiddenShowsWhenItComesBack) {
    renderer->_targetImage->GetNode()->SetActive(false);
    renderer->ShowPreview(2201);
    EXPECT_EQ(renderer->CurrentMinionId(), -1);
    EXPECT_TRUE(shown.empty());
    renderer->_targetImage->GetNode()->SetActive(true);
    screen->SetActive(false);
    screen->SetActive(true);
    EXPECT_EQ(renderer->CurrentMinionId(), 2201);
    EXPECT_EQ(shown, (std::vector<int32_t>{2201}));
}

TEST_F(MinionPreviewRendererTest, ARotationShowsEachInTurnAndStartsOverWhenTheScreenComesBack) {
    renderer->StartRotation({2401, 2501, 2201});
    EXPECT_TRUE(renderer->IsRotating());
    EXPECT_EQ(renderer->CurrentMinionId(), 2401);
    // Three seconds each, and the switch's shrink of 0.2 s before the next shows.
    const std::pair<double, int32_t> steps[] = {{2.8, 2401}, {0.8, 2501}, {3.4, 2201}, {3.4, 2401}};
    for (const auto& [wait, expected] : steps) {
        Seconds(wait);
        EXPECT_EQ(renderer->CurrentMinionId(), expected);
    }
    screen->SetActive(false);
    EXPECT_FALSE(renderer->IsRotating());
    EXPECT_EQ(renderer->CurrentMinionId(), -1);
    screen->SetActive(true);
    Frames(1);
    EXPECT_TRUE(renderer->IsRotating());
    EXPECT_EQ(renderer->CurrentMinionId(), 2401);
    EXPECT_EQ(renderer->_targetImage->GetNode()->LocalScale().x, 1) << "the switch's shrink is undone";

    renderer->StartRotation({2502});
    EXPECT_FALSE(renderer->IsRotating());
    EXPECT_EQ(renderer->CurrentMinionId(), 2502);
    renderer->StartRotation({});
    EXPECT_EQ(renderer->CurrentMinionId(), -1);
}

TEST(MinionPreviewSizesTest, TheScreenDecidesTheTextureSideAndTheCameraSize) {
    const std::pair<int32_t, int32_t> sides[] = {{720, 768}, {1080, 768}, {1440, 1024}, {1600, 2048}};
    for (const auto& [shortSide, side] : sides)
        EXPECT_EQ(MinionPreviewRenderer::CalculateOptimalTextureSize(shortSide, 2400), side) << shortSide;
    const float ratio = MinionPreviewRenderer::ScreenRatio(1080, 2400, 2092.65f);
    EXPECT_NEAR(ratio, 0.77f, 0.005f);
    EXPECT_NEAR(0.4f * ratio, 0.31f, 0.005f);
}

}  // namespace
}  // namespace cb::testing
