// The title screen drawn for real, offscreen, at the moment it waits for the tap.
// CB_BOOT_PICTURE=path saves the frame for a look.
#include <gtest/gtest.h>

#include <cstdlib>

#include "boot/title/title_view.h"
#include "boot_content.h"
#include "engine/app/frame_fixture.h"
#include "engine/art/manifest_atlas.h"
#include "engine/art/sprite_manifest.h"
#include "engine/assets/assets.h"
#include "engine/assets/string_table.h"
#include "engine/platform/platform.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/text/atlas_textures.h"
#include "engine/text/font_library.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_sprites.h"

namespace cb {
namespace {

using TitlePicture = engine::testing::FrameTest;

int CountNear(const engine::Image& image, engine::Color wanted) {
    int count = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            engine::Color c = image.At(x, y);
            if (std::abs(c.r - wanted.r) + std::abs(c.g - wanted.g) + std::abs(c.b - wanted.b) < 0.06f)
                ++count;
        }
    return count;
}

TEST_F(TitlePicture, WaitingForTheTap) {
    auto platform = engine::Platform::Start({.headless = true, .width = 720, .height = 1520});
    ASSERT_TRUE(platform);
    auto root = engine::Assets::FindRoot();
    ASSERT_TRUE(root);
    engine::Renderer& renderer = platform->GetRenderer();
    engine::SpriteAtlas atlas(renderer);
    std::shared_ptr<const engine::SpriteManifest> manifest = engine::SpriteManifest::Load(*root);
    engine::ServeFromManifest(atlas, manifest);
    engine::UiSprites::ServeFrom(atlas);
    engine::AtlasTextures pages(renderer, engine::FontLibrary::Shared().Atlas());

    engine::StringTable texts;
    engine::TemplateLibrary library;
    ASSERT_TRUE(testing::LoadBootContent(library, texts));
    engine::TemplateErrors errors;
    engine::Node* screen = library.Instantiate("TitleScene", nullptr, errors);
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    ASSERT_NE(screen, nullptr);
    Frames(1);

    auto* view = screen->GetComponent<TitleView>();
    view->SetInitialAlpha();
    view->PlayEntryAnimation().Forget();
    view->StartFakeLoadingProgressAsync().Forget();
    view->UpdateLoadingMessage("Syncing your progress...");
    Frames(150);
    view->ShowSplashImage();
    view->UpdateTapToContinueVisibility(true);
    Frames(32);

    engine::DrawList list;
    atlas.BeginFrame();
    engine::UiRenderer::DrawAll(list, platform->CanvasFit(), &pages);
    list.Finish();
    renderer.Clear(engine::Color::Black());
    renderer.Draw(list);
    engine::Image frame = renderer.ReadPixels();
    if (const char* path = std::getenv("CB_BOOT_PICTURE")) frame.SavePng(path);
    engine::UiSprites::Clear();
    // The bar's fill is still running: its tween ends with the screen, and so does its waiter.
    screen->Destroy();
    Frames(2);

    // The prompt's yellow and the bar's energy blue reach the screen.
    EXPECT_GT(CountNear(frame, *engine::Color::Parse("#ffc233")), 500);
    EXPECT_GT(CountNear(frame, *engine::Color::Parse("#3fd0ff")), 200);
}

}  // namespace
}  // namespace cb
