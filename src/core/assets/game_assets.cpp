#include "core/assets/game_assets.h"

#include <memory>

#include "engine/assets/assets.h"
#include "engine/log/log.h"

namespace cb {
namespace {
engine::Assets* s_assets = nullptr;
}

engine::Assets* GameAssets() {
    if (s_assets) return s_assets;
    static std::unique_ptr<engine::Assets> found = [] {
        auto root = engine::Assets::FindRoot();
        if (!root) engine::Log::Error("no assets folder was found");
        return root ? std::make_unique<engine::Assets>(*root) : nullptr;
    }();
    return found.get();
}

void UseGameAssets(engine::Assets* assets) { s_assets = assets; }

}  // namespace cb
