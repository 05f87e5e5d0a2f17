// A popup drawn for real, offscreen: sliced frames, sprites, text, a bar and a dimmed background.
// CB_UI_PICTURE=path saves the frame for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/app/frame_fixture.h"
#include "engine/art/manifest_atlas.h"
#include "engine/art/sprite_manifest.h"
#include "engine/assets/assets.h"
#include "engine/platform/platform.h"
#include "engine/render/draw_list.h"
#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/render/pixel_count.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/text/atlas_textures.h"
#include "engine/text/font_library.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_sprites.h"
#include "engine/values/stamped_string.h"

namespace engine {
namespace {

constexpr const char* kScreen = R"(<Canvas>
  <Image name="Backdrop" color="$night"/>
  <Image name="Banner" anchors="top" size="0 300" sprite="Sprites/UI/Frame/header_bar" mode="Sliced">
    <Text text="Coilbreak" size="$type.title" color="$act" outlineWidth="16"/>
  </Image>
  <Image name="Dim" style="dim"/>
  <Image name="Popup" anchors="center" size="1296 1400" sprite="Sprites/UI/Frame/popup" mode="Sliced">
    <Column anchors="stretch" size="-96 -96" gap="$space.gap" padding="0 0 40 0">
      <Text text="Enter a coupon" size="$type.heading" color="$text" outlineWidth="12" component="LayoutElement"
            preferredHeight="120"/>
      <Text text="쿠폰 번호를 입력하세요" size="$type.body" color="$muted" component="LayoutElement"
            preferredHeight="90"/>
      <Input sprite="Sprites/UI/Frame/panel_well" mode="Sliced" text="CB-2026" component="LayoutElement"
             preferredHeight="160">
        <Text ref="label" anchors="stretch" RectTransform.size="-48 0" align="MiddleLeft"/>
      </Input>
      <Slider sprite="Sprites/UI/Frame/bar_track" mode="Sliced" value="0.6" component="LayoutElement"
              preferredHeight="60">
        <Image ref="fill" sprite="Sprites/UI/Frame/bar_fill_act" mode="Sliced"/>
      </Slider>
      <Spacer/>
      <Button sprite="Sprites/UI/Frame/button_primary" mode="Sliced" component="LayoutElement"
              preferredHeight="180">
        <Text text="Confirm" size="$type.heading" color="$night"/>
      </Button>
    </Column>
  </Image>
</Canvas>)";

using UiPicture = testing::FrameTest;

// The markup built as a screen; null when it has faults, each reported.
Node* BuildScreen(TemplateLibrary& library, std::string_view markup) {
    TemplateErrors errors;
    library.AddMarkup("Screen", markup, "Screen.xml", errors);
    Node* screen = library.Instantiate("Screen", nullptr, errors);
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    return screen;
}

// A red picture of the given proportions, as an SVG text.
std::string RedRectangle(int width, int height) {
    return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}">)"
                       R"(<rect width="{0}" height="{1}" fill="#ff0000"/></svg>)",
                       width, height);
}

// Every canvas listed for one frame.
void ListCanvases(DrawList& list, SpriteAtlas& atlas, Platform& platform, AtlasTextures* pages) {
    atlas.BeginFrame();
    UiRenderer::DrawAll(list, platform.CanvasFit(), pages);
    list.Finish();
}

// A headless window of the canvas's size whose atlas serves the game's own art, and a library for
// the screens built in it; no graphics when either is missing.
struct ShippedArtWindow {
    ShippedArtWindow() : platform(Platform::Start({.headless = true, .width = 720, .height = 1520})) {
        std::optional<std::filesystem::path> root = Assets::FindRoot();
        if (!platform || !root) return;
        graphics.emplace(platform->GetRenderer());
        ServeFromManifest(graphics->Atlas(), SpriteManifest::Load(*root));
    }
    SpriteAtlas& Atlas() { return graphics->Atlas(); }
    // Every canvas listed for one frame, without glyph pages.
    void List(DrawList& list) { ListCanvases(list, Atlas(), *platform, nullptr); }

    std::unique_ptr<Platform> platform;
    std::optional<Graphics> graphics;
    TemplateLibrary library;
};

