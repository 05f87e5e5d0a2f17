// The components on real frames: cameras by depth and culling mask, sprites in sort order and
// sort groups, a render texture drawn on demand, emitters and trails on the game's clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/app/frame_fixture.h"
#include "engine/art/art_fixture.h"
#include "engine/art/manifest_atlas.h"
#include "engine/art/sprite_manifest.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprite_source.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/values/stamped_string.h"

namespace engine {
namespace {

std::string Square(const char* fill) {
    return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" )"
                       R"(height="10" fill="{}"/></svg>)",
                       fill);
}

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1};

// A 144 x 304 window: a tenth of the canvas, so one pixel is ten canvas units.
class SceneDrawingTest : public testing::FrameTest {
protected:
    void SetUp() override {
        PlatformOptions options;
        options.headless = true;
        options.width = 144;
        options.height = 304;
        platform_ = Platform::Start(options);
        ASSERT_TRUE(platform_);
        graphics_ = std::make_unique<Graphics>(platform_->GetRenderer(), atlasOptions_);
        graphics_->Atlas().AddSvg("red", Square("#ff0000"));
        graphics_->Atlas().AddSvg("blue", Square("#0000ff"));
        graphics_->Atlas().AddSvg("green", Square("#00ff00"));
        Node* cameraNode = Node::Create("Camera");
        cameraNode->SetLocalPosition({720, 1520});
        camera_ = cameraNode->AddComponent<Camera>();
    }
    void TearDown() override {
        app_.reset();  // scenes go while the graphics still stand
        graphics_.reset();
    }
    SpriteRenderer* Sprite(const char* sprite, Vec2 at, Vec2 size, int order = 0) {
        Node* node = Node::Create(sprite);
        node->SetLocalPosition(at);
        auto* renderer = node->AddComponent<SpriteRenderer>();
        renderer->sprite = sprite;
        renderer->size = size;
        renderer->order = order;
        return renderer;
    }
    // A camera that alone sees layer 3, around `at`, drawn into the texture only when asked.
    Camera* PreviewCamera(Vec2 at, const RenderTexture& texture) {
        camera_->cullingMask = ~(1u << 3);
        Node* node = Node::Create("Preview camera");
        node->SetLocalPosition(at);
        Camera* preview = node->AddComponent<Camera>();
        preview->cullingMask = 1u << 3;
        preview->halfHeight = 100;
        preview->targetTexture = texture.Texture();
        preview->renderOnDemand = true;
        return preview;
    }
    // The frame as drawn, read before it is shown.
    Color PixelAt(Vec2 canvas) {
        Color seen;
        int id = graphics_->AddOverlay(100, [&] {
            Vec2 p = graphics_->CanvasFit().CanvasToPixel(canvas);
            seen = graphics_->GetRenderer().ReadPixels({int(p.x), int(p.y), 1, 1}).At(0, 0);
        });
        Frames(1);
        graphics_->RemoveOverlay(id);
        return seen;
    }

    AtlasOptions atlasOptions_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Graphics> graphics_;
    Camera* camera_ = nullptr;
};

TEST_F(SceneDrawingTest, SpritesDrawInSortOrderWhereTheCameraPutsThem) {
    Sprite("red", {300, 300}, {200, 200}, 1);
    Sprite("blue", {400, 300}, {200, 200}, 0);  // later but sorted under red
    EXPECT_EQ(PixelAt({250, 300}), kRed);
    EXPECT_EQ(PixelAt({350, 300}), kRed);
    EXPECT_EQ(PixelAt({450, 300}), kBlue);
    EXPECT_EQ(PixelAt({1000, 2000}), graphics_->backgroundColor.WithAlpha(1));

    // Moving the camera moves the picture the other way.
    Color background = PixelAt({150, 300});
    camera_->GetNode()->SetLocalPosition({720 + 100, 1520});
    EXPECT_EQ(PixelAt({150, 300}), kRed);
    EXPECT_NE(background, kRed);
}

