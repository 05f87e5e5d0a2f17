#include "engine/art/manifest_atlas.h"

#include <cstdlib>

#include "engine/art/sprite_manifest.h"
#include "engine/render/sprite_atlas.h"

namespace engine {

void ServeFromManifest(SpriteAtlas& atlas, std::shared_ptr<const SpriteManifest> manifest) {
    atlas.SetLoader([manifest = std::move(manifest)](std::string_view name, SpriteAtlas& into) {
        // A name the manifest does not know stays unknown: the atlas reports it where it is drawn.
        std::optional<std::string> svg = manifest->Svg(name);
        if (!svg) return;
        SpriteId id = into.AddSvg(name, std::move(*svg));
        if (std::optional<SliceInsets> s = manifest->Slice(name))
            into.SetSlice(id, {s->left, s->bottom, s->right, s->top});
        if (std::optional<float> largest = manifest->Largest(name); largest && !std::getenv("CB_PROBE_NO_LARGEST"))
            into.SetLargest(id, *largest);
    });
}

}  // namespace engine
