#include "engine/audio/clip_preparation.h"

#include <filesystem>
#include <future>
#include <map>
#include <mutex>
#include <optional>

#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_preparation_internal.h"
#include "engine/audio/synth.h"
#include "engine/device/atomic_file.h"
#include "engine/tasks/worker.h"

namespace engine {

namespace {

struct Prepared {
    std::string recipe;
    std::shared_future<SynthResult> result;
};

// By the recipe's file. A clip is taken out at its first load; what is never loaded is finished
// and let go with the process.
struct Preparations {
    std::mutex mutex;
    std::map<std::filesystem::path, Prepared> byFile;
};

Preparations& All() {
    static Preparations preparations;
    return preparations;
}

}  // namespace

void PrepareClip(Assets& assets, std::string_view path) {
    if (assets.Cached<AudioClip>(path)) return;
    std::optional<std::filesystem::path> file = assets.FileFor(typeid(AudioClip), path);
    if (!file) return;
    Preparations& all = All();
    std::lock_guard lock(all.mutex);
    if (all.byFile.contains(*file)) return;
    std::optional<std::string> recipe = ReadWholeFile(*file);
    if (!recipe) return;
    std::string name = ClipNameOf(*file);
    std::shared_future<SynthResult> result =
        StartOnWorker([text = *recipe, name] { return SynthesizeRecipe(text, name); }).share();
    all.byFile.emplace(*file, Prepared{std::move(*recipe), std::move(result)});
}

std::optional<SynthResult> TakePreparedClip(const std::filesystem::path& file, std::string_view recipe) {
    Preparations& all = All();
    std::unique_lock lock(all.mutex);
    auto found = all.byFile.find(file);
    if (found == all.byFile.end()) return std::nullopt;
    Prepared prepared = std::move(found->second);
    all.byFile.erase(found);
    lock.unlock();
    // A recipe changed since it was prepared is made again as it reads now.
    if (prepared.recipe != recipe) return std::nullopt;
    return prepared.result.get();
}

std::string ClipNameOf(const std::filesystem::path& file) { return file.stem().string(); }

}  // namespace engine
