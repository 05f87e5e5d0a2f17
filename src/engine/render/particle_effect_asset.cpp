// Particle effects are assets like any other: a JSON file under effects/, read into a
// ParticleEffect that every emitter playing it shares.
#include "engine/assets/asset_types.h"
#include "engine/records/record_json.h"
#include "engine/render/particle_effect.h"

namespace engine {

namespace {

const bool kRegistered = [] {
    AssetTypes::RegisterJson<ParticleEffect>("particle effect", {".json"}, [](const std::string& text) {
        return std::make_shared<ParticleEffect>(ReadJsonText<ParticleEffect>(text));
    });
    return true;
}();

}  // namespace

}  // namespace engine
