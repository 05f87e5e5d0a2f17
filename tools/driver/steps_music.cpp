// Steps that listen to the music and the sounds as the game plays them.
#include <fmt/format.h>

#include <cmath>

#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "services/audio/audio_manager.h"
#include "services/audio/audio_play_data.h"

namespace driver {

namespace {

constexpr double kMusicWaitSeconds = 5;
constexpr float kVolumeTolerance = 0.01f;

// music TRACK [VOLUME|<VOLUME]: within a few seconds the track plays, at that source volume or
// below it when given (a track fading in is caught below its full volume).
void Music(Driver& driver, const StepArgs& args) {
    const std::string& track = args[0];
    const bool checkVolume = args.size() == 2;
    const bool below = checkVolume && args[1].starts_with("<");
    const float volume = checkVolume ? static_cast<float>(ParseNumber(args[1].substr(below ? 1 : 0))) : 0;
    auto volumeMatches = [&](float heard) {
        return !checkVolume || (below ? heard < volume : std::abs(heard - volume) <= kVolumeTolerance);
    };
    std::string heard = "nothing";
    bool done = driver.RunUntil(
        [&] {
            auto audio = cb::Managers::Find<cb::AudioManager>();
            engine::AudioSource* source = audio ? audio->MusicSource() : nullptr;
            if (!source || !source->IsPlaying()) {
                heard = "nothing";
                return false;
            }
            heard = fmt::format("{} at {:.2f}", audio->CurrentBGMFileName(), source->Volume());
            return audio->CurrentBGMFileName() == track && volumeMatches(source->Volume());
        },
        kMusicWaitSeconds);
    if (!done) throw StepFailed(fmt::format("the music never became {}; it played {}", track, heard));
}

// What the sound sources hold now, as "clip (playing), clip (paused)"; whether one of them holds
// `clip`, paused or not as asked.
bool SourcesHold(const std::string& clip, bool paused, std::string& heard) {
    heard.clear();
    auto audio = cb::Managers::Find<cb::AudioManager>();
    if (!audio) return false;
    bool found = false;
    for (const auto& source : audio->SfxPool()) {
        if (!source || !source->Clip() || !source->IsBusy()) continue;
        const bool held = source->IsPaused();
        heard += fmt::format("{}{} ({})", heard.empty() ? "" : ", ", source->Clip()->name,
                             held ? "paused" : "playing");
        found = found || (source->Clip()->name == clip && held == paused);
    }
    return found;
}

// sfx CLIP playing|paused: within a few seconds a sound source plays the clip, or holds it paused
// by the stopped game clock. sfx CLIP silent: no source plays it now.
void Sfx(Driver& driver, const StepArgs& args) {
    const std::string& clip = args[0];
    std::string heard;
    if (args[1] == "silent") {
        if (SourcesHold(clip, false, heard))
            throw StepFailed(fmt::format("{} is playing; heard {}", clip, heard));
        return;
    }
    if (args[1] != "playing" && args[1] != "paused")
        throw StepFailed("usage: sfx CLIP playing|paused|silent");
    const bool paused = args[1] == "paused";
    bool done = driver.RunUntil([&] { return SourcesHold(clip, paused, heard); }, kMusicWaitSeconds);
    if (!done)
        throw StepFailed(
            fmt::format("no source {} {}; heard {}", args[1], clip, heard.empty() ? "nothing" : heard));
}

const StepRegistration kMusic("music", "music TRACK [VOLUME|<VOLUME]", 1, 2, &Music);
const StepRegistration kSfx("sfx", "sfx CLIP playing|paused|silent", 2, 2, &Sfx);

}  // namespace

}  // namespace driver