TEST_F(UiPicture, APopupOverADimmedScreen) {
    auto platform = Platform::Start({.headless = true, .width = 720, .height = 1520});
    ASSERT_TRUE(platform);
    auto root = Assets::FindRoot();
    ASSERT_TRUE(root);
    Renderer& renderer = platform->GetRenderer();
    SpriteAtlas atlas(renderer);
    std::shared_ptr<const SpriteManifest> manifest = SpriteManifest::Load(*root);
    ServeFromManifest(atlas, manifest);
    UiSprites::ServeFrom(atlas);
    AtlasTextures pages(renderer, FontLibrary::Shared().Atlas());

    TemplateLibrary library;
    TemplateErrors errors;
    library.LoadTheme(*root / "theme", errors);
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    ASSERT_NE(BuildScreen(library, kScreen), nullptr);
    Frames(2);

    DrawList list;
    ListCanvases(list, atlas, *platform, &pages);
    renderer.Clear(Color::Black());
    renderer.Draw(list);
    Image frame = renderer.ReadPixels();
    if (const char* path = std::getenv("CB_UI_PICTURE")) frame.SavePng(path);
    UiSprites::Clear();

    // The yellow of the confirm button and of the bar's fill reach the screen.
    EXPECT_GT(testing::CountNear(frame, *Color::Parse("#ffc233"), 0.06f), 2000);
}

// A sliced frame keeps its borders' drawn size however large its rectangle, so it is rasterised
// for its borders: a popup stretched over most of the screen costs a small picture, not one of the
// whole popup's pixels (which took 80 ms a screen). A picture fitted into a rectangle of other
// proportions is rasterised in its own, for the size it is drawn at: rasterised stretched to the
// rectangle, its strokes came out thick one way and thin the other, and blurred.
TEST_F(UiPicture, ASlicedFrameIsRasterisedForItsBordersAndAFittedPictureInItsProportions) {
    ShippedArtWindow window;
    ASSERT_TRUE(window.graphics) << "no window, or no assets";
    SpriteAtlas& atlas = window.Atlas();
    ASSERT_NE(BuildScreen(window.library, R"(<Canvas>
      <Image anchors="center" size="1296 2800" sprite="Sprites/UI/Frame/popup" mode="Sliced"/>
      <Image anchors="bottom" size="1200 60" sprite="Sprites/UI/Frame/bar_fill_act" mode="Filled" fill="0.5"/>
      <Image anchors="top-center" size="250 120" sprite="Sprites/UI/Frame/button_primary" mode="Sliced"/>
      <Image anchors="center" size="400 400" sprite="Sprites/UI/Badge/new" preserveAspect="true"/>
    </Canvas>)"),
              nullptr);
    Frames(2);
    DrawList list;
    window.List(list);

    // The canvas is drawn at half a pixel a unit: each picture at half its own size is there. The
    // button is drawn smaller than its picture (360 x 180) but its corners are drawn whole, so it
    // too is there at half its size, not at its rectangle's third.
    const uint64_t rasterised = atlas.RasterCount();
    for (std::string_view path :
         {"Sprites/UI/Frame/popup", "Sprites/UI/Frame/bar_fill_act", "Sprites/UI/Frame/button_primary"}) {
        SpriteId id = atlas.Find(path);
        ASSERT_NE(id, 0u) << path;
        Vec2 half = atlas.NaturalSize(id) * 0.5f;
        EXPECT_TRUE(atlas.Acquire(id, half.x, half.y)) << path;
        EXPECT_EQ(atlas.RasterCount(), rasterised) << path << " was not rasterised at its borders' scale";
    }
    // The badge (twice as wide as tall) is fitted into 200 pixels across.
    SpriteId badge = atlas.Find("Sprites/UI/Badge/new");
    ASSERT_NE(badge, 0u);
    const Vec2 natural = atlas.NaturalSize(badge);
    EXPECT_TRUE(atlas.Acquire(badge, 200, 200 * natural.y / natural.x));
    EXPECT_EQ(atlas.RasterCount(), rasterised) << "the badge was rasterised stretched to its rectangle";
}

