// Plays one particle effect without a display and shoots it at a few moments of its life, side by
// side in one picture, so that an effect can be looked at like a sprite.
#pragma once
#include <filesystem>
#include <memory>

namespace engine {
class SpriteManifest;
}

// World effects are framed `halfHeight` units above and below their emitter. True when written.
bool WriteEffectStrip(const std::filesystem::path& effectFile,
                      std::shared_ptr<const engine::SpriteManifest> sprites, float halfHeight, int cell,
                      const std::filesystem::path& out);
