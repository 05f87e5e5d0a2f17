// Builds the gallery's scene: the tab bar, which builds its pages.
#include "app/gallery/gallery.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/templates/template_library.h"

namespace coilbreak {

namespace {

void BuildGallery(engine::Scene&) {
    if (!engine::TemplateLibrary::Main().Instantiate(kGalleryTabs))
        engine::Log::Error("The gallery could not be built");
}

const bool kRegistered = [] {
    engine::Scenes::Register(std::string(kGalleryScene), &BuildGallery);
    return true;
}();

}  // namespace

}  // namespace coilbreak
