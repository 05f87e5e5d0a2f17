#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/assets/sprite_dashed_outline.h"
#include "engine/app/frame_fixture.h"
#include "engine/physics/polygon_collider.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/render/line_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"

namespace cb {
namespace {

class DashedOutlineTest : public engine::testing::FrameTest {
protected:
    void SetUp() override {
        engine::PlatformOptions options;
        options.headless = true;
        options.width = 144;
        options.height = 304;
        platform_ = engine::Platform::Start(options);
        ASSERT_TRUE(platform_);
        graphics_ = std::make_unique<engine::Graphics>(platform_->GetRenderer());
    }
    void TearDown() override {
        app_.reset();
        graphics_.reset();
    }
    // A sprite of the given size with an outline; a collider first when points are given.
    SpriteDashedOutline* Outline(engine::Vec2 size, std::vector<engine::Vec2> shape = {}) {
        engine::Node* node = engine::Node::Create("Marker");
        auto* sprite = node->AddComponent<engine::SpriteRenderer>();
        sprite->sprite = "Sprites/UI/Common/white";
        sprite->size = size;
        if (!shape.empty()) node->AddComponent<engine::PolygonCollider>()->SetPoints(shape);
        auto* outline = node->AddComponent<SpriteDashedOutline>();
        Frames(1);
        return outline;
    }
    engine::LineRenderer* Line(SpriteDashedOutline* outline) {
        return outline->GetNode()->GetComponent<engine::LineRenderer>();
    }

    std::unique_ptr<engine::Platform> platform_;
    std::unique_ptr<engine::Graphics> graphics_;
};

TEST_F(DashedOutlineTest, FollowsTheShapeOrFallsBackToTheEllipse) {
    SpriteDashedOutline* shaped = Outline({2, 2}, {{-1, -1}, {1, -1}, {0, 1}});
    EXPECT_EQ(Line(shaped)->PointCount(), 3u);
    EXPECT_TRUE(Line(shaped)->style.loop);

    SpriteDashedOutline* round = Outline({2, 1});
    ASSERT_EQ(Line(round)->PointCount(), 32u);
    EXPECT_NEAR(Line(round)->points[0].x, 1.0f, 1e-5f);
    EXPECT_NEAR(Line(round)->points[8].y, 0.5f, 1e-5f);
}

// Defaults: a 0.3 cycle with 2/3 dash; a triangle of 1.2 around holds four cycles, a shorter one
// still one.
TEST_F(DashedOutlineTest, TextureScaleCountsTheCyclesAroundTheOutline) {
    SpriteDashedOutline* outline = Outline({1, 1});
    outline->UpdateDashTexture(1.2f);
    ASSERT_TRUE(outline->Material());
    EXPECT_NEAR(outline->Material()->textureScale.x, 4.0f, 1e-4f);
    EXPECT_NEAR(Line(outline)->style.tileLength, 0.3f, 1e-5f);
    outline->UpdateDashTexture(0.1f);
    EXPECT_FLOAT_EQ(outline->Material()->textureScale.x, 1.0f);
    EXPECT_FALSE(outline->Material()->mainTexture.empty());
    EXPECT_EQ(Line(outline)->sprite, outline->Material()->mainTexture);
}

TEST_F(DashedOutlineTest, PatternHasSoftDashesAndGaps) {
    const float portion = 2.0f / 3.0f;
    // Middle of the dash, across the middle of the line: opaque.
    EXPECT_FLOAT_EQ(SpriteDashedOutline::PatternAlpha(42, 64, 128, portion, 0.2f, 0.05f, 0.02f), 1.0f);
    // In the gap: clear.
    EXPECT_FLOAT_EQ(SpriteDashedOutline::PatternAlpha(120, 64, 128, portion, 0.2f, 0.05f, 0.02f), 0.0f);
    // Just inside the dash's start the fade is under way.
    float edge = SpriteDashedOutline::PatternAlpha(4, 64, 128, portion, 0.2f, 0.05f, 0.02f);
    EXPECT_GT(edge, 0.0f);
    EXPECT_LT(edge, 1.0f);
    // No dash and no gap: nothing shows anywhere.
    for (int x = 0; x < 128; x += 7)
        EXPECT_FLOAT_EQ(SpriteDashedOutline::PatternAlpha(x, 64, 128, 0.0f, 0.0f, 0.05f, 0.02f), 0.0f);
}

TEST_F(DashedOutlineTest, OffsetMovesThePatternWithoutRepainting) {
    SpriteDashedOutline* outline = Outline({1, 1});
    std::string painted = outline->Material()->mainTexture;
    outline->dashOffset = 0.5f;
    outline->UpdateDashTexture(1.2f);
    EXPECT_FLOAT_EQ(Line(outline)->style.textureOffset, 0.5f);
    EXPECT_FLOAT_EQ(outline->Material()->textureOffset.x, 0.5f);
    EXPECT_EQ(outline->Material()->mainTexture, painted);
}

// Drawn: around a round sprite the line shows as dashes with gaps between them. CB_SHOTS names a
// folder for the picture.
TEST_F(DashedOutlineTest, TheOutlineDrawsAsDashesAroundTheSprite) {
    engine::Node* cameraNode = engine::Node::Create("Camera");
    cameraNode->SetLocalPosition({720, 1520});
    cameraNode->AddComponent<engine::Camera>();
    graphics_->Atlas().AddSvg("disc", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                                      R"(<circle cx="5" cy="5" r="4.6" fill="#34407a"/></svg>)");
    engine::Node* node = engine::Node::Create("Marker");
    node->SetLocalPosition({720, 1520});
    auto* sprite = node->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = "disc";
    sprite->size = {800, 800};
    auto* outline = node->AddComponent<SpriteDashedOutline>();
    outline->lineWidth = 40;
    outline->dashLength = 120;
    outline->gapLength = 80;
    outline->dashEdgeSoftness = 20;
    outline->lineColor = engine::Color::Rgba8(0xff, 0xc2, 0x33);
    outline->OnSettingsChanged();
    Frames(2);

    engine::Image frame = graphics_->GetRenderer().ReadPixels();
    if (const char* shots = std::getenv("CB_SHOTS"))
        frame.SavePng(std::string(shots) + "/dashed_outline.png");
    // Walk the circle of the outline: some points are lit by a dash, some lie in a gap.
    int lit = 0, dark = 0;
    const engine::Vec2 centre = graphics_->CanvasFit().CanvasToPixel({720, 1520});
    const float radius = graphics_->CanvasFit().CanvasToPixel({720 + 400, 1520}).x - centre.x;
    for (int step = 0; step < 360; step += 3) {
        const float angle = static_cast<float>(step) * 3.14159265f / 180.0f;
        const int x = static_cast<int>(centre.x + radius * std::cos(angle));
        const int y = static_cast<int>(centre.y + radius * std::sin(angle));
        if (x < 0 || y < 0 || x >= frame.Width() || y >= frame.Height()) continue;
        (frame.At(x, y).r > 0.8f && frame.At(x, y).b < 0.5f ? lit : dark)++;
    }
    EXPECT_GT(lit, 20);
    EXPECT_GT(dark, 20);
}

}  // namespace
}  // namespace cb
