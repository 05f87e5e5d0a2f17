// Music: one looping source, one track at a time, started at once or by a cross-fade, stopped at
// once or by a fade-out, ducked while the game is paused. The latest request always wins: an
// operation that finds a newer one when it wakes from a fade ends there.
#include <algorithm>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/tasks/waits.h"
#include "engine/tween/tweens.h"
#include "services/audio/audio_loading.h"
#include "services/audio/audio_manager.h"

namespace cb {

namespace {
constexpr int kRestoreDelayMs = 200;

engine::Task<> WaitForTweenAsync(engine::Ref<engine::Tween> tween) {
    while (tween && tween->IsActive() && !tween->IsFinished()) co_await engine::NextFrame();
}
}  // namespace

engine::Task<> AudioManager::PlayBGMAsync(std::string fileName, bool fade, float volume) {
    return PlayMusicAsync(std::string(audio_loading::kMusicFolder) + fileName, fade, -1, volume);
}

engine::Task<> AudioManager::PlayMusicAsync(std::string musicPath, bool fade, float fadeDuration,
                                            float volume) {
    if (musicPath.empty()) co_return;
    if (fadeDuration < 0) fadeDuration = _defaultFadeDuration;
    // A track being made when a later one is asked for (or the one playing asked for again) is
    // not started once it is made.
    const uint64_t asked = ++_musicAsks;
    // The track asked for last, even while the previous one still fades out, goes on untouched.
    if (_requestedMusicPath == musicPath && _musicSource && _musicSource->IsPlaying()) co_return;
    engine::AudioClipPtr clip = co_await LoadAudioClipAsync(musicPath);
    if (!clip || asked != _musicAsks) co_return;
    co_await PlayMusicInternalAsync(clip, musicPath, fade, fadeDuration, volume);
}

engine::Task<> AudioManager::PlayMusicClipAsync(engine::AudioClipPtr clip, bool fade, float fadeDuration) {
    if (!clip) co_return;
    ++_musicAsks;
    if (fadeDuration < 0) fadeDuration = _defaultFadeDuration;
    co_await PlayMusicInternalAsync(clip, clip->name, fade, fadeDuration, 1.0f);
}

engine::Task<> AudioManager::PlayMusicInternalAsync(engine::AudioClipPtr clip, std::string identifier,
                                                    bool fade, float fadeDuration, float volume) {
    if (!_musicSource) co_return;  // never became ready: nothing plays
    uint64_t request = NewMusicRequest();
    _requestedMusicPath = identifier;
    KillMusicFade();
    float target = BaseVolume(_musicGroup) * volume;
    if (!fade || !_musicSource->IsPlaying()) {
        StartTrack(clip, identifier, target);
        co_return;
    }
    co_await FadeMusicAndPlayAsync(clip, identifier, fadeDuration, target, request);
}

engine::Task<> AudioManager::FadeMusicAndPlayAsync(engine::AudioClipPtr clip, std::string identifier,
                                                   float duration, float targetVolume, uint64_t request) {
    // Both halves are recorded, so that a later start or stop ends this one where it stands.
    _musicFadeTween = engine::Ref<engine::Tween>(FadeMusicVolume(0, duration * 0.5f));
    co_await WaitForTweenAsync(_musicFadeTween);
    if (!IsLatest(request) || !_musicSource) co_return;
    StartTrack(clip, identifier, 0);
    _musicFadeTween = engine::Ref<engine::Tween>(FadeMusicVolume(targetVolume, duration * 0.5f));
    co_await WaitForTweenAsync(_musicFadeTween);
}

void AudioManager::StartTrack(const engine::AudioClipPtr& clip, const std::string& identifier, float volume) {
    if (clip != _currentMusicClip) _previousMusicClip = std::exchange(_currentMusicClip, clip);
    _musicSource->Stop();
    _musicSource->SetClip(clip);
    _musicSource->SetVolume(volume);
    _musicSource->Play();
    _currentMusicPath = identifier;
    _currentMusicTime = 0;
    _wasPlayingMusic = true;
}

engine::Task<> AudioManager::StopMusicAsync(bool fade, float fadeDuration) {
    ++_musicAsks;                  // a track still being made stays silent
    if (!_musicSource) co_return;  // never became ready: nothing plays
    if (!_musicSource->IsPlaying()) co_return;
    if (fadeDuration < 0) fadeDuration = _defaultFadeDuration;
    uint64_t request = NewMusicRequest();
    _requestedMusicPath.clear();
    KillMusicFade();
    if (!fade) {
        _musicSource->Stop();
    } else {
        co_await FadeOutMusicAsync(fadeDuration, request);
        // A start that came during the fade owns the source now.
        if (!IsLatest(request)) co_return;
    }
    _currentMusicPath.clear();
    _previousMusicClip = std::exchange(_currentMusicClip, nullptr);
    _currentMusicTime = 0;
    _wasPlayingMusic = false;
}

engine::Task<> AudioManager::FadeOutMusicAsync(float duration, uint64_t request) {
    _musicFadeTween = engine::Ref<engine::Tween>(FadeMusicVolume(0, duration));
    co_await WaitForTweenAsync(_musicFadeTween);
    if (!IsLatest(request) || !_musicSource) co_return;
    _musicSource->Stop();
    _musicSource->SetVolume(BaseVolume(_musicGroup));
}

engine::Tween* AudioManager::FadeMusicVolume(float target, float duration) {
    engine::Ref<engine::AudioSource> source = _musicSource;
    return engine::Tweens::To<float>(
        source.Get(), [source] { return source ? source->Volume() : 0.f; },
        [source](const float& v) {
            if (source) source->SetVolume(v);
        },
        target, duration);
}

void AudioManager::KillMusicFade() {
    if (_musicFadeTween) _musicFadeTween->Kill();
    _musicFadeTween = {};
}

std::string AudioManager::CurrentBGMFileName() const {
    if (_currentMusicPath.empty()) return {};
    size_t slash = _currentMusicPath.rfind('/');
    return slash == std::string::npos ? _currentMusicPath : _currentMusicPath.substr(slash + 1);
}

// The pause screen stops the game clock before it says so, so the ducking runs on real time.
void AudioManager::HandleGamePause(const SimpleEventData&) {
    if (_musicSource && _musicSource->IsPlaying())
        FadeMusicVolume(BaseVolume(_musicGroup) * kDuckedShare, kDuckSeconds)->SetUnscaled();
}

void AudioManager::HandleGameResume(const SimpleEventData&) {
    if (_musicSource && _musicSource->IsPlaying())
        FadeMusicVolume(BaseVolume(_musicGroup), kDuckSeconds)->SetUnscaled();
}

void AudioManager::OnAudioConfigurationChanged(bool deviceWasChanged) {
    if (!deviceWasChanged) return;
    SaveMusicState();
    RestoreMusicStateAsync().Forget();
}

void AudioManager::SaveMusicState() {
    if (!_musicSource) return;
    _wasPlayingMusic = _musicSource->IsPlaying();
    if (_wasPlayingMusic && _musicSource->Clip()) _currentMusicTime = float(_musicSource->Time());
}

engine::Task<> AudioManager::RestoreMusicStateAsync() {
    co_await engine::RealDelayMs(kRestoreDelayMs, DestroyToken());
    if (!_wasPlayingMusic || _currentMusicPath.empty() || !_musicSource) co_return;
    float position = _currentMusicTime;
    if (_currentMusicClip) {
        _musicSource->SetClip(_currentMusicClip);
        _musicSource->Play();
        _musicSource->SetTime(std::min<double>(position, _currentMusicClip->Length()));
        co_return;
    }
    co_await PlayMusicAsync(_currentMusicPath, false, 0, 1.0f);
    if (_musicSource && _musicSource->Clip() && position > 0)
        _musicSource->SetTime(std::min<double>(position, _musicSource->Clip()->Length()));
}

}  // namespace cb
