// Particle effects are assets like any other: a JSON file under effects/, read into the
// renderer's ParticleEffect. A broken file is a content fault with its file.
#include "engine/assets/asset_types.h"
#include "engine/assets/content_fault.h"
#include "engine/records/record_error.h"
#include "engine/records/record_json.h"
#include "engine/render/particle_effect.h"

namespace {

std::shared_ptr<engine::ParticleEffect> LoadEffect(const engine::AssetSource& source) {
    std::optional<std::string> text = source.ReadAll();
    if (!text) return nullptr;
    try {
        return std::make_shared<engine::ParticleEffect>(engine::ReadJsonText<engine::ParticleEffect>(*text));
    } catch (const std::exception& e) {
        engine::LogContentFaults({{std::string(source.displayName), 0, e.what()}});
        return nullptr;
    }
}

const bool kRegistered = [] {
    engine::AssetTypes::Register<engine::ParticleEffect>("particle effect", {".json"}, &LoadEffect);
    return true;
}();

}  // namespace
