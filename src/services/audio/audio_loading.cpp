#include "services/audio/audio_loading.h"

#include "core/assets/game_assets.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/clip_preparation.h"
#include "engine/tasks/completion_source.h"
#include "engine/tasks/worker.h"

namespace cb::audio_loading {

namespace {
template <class T>
engine::Task<std::shared_ptr<T>> Ready(std::shared_ptr<T> value) {
    engine::CompletionSource<std::shared_ptr<T>> done;
    done.TrySetResult(std::move(value));
    return done.GetTask();
}

// A track is some megabytes of samples and one plays at a time: it is held while it plays and made
// again when it comes back. Making it takes tens of milliseconds, so one that no screen made ahead
// is made on the worker while the frames go on; the worker runs its jobs in turn, so the empty job
// after it ends once the track is made.
engine::Task<engine::AudioClipPtr> LoadMusicAsync(std::string contentPath) {
    engine::Assets* assets = GameAssets();
    if (assets && !assets->Cached<engine::AudioClip>(contentPath)) {
        engine::PrepareClip(*assets, contentPath);
        co_await engine::RunOnWorker([] { return true; });
        assets = GameAssets();
    }
    co_return assets ? assets->LoadUnkept<engine::AudioClip>(contentPath) : nullptr;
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
    if (IsMusic(path)) return LoadMusicAsync(ContentPath(path));
    return Ready<const engine::AudioClip>(assets ? assets->Load<engine::AudioClip>(ContentPath(path))
                                                 : nullptr);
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
