// Plays clips on voices and mixes them into the sound device. Voices are pooled and handed out
// as generation-checked handles, so a caller that kept one after it was reused reads nothing.
// Time advances only through Advance(), which the frame loop calls with real seconds: without
// a device the voices still play, pause and report their position exactly as with one.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioMixer;

struct VoiceHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 is never issued
    explicit operator bool() const { return generation != 0; }
    bool operator==(const VoiceHandle&) const = default;
};

class AudioSystem {
public:
    // The newest living system is the one that components and the frame loop use.
    AudioSystem();
    ~AudioSystem();
    static AudioSystem* Current();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Opens the default output device; false leaves the system silent but fully working.
    bool OpenDevice();
    void CloseDevice();

    void SetMixer(std::shared_ptr<AudioMixer> mixer) { mixer_ = std::move(mixer); }
    AudioMixer* Mixer() const { return mixer_.get(); }

    VoiceHandle CreateVoice();
    void DestroyVoice(VoiceHandle voice);
    bool IsValid(VoiceHandle voice) const;

    // Every call below ignores a handle that is no longer valid, and getters then read defaults.
    void SetClip(VoiceHandle voice, AudioClipPtr clip);  // stops the voice
    AudioClipPtr Clip(VoiceHandle voice) const;
    void SetVolume(VoiceHandle voice, float volume);  // clamped to 0..1
    float Volume(VoiceHandle voice) const;
    void SetPitch(VoiceHandle voice, float pitch);  // playback speed, clamped to 0.01..4
    float Pitch(VoiceHandle voice) const;
    void SetLoop(VoiceHandle voice, bool loop);
    bool Loop(VoiceHandle voice) const;
    void SetGroup(VoiceHandle voice, int mixerGroup);  // -1: straight to the output
    int Group(VoiceHandle voice) const;
    // A voice that ignores the listener pause keeps playing while everything else is held.
    void SetIgnoreListenerPause(VoiceHandle voice, bool ignore);

    void Play(VoiceHandle voice);  // from the start
    void Stop(VoiceHandle voice);  // back to the start, keeps the clip
    void Pause(VoiceHandle voice);
    void UnPause(VoiceHandle voice);  // a stopped voice stays stopped
    bool IsPlaying(VoiceHandle voice) const;
    bool IsPaused(VoiceHandle voice) const;
    double Time(VoiceHandle voice) const;  // seconds into the clip
    void SetTime(VoiceHandle voice, double seconds);

    void SetListenerPause(bool paused) { listenerPaused_ = paused; }

    // Mixes `realSeconds` of sound, moves every playing voice on and feeds the device.
    void Advance(double realSeconds);
    // The last mixed block, after the limiter (tests measure it).
    std::span<const float> LastBlock() const { return block_; }

private:
    struct Voice;
    Voice* Find(VoiceHandle voice);
    const Voice* Find(VoiceHandle voice) const;
    void MixVoice(Voice& v, float gain, size_t count);
    void FeedDevice();

    AudioSystem* previous_ = nullptr;
    std::vector<Voice> voices_;
    std::vector<uint32_t> freeVoices_;
    std::shared_ptr<AudioMixer> mixer_;
    std::vector<float> block_;
    double pendingSamples_ = 0;
    uint32_t device_ = 0;
    bool listenerPaused_ = false;
};

}  // namespace engine
