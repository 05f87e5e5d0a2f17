// Steps that listen to the music as the game plays it.
#include <fmt/format.h>

#include <cmath>

#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "engine/audio/audio_source.h"
#include "services/audio/audio_manager.h"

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

const StepRegistration kMusic("music", "music TRACK [VOLUME|<VOLUME]", 1, 2, &Music);

}  // namespace

}  // namespace driver
