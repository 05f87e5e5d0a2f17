// The device path end to end, without a display: textures in, triangles drawn, pixels read back.
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include "engine/platform/platform.h"
#include "engine/render/camera_view.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/sprite_mesh.h"
#include "support/scratch_folder.h"

namespace engine {
namespace {

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformOptions options;
        options.headless = true;
        options.width = 64;
        options.height = 128;
        platform = Platform::Start(options);
        ASSERT_TRUE(platform);
    }
    Renderer& R() { return platform->GetRenderer(); }
    // The shots' own folder: a fixed name in the temporary folder stayed after every run, and two
    // runs at once (a dev and a sanitized build) wrote one file.
    std::string ShotPath(const std::string& name) const { return (shots / name).string(); }
    // One red quad over the whole frame.
    static DrawList RedFrame() {
        DrawList list;
        CameraView camera;
        camera.position = {32, 64};
        camera.halfHeight = 64;
        camera.Begin(list, {0, 0, 64, 128});
        SpriteDraw s;
        s.pivot = {0, 0};
        s.size = {64, 128};
        s.tint = Color{1, 0, 0, 1};
        SpriteMesh::Write(list, s);
        list.Finish();
        return list;
    }
    std::unique_ptr<Platform> platform;
    cb::testing::ScratchFolder shots{"renderer-shots"};
};

TEST_F(RendererTest, DrawsSortedSpritesIntoTheFrameAndReadsThemBack) {
    Image red(4, 4, Color{1, 0, 0, 1});
    TextureId tex = R().CreateTexture(red, TextureFilter::Nearest);
    ASSERT_TRUE(tex);

    DrawList list;
    CameraView camera;
    camera.position = {32, 64};
    camera.halfHeight = 64;  // one unit a pixel
    camera.Begin(list, {0, 0, 64, 128});
    SpriteDraw s;
    s.region = {tex, 0, 0, 1, 1, 4, 4};
    s.pivot = {0, 0};
    s.size = {32, 32};
    s.key = {0, 1};
    SpriteMesh::Write(list, s);
    // Drawn after, sorted under: a blue square that only shows where red is absent.
    s.region.texture = {};
    s.tint = Color{0, 0, 1, 1};
    s.size = {48, 48};
    s.key = {0, 0};
    SpriteMesh::Write(list, s);
    list.Finish();

    R().Clear(Color::Black());
    R().Draw(list);
    Image frame = R().ReadPixels();
    ASSERT_EQ(frame.Width(), 64);
    // World y up: the bottom left of the world is the bottom left of the picture.
    EXPECT_EQ(frame.At(5, 127 - 5), (Color{1, 0, 0, 1}));
    EXPECT_EQ(frame.At(40, 127 - 40), (Color{0, 0, 1, 1}));
    EXPECT_EQ(frame.At(60, 5), Color::Black());
    EXPECT_EQ(R().DrawCallsThisFrame(), 2);
}

TEST_F(RendererTest, ClipsAndViewportsKeepDrawingInside) {
    DrawList list;
    CameraView camera;
    camera.position = {32, 64};
    camera.halfHeight = 64;
    camera.viewport = {0.5f, 0, 0.5f, 1};  // the right half of the frame, half as wide a view
    camera.Begin(list, {0, 0, 64, 128});
    EXPECT_EQ(list.Clips()[0], (PixelRect{32, 0, 32, 128}));
    list.PushClip({16, 48, 32, 32});  // world units
    SpriteDraw s;
    s.size = {1000, 1000};
    s.tint = Color{1, 0, 0, 1};
    SpriteMesh::Write(list, s);
    list.PopClip();
    list.Finish();
    R().Clear(Color::Black());
    R().Draw(list);
    Image frame = R().ReadPixels();
    // The clip's world box: x 16..48 around the view's centre 32, which sits at pixel 48.
    EXPECT_EQ(frame.At(48, 64), (Color{1, 0, 0, 1}));
    EXPECT_EQ(frame.At(30, 64), Color::Black());  // outside the viewport
    EXPECT_EQ(frame.At(48, 20), Color::Black());  // outside the clip
}

TEST_F(RendererTest, RenderTargetIsDrawnLikeATexture) {
    TextureId target = R().CreateRenderTarget(8, 8);
    ASSERT_TRUE(target);
    R().SetTarget(target);
    R().Clear(Color{0, 1, 0, 1});
    R().SetTarget({});
    R().Clear(Color::Black());

    DrawList list;
    list.Begin({}, {0, 0, 64, 128}, {0, 0, 64, 128});
    Vertex* v = list.AddQuad(target, BlendMode::Alpha, {});
    v[0] = {{0, 0}, {}, {0, 0}};
    v[1] = {{16, 0}, {}, {1, 0}};
    v[2] = {{16, 16}, {}, {1, 1}};
    v[3] = {{0, 16}, {}, {0, 1}};
    list.Finish();
    R().Draw(list);
    EXPECT_EQ(R().ReadPixels().At(8, 8), (Color{0, 1, 0, 1}));
}

