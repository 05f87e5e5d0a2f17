#include "engine/art/manifest_atlas.h"

#include "engine/art/sprite_manifest.h"
#include "engine/render/sprite_atlas.h"

namespace engine {

void ServeFromManifest(SpriteAtlas& atlas, std::shared_ptr<const SpriteManifest> manifest) {
    atlas.SetLoader([manifest = std::move(manifest)](std::string_view name, SpriteAtlas& into) {
        // A name the manifest does not know stays unknown: the atlas reports it where it is drawn.
        if (std::optional<std::string> svg = manifest->Svg(name)) into.AddSvg(name, std::move(*svg));
    });
}

}  // namespace engine