TEST_F(SceneDrawingTest, DestroyedAndDeactivatedDrawablesLeaveThePass) {
    SpriteRenderer* red = Sprite("red", {300, 300}, {200, 200}, 1);
    SpriteRenderer* blue = Sprite("blue", {300, 300}, {200, 200}, 0);
    Frames(1);
    red->GetNode()->Destroy();
    EXPECT_EQ(PixelAt({300, 300}), kBlue);
    blue->GetNode()->SetActive(false);
    EXPECT_NE(PixelAt({300, 300}), kBlue);
    blue->GetNode()->SetActive(true);
    EXPECT_EQ(PixelAt({300, 300}), kBlue);
    EXPECT_EQ(graphics_->DrawableCount(), 1u);
}

// A sprite's path changed in place after it was drawn, by any of the ways code and templates set
// it, draws the new picture the next frame, and its own size follows.
TEST_F(SceneDrawingTest, ASpriteChangedInPlaceDrawsItsNewPicture) {
    graphics_->Atlas().AddSvg(
        "wide",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><rect width="20" height="10" )"
        R"(fill="#00ff00"/></svg>)");
    SpriteRenderer* sprite = Sprite("red", {300, 300}, {200, 200});
    SpriteRenderer* other = Sprite("blue", {1000, 2000}, {10, 10});
    const Color background = PixelAt({1000, 1000});
    auto templateField = [&](std::string_view text) {
        std::vector<FieldHandle> fields;
        ComponentRegistry::CollectFields(*sprite, fields);
        for (const FieldHandle& field : fields)
            if (field.name == "sprite") ASSERT_TRUE(field.Set(text));
    };
    EXPECT_EQ(PixelAt({300, 300}), kRed);

    sprite->sprite = "blue";
    EXPECT_EQ(PixelAt({300, 300}), kBlue) << "assigned";
    templateField("green");
    EXPECT_EQ(PixelAt({300, 300}), kGreen) << "set by a template";
    sprite->sprite = std::string("blue"), sprite->sprite = std::string_view("red");
    EXPECT_EQ(PixelAt({300, 300}), kRed) << "set twice in a frame";
    sprite->sprite = other->sprite;
    EXPECT_EQ(PixelAt({300, 300}), kBlue) << "copied from another sprite";
    sprite->sprite = "green", sprite->sprite = "blue";
    EXPECT_EQ(PixelAt({300, 300}), kBlue) << "changed and changed back";
    sprite->sprite.clear();
    EXPECT_EQ(PixelAt({300, 300}), background) << "cleared";
    sprite->sprite = "red";
    EXPECT_EQ(PixelAt({300, 300}), kRed) << "set again after clearing";

    sprite->size = {};
    sprite->sprite = "wide";
    EXPECT_EQ(sprite->DrawnSize(), graphics_->Atlas().NaturalSize(graphics_->Atlas().Find("wide")));
    sprite->sprite = StampedString("red");
    EXPECT_EQ(sprite->DrawnSize(), graphics_->Atlas().NaturalSize(graphics_->Atlas().Find("red")));
}

// A path kept by its stamp stays right however the renderer holding it is copied, swapped or set
// from itself, and the atlas is still asked every frame: a picture replaced under an unchanged
// path is drawn anew.
TEST_F(SceneDrawingTest, ASpriteKeptByItsStampFollowsCopiesSwapsAndTheAtlas) {
    SpriteRenderer* sprite = Sprite("red", {300, 300}, {200, 200});
    SpriteRenderer* other = Sprite("blue", {1000, 300}, {200, 200});
    EXPECT_EQ(PixelAt({300, 300}), kRed);

    Node* copyNode = sprite->GetNode()->Clone();
    copyNode->SetLocalPosition({300, 1000});
    auto* copy = copyNode->GetComponent<SpriteRenderer>();
    EXPECT_EQ(PixelAt({300, 1000}), kRed) << "a deep copy draws what its original drew";
    copy->sprite = "green";
    EXPECT_EQ(PixelAt({300, 1000}), kGreen) << "the copy changed";
    EXPECT_EQ(PixelAt({300, 300}), kRed) << "its original did not";

    std::swap(sprite->sprite, other->sprite);
    EXPECT_EQ(PixelAt({300, 300}), kBlue) << "swapped";
    EXPECT_EQ(PixelAt({1000, 300}), kRed) << "swapped";

    StampedString& same = sprite->sprite;
    sprite->sprite = same;
    sprite->sprite = std::move(same);
    EXPECT_EQ(sprite->sprite, "blue");
    EXPECT_EQ(PixelAt({300, 300}), kBlue) << "set from itself";
    sprite->sprite = "greenish", sprite->sprite = std::string_view(sprite->sprite.str()).substr(0, 5);
    EXPECT_EQ(PixelAt({300, 300}), kGreen) << "set from a part of itself";

    graphics_->Atlas().AddSvg("green", Square("#0000ff"));
    EXPECT_EQ(PixelAt({300, 300}), kBlue) << "the picture under an unchanged path was replaced";
}

