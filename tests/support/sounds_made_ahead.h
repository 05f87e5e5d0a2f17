// Whether a sound effect was made ahead on the worker (services/audio/audio_loading.h): the clip
// made from its recipe is taken out of the prepared ones, as its first load would take it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/assets/game_assets.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_preparation_internal.h"
#include "engine/device/atomic_file.h"

namespace cb::testing {

// True when the sound of the file name ("DrFrostAttackLoop") had been made ahead; it is not any more.
inline bool TakeSoundMadeAhead(std::string_view fileName) {
    engine::Assets* assets = GameAssets();
    if (!assets) {
        ADD_FAILURE() << "no game content";
        return false;
    }
    const std::optional<std::filesystem::path> file =
        assets->FileFor(typeid(engine::AudioClip), "audio/SFX/" + std::string(fileName));
    const std::optional<std::string> recipe = file ? engine::ReadWholeFile(*file) : std::nullopt;
    if (!recipe) {
        ADD_FAILURE() << "no recipe for " << fileName;
        return false;
    }
    return engine::TakePreparedClip(*file, *recipe).has_value();
}

}  // namespace cb::testing
