// A sound on a node: one pooled voice of the running AudioSystem, with the settings a game object
// keeps (clip, volume, pitch, loop, mixer group). It stops when disabled and frees its voice when
// destroyed; a copy has the same settings and is silent until played.
#pragma once
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource();
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    void SetClip(AudioClipPtr clip);
    AudioClipPtr Clip() const;
    void SetVolume(float volume);
    float Volume() const;
    void SetPitch(float pitch);
    float Pitch() const;
    void SetLoop(bool loop);
    bool Loop() const;
    void SetMixerGroup(int group);
    void SetIgnoreListenerPause(bool ignore);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    double Time() const;
    void SetTime(double seconds);

    VoiceHandle Voice() const { return voice_; }

    // The clip's asset path ("audio/SFX/Hit"), loaded from the current Assets when the source
    // wakes. Empty: the clip is set in code.
    std::string clip;
    bool playOnAwake = false;  // plays at the first frame
    FIELDS(clip, playOnAwake)

private:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Release();

    VoiceHandle voice_;
};

}  // namespace engine