// A source moved from has found nothing, whatever it is asked next; one taken to another
// Graphics (a new atlas, here where the old one stood) looks its path up there, where the same
// name has another id.
TEST_F(SceneDrawingTest, ASpriteSourceMovedOrTakenToAnotherAtlasFindsItsSpriteAgain) {
    graphics_->Atlas().AddSvg("wide", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"/>)");
    const StampedString wide("wide");
    SpriteSource source, stamped;
    ASSERT_TRUE(source.Resolve("wide"));
    ASSERT_TRUE(stamped.Resolve(wide));

    SpriteSource moved(std::move(source));
    EXPECT_EQ(moved.Id(), graphics_->Atlas().Find("wide"));
    EXPECT_EQ(source.Id(), 0u) << "moved from";
    EXPECT_EQ(source.NaturalSize(), Vec2{});
    EXPECT_FALSE(source.Resolve("")) << "an empty path after a move";
    EXPECT_FALSE(source.Acquire("", 10, 10));
    SpriteSource assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.Id(), graphics_->Atlas().Find("wide"));
    EXPECT_FALSE(moved.Resolve("")) << "an empty path after a move assignment";

    graphics_.reset();
    EXPECT_FALSE(assigned.Acquire("wide", 10, 10)) << "no Graphics";
    graphics_ = std::make_unique<Graphics>(platform_->GetRenderer(), atlasOptions_);
    SpriteAtlas& atlas = graphics_->Atlas();
    atlas.AddSvg("red", Square("#ff0000"));
    atlas.AddSvg("wide", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"/>)");
    ASSERT_NE(atlas.Find("wide"), assigned.Id()) << "the fixture should give the name another id here";
    for (auto [source, what] :
         {std::pair{&assigned, "a plain path"}, std::pair{&stamped, "a stamped path"}}) {
        EXPECT_TRUE(source == &assigned ? source->Resolve("wide") : source->Resolve(wide)) << what;
        EXPECT_EQ(source->Id(), atlas.Find("wide")) << what;
        EXPECT_EQ(source->NaturalSize(), (Vec2{20, 10})) << what;
    }
}

// A source holds the atlas's copy of a path it found, not its caller's, and its own copy of one it
// did not find: the caller's string gone, the sprite added again under its name, or the source
// copied and its original gone, the same path is still known (said once when missing).
TEST_F(SceneDrawingTest, ASpriteSourceKnowsItsPathAfterTheCallersStringHasGone) {
    SpriteAtlas& atlas = graphics_->Atlas();
    const std::string name = "Sprites/Effects/a_long_effect_path";
    atlas.AddSvg(name, Square("#ff0000"));
    auto temporary = [](std::string_view path) { return std::make_unique<std::string>(path); };
    SpriteSource source;
    {
        auto path = temporary(name);
        ASSERT_TRUE(source.Resolve(*path));
    }
    atlas.AddSvg(name, Square("#0000ff"));
    EXPECT_TRUE(source.Resolve(*temporary(name))) << "the caller's string and the first picture gone";
    EXPECT_EQ(source.Id(), atlas.Find(name));

    const std::string missing = "Sprites/Effects/a_path_that_no_manifest_has";
    auto original = std::make_unique<SpriteSource>();
    EXPECT_FALSE(original->Resolve(*temporary(missing)));
    SpriteSource copy(*original);
    original.reset();
    EXPECT_FALSE(copy.Resolve(*temporary(missing)));
    EXPECT_FALSE(copy.Resolve(StampedString(missing)));
    EXPECT_EQ(TakeErrors().size(), 1u) << "said once, by the original";
    EXPECT_TRUE(copy.Resolve(name));
}

