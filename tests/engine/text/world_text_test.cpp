// Text in the world on real frames: drawn by the camera where its node is, in sort order.
#include "engine/text/world_text.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/frame_fixture.h"
#include "engine/object/object.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/text/atlas_textures.h"
#include "engine/text/font_library.h"
#include "engine/text/text_label.h"

namespace engine {
namespace {

// A 360 x 760 window: a quarter of the canvas.
class WorldTextTest : public testing::FrameTest {
protected:
    void SetUp() override {
        platform_ = Platform::Start({.headless = true, .width = 360, .height = 760});
        ASSERT_TRUE(platform_);
        graphics_ = std::make_unique<Graphics>(platform_->GetRenderer());
        pages_ = std::make_unique<AtlasTextures>(platform_->GetRenderer(), FontLibrary::Shared().Atlas());
        Node* cameraNode = Node::Create("Camera");
        cameraNode->SetLocalPosition({720, 1520});
        cameraNode->AddComponent<Camera>();
    }
    void TearDown() override {
        app_.reset();
        pages_.reset();
        graphics_.reset();
    }
    Image Frame() {
        Image seen;
        int id = graphics_->AddOverlay(100, [&] { seen = graphics_->GetRenderer().ReadPixels(); });
        Frames(1);
        graphics_->RemoveOverlay(id);
        return seen;
    }
    // A number of the given text, 96 units high, at (500, 2000).
    WorldText* Number(std::string text) {
        Node* node = Node::Create("Number");
        node->SetLocalPosition({500, 2000});
        auto* number = node->AddComponent<WorldText>();
        number->text = std::move(text);
        number->size = 96;
        return number;
    }
    // Pixels of nearly this colour inside a canvas box.
    int CountIn(const Image& frame, const Rect& canvasBox, Color wanted) {
        int count = 0;
        for (int y = int(canvasBox.Bottom() / 4); y < int(canvasBox.Top() / 4); ++y)
            for (int x = int(canvasBox.Left() / 4); x < int(canvasBox.Right() / 4); ++x) {
                Color c = frame.At(x, 759 - y);
                count +=
                    std::abs(c.r - wanted.r) + std::abs(c.g - wanted.g) + std::abs(c.b - wanted.b) < 0.1f;
            }
        return count;
    }

    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Graphics> graphics_;
    std::unique_ptr<AtlasTextures> pages_;
};

TEST_F(WorldTextTest, ANumberOnASnakeDrawsWhereItsNodeIsWithItsOutline) {
    const Color text = *Color::Parse("#f4f6ff"), outline = *Color::Parse("#0b0e1f");
    Node* node = Node::Create("Segment");
    node->SetLocalPosition({500, 2000});
    auto* number = node->AddComponent<WorldText>();
    number->text = "1362";
    number->size = 96;
    number->outlineWidth = 16;
    number->order = 5;
    Rect bounds = number->Bounds();
    EXPECT_NEAR(bounds.Center().x, 500, 1);
    EXPECT_NEAR(bounds.Center().y, 2000, 1);

    Image frame = Frame();
    EXPECT_GT(CountIn(frame, bounds, text), 60);
    EXPECT_GT(CountIn(frame, bounds.Expanded(8), outline), 60);
    EXPECT_EQ(CountIn(frame, {900, 900, 300, 300}, text), 0);

    // Moving the node moves the text; the label was laid out once.
    node->SetLocalPosition({1000, 1000});
    Image moved = Frame();
    EXPECT_GT(CountIn(moved, number->Bounds(), text), 60);
    EXPECT_EQ(CountIn(moved, bounds, text), 0);
    EXPECT_EQ(number->Label()->LayoutCount(), 1);
}

// A fading number is drawn fainter from the mesh it has; at no fade it is not drawn at all.
TEST_F(WorldTextTest, AFadeDimsTheTextWithoutANewMesh) {
    const Color text = *Color::Parse("#f4f6ff");
    WorldText* number = Number("88");
    const Rect bounds = number->Bounds();
    EXPECT_GT(CountIn(Frame(), bounds, text), 60);
    const int meshes = number->Label()->MeshCount();

    number->fade = 0.5f;
    const Color halfway = Color::Lerp(graphics_->backgroundColor, text, 0.5f);
    Image half = Frame();
    EXPECT_EQ(CountIn(half, bounds, text), 0) << "drawn at full strength";
    EXPECT_GT(CountIn(half, bounds, halfway), 60) << "half over the background";
    number->fade = 0;
    EXPECT_EQ(CountIn(Frame(), bounds, halfway), 0);
    EXPECT_EQ(number->Label()->MeshCount(), meshes);
}

// The text keeps the label it found; once that label is gone, it makes another.
TEST_F(WorldTextTest, ALabelTakenAwayIsMadeAgain) {
    const Color text = *Color::Parse("#f4f6ff");
    WorldText* number = Number("42");
    const Ref<TextLabel> first(number->Label());
    EXPECT_EQ(number->Label(), first.Get());
    first->Destroy();
    EXPECT_GT(CountIn(Frame(), number->Bounds(), text), 60);
    EXPECT_FALSE(first) << "the first label is gone";
    TextLabel* second = number->Label();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(number->GetNode()->GetComponent<TextLabel>(), second);
    EXPECT_GT(CountIn(Frame(), number->Bounds(), text), 60);
}

// Room asked for before the text has a label makes none (a label comes at the first use, as the
// objects' order has it), and the label made then has the room; so does one asked for later.
TEST_F(WorldTextTest, RoomForItsLongestTextComesWithTheLabel) {
    WorldText* number = Number("5");
    number->outlineWidth = 16;
    number->KeepRoomFor(7);
    EXPECT_EQ(number->GetNode()->GetComponent<TextLabel>(), nullptr) << "made a label";
    Frame();
    const TextMesh& mesh = number->Label()->Mesh(1);
    EXPECT_GE(mesh.vertices.capacity(), 7u * 2 * 4);

    WorldText* later = Number("5");
    Frame();
    later->KeepRoomFor(9);
    EXPECT_GE(later->Label()->Mesh(1).vertices.capacity(), 9u * 2 * 4);
}

// Glyphs made ahead for a range of scales, as a battle's numbers are while it loads: drawn on real
// frames anywhere in that range (here shrinking from 1.7 times its size to its own, as a critical
// number pops), the text rasterises none of its own; beyond the range it does. Making them makes
// no object and writes no page: placed then, they would move every glyph drawn after them.
TEST_F(WorldTextTest, GlyphsMadeAheadForScalesLeaveNoneToMakeWhileItIsDrawnAtThem) {
    WorldText* number = Number("5081");
    number->size = 83;  // a size that no other test draws
    number->outlineWidth = 9;
    const float settled = graphics_->PixelsPerUnit(*Scenes::Active().FindComponent<Camera>());
    const size_t objects = Object::LiveCount();
    auto pageVersions = [] {
        std::vector<uint32_t> versions;
        for (const AtlasPage& page : FontLibrary::Shared().Atlas().Pages()) versions.push_back(page.version);
        return versions;
    };
    const std::vector<uint32_t> pages = pageVersions();
    number->PrepareGlyphs("0158", settled, settled * 1.7f);
    // An object made and let go would move the slots and generations that later objects take.
    EXPECT_EQ(Object::LiveCount(), objects) << "the glyphs were made through an object";
    EXPECT_EQ(pageVersions(), pages) << "a glyph made ahead was placed before its first draw";
    auto rasterised = [] { return FontLibrary::Shared().Atlas().RasterCount(); };
    const uint64_t before = rasterised();
    constexpr int kFrames = 40;
    for (int frame = 0; frame <= kFrames; ++frame) {
        number->GetNode()->SetLocalScale(1.7f - 0.7f * static_cast<float>(frame) / kFrames);
        Frames(1);
    }
    EXPECT_EQ(rasterised(), before) << "a glyph was rasterised while the text was drawn";
    number->GetNode()->SetLocalScale(2.5f);
    Frames(1);
    EXPECT_GT(rasterised(), before) << "a scale beyond the range makes its glyphs";
}

// Through a camera turned half a round (the duel's rival half), a text still reads upright at the
// place where the turned view shows its node: a "T" keeps its bar at the top.
TEST_F(WorldTextTest, ThroughATurnedCameraTheTextReadsUpright) {
    const Color text = *Color::Parse("#f4f6ff");
    auto topAndBottom = [&](const Image& frame, Vec2 centre, const Rect& box) {
        const Rect top{centre.x - box.w / 2, centre.y, box.w, box.h / 2};
        const Rect bottom{centre.x - box.w / 2, centre.y - box.h / 2, box.w, box.h / 2};
        return std::pair{CountIn(frame, top, text), CountIn(frame, bottom, text)};
    };
    WorldText* letter = Number("T");
    letter->size = 240;
    const Rect box = letter->Bounds();
    const auto [top, bottom] = topAndBottom(Frame(), box.Center(), box);
    ASSERT_GT(top, bottom * 2) << "the bar of the T is not where the test looks";

    Scenes::Active().FindComponent<Camera>()->GetNode()->SetRotation(std::numbers::pi_v<float>);
    // The camera turns about its place, (720, 1520): the letter shows mirrored through it.
    const Vec2 shown{2 * 720 - box.Center().x, 2 * 1520 - box.Center().y};
    const auto [turnedTop, turnedBottom] = topAndBottom(Frame(), shown, box);
    EXPECT_GT(turnedTop + turnedBottom, 60) << "not drawn where the turned view shows its node";
    EXPECT_GT(turnedTop, turnedBottom * 2) << "the text reads upside down";
}

TEST_F(WorldTextTest, WrapsAtItsWidthAroundTheNode) {
    Node* node = Node::Create("Name");
    node->SetLocalPosition({720, 1500});
    auto* name = node->AddComponent<WorldText>();
    name->text = "Twin Salvo fires one more missile";
    name->width = 400;
    const TextLayout& layout = name->Layout();
    ASSERT_GT(layout.lines.size(), 1u);
    for (const TextLine& line : layout.lines) EXPECT_NEAR(line.left + line.width / 2, 0, 0.01f);
    EXPECT_LE(layout.bounds.w, 400.01f);
}

}  // namespace
}  // namespace engine
