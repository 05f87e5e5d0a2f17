// A sound on a node: one pooled voice of the running AudioSystem, with the settings a game object
// keeps (clip, volume, pitch, loop, mixer group). It stops when disabled and frees its voice when
// destroyed; a copy has the same settings and is silent until played.
#pragma once
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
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
    int MixerGroup() const;
    void SetIgnoreListenerPause(bool ignore);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    double Time() const;
    void SetTime(double seconds);

    VoiceHandle Voice() const { return voice_; }

private:
    void OnDisable() override;
    void OnDestroy() override;
    void Release();

    VoiceHandle voice_;
};

}  // namespace engine