// The images of a list's rows scrolled out of its mask are passed over before their pictures are
// looked up, so nothing of theirs is rasterised until they come into view; an image that reaches
// into the clip is drawn.
TEST_F(UiPicture, AnImageOutsideItsMaskIsRasterisedOnlyOnceItComesIntoView) {
    ShippedArtWindow window;
    ASSERT_TRUE(window.graphics) << "no window, or no assets";
    SpriteAtlas& atlas = window.Atlas();
    Node* screen = BuildScreen(window.library, R"(<Canvas>
      <Mask name="View" anchors="center" size="600 600">
        <Image name="Edge" anchors="center" size="400 400" pos="0 400" sprite="Sprites/UI/Frame/popup" mode="Sliced"/>
        <Image name="Away" anchors="center" size="200 200" pos="0 -900" sprite="Sprites/UI/Badge/new"/>
      </Mask>
    </Canvas>)");
    ASSERT_NE(screen, nullptr);
    Frames(2);
    DrawList list;
    window.List(list);
    EXPECT_EQ(list.ItemCount(), 1u) << "the image reaching into the clip is drawn, the other not";
    const uint64_t rasterised = atlas.RasterCount();

    screen->Find("View/Away")->GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
    Frames(1);
    window.List(list);
    EXPECT_EQ(list.ItemCount(), 2u);
    EXPECT_GT(atlas.RasterCount(), rasterised)
        << "the image out of view was rasterised before it came into it";
}

// An image under a panel shrunk to nothing, along either side, lists nothing and makes no picture;
// grown, it is drawn.
TEST_F(UiPicture, AnImageShrunkToNothingMakesNoPictureUntilItHasASize) {
    ShippedArtWindow window;
    ASSERT_TRUE(window.graphics) << "no window, or no assets";
    SpriteAtlas& atlas = window.Atlas();
    Node* screen = BuildScreen(window.library, R"(<Canvas>
      <Image name="Panel" anchors="center" size="600 600" scale="0" sprite="Sprites/UI/Frame/popup" mode="Sliced">
        <Image name="Icon" anchors="center" size="200 200" sprite="Sprites/UI/Badge/new"/>
      </Image>
    </Canvas>)");
    ASSERT_NE(screen, nullptr);
    Node* panel = screen->Find("Panel");
    for (const Vec2 shrunk : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}}) {
        panel->SetLocalScale(shrunk);
        Frames(1);
        DrawList list;
        window.List(list);
        EXPECT_EQ(list.ItemCount(), 0u) << shrunk.x << " x " << shrunk.y;
        EXPECT_EQ(atlas.RasterCount(), 0u) << shrunk.x << " x " << shrunk.y;
    }
    panel->SetLocalScale(0.5f);
    Frames(1);
    DrawList list;
    window.List(list);
    EXPECT_EQ(list.ItemCount(), 2u);
    EXPECT_EQ(atlas.RasterCount(), 2u);
}

// A fitted image is rasterised in the proportions of the picture it draws, whichever of its sprite
// and its state sprite that is, and again when either changes to a picture of other proportions.
TEST_F(UiPicture, AFittedImageFollowsItsSpriteAndStateSpriteThroughChanges) {
    auto platform = Platform::Start({.headless = true, .width = 720, .height = 1520});
    ASSERT_TRUE(platform);
    Graphics graphics(platform->GetRenderer());
    SpriteAtlas& atlas = graphics.Atlas();
    const SpriteId wide = atlas.AddSvg("wide", RedRectangle(20, 10));
    const SpriteId tall = atlas.AddSvg("tall", RedRectangle(10, 20));
    TemplateLibrary library;
    Node* screen = BuildScreen(library, R"(<Canvas>
      <Image anchors="center" size="400 400" sprite="wide" preserveAspect="true"/>
    </Canvas>)");
    ASSERT_NE(screen, nullptr);
    auto* image = screen->GetComponentInChildren<UiImage>();
    ASSERT_NE(image, nullptr);
    Frames(2);

    // 200 pixels square on the screen: the wide picture fits as 200 x 100, the tall one as 100 x 200.
    // Made at that size beforehand, a picture drawn at the size it fits makes nothing new.
    auto drawnFitted = [&](SpriteId id, Vec2 pixels) {
        EXPECT_TRUE(atlas.Acquire(id, pixels.x, pixels.y));
        const uint64_t rasterised = atlas.RasterCount();
        DrawList list;
        ListCanvases(list, atlas, *platform, nullptr);
        return atlas.RasterCount() == rasterised;
    };
    EXPECT_TRUE(drawnFitted(wide, {200, 100}));
    image->stateSprite = "tall";
    EXPECT_TRUE(drawnFitted(tall, {100, 200})) << "its state sprite";
    image->stateSprite.clear();
    EXPECT_TRUE(drawnFitted(wide, {200, 100})) << "its sprite again";
    image->sprite = "tall";
    EXPECT_TRUE(drawnFitted(tall, {100, 200})) << "a new sprite";
    image->stateSprite = "wide";
    EXPECT_TRUE(drawnFitted(wide, {200, 100})) << "a new state sprite";
}

