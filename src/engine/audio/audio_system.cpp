#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "engine/app/frame_phase.h"
#include "engine/app/time.h"
#include "engine/audio/audio_mixer.h"
#include "engine/log/log.h"

namespace engine {

namespace {
constexpr double kMaxQueuedSeconds = 0.12;  // more than this behind real time: drop, do not lag
constexpr double kMinQueuedSeconds = 0.03;  // less than this: pad with silence against crackle
AudioSystem* g_current = nullptr;

// Sound moves on real time, after everything that may start or stop a voice this frame.
const PhaseRegistration kAdvanceSound(
    Phase::Draw, "audio",
    [] {
        if (g_current) g_current->Advance(Time::UnscaledDelta());
    },
    -1);

// ALSA writes each failure of its own straight to the terminal: on a machine without a sound card a
// stranger's first launch printed eight lines of "ALSA lib ... error" before the game, in its log
// alone, said that it plays silently. Its lines go to the debug log instead.
extern "C" void LogAlsaLine(const char* file, int line, const char* function, int, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Log::Debug("ALSA: {} ({}:{}, {})", text, file ? file : "", line, function ? function : "");
}

// The library SDL opens for its ALSA driver; left open, so that the handler stays for SDL's use.
void RouteAlsaLinesToTheLog() {
    static const bool routed = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!alsa) return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
        return setHandler && setHandler(&LogAlsaLine) == 0;
    }();
    (void)routed;
}

constexpr float kLimiterKnee = 0.8f;
constexpr float kLimiterCeiling = 0.99f;

// Soft knee above kLimiterKnee up to a ceiling below full scale, so that many loud voices at
// once bend instead of clipping.
float Limit(float x) {
    float a = std::abs(x);
    if (a <= kLimiterKnee) return x;
    float headroom = kLimiterCeiling - kLimiterKnee;
    float bent = kLimiterKnee + headroom * std::tanh((a - kLimiterKnee) / headroom);
    return x < 0 ? -bent : bent;
}

// At the clip's own speed from a whole sample on, every step lands on the next sample and the
// blend weight is exactly zero: the same sums as a voice's step, with nothing carried from one
// sample to the next, so they run together. `in` holds one sample more than `run`: a clip's last
// sample, whose next is the first or silence, is left to the step.
void MixAtClipSpeed(const float* in, float* out, size_t run, float gain) {
    const float frac = 0.f;
    for (size_t k = 0; k < run; ++k) out[k] += (in[k] + (in[k + 1] - in[k]) * frac) * gain;
}
}  // namespace

struct AudioSystem::Voice {
    uint32_t generation = 0;
    bool alive = false;
    AudioClipPtr clip;
    double position = 0;  // in clip samples
    float volume = 1, pitch = 1;
    bool loop = false, playing = false, paused = false, ignoreListenerPause = false;
    int group = -1;
};

AudioSystem::AudioSystem() : previous_(g_current) { g_current = this; }

AudioSystem::~AudioSystem() {
    CloseDevice();
    if (g_current == this) g_current = previous_;
}

AudioSystem* AudioSystem::Current() { return g_current; }

