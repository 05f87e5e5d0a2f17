/*
 * Ties a component's life to one voice of the current AudioSystem: the constructor takes the
 * voice, Awake loads the clip, Start may play it, OnDisable stops it, and OnDestroy or the
 * destructor gives the voice back. Volume, pitch, position and the loaded clip live in the voice,
 * which the calls below reach by its handle.
 */
#include "engine/audio/audio_source.h"

#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "engine/templates/component_registry.h"

namespace engine {

REGISTER_COMPONENT(AudioSource);

namespace {
AudioSystem* System() { return AudioSystem::Current(); }
}  // namespace

AudioSource::AudioSource() {
    if (AudioSystem* audio = System()) voice_ = audio->CreateVoice();
}

AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip(other.clip), playOnAwake(other.playOnAwake) {
    AudioSystem* audio = System();
    if (!audio) return;
    voice_ = audio->CreateVoice();
    // With the clip handed over here, the copy's Awake finds one and does not load the path again.
    audio->SetClip(voice_, audio->Clip(other.voice_));
    audio->SetVolume(voice_, audio->Volume(other.voice_));
    audio->SetPitch(voice_, audio->Pitch(other.voice_));
    audio->SetLoop(voice_, audio->Loop(other.voice_));
    audio->SetGroup(voice_, audio->Group(other.voice_));
}

AudioSource::~AudioSource() { Release(); }

// May run twice, from OnDestroy and then the destructor; with the handle cleared, the second
// DestroyVoice finds no voice.
void AudioSource::Release() {
    if (AudioSystem* audio = System()) audio->DestroyVoice(voice_);
    voice_ = {};
}

void AudioSource::Awake() {
    // A clip set in code before the source wakes wins over the path.
    if (clip.empty() || Clip()) return;
    if (Assets* assets = Assets::Current()) SetClip(assets->Load<AudioClip>(clip));
}

void AudioSource::Start() {
    if (playOnAwake) Play();
}

// Stop rewinds and also clears a pause, so after enabling again UnPause does nothing and Play must
// start the sound.
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Release(); }

// Without a running AudioSystem every call below does nothing and every getter reads a default:
// a game object with a sound works the same in a test that has no audio.
void AudioSource::SetClip(AudioClipPtr clip) {
    // Setting a clip stops and rewinds the voice, even when it is the same clip.
    if (auto* a = System()) a->SetClip(voice_, std::move(clip));
}
AudioClipPtr AudioSource::Clip() const { return System() ? System()->Clip(voice_) : nullptr; }
void AudioSource::SetVolume(float volume) {
    if (auto* a = System()) a->SetVolume(voice_, volume);
}
float AudioSource::Volume() const { return System() ? System()->Volume(voice_) : 0.f; }
void AudioSource::SetPitch(float pitch) {
    if (auto* a = System()) a->SetPitch(voice_, pitch);
}
float AudioSource::Pitch() const { return System() ? System()->Pitch(voice_) : 1.f; }
void AudioSource::SetLoop(bool loop) {
    if (auto* a = System()) a->SetLoop(voice_, loop);
}
bool AudioSource::Loop() const { return System() && System()->Loop(voice_); }
void AudioSource::SetMixerGroup(int group) {
    if (auto* a = System()) a->SetGroup(voice_, group);
}
void AudioSource::SetIgnoreListenerPause(bool ignore) {
    if (auto* a = System()) a->SetIgnoreListenerPause(voice_, ignore);
}
void AudioSource::Play() {
    // A voice already playing starts over from the beginning; UnPause is the call that goes on
    // from where it was.
    if (auto* a = System(); a && IsLive()) a->Play(voice_);
}
void AudioSource::Stop() {
    if (auto* a = System()) a->Stop(voice_);
}
void AudioSource::Pause() {
    if (auto* a = System()) a->Pause(voice_);
}
void AudioSource::UnPause() {
    if (auto* a = System()) a->UnPause(voice_);
}
bool AudioSource::IsPlaying() const { return System() && System()->IsPlaying(voice_); }
// The position in the clip, not the time elapsed: at pitch 2, one second of playing moves it by 2.
double AudioSource::Time() const { return System() ? System()->Time(voice_) : 0.0; }
void AudioSource::SetTime(double seconds) {
    // Clamped to the clip's length, and ignored while the voice has no clip.
    if (auto* a = System()) a->SetTime(voice_, seconds);
}

}  // namespace engine
