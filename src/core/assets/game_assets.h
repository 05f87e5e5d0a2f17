// The game's content folder: the engine's current Assets (see engine::Assets::Current), which the
// app sets at launch; null when there is none.
#pragma once
#include <memory>

namespace engine {
class Assets;
class SpriteManifest;
}  // namespace engine

namespace cb {

engine::Assets* GameAssets();

// The sprite manifest the app read from those assets at launch, so that the resource loader asks
// it instead of reading every sprite a second time; null when none was handed over (a test), and
// the loader then reads its own.
const std::shared_ptr<const engine::SpriteManifest>& GameSpriteManifest();
void UseGameSpriteManifest(std::shared_ptr<const engine::SpriteManifest> manifest);

}  // namespace cb