bool AudioSystem::OpenDevice() {
    if (device_) return true;
    RouteAlsaLinesToTheLog();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info("audio: no sound device ({}); playing silently", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kAudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        Log::Info("audio: cannot open a sound device ({}); playing silently", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioSystem::CloseDevice() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
}

VoiceHandle AudioSystem::CreateVoice() {
    uint32_t index;
    if (!freeVoices_.empty()) {
        index = freeVoices_.back();
        freeVoices_.pop_back();
    } else {
        index = uint32_t(voices_.size());
        voices_.emplace_back();
    }
    Voice& v = voices_[index];
    uint32_t generation = v.generation + 1;
    v = Voice{};
    v.generation = generation;
    v.alive = true;
    return {index, generation};
}

void AudioSystem::DestroyVoice(VoiceHandle handle) {
    Voice* v = Find(handle);
    if (!v) return;
    v->alive = false;
    v->clip.reset();
    ++v->generation;  // outstanding handles die now, not when the slot is reused
    freeVoices_.push_back(handle.index);
}

bool AudioSystem::IsValid(VoiceHandle handle) const { return Find(handle) != nullptr; }

AudioSystem::Voice* AudioSystem::Find(VoiceHandle handle) {
    if (!handle || handle.index >= voices_.size()) return nullptr;
    Voice& v = voices_[handle.index];
    return v.alive && v.generation == handle.generation ? &v : nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(VoiceHandle handle) const {
    return const_cast<AudioSystem*>(this)->Find(handle);
}

void AudioSystem::SetClip(VoiceHandle h, AudioClipPtr clip) {
    if (Voice* v = Find(h)) {
        v->clip = std::move(clip);
        v->playing = v->paused = false;
        v->position = 0;
    }
}
AudioClipPtr AudioSystem::Clip(VoiceHandle h) const {
    const Voice* v = Find(h);
    return v ? v->clip : nullptr;
}
void AudioSystem::SetVolume(VoiceHandle h, float volume) {
    if (Voice* v = Find(h)) v->volume = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
}
float AudioSystem::Volume(VoiceHandle h) const {
    const Voice* v = Find(h);
    return v ? v->volume : 0.f;
}
void AudioSystem::SetPitch(VoiceHandle h, float pitch) {
    if (Voice* v = Find(h)) v->pitch = std::isnan(pitch) ? 1.f : std::clamp(pitch, 0.01f, 4.f);
}
float AudioSystem::Pitch(VoiceHandle h) const {
    const Voice* v = Find(h);
    return v ? v->pitch : 1.f;
}
void AudioSystem::SetLoop(VoiceHandle h, bool loop) {
    if (Voice* v = Find(h)) v->loop = loop;
}
bool AudioSystem::Loop(VoiceHandle h) const {
    const Voice* v = Find(h);
    return v && v->loop;
}
void AudioSystem::SetGroup(VoiceHandle h, int group) {
    if (Voice* v = Find(h)) v->group = group;
}
int AudioSystem::Group(VoiceHandle h) const {
    const Voice* v = Find(h);
    return v ? v->group : -1;
}
void AudioSystem::SetIgnoreListenerPause(VoiceHandle h, bool ignore) {
    if (Voice* v = Find(h)) v->ignoreListenerPause = ignore;
}

void AudioSystem::Play(VoiceHandle h) {
    Voice* v = Find(h);
    if (!v || !v->clip || v->clip->samples.empty()) return;
    v->position = 0;
    v->playing = true;
    v->paused = false;
}
void AudioSystem::Stop(VoiceHandle h) {
    if (Voice* v = Find(h)) {
        v->playing = v->paused = false;
        v->position = 0;
    }
}
void AudioSystem::Pause(VoiceHandle h) {
    if (Voice* v = Find(h); v && v->playing) {
        v->playing = false;
        v->paused = true;
    }
}
void AudioSystem::UnPause(VoiceHandle h) {
    if (Voice* v = Find(h); v && v->paused) {
        v->paused = false;
        v->playing = true;
    }
}
bool AudioSystem::IsPlaying(VoiceHandle h) const {
    const Voice* v = Find(h);
    return v && v->playing;
}
bool AudioSystem::IsPaused(VoiceHandle h) const {
    const Voice* v = Find(h);
    return v && v->paused;
}
double AudioSystem::Time(VoiceHandle h) const {
    const Voice* v = Find(h);
    return v ? v->position / kAudioSampleRate : 0.0;
}
void AudioSystem::SetTime(VoiceHandle h, double seconds) {
    Voice* v = Find(h);
    if (!v || !v->clip) return;
    double last = double(v->clip->samples.size());
    v->position = std::clamp(std::isnan(seconds) ? 0.0 : seconds * kAudioSampleRate, 0.0, last);
}

void AudioSystem::Advance(double realSeconds) {
    if (!(realSeconds > 0)) return;
    pendingSamples_ += realSeconds * kAudioSampleRate;
    size_t count = size_t(pendingSamples_);
    pendingSamples_ -= double(count);
    block_.assign(count, 0.f);
    if (count == 0) return;
    for (auto& v : voices_) {
        if (!v.alive || !v.playing || (listenerPaused_ && !v.ignoreListenerPause)) continue;
        float gain = v.volume * (mixer_ ? mixer_->GroupGain(v.group) : 1.f);
        MixVoice(v, gain, count);
    }
    for (float& s : block_) s = Limit(s);
    FeedDevice();
}

void AudioSystem::MixVoice(Voice& v, float gain, size_t count) {
    const std::vector<float>& src = v.clip->samples;
    const double size = double(src.size());
    const bool unitPitch = v.pitch == 1.f;
    for (size_t i = 0; i < count; ++i) {
        if (unitPitch && v.position == std::floor(v.position) && v.position + 1 < size) {
            const size_t at = size_t(v.position);
            const size_t run = std::min(count - i, src.size() - 1 - at);
            MixAtClipSpeed(src.data() + at, block_.data() + i, run, gain);
            v.position += double(run);  // whole numbers: the same as adding the pitch run times
            i += run;
            if (i == count) return;
        }
        size_t at = size_t(v.position);
        float frac = float(v.position - double(at));
        // The sample after the last is the first one for a loop and silence otherwise.
        float next = at + 1 < src.size() ? src[at + 1] : (v.loop ? src[0] : 0.f);
        block_[i] += (src[at] + (next - src[at]) * frac) * gain;
        v.position += v.pitch;
        if (v.position < size) continue;
        if (!v.loop) {
            v.playing = false;
            v.position = 0;
            return;
        }
        v.position = std::fmod(v.position, size);
    }
}

void AudioSystem::FeedDevice() {
    if (!device_) return;
    const Uint32 bytesPerSecond = kAudioSampleRate * sizeof(float);
    Uint32 queued = SDL_GetQueuedAudioSize(device_);
    if (queued > Uint32(kMaxQueuedSeconds * bytesPerSecond)) return;
    if (queued < Uint32(kMinQueuedSeconds * bytesPerSecond)) {
        std::vector<float> silence(size_t(kMinQueuedSeconds * kAudioSampleRate), 0.f);
        SDL_QueueAudio(device_, silence.data(), Uint32(silence.size() * sizeof(float)));
    }
    SDL_QueueAudio(device_, block_.data(), Uint32(block_.size() * sizeof(float)));
}

}  // namespace engine
