// Lets a sprite atlas find every sprite path of the manifest by name: a drawn file or a composed
// icon is rasterised on first use like any other SVG, so drawing code never tells them apart.
#pragma once
#include <memory>

namespace engine {

class SpriteAtlas;
class SpriteManifest;

// The atlas keeps the manifest alive for as long as it may ask for new names.
void ServeFromManifest(SpriteAtlas& atlas, std::shared_ptr<const SpriteManifest> manifest);

}  // namespace engine
