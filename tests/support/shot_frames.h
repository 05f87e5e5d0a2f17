// Pictures of the game drawn for real without a display. Every frame filled in software took nine
// tenths of such a test, so the window is filled only in the frame shot, as in a driven run.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/art/manifest_atlas.h"
#include "engine/art/sprite_manifest.h"
#include "engine/assets/assets.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"

#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"

namespace cb::testing {

// From now on only ShootFrame fills the window's pixels; render targets are drawn as ever.
inline void FillOnlyShotFrames(engine::Graphics& graphics) {
    graphics.GetRenderer().windowOnlyForShots = true;
}

// A window of the phone's shape without a display, whose atlas serves the game's pictures: the
// scenes' frames are drawn for real, and only a shot's pixels filled. The scenes must go first.
struct ShotGraphics {
    ShotGraphics() {
        platform = engine::Platform::Start({.headless = true, .width = 720, .height = 1520});
        graphics = std::make_unique<engine::Graphics>(platform->GetRenderer());
        FillOnlyShotFrames(*graphics);
        engine::ServeFromManifest(graphics->Atlas(),
                                  engine::SpriteManifest::Load(*engine::Assets::FindRoot()));
    }
    std::unique_ptr<engine::Platform> platform;
    std::unique_ptr<engine::Graphics> graphics;
};

// A fixture's frames drawn for real through a camera of its own, of a field's height.
template <class Fixture>
class DrawnThroughACamera : public Fixture {
protected:
    DrawnThroughACamera() { engine::Node::Create("Camera")->AddComponent<engine::Camera>()->halfHeight = 8; }
    ~DrawnThroughACamera() override {
        this->app_.reset();  // the scenes go while the graphics still stand
    }
    ShotGraphics shots_;
};

// The frame that `frame` draws, as drawn; saved as NAME.png in the folder that the environment
// variable `folderVariable` names, for a look.
inline engine::Image ShootFrame(engine::Graphics& graphics, const std::function<void()>& frame,
                                const std::string& name, const char* folderVariable) {
    engine::Renderer& renderer = graphics.GetRenderer();
    engine::Image picture;
    int id = graphics.AddOverlay(100, [&] { picture = renderer.ReadPixels(); });
    bool onlyShots = renderer.windowOnlyForShots;
    renderer.windowOnlyForShots = false;
    frame();
    renderer.windowOnlyForShots = onlyShots;
    graphics.RemoveOverlay(id);
    if (const char* folder = std::getenv(folderVariable)) {
        std::filesystem::create_directories(folder);
        picture.SavePng((std::filesystem::path(folder) / (name + ".png")).string());
    }
    return picture;
}

}  // namespace cb::testing
