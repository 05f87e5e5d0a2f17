// Clips (".anim") and state machines (".controller") are JSON files under assets/animation.
#include <exception>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/content_fault.h"
#include "engine/records/record_json.h"

namespace engine {

namespace {

template <typename T, typename Make>
std::shared_ptr<T> LoadJson(const AssetSource& source, Make make) {
    auto text = source.ReadAll();
    if (!text) return nullptr;
    try {
        return make(*text);
    } catch (const std::exception& e) {
        LogContentFaults({{std::string(source.displayName), 0, e.what()}});
        return nullptr;
    }
}

const bool kRegistered = [] {
    AssetTypes::Register<AnimationClip>("animation clip", {".anim"}, [](const AssetSource& source) {
        return LoadJson<AnimationClip>(source, [](const std::string& text) {
            return AnimationClip::Build(ReadJsonText<AnimationClipData>(text));
        });
    });
    AssetTypes::Register<AnimatorControllerData>("animator", {".controller"}, [](const AssetSource& source) {
        return LoadJson<AnimatorControllerData>(source, [](const std::string& text) {
            return std::make_shared<AnimatorControllerData>(ReadJsonText<AnimatorControllerData>(text));
        });
    });
    return true;
}();

}  // namespace

}  // namespace engine
