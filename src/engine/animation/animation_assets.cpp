// Clips (".anim") and state machines (".controller") are JSON files under assets/animation.
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/asset_types.h"
#include "engine/records/record_json.h"

namespace engine {

namespace {

// Initializing this constant runs the registration, so no function has to be called for it; the
// returned true only gives the constant a value.
const bool kRegistered = [] {
    // Clips pass through Build, so a faulty one throws while loading, whereas controllers are kept
    // as plain data.
    AssetTypes::RegisterJson<AnimationClip>("animation clip", {".anim"}, [](const std::string& text) {
        return AnimationClip::Build(ReadJsonText<AnimationClipData>(text));
    });
    AssetTypes::RegisterJson<AnimatorControllerData>(
        "animator", {".controller"}, [](const std::string& text) {
            return std::make_shared<AnimatorControllerData>(ReadJsonText<AnimatorControllerData>(text));
        });
    return true;
}();

}  // namespace

}  // namespace engine
