#include "core/assets/game_assets.h"

#include "engine/assets/assets.h"

namespace cb {

engine::Assets* GameAssets() { return engine::Assets::Current(); }

void UseGameAssets(engine::Assets* assets) { engine::Assets::SetCurrent(assets); }

}  // namespace cb
