// The game's screens drawn for real without a display: a window, the sprites served from the
// manifest, the glyph pages, and the main template library looking its texts up in the game's
// tables. Whatever canvases are open when a picture is taken are in it.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/text/localization_manager.h"
#include "engine/art/manifest_atlas.h"
#include "engine/art/sprite_manifest.h"
#include "engine/assets/assets.h"
#include "engine/math/color.h"
#include "engine/platform/platform.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/pixel_count.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_atlas.h"
#include "engine/templates/template_library.h"
#include "engine/text/atlas_textures.h"
#include "engine/text/font_library.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_sprites.h"

namespace cb::testing {

class ScreenCamera {
public:
    ScreenCamera() {
        engine::TemplateLibrary::Main().SetTextLookup([](std::string_view key) -> std::optional<std::string> {
            std::string text = LocalizationManager::GetLocalizedText(key);
            if (text == key) return std::nullopt;
            return text;
        });
        platform_ = engine::Platform::Start({.headless = true, .width = 720, .height = 1520});
        // A platform that can't start fails the test that wanted pictures, and its pictures are empty.
        if (!platform_) {
            ADD_FAILURE() << "the headless platform did not start";
            return;
        }
        manifest_ = engine::SpriteManifest::Load(*engine::Assets::FindRoot());
        atlas_ = std::make_unique<engine::SpriteAtlas>(platform_->GetRenderer());
        engine::ServeFromManifest(*atlas_, manifest_);
        engine::UiSprites::ServeFrom(*atlas_);
        pages_ = std::make_unique<engine::AtlasTextures>(platform_->GetRenderer(),
                                                         engine::FontLibrary::Shared().Atlas());
    }
    ~ScreenCamera() {
        engine::UiSprites::Clear();
        engine::TemplateLibrary::Main().SetTextLookup(nullptr);
    }
    ScreenCamera(const ScreenCamera&) = delete;
    ScreenCamera& operator=(const ScreenCamera&) = delete;

    bool Started() const { return platform_ != nullptr; }

    // Every open canvas, as drawn now.
    engine::Image Picture() {
        if (!platform_) return {};
        engine::DrawList list;
        atlas_->BeginFrame();
        engine::UiRenderer::DrawAll(list, platform_->CanvasFit(), pages_.get());
        list.Finish();
        engine::Renderer& renderer = platform_->GetRenderer();
        renderer.Clear(engine::Color::Black());
        renderer.Draw(list);
        return renderer.ReadPixels();
    }
    // The picture, saved as NAME.png for a look in the folder that `folderVariable` names, if set.
    engine::Image Shoot(const std::string& name, const char* folderVariable = "CB_UI_SHOTS") {
        engine::Image frame = Picture();
        if (!platform_) return frame;
        if (const char* folder = std::getenv(folderVariable)) {
            std::filesystem::create_directories(folder);
            frame.SavePng((std::filesystem::path(folder) / (name + ".png")).string());
        }
        return frame;
    }

private:
    std::unique_ptr<engine::Platform> platform_;
    std::shared_ptr<const engine::SpriteManifest> manifest_;
    std::unique_ptr<engine::SpriteAtlas> atlas_;
    std::unique_ptr<engine::AtlasTextures> pages_;
};

// How many pixels show a colour of the theme ("#ffc233"), give or take filtering at the edges.
inline int CountNear(const engine::Image& image, const char* hex) {
    return engine::testing::CountNear(image, *engine::Color::Parse(hex), 0.06f);
}

}  // namespace cb::testing
