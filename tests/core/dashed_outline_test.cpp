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

    // No ellipse points: the line is emptied, not left as it was.
    round->fallbackSegments = 0;
    round->OnSettingsChanged();
    EXPECT_EQ(Line(round)->PointCount(), 0u);
}

// The line sits just above its sprite and carries the pattern tiled, in the line colour made
// opaque; without anything to paint on there is no pattern and the line stays stretched.
TEST_F(DashedOutlineTest, TheLineIsSetUpAboveItsSprite) {
    SpriteDashedOutline* outline = Outline({1, 1});
    auto* sprite = outline->GetNode()->GetComponent<engine::SpriteRenderer>();
    sprite->order = 7;
    Frames(1);
    EXPECT_EQ(Line(outline)->order, 8);
    EXPECT_EQ(Line(outline)->sortingLayer, sprite->sortingLayer);
    EXPECT_EQ(Line(outline)->style.textureMode, engine::LineTextureMode::Tile);
    EXPECT_FALSE(Line(outline)->useWorldSpace);
    EXPECT_FLOAT_EQ(Line(outline)->style.width, 0.05f);

    graphics_.reset();
    engine::Node* node = engine::Node::Create("Unpainted");
    node->AddComponent<engine::SpriteRenderer>()->sprite = "Sprites/UI/Common/white";
    auto* bare = node->AddComponent<SpriteDashedOutline>();
    Frames(1);
    EXPECT_FALSE(bare->Material());
    EXPECT_EQ(Line(bare)->style.textureMode, engine::LineTextureMode::Stretch);
    EXPECT_TRUE(Line(bare)->sprite.empty());
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find(SpriteDashedOutline::kMissingShaderError), std::string::npos);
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
    // The fade over the softness beyond each end of the dash's core, which is half a line width
    // shorter than the dash at either end; across the line the pattern is the same.
    struct Pixel {
        int x, y;
        float lineWidth, alpha;
    };
    for (Pixel p : {Pixel{0, 64, 0.05f, 0.0f}, Pixel{4, 64, 0.05f, 0.27734f}, Pixel{8, 64, 0.05f, 0.74609f},
                    Pixel{12, 64, 0.05f, 1.0f}, Pixel{80, 64, 0.05f, 0.31641f}, Pixel{84, 64, 0.05f, 0.0f},
                    Pixel{4, 0, 0.05f, 0.27734f}, Pixel{4, 64, 0.1f, 0.0f}, Pixel{16, 64, 0.1f, 0.43359f},
                    Pixel{20, 64, 0.1f, 0.90234f}})
        EXPECT_NEAR(SpriteDashedOutline::PatternAlpha(p.x, p.y, 128, portion, 0.2f, p.lineWidth, 0.02f),
                    p.alpha, 1e-4f)
            << p.x << "," << p.y << " width " << p.lineWidth;
    // No dash and no gap: nothing shows anywhere.
    for (int x = 0; x < 128; x += 7)
        EXPECT_FLOAT_EQ(SpriteDashedOutline::PatternAlpha(x, 64, 128, 0.0f, 0.0f, 0.05f, 0.02f), 0.0f);
}

// The painted pattern is swapped for a 1x1 marker in the atlas: a repaint puts the full-size
// pattern back, so the marker's survival shows that nothing was repainted.
TEST_F(DashedOutlineTest, OnlyTheValuesThatShapeThePatternRepaintIt) {
    SpriteDashedOutline* outline = Outline({1, 1});
    const std::string painted = outline->Material()->mainTexture;
    ASSERT_FALSE(painted.empty());
    auto patternSize = [&] { return graphics_->Atlas().NaturalSize(graphics_->Atlas().Find(painted)); };
    EXPECT_FLOAT_EQ(patternSize().x, 128.0f);
    graphics_->Atlas().AddImage(painted, engine::Image(1, 1));

    outline->dashOffset = 0.5f;
    outline->UpdateDashTexture(1.2f);
    EXPECT_FLOAT_EQ(Line(outline)->style.textureOffset, 0.5f);
    EXPECT_FLOAT_EQ(outline->Material()->textureOffset.x, 0.5f);
    outline->lineColor = engine::Color{0.25f, 0.5f, 1.0f, 0.3f};
    outline->OnSettingsChanged();
    EXPECT_FLOAT_EQ(Line(outline)->style.colors.Evaluate(0.5f).b, 1.0f);
    EXPECT_FLOAT_EQ(Line(outline)->style.colors.Evaluate(0.5f).a, 1.0f);  // opaque where dashed
    EXPECT_FLOAT_EQ(patternSize().x, 1.0f);

    outline->lineWidth = 0.08f;
    outline->OnSettingsChanged();
    EXPECT_FLOAT_EQ(patternSize().x, 128.0f);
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
