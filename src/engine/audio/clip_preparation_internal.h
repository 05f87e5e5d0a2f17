// What the clip loader asks of the clips made ahead (clip_preparation.h).
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/synth.h"

namespace engine {

// The clip made ahead from this file and recipe, taken out of the prepared ones (waiting until it
// is done); nothing when it was not prepared.
std::optional<SynthResult> TakePreparedClip(const std::filesystem::path& file, std::string_view recipe);

// A clip's name: its file's name without folder and extension ("ButtonClick").
std::string ClipNameOf(const std::filesystem::path& file);

}  // namespace engine