TEST_F(SceneDrawingTest, ManifestSpritesDrawByPathWithTheirSlices) {
    ServeFromManifest(graphics_->Atlas(), SpriteManifest::Load(art_test::AssetsRoot()));
    // data-slice lists top, right, bottom, left.
    SliceBorder slice = graphics_->Atlas().Slice(graphics_->Atlas().Find("Sprites/UI/Frame/bar_track"));
    EXPECT_EQ(slice.left, 32);
    EXPECT_EQ(slice.top, 0);
    SpriteRenderer* bar = Sprite("Sprites/UI/Frame/bar_fill_confirm", {720, 1520}, {1000, 64});
    bar->mode = SpriteMode::Sliced;
    EXPECT_EQ(PixelAt({720, 1520}).g, PixelAt({300, 1520}).g);  // stretched, one colour along
    EXPECT_GT(PixelAt({720, 1520}).g, 0.5f);
}

TEST_F(SceneDrawingTest, AClaimedDrawableIsLeftToItsCanvas) {
    SpriteRenderer* inPopup = Sprite("red", {300, 300}, {200, 200});
    inPopup->SetClaimed(true);
    EXPECT_NE(PixelAt({300, 300}), kRed);
    // The canvas draws it in its own pass, over everything the cameras drew.
    Sprite("blue", {300, 300}, {200, 200}, 100);
    int canvas = graphics_->AddOverlay(0, [&] {
        DrawList list;
        graphics_->BeginCanvasPass(list);
        inPopup->SubmitTo(list);
        graphics_->Submit(list);
    });
    EXPECT_EQ(PixelAt({300, 300}), kRed);
    graphics_->RemoveOverlay(canvas);
}

TEST_F(SceneDrawingTest, CullingMaskAndDepthDecideWhatEachCameraShows) {
    SpriteRenderer* hidden = Sprite("red", {300, 300}, {200, 200});
    hidden->GetNode()->SetLayer(5);
    camera_->cullingMask = ~(1u << 5);
    EXPECT_NE(PixelAt({300, 300}), kRed);

    // A second camera that shows only layer 5, drawn after the first.
    Node* overlay = Node::Create("Overlay camera");
    overlay->SetLocalPosition({720, 1520});
    Camera* second = overlay->AddComponent<Camera>();
    second->cullingMask = 1u << 5;
    second->depth = 1;
    EXPECT_EQ(PixelAt({300, 300}), kRed);
}

TEST_F(SceneDrawingTest, SortingGroupKeepsItsPartsTogether) {
    // Red (order 5) would cover blue (order 0) alone; grouped under order -1 with blue above it
    // inside, the pair goes under green (order 0) and red goes under blue.
    Node* character = Node::Create("Character");
    auto* group = character->AddComponent<SortingGroup>();
    group->order = -1;
    SpriteRenderer* body = Sprite("red", {300, 300}, {200, 200}, 0);
    SpriteRenderer* cape = Sprite("blue", {400, 300}, {200, 200}, 1);
    body->GetNode()->SetParent(character);
    cape->GetNode()->SetParent(character);
    Sprite("green", {500, 300}, {200, 200}, 0);
    EXPECT_EQ(PixelAt({350, 300}), kBlue);
    EXPECT_EQ(PixelAt({450, 300}), kGreen);
}

