// The game's content folder: the engine's current Assets (see engine::Assets::Current), which the
// app sets at launch; null when there is none.
#pragma once

namespace engine {
class Assets;
}

namespace cb {

engine::Assets* GameAssets();
// The app or a test hands over the assets it opened; the game then uses those.
void UseGameAssets(engine::Assets* assets);

}  // namespace cb