// An opaque picture with opaque vertices is drawn with blending off, which must give what
// blending gives: a translucent vertex, a picture written translucent after it was opaque, or one
// translucent from the start still lets the red beneath show through.
TEST_F(RendererTest, APictureDrawnWithBlendingOffWhereItCanGivesWhatBlendingGives) {
    const Color green{0, 1, 0, 1}, red{1, 0, 0, 1};
    struct Case {
        const char* what;
        float pictureAlpha, vertexAlpha;
        bool rewrittenTranslucent;
        Color shown;
    };
    const Case cases[] = {
        {"opaque over red", 1, 1, false, green},
        {"opaque, its vertices half seen", 1, 0.5f, false, Color{0.5f, 0.5f, 0, 1}},
        {"opaque, then written clear", 1, 1, true, red},
        {"half seen itself", 0.5f, 1, false, Color{0.5f, 0.5f, 0, 1}},
    };
    for (const Case& c : cases) {
        TextureId tex =
            R().CreateTexture(Image(4, 4, Color{0, 1, 0, c.pictureAlpha}), TextureFilter::Nearest);
        ASSERT_TRUE(tex) << c.what;
        if (c.rewrittenTranslucent) {
            const Image clear(4, 4, Color::Clear());
            ASSERT_TRUE(R().UpdateTexture(tex, {0, 0, 4, 4}, clear.Pixels().data(), clear.Pitch()));
        }
        DrawList list;
        list.Begin({}, {0, 0, 64, 128}, {0, 0, 64, 128});
        const Rgba8 tint = Rgba8::From(Color{1, 1, 1, c.vertexAlpha});
        Vertex* v = list.AddQuad(tex, BlendMode::Alpha, {});
        v[0] = {{0, 0}, tint, {0, 0}};
        v[1] = {{64, 0}, tint, {1, 0}};
        v[2] = {{64, 128}, tint, {1, 1}};
        v[3] = {{0, 128}, tint, {0, 1}};
        list.Finish();
        R().Clear(red);
        R().Draw(list);
        const Color got = R().ReadPixels().At(32, 64);
        constexpr int kLevels = 2;
        EXPECT_NEAR(got.R8(), c.shown.R8(), kLevels) << c.what;
        EXPECT_NEAR(got.G8(), c.shown.G8(), kLevels) << c.what;
        EXPECT_NEAR(got.B8(), c.shown.B8(), kLevels) << c.what;
        R().DestroyTexture(tex);
    }
}

TEST_F(RendererTest, DestroyedTexturesAreRecognisedAndSlotsReused) {
    TextureId a = R().CreateTexture(2, 2, {});
    R().DestroyTexture(a);
    EXPECT_FALSE(R().IsAlive(a));
    TextureId b = R().CreateTexture(2, 2, {});
    EXPECT_EQ(a.slot, b.slot);
    EXPECT_FALSE(R().IsAlive(a));
    EXPECT_TRUE(R().IsAlive(b));
    EXPECT_EQ(R().TextureSize(a), PixelSize{});
}

TEST_F(RendererTest, FramesOfARunThatDrawsNothingLeaveThePixelsAlone) {
    R().Clear(Color{0, 1, 0, 1});
    R().drawing = false;
    DrawList list = RedFrame();
    R().Clear(Color::Black());
    R().Draw(list);
    EXPECT_EQ(R().DrawCallsThisFrame(), 0);
    EXPECT_EQ(R().ReadPixels().At(10, 10), (Color{0, 1, 0, 1}));
    R().drawing = true;
    R().Draw(list);
    EXPECT_EQ(R().ReadPixels().At(10, 10), (Color{1, 0, 0, 1}));
}

// A driven run without a display fills the window only in the frames it shoots; what is drawn into
// a render target stays, for a later frame to show.
TEST_F(RendererTest, WithTheWindowOnlyForShotsOnlyAShotFrameIsFilled) {
    DrawList list = RedFrame();
    R().Clear(Color{0, 1, 0, 1});
    R().windowOnlyForShots = true;

    R().Clear(Color::Black());
    R().Draw(list);
    R().Present();
    EXPECT_EQ(R().DrawCallsLastFrame(), 0);
    EXPECT_EQ(R().ReadPixels().At(10, 10), (Color{0, 1, 0, 1}));

    TextureId target = R().CreateRenderTarget(64, 128);
    R().SetTarget(target);
    R().Draw(list);
    EXPECT_EQ(R().ReadPixels().At(10, 10), (Color{1, 0, 0, 1}));
    R().SetTarget({});
    R().Present();

    std::string path = ShotPath("render_shot_only.png");
    R().RequestScreenshot(path);
    R().Clear(Color::Black());
    R().Draw(list);
    R().Present();
    EXPECT_EQ(R().DrawCallsLastFrame(), 1);
    auto shot = Image::Load(path);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->At(10, 10), (Color{1, 0, 0, 1}));
}

TEST_F(RendererTest, ScreenshotIsWrittenAtPresent) {
    std::string path = ShotPath("render_shot.png");
    R().Clear(Color{1, 1, 0, 1});
    R().RequestScreenshot(path);
    R().Present();
    auto shot = Image::Load(path);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 64);
    EXPECT_EQ(shot->At(10, 10), (Color{1, 1, 0, 1}));
}

}  // namespace
}  // namespace engine