// Each drawable keeps the group it found above it: moving it or a parent of it, turning a group
// off, adding one and destroying one (on or off) are seen on the next frame.
TEST_F(SceneDrawingTest, ADrawableFollowsItsGroupThroughMovesAndChanges) {
    Node* character = Node::Create("Character");
    auto* group = character->AddComponent<SortingGroup>();
    group->order = -1;
    SpriteRenderer* body = Sprite("red", {300, 300}, {200, 200}, 5);
    Sprite("green", {300, 300}, {200, 200}, 0);
    EXPECT_EQ(PixelAt({300, 300}), kRed) << "alone, its own order puts it over green";
    body->GetNode()->SetParent(character);
    EXPECT_EQ(PixelAt({300, 300}), kGreen) << "in the group, under green";
    group->SetEnabled(false);
    EXPECT_EQ(PixelAt({300, 300}), kRed) << "the group turned off";
    group->SetEnabled(true);
    EXPECT_EQ(PixelAt({300, 300}), kGreen);
    body->GetNode()->SetParent(nullptr);
    EXPECT_EQ(PixelAt({300, 300}), kRed) << "taken out of the group";
    body->GetNode()->SetParent(character);
    EXPECT_EQ(PixelAt({300, 300}), kGreen);
    Node* arm = Node::Create("Arm");
    body->GetNode()->SetParent(arm);
    EXPECT_EQ(PixelAt({300, 300}), kRed) << "under a parent of its own";
    arm->SetParent(character);
    EXPECT_EQ(PixelAt({300, 300}), kGreen) << "its parent moved into the group";
    // The nearest group decides, even turned off from the start: the body sorts alone again.
    arm->SetActive(false);
    arm->AddComponent<SortingGroup>()->SetEnabled(false);
    arm->SetActive(true);
    EXPECT_EQ(PixelAt({300, 300}), kRed) << "a group turned off came between";
    // Destroyed while turned off, it tells no one: the body finds it gone and joins the outer group.
    arm->GetComponent<SortingGroup>()->DestroyImmediate();
    EXPECT_EQ(PixelAt({300, 300}), kGreen) << "the group between destroyed while turned off";
    group->DestroyImmediate();
    EXPECT_EQ(PixelAt({300, 300}), kRed) << "the group destroyed";
}

// A group's layer and a sprite's are ranked again when the layers are defined anew or the name
// changes. Each step would draw the other colour on top with one of the two ranks left as it was.
TEST_F(SceneDrawingTest, LayersAreRankedAgainWhenTheListOrTheNameChanges) {
    struct Restore {
        ~Restore() { SortingLayers::Define({}); }
    } restore;
    SortingLayers::Define({"A", "B", "C"});
    Node* character = Node::Create("Character");
    auto* group = character->AddComponent<SortingGroup>();
    group->sortingLayer = "C";
    Sprite("red", {300, 300}, {200, 200})->GetNode()->SetParent(character);
    SpriteRenderer* lid = Sprite("green", {300, 300}, {200, 200});  // drawn later: on top when level
    lid->sortingLayer = "B";
    EXPECT_EQ(PixelAt({300, 300}), kRed);
    SortingLayers::Define({"C", "B", "A"});
    EXPECT_EQ(PixelAt({300, 300}), kGreen) << "the group's layer now first";
    SortingLayers::Define({"B", "C", "A"});
    EXPECT_EQ(PixelAt({300, 300}), kRed) << "the sprite's layer now first";
    lid->sortingLayer = "A";
    EXPECT_EQ(PixelAt({300, 300}), kGreen) << "the sprite moved to the last layer";
    group->sortingLayer = "A";
    EXPECT_EQ(PixelAt({300, 300}), kGreen) << "level again";
    lid->sortingLayer = "C";
    EXPECT_EQ(PixelAt({300, 300}), kRed) << "the sprite under the group";
}

TEST_F(SceneDrawingTest, RenderTextureDrawnOnDemandShowsUpright) {
    // A preview camera that sees red above blue, drawn into a texture once.
    Sprite("red", {5000, 5100}, {200, 100})->GetNode()->SetLayer(3);
    Sprite("blue", {5000, 5000}, {200, 100})->GetNode()->SetLayer(3);
    RenderTexture texture(20, 20);
    Camera* preview = PreviewCamera({5000, 5050}, texture);
    preview->clears = true;
    Frames(1);
    preview->Render();

    Node* shown = Node::Create("Shown");
    shown->SetLocalPosition({720, 1520});
    auto* image = shown->AddComponent<SpriteRenderer>();
    image->texture = texture.Region();
    image->size = {400, 400};
    EXPECT_EQ(PixelAt({720, 1620}), kRed);
    EXPECT_EQ(PixelAt({720, 1420}), kBlue);
}

// An atlas that makes a picture of more than 64 pixels over several frames.
class SceneDrawingInBandsTest : public SceneDrawingTest {
protected:
    void SetUp() override {
        atlasOptions_.rasterPixelsPerFrame = 64;
        SceneDrawingTest::SetUp();
    }
};

