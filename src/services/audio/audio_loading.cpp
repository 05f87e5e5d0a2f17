#include "services/audio/audio_loading.h"

#include "core/assets/game_assets.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/clip_preparation.h"
#include "engine/tasks/completion_source.h"

namespace cb::audio_loading {

namespace {
template <class T>
engine::Task<std::shared_ptr<T>> Ready(std::shared_ptr<T> value) {
    engine::CompletionSource<std::shared_ptr<T>> done;
    done.TrySetResult(std::move(value));
    return done.GetTask();
}
}  // namespace

bool HasLoader() { return GameAssets() != nullptr; }

std::string ContentPath(const std::string& resourcePath) {
    constexpr std::string_view kResourceRoot = "Audio/";
    if (resourcePath.starts_with(kResourceRoot)) return "audio/" + resourcePath.substr(kResourceRoot.size());
    return resourcePath;
}

bool IsMusic(std::string_view resourcePath) { return resourcePath.starts_with(kMusicFolder); }

engine::Task<engine::AudioClipPtr> LoadClipAsync(std::string path) {
    engine::Assets* assets = GameAssets();
    std::shared_ptr<const engine::AudioClip> clip;
    // A track is some megabytes of samples and one plays at a time: it is held while it plays and
    // made again, ahead of its screen, when that comes back.
    if (assets)
        clip = IsMusic(path) ? assets->LoadUnkept<engine::AudioClip>(ContentPath(path))
                             : assets->Load<engine::AudioClip>(ContentPath(path));
    return Ready(std::move(clip));
}

namespace {
void PrepareIn(std::string_view folder, std::string_view fileName) {
    engine::Assets* assets = GameAssets();
    if (!assets || fileName.empty()) return;
    engine::PrepareClip(*assets, ContentPath(std::string(folder) + std::string(fileName)));
}
}  // namespace

void PrepareMusic(std::string_view fileName) { PrepareIn(kMusicFolder, fileName); }

void PrepareSound(std::string_view fileName) { PrepareIn(kSoundFolder, fileName); }

engine::Task<std::shared_ptr<engine::AudioMixer>> LoadMixerAsync(std::string path) {
    engine::Assets* assets = GameAssets();
    return Ready(assets ? assets->Load<engine::AudioMixer>(ContentPath(path)) : nullptr);
}

}  // namespace cb::audio_loading
