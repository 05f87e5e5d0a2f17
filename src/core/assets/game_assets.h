// The game's content folder, found once (see engine::Assets::FindRoot); null when there is none.
#pragma once

namespace engine {
class Assets;
}

namespace cb {

engine::Assets* GameAssets();
// The app or a test hands over the assets it opened; the game then uses those.
void UseGameAssets(engine::Assets* assets);

}  // namespace cb