// A fitted image lies centred in its rectangle at the picture's proportions, wherever the rectangle's
// pivot is: drawn beside the same rectangle unfitted, its quad shares that one's centre and spans its
// width or its height.
TEST_F(UiPicture, AFittedImageIsCentredInItsRectangleWhateverItsPivot) {
    auto platform = Platform::Start({.headless = true, .width = 720, .height = 1520});
    ASSERT_TRUE(platform);
    Graphics graphics(platform->GetRenderer());
    SpriteAtlas& atlas = graphics.Atlas();
    atlas.AddSvg("wide", RedRectangle(20, 10));
    atlas.AddSvg("tall", RedRectangle(10, 20));
    struct Box {
        Vec2 min, max;
        Vec2 Centre() const { return (min + max) * 0.5f; }
        Vec2 Size() const { return max - min; }
    };
    auto boxOf = [](std::span<const Vertex> quad) {
        Box box{quad[0].position, quad[0].position};
        for (const Vertex& v : quad) {
            box.min = {std::min(box.min.x, v.position.x), std::min(box.min.y, v.position.y)};
            box.max = {std::max(box.max.x, v.position.x), std::max(box.max.y, v.position.y)};
        }
        return box;
    };
    struct Case {
        const char* pivot;
        const char* sprite;
        Vec2 fittedShare;  // of the whole rectangle's width and height
    };
    const Case cases[] = {
        {"0.5 0.5", "wide", {1, 0.5f}}, {"0 0", "wide", {1, 0.5f}},     {"1 1", "tall", {0.5f, 1}},
        {"0.2 0.9", "tall", {0.5f, 1}}, {"0.9 0.1", "wide", {1, 0.5f}},
    };
    for (const Case& c : cases) {
        TemplateLibrary library;
        Node* screen = BuildScreen(library, fmt::format(R"(<Canvas>
          <Image anchors="center" pos="60 -80" size="400 400" pivot="{0}" sprite="{1}"/>
          <Image anchors="center" pos="60 -80" size="400 400" pivot="{0}" sprite="{1}" preserveAspect="true"/>
        </Canvas>)",
                                                        c.pivot, c.sprite));
        ASSERT_NE(screen, nullptr);
        Frames(2);
        DrawList list;
        ListCanvases(list, atlas, *platform, nullptr);
        ASSERT_EQ(list.VertexCount(), 8u) << c.pivot;
        const Box whole = boxOf(list.Vertices().subspan(0, 4));
        const Box fitted = boxOf(list.Vertices().subspan(4, 4));
        EXPECT_NEAR(fitted.Centre().x, whole.Centre().x, 0.01f) << c.pivot << " " << c.sprite;
        EXPECT_NEAR(fitted.Centre().y, whole.Centre().y, 0.01f) << c.pivot << " " << c.sprite;
        EXPECT_NEAR(fitted.Size().x, whole.Size().x * c.fittedShare.x, 0.01f) << c.pivot << " " << c.sprite;
        EXPECT_NEAR(fitted.Size().y, whole.Size().y * c.fittedShare.y, 0.01f) << c.pivot << " " << c.sprite;
        screen->DestroyImmediate();
        Frames(1);
    }
}

