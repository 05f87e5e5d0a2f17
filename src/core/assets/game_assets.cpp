/*
 * Passes on the engine's current assets and holds the one sprite manifest slot that the whole
 * process shares.
 */
#include "core/assets/game_assets.h"

#include "engine/assets/assets.h"

namespace cb {
namespace {

// Built on the first call, so callers do not depend on static initialisation order.
std::shared_ptr<const engine::SpriteManifest>& HandedManifest() {
    static std::shared_ptr<const engine::SpriteManifest> manifest;
    return manifest;
}

}  // namespace

engine::Assets* GameAssets() { return engine::Assets::Current(); }

const std::shared_ptr<const engine::SpriteManifest>& GameSpriteManifest() { return HandedManifest(); }

void UseGameSpriteManifest(std::shared_ptr<const engine::SpriteManifest> manifest) {
    HandedManifest() = std::move(manifest);
}

}  // namespace cb
