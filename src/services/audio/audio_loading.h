// Where the sound manager's clips and mixer come from: the game's content, by the resource paths
// the game names them with ("Audio/SFX/ButtonClick"). Nothing when no content is open.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/tasks/task.h"

namespace engine {
class AudioMixer;
}

namespace cb::audio_loading {

// Where the music of a file name ("title_bgm") lies among the resource paths.
inline constexpr std::string_view kMusicFolder = "Audio/BGM/";
// Where a sound effect of a file name ("ButtonClick") lies.
inline constexpr std::string_view kSoundFolder = "Audio/SFX/";

// False when the game has no content loader yet.
bool HasLoader();
// Whether the resource path is among the music's.
bool IsMusic(std::string_view resourcePath);
// Sound effects are kept once loaded; music is not (PrepareMusic makes it ahead again).
engine::Task<engine::AudioClipPtr> LoadClipAsync(std::string path);
engine::Task<std::shared_ptr<engine::AudioMixer>> LoadMixerAsync(std::string path);
// Has the music of a file name made ahead off the main loop, for a screen that is about to
// play it (engine/audio/clip_preparation.h); nothing for an empty name or without content.
void PrepareMusic(std::string_view fileName);
// The same for a sound effect that a feature knows it will start a moment later.
void PrepareSound(std::string_view fileName);
// "Audio/SFX/ButtonClick" is the content path "audio/SFX/ButtonClick".
std::string ContentPath(const std::string& resourcePath);

}  // namespace cb::audio_loading
