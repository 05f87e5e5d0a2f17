/*
 * Keeps the values of an audio request in range and ties each handle to a single playback. The
 * constructor and UpdateValues share the same clamps, so a refilled payload obeys the same limits
 * as a new one: a pitch of 5 becomes 3.
 */
#include "services/audio/audio_play_data.h"

#include <algorithm>

#include "engine/audio/audio_system.h"

namespace cb {

namespace {
float ClampVolume(float v) { return std::clamp(v, 0.f, 1.f); }
float ClampPitch(float p) { return std::clamp(p, AudioPlayData::kMinPitch, AudioPlayData::kMaxPitch); }
}  // namespace

AudioPlayData::AudioPlayData(std::string audioPath, float volume, float pitch, bool loop,
                             std::string audioType)
    : AudioPath(std::move(audioPath)),
      Volume(ClampVolume(volume)),
      Pitch(ClampPitch(pitch)),
      Loop(loop),
      AudioType(std::move(audioType)) {}

void AudioPlayData::UpdateValues(std::string audioPath, float volume, float pitch, bool loop,
                                 std::string audioType) {
    AudioPath = std::move(audioPath);
    Volume = ClampVolume(volume);
    Pitch = ClampPitch(pitch);
    Loop = loop;
    AudioType = std::move(audioType);
    UpdateTimestamp();
}

// Without a current audio system nothing counts as paused, and IsBusy then rests on IsPlaying
// alone.
bool PooledAudioSource::IsPaused() const {
    engine::AudioSystem* audio = engine::AudioSystem::Current();
    return audio && audio->IsPaused(Voice());
}

bool SfxHandle::IsPlaying() const {
    PooledAudioSource* s = Get();
    return s && s->IsPlaying();
}

void SfxHandle::Stop() const {
    if (PooledAudioSource* s = Get()) {
        s->Stop();
        // The pool reuses this source, so the loop flag is cleared too.
        s->SetLoop(false);
    }
}

}  // namespace cb