// An image keeps its path by its stamp, and the atlas's answer with it, and still draws what the
// path names now: set anew or by a template, its state sprite set and cleared, the picture
// replaced under its name, another atlas serving it (where its id names another picture).
TEST_F(UiPicture, AnImageDrawsThePictureItsPathNamesNow) {
    auto platform = Platform::Start({.headless = true, .width = 360, .height = 760});
    ASSERT_TRUE(platform);
    Renderer& renderer = platform->GetRenderer();
    auto square = [](const char* fill) {
        return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect )"
                           R"(width="10" height="10" fill="{}"/></svg>)",
                           fill);
    };
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    SpriteAtlas atlas(renderer), other(renderer);
    const std::pair<const char*, const char*> fills[] = {
        {"red", "#ff0000"}, {"green", "#00ff00"}, {"blue", "#0000ff"}};
    for (auto [name, fill] : fills) atlas.AddSvg(name, square(fill));
    for (int i : {2, 0, 1}) other.AddSvg(fills[i].first, square(fills[i].second));
    UiSprites::ServeFrom(atlas);
    TemplateLibrary library;
    Node* screen = BuildScreen(library, R"(<Canvas>
      <Image anchors="center" size="400 400" sprite="red"/>
    </Canvas>)");
    ASSERT_NE(screen, nullptr);
    auto* image = screen->GetComponentInChildren<UiImage>();
    ASSERT_NE(image, nullptr);
    Frames(2);
    SpriteAtlas* served = &atlas;
    auto centre = [&] {
        DrawList list;
        ListCanvases(list, *served, *platform, nullptr);
        renderer.Clear(Color::Black());
        renderer.Draw(list);
        return renderer.ReadPixels({180, 380, 1, 1}).At(0, 0);
    };

    EXPECT_EQ(centre(), red);
    image->sprite = "blue";
    EXPECT_EQ(centre(), blue) << "assigned";
    std::vector<FieldHandle> fields;
    ComponentRegistry::CollectFields(*image, fields);
    for (const FieldHandle& field : fields)
        if (field.name == "sprite") EXPECT_TRUE(field.Set("green"));
    EXPECT_EQ(centre(), green) << "set by a template";
    image->stateSprite = "red";
    EXPECT_EQ(centre(), red) << "its state sprite";
    image->stateSprite.clear();
    EXPECT_EQ(centre(), green) << "its state sprite cleared";
    atlas.AddSvg("green", square("#0000ff"));
    EXPECT_EQ(centre(), blue) << "the picture replaced under its name";
    UiSprites::ServeFrom(other);
    served = &other;
    EXPECT_EQ(centre(), green) << "another atlas";
    UiSprites::Clear();
}

// The game's drawing serves widgets by default, and stops serving them when it goes.
TEST_F(UiPicture, WidgetsFindTheirPicturesThroughTheLiveGraphics) {
    auto platform = Platform::Start({.headless = true, .width = 360, .height = 760});
    ASSERT_TRUE(platform);
    auto root = Assets::FindRoot();
    ASSERT_TRUE(root);
    const std::string_view popup = "Sprites/UI/Frame/popup";
    {
        Graphics graphics(platform->GetRenderer());
        ServeFromManifest(graphics.Atlas(), SpriteManifest::Load(*root));
        std::optional<UiSprite> sprite = UiSprites::Find(popup, {400, 400});
        ASSERT_TRUE(sprite);
        EXPECT_GT(sprite->size.x, 0);
        EXPECT_FALSE(sprite->border.IsZero()) << "with the manifest's slice";
        EXPECT_EQ(UiSprites::NaturalSize(popup), sprite->size);
        // A missing picture is a fault of the content, told once though widgets ask every frame.
        EXPECT_FALSE(UiSprites::Find("Sprites/UI/Frame/no_such_frame", {10, 10}));
        EXPECT_FALSE(UiSprites::Find("Sprites/UI/Frame/no_such_frame", {10, 10}));
        std::vector<std::string> errors = TakeErrors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Sprites/UI/Frame/no_such_frame"), std::string::npos) << errors[0];
    }
    EXPECT_FALSE(UiSprites::Find(popup, {400, 400}));
    EXPECT_FALSE(UiSprites::NaturalSize(popup));
}

