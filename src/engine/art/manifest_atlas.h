// Lets a sprite atlas find every sprite path of the manifest by name, with its nine-slice border: a
// drawn file or a composed icon is rasterised on first use like any other SVG, so drawing code
// never tells them apart. The game does this once for the Graphics' atlas; a test or tool with an
// atlas of its own does it for that one.
#pragma once
#include <memory>

namespace engine {

class SpriteAtlas;
class SpriteManifest;

// The atlas keeps the manifest alive for as long as it may ask for new names.
void ServeFromManifest(SpriteAtlas& atlas, std::shared_ptr<const SpriteManifest> manifest);

}  // namespace engine
