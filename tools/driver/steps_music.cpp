// Steps that listen to the music and the sounds as the game plays them.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "engine/app/frame_phase.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "services/audio/audio_manager.h"
#include "services/audio/audio_play_data.h"

namespace driver {

namespace {

constexpr double kMusicWaitSeconds = 5;
constexpr float kVolumeTolerance = 0.01f;

// The music's volume now, with its track's name; nothing when no track plays.
std::optional<std::pair<std::string, float>> MusicNow() {
    auto audio = cb::Managers::Find<cb::AudioManager>();
    engine::AudioSource* source = audio ? audio->MusicSource() : nullptr;
    if (!source || !source->IsPlaying()) return std::nullopt;
    return std::pair{audio->CurrentBGMFileName(), source->Volume()};
}

// The lowest volume at which a track has played while it is watched. A track starts in a frame's
// tasks and its fade moves on in the same frame's tweens, so the volume is read between the two
// as well as after the frame: read only after, a fade-in's first frame at 30 frames a second
// already stood at 0.103, though it started from silence.
class LowestVolume {
public:
    explicit LowestVolume(std::string track)
        : track_(std::move(track)),
          watch_(engine::FramePhases::Add(
              engine::Phase::Animation, "driver: the music's lowest volume", [this] { Read(); },
              std::numeric_limits<int>::min())) {}
    ~LowestVolume() { engine::FramePhases::Remove(watch_); }
    LowestVolume(const LowestVolume&) = delete;
    LowestVolume& operator=(const LowestVolume&) = delete;

    void Read() {
        if (auto now = MusicNow(); now && now->first == track_)
            lowest_ = std::min(lowest_.value_or(std::numeric_limits<float>::max()), now->second);
    }
    std::optional<float> Lowest() const { return lowest_; }

private:
    std::string track_;
    std::optional<float> lowest_;
    int watch_;
};

// music TRACK [VOLUME|<VOLUME]: within a few seconds the track plays, at that source volume, or
// having played below it since the step began when given so (a track fading in from silence, or
// out of hearing).
void Music(Driver& driver, const StepArgs& args) {
    const std::string& track = args[0];
    const bool checkVolume = args.size() == 2;
    const bool below = checkVolume && args[1].starts_with("<");
    const float volume = checkVolume ? static_cast<float>(ParseNumber(args[1].substr(below ? 1 : 0))) : 0;
    LowestVolume lowest(track);
    std::string heard = "nothing";
    bool done = driver.RunUntil(
        [&] {
            lowest.Read();
            auto now = MusicNow();
            heard = now ? fmt::format("{} at {:.2f}", now->first, now->second) : "nothing";
            if (below && lowest.Lowest()) heard += fmt::format(", never below {:.2f}", *lowest.Lowest());
            if (!now || now->first != track) return false;
            if (!checkVolume) return true;
            return below ? lowest.Lowest().value_or(volume) < volume
                         : std::abs(now->second - volume) <= kVolumeTolerance;
        },
        kMusicWaitSeconds);
    if (!done)
        throw StepFailed(fmt::format(
            "the music never became {}{}; it played {}", track,
            checkVolume ? fmt::format(" {}{}", below ? "below " : "at ", args[1].substr(below ? 1 : 0)) : "",
            heard));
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