// A remembered place answers only for the path and atlas it was found for: another path, or the
// same id in another atlas, is looked up again.
TEST_F(UiPicture, ARememberedPictureFollowsItsPathAndItsAtlas) {
    auto platform = Platform::Start({.headless = true, .width = 360, .height = 760});
    ASSERT_TRUE(platform);
    auto root = Assets::FindRoot();
    ASSERT_TRUE(root);
    const StampedString popup("Sprites/UI/Frame/popup"), panel("Sprites/UI/Frame/panel_well");
    const std::string square = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)";
    SpriteMemo memo;
    {
        Graphics graphics(platform->GetRenderer());
        ServeFromManifest(graphics.Atlas(), SpriteManifest::Load(*root));
        EXPECT_EQ(UiSprites::NaturalSize(popup, memo), UiSprites::NaturalSize(popup));
        EXPECT_EQ(UiSprites::NaturalSize(panel, memo), UiSprites::NaturalSize(panel));
        // A folder of pictures is no picture.
        EXPECT_FALSE(UiSprites::NaturalSize(StampedString("Sprites/UI/Frame"), memo));
        EXPECT_EQ(TakeErrors().size(), 1u);
        EXPECT_EQ(UiSprites::NaturalSize(popup, memo), UiSprites::NaturalSize(popup));
    }
    {
        // Another atlas gives the remembered id to another picture first.
        Graphics graphics(platform->GetRenderer());
        ASSERT_EQ(graphics.Atlas().AddSvg("Sprites/Test/square", square), memo.id);
        ServeFromManifest(graphics.Atlas(), SpriteManifest::Load(*root));
        EXPECT_EQ(UiSprites::NaturalSize(popup, memo), UiSprites::NaturalSize(popup));
        EXPECT_NE(UiSprites::NaturalSize(popup, memo), (Vec2{10, 10}));
    }
    EXPECT_FALSE(UiSprites::NaturalSize(popup, memo));
}

// A drawable inside a canvas (an emitter in a popup) is drawn by the canvas among its widgets, in
// their order whatever its own sort order, and the cameras leave it to the canvas.
TEST_F(UiPicture, ADrawableInACanvasIsDrawnAmongItsWidgetsInTheirOrder) {
    ShippedArtWindow window;
    ASSERT_TRUE(window.graphics) << "no window, or no assets";
    window.Atlas().AddSvg("Sprites/Test/blue",
                          R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" )"
                          R"(height="10"><rect width="10" height="10" fill="#0000ff"/></svg>)");
    Node* screen = BuildScreen(window.library, R"(<Canvas>
      <Image name="Under" color="#ff0000"/>
      <Node name="Spot" anchors="center" size="0 0"/>
      <Image name="Over" anchors="center" size="200 200" color="#00ff00"/>
    </Canvas>)");
    ASSERT_NE(screen, nullptr);
    Node* spark = screen->Find("Spot")->AddChild("Spark");
    auto* sprite = spark->AddComponent<SpriteRenderer>();
    sprite->sprite = "Sprites/Test/blue";
    sprite->size = {600, 600};
    sprite->order = 5;  // above everything, were it sorted by its own key
    Frames(2);

    DrawList list;
    window.List(list);
    Renderer& renderer = window.platform->GetRenderer();
    renderer.Clear(Color::Black());
    renderer.Draw(list);
    const Letterbox fit = window.platform->CanvasFit();
    auto pixel = [&](Vec2 canvas) {
        const Vec2 at = fit.CanvasToPixel(canvas);
        return renderer.ReadPixels({int(at.x), int(at.y), 1, 1}).At(0, 0);
    };
    const Vec2 centre = fit.canvas * 0.5f;
    EXPECT_EQ(pixel(centre), (Color{0, 1, 0, 1})) << "the later widget lies over the drawable";
    EXPECT_EQ(pixel(centre + Vec2{200, 0}), (Color{0, 0, 1, 1})) << "the drawable lies over the earlier one";
    EXPECT_EQ(pixel(centre + Vec2{500, 0}), (Color{1, 0, 0, 1}));
    EXPECT_TRUE(sprite->Claimed()) << "the cameras would draw it a second time, in the world";
}

}  // namespace
}  // namespace engine
