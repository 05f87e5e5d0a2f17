// Builds the gallery's scene: the tab bar, which builds its pages.
#include "app/gallery/gallery.h"
#include "engine/log/log.h"
#include "engine/platform/letterbox.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/templates/template_library.h"

namespace coilbreak {

namespace {

constexpr std::string_view kBackdropSprite = "Sprites/Lobby/sky";
// A layer of its own, so the backdrop's camera shows nothing else.
constexpr int kBackdropLayer = 22;
constexpr int kBackdropDepth = -10;

// The night sky behind every page, drawn by a camera of its own before the world and the canvases.
void AddBackdrop() {
    const engine::Vec2 canvas = engine::Letterbox::kCanvasSize;
    engine::Node* backdrop = engine::Node::Create("GalleryBackdrop");
    backdrop->SetLocalPosition(canvas * 0.5f);
    backdrop->SetLayer(kBackdropLayer);
    auto* camera = backdrop->AddComponent<engine::Camera>();
    camera->halfHeight = canvas.y / 2;
    camera->depth = kBackdropDepth;
    camera->cullingMask = 1u << kBackdropLayer;
    auto* sky = backdrop->AddComponent<engine::SpriteRenderer>();
    sky->sprite = std::string(kBackdropSprite);
    sky->size = canvas;
}

void BuildGallery(engine::Scene&) {
    AddBackdrop();
    if (!engine::TemplateLibrary::Main().Instantiate(kGalleryTabs))
        engine::Log::Error("The gallery could not be built");
}

const bool kRegistered = [] {
    engine::Scenes::Register(std::string(kGalleryScene), &BuildGallery);
    return true;
}();

}  // namespace

}  // namespace coilbreak
