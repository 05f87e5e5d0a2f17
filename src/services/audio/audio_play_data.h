// The payloads of the audio events of the bus, and the handle through which callers reach a pooled
// effect source after they asked for a sound.
#pragma once
#include <cstdint>
#include <string>

#include "core/events/event_payloads.h"
#include "engine/audio/audio_source.h"
#include "engine/object/ref.h"

namespace cb {

struct AudioPlayData : Stamped {
    static constexpr float kMinPitch = 0.1f;
    static constexpr float kMaxPitch = 3.0f;

    std::string AudioPath;  // the sound key; the handler adds the folder
    float Volume = 1;       // 0..1
    float Pitch = 1;        // 0.1..3
    bool Loop = false;
    std::string AudioType = "SFX";

    AudioPlayData() = default;
    explicit AudioPlayData(std::string audioPath, float volume = 1, float pitch = 1, bool loop = false,
                           std::string audioType = "SFX");
    // Overwrites every field with the same clamps and stamps the current game time.
    void UpdateValues(std::string audioPath, float volume = 1, float pitch = 1, bool loop = false,
                      std::string audioType = "SFX");
};

struct AudioVolumeData {
    AudioVolumeData(std::string groupName, float volume) : GroupName(std::move(groupName)), Volume(volume) {}
    const std::string GroupName;  // "Master", "Music", "SFX", "UI" or "Voice"
    const float Volume;           // linear 0..1
};

// An effect source of the pool. Each sound it is handed counts as a new playback, so a holder of
// an older playback can tell that the source has moved on.
class PooledAudioSource : public engine::AudioSource {
public:
    uint32_t Playback() const { return _playback; }
    uint32_t BeginPlayback() { return ++_playback; }
    bool IsPaused() const;
    // Playing or held by a stopped game clock: either way the source is taken.
    bool IsBusy() const { return IsPlaying() || IsPaused(); }

private:
    uint32_t _playback = 0;
};

// One playback on a pooled source. Reads as nothing once the source plays something else.
struct SfxHandle {
    engine::Ref<PooledAudioSource> source;
    uint32_t playback = 0;

    PooledAudioSource* Get() const {
        return source && source->Playback() == playback ? source.Get() : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsPlaying() const;
    // Stops this playback only; a later sound on the same source plays on.
    void Stop() const;
};

}  // namespace cb