// The world's cameras, drawn again every frame, may show a large picture a few frames late; a
// camera drawn once on demand keeps what it drew, so it gets every picture whole at once.
TEST_F(SceneDrawingInBandsTest, OnlyTheCamerasDrawnEveryFrameWaitForALargePicture) {
    Sprite("red", {720, 1520}, {200, 200});  // 20 x 20 pixels: 400, over a frame's 64
    Frames(1);
    EXPECT_EQ(graphics_->Atlas().PendingCount(), 1u);

    Sprite("blue", {5000, 5000}, {200, 200})->GetNode()->SetLayer(3);
    RenderTexture texture(20, 20);
    PreviewCamera({5000, 5000}, texture)->Render();
    EXPECT_EQ(graphics_->Atlas().PendingCount(), 1u) << "the preview's picture was made whole";
    Frames(10);
    EXPECT_EQ(graphics_->Atlas().PendingCount(), 0u);
}

TEST_F(SceneDrawingTest, ScreenAndWorldConvertBothWaysWithRoll) {
    camera_->GetNode()->SetLocalRotation(0.5f);
    camera_->halfHeight = 800;
    Vec2 world = camera_->ScreenToWorld({100, 2000});
    Vec2 back = camera_->WorldToScreen(world);
    EXPECT_NEAR(back.x, 100, 1e-2f);
    EXPECT_NEAR(back.y, 2000, 1e-2f);
    Vec2 centre = camera_->ScreenToWorld({720, 1520});
    EXPECT_NEAR(centre.x, 720, 1e-2f);
    EXPECT_NEAR(centre.y, 1520, 1e-2f);
}

TEST_F(SceneDrawingTest, EmittersPlayOnTheGameClockAndStopWithTheirChildren) {
    auto fx = std::make_shared<ParticleEffect>();
    fx->rate = 60;
    fx->lifetime = FloatRange::Of(10);
    Node* root = Node::Create("Effect");
    auto* main = root->AddComponent<ParticleEmitter>();
    main->SetEffect(fx);
    auto* part = root->AddChild("Sparks")->AddComponent<ParticleEmitter>();
    part->SetEffect(fx);
    Frames(31);
    EXPECT_NEAR(static_cast<float>(main->ParticleCount(false)), 30, 2);
    EXPECT_NEAR(static_cast<float>(main->ParticleCount()), 60, 4);
    main->Stop(true);
    EXPECT_FALSE(main->IsPlaying());
    EXPECT_EQ(part->ParticleCount(), 0u);
}

TEST_F(SceneDrawingTest, TrailFollowsItsNode) {
    Node* shot = Node::Create("Shot");
    auto* trail = shot->AddComponent<TrailRenderer>();
    TrailStyle style;
    style.minVertexDistance = 10;
    style.startWidth = 40;
    style.color = kGreen;
    trail->SetStyle(style);
    for (int i = 0; i < 10; ++i) {
        shot->SetLocalPosition({300 + i * 20.f, 300});
        Frames(1);
    }
    EXPECT_EQ(trail->GetTrail().PointCount(), 10u);
    EXPECT_EQ(PixelAt({420, 300}), kGreen);
    trail->Clear();
    EXPECT_EQ(trail->GetTrail().PointCount(), 0u);
}

// A greyed camera: full grey turns red to its luma, half lays grey over colour by half, and a
// drawable that keeps its colours stays red under either.
TEST_F(SceneDrawingTest, GreyCameraGreysAllButTheDrawablesThatKeepTheirColours) {
    Sprite("red", {300, 300}, {200, 200});
    SpriteRenderer* kept = Sprite("red", {900, 300}, {200, 200});
    kept->keepsColour = true;
    constexpr float kRedLuma = 0.299f;
    auto near = [](Color a, Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.03f;
    };

    camera_->greyBlend = 1;
    EXPECT_TRUE(near(PixelAt({300, 300}), Color{kRedLuma, kRedLuma, kRedLuma, 1}));
    EXPECT_EQ(PixelAt({900, 300}), kRed);

    camera_->greyBlend = 0.5f;
    const float half = 0.5f * (1 + kRedLuma);
    EXPECT_TRUE(near(PixelAt({300, 300}), Color{half, 0.5f * kRedLuma, 0.5f * kRedLuma, 1}));
    EXPECT_EQ(PixelAt({900, 300}), kRed);

    camera_->greyBlend = 0;
    EXPECT_EQ(PixelAt({300, 300}), kRed);
}

}  // namespace
}  // namespace engine
