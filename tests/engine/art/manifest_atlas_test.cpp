/*
 * Follows a composed icon from the manifest to the screen. The manifest serves pictures to the
 * atlas by path, the atlas gives out a region for the size asked for, and a draw list carries the
 * sprite to a headless renderer whose pixels are read back. The one pixel tested shows that all
 * these stages agree.
 */
#include "engine/art/manifest_atlas.h"

#include <gtest/gtest.h>

#include "engine/art/art_fixture.h"
#include "engine/art/sprite_manifest.h"
#include "engine/platform/platform.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_mesh.h"

namespace engine {
namespace {

// A composed icon reaches the screen through the atlas like a drawn sprite does.
TEST(ManifestAtlas, DrawsComposedIconsAndDrawnSpritesByPath) {
    PlatformOptions options;
    options.headless = true;
    options.width = 128;
    options.height = 128;
    auto platform = Platform::Start(options);
    ASSERT_TRUE(platform);
    SpriteAtlas atlas(platform->GetRenderer());
    ServeFromManifest(atlas, SpriteManifest::Load(art_test::AssetsRoot()));

    EXPECT_EQ(atlas.Find("Sprites/Nowhere"), 0u);
    SpriteId panel = atlas.Find("Sprites/UI/Frame/panel");
    EXPECT_NE(panel, 0u);
    SpriteId coin = atlas.Find("Sprites/Currency/Gold_Icon");
    ASSERT_NE(coin, 0u);
    // The icon is 256 units square by itself, though it is acquired below at 128, the size it is
    // drawn at.
    EXPECT_EQ(atlas.NaturalSize(coin), (Vec2{256, 256}));

    atlas.BeginFrame();
    auto region = atlas.Acquire(coin, 128, 128);
    ASSERT_TRUE(region);
    DrawList list;
    list.Begin({}, {0, 0, 128, 128}, {0, 0, 128, 128});
    SpriteDraw sprite;
    sprite.region = *region;
    sprite.size = {128, 128};
    sprite.pivot = {0, 0};
    SpriteMesh::Write(list, sprite);
    list.Finish();
    // Clearing to black first means the red and green read back can only come from the sprite.
    platform->GetRenderer().Clear(Color::Black());
    platform->GetRenderer().Draw(list);
    Color middle = platform->GetRenderer().ReadPixels().At(40, 64);
    EXPECT_GT(middle.r, 0.8f);  // the coin's gold
    EXPECT_GT(middle.g, 0.6f);
    EXPECT_LT(middle.b, 0.4f);
}

}  // namespace
}  // namespace engine
