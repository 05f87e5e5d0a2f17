/*
 * Turns a path or clip into a running sound: the clip is loaded if need be, a pooled source is
 * picked, StartOn sets it up, and the caller gets a handle bound to that one playback, or an empty
 * one if nothing started. Plain effects, scaled or unscaled, pass the throttle before they start
 * and are entered in the tracker after; interface sounds, voices and timed loops skip both.
 * Game-time sounds also join a list that a per-frame monitor pauses and resumes with the time
 * scale. No wait lies between picking a source and starting it, so the pick cannot go stale.
 */
#include <cstdio>
#include <cstdlib>
#include "engine/app/time.h"
// Effects: one of the pooled sources per sound, throttled repeats of one clip, timed loops, and
// game-time sounds that hold while the game clock stands still.
#include <algorithm>
#include <limits>

#include "engine/app/time.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "engine/values/numeric.h"
#include "services/audio/audio_loading.h"
#include "services/audio/audio_manager.h"

namespace cb {

namespace {
// The waits are in milliseconds; the expiry is in seconds because it is compared with differences
// of RealTime.
constexpr int kTrackerCleanupMs = 2000;
constexpr int kTrackerRetryMs = 5000;
constexpr int kMonitorRetryMs = 1000;
constexpr double kTrackerExpirySeconds = 5.0;
constexpr float kTimeScaleStep = 0.01f;

// Cuts from the last dot on: "hit.wav" gives "hit", "a.b.wav" gives "a.b", and a name without a
// dot stays whole. A folder in front is kept.
std::string CutExtension(std::string name) {
    if (size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    return name;
}
}  // namespace

// The path is taken by value so that the coroutine owns it across the load. A load that gives no
// clip needs no check here, since PlaySFXImmediate answers a null clip with an empty handle.
engine::Task<SfxHandle> AudioManager::PlaySFXAsync(std::string sfxPath, float volume, float pitch) {
    if (sfxPath.empty()) co_return SfxHandle{};
    engine::AudioClipPtr clip = co_await LoadAudioClipAsync(sfxPath);
    co_return PlaySFXImmediate(clip, volume, pitch);
}

SfxHandle AudioManager::PlaySFX(engine::AudioClipPtr clip, float volume, float pitch) {
    return PlaySFXImmediate(clip, volume, pitch);
}

engine::Task<SfxHandle> AudioManager::PlaySFXUnscaledAsync(std::string sfxPath, float volume, float pitch) {
    if (sfxPath.empty()) co_return SfxHandle{};
    engine::AudioClipPtr clip = co_await LoadAudioClipAsync(sfxPath);
    co_return PlaySFXUnscaledImmediate(clip, volume, pitch);
}

engine::Task<SfxHandle> AudioManager::PlayUISoundAsync(std::string uiSoundPath, float volume) {
    if (uiSoundPath.empty()) co_return SfxHandle{};
    engine::AudioClipPtr clip = co_await LoadAudioClipAsync(uiSoundPath);
    co_return PlayUIImmediate(clip, volume);
}

engine::Task<SfxHandle> AudioManager::PlayVoiceAsync(std::string voicePath, float volume) {
    if (voicePath.empty()) co_return SfxHandle{};
    engine::AudioClipPtr clip = co_await LoadAudioClipAsync(voicePath);
    co_return PlayVoiceImmediate(clip, volume);
}

// Differs from the unscaled form only in the clock, which decides both which delay ends the loop
// and whether the sound holds while the game clock stands still.
engine::Task<SfxHandle> AudioManager::PlaySFXLoopAsync(std::string sfxPath, float duration, float volume,
                                                       float pitch) {
    return LoadAndLoopAsync(std::move(sfxPath), duration, volume, pitch, Clock::Game);
}

engine::Task<SfxHandle> AudioManager::PlaySFXLoopUnscaledAsync(std::string sfxPath, float duration,
                                                               float volume, float pitch) {
    return LoadAndLoopAsync(std::move(sfxPath), duration, volume, pitch, Clock::Real);
}

engine::Task<SfxHandle> AudioManager::PlayGameSFXAsync(std::string fileName, float volume) {
    return PlaySFXAsync(std::string(audio_loading::kSoundFolder) + fileName, volume, 1.0f);
}
engine::Task<SfxHandle> AudioManager::PlayGameSFXUnscaledAsync(std::string fileName, float volume,
                                                               float pitch) {
    return PlaySFXUnscaledAsync(std::string(audio_loading::kSoundFolder) + fileName, volume, pitch);
}
// The name goes in without its folder: "ui_click" becomes "Audio/UI/ui_click".
engine::Task<SfxHandle> AudioManager::PlayUIClickAsync(std::string fileName, float volume) {
    return PlayUISoundAsync("Audio/UI/" + fileName, volume);
}
engine::Task<SfxHandle> AudioManager::PlayGameVoiceAsync(std::string fileName, float volume) {
    return PlayVoiceAsync("Audio/Voice/" + fileName, volume);
}

// The one place where a pooled source is given a sound. The volume comes in with the group's base
// volume already multiplied in, for example 0.5 * 0.8 = 0.4. The caller must have a source that is
// free or already stopped.
SfxHandle AudioManager::StartOn(PooledAudioSource& source, const engine::AudioClipPtr& clip, float volume,
                                float pitch, int mixerGroup, bool loop) {
    // A source handed to a new sound forgets its old one, the time-scale list included; game-time
    // sounds join the list again below.
    LeaveTimeScaleList(source);
    // The number marks this playback. The handle carries it with the source, so that a handle from
    // an earlier sound does not reach the one that uses the source now.
    uint32_t playback = source.BeginPlayback();
    source.SetClip(clip);
    source.SetVolume(volume);
    source.SetPitch(pitch);
    source.SetMixerGroup(mixerGroup);
    source.SetLoop(loop);
    source.Play();
    // A trace of started sounds with their frame number, written when the environment variable is
    // present, whatever its value.
    if (std::getenv("CB_SFX_LOG")) std::fprintf(stderr, "SFXLOG %llu %s\n", (unsigned long long)engine::Time::FrameCount(), clip ? clip->name.c_str() : "?");
    return SfxHandle{engine::Ref<PooledAudioSource>(&source), playback};
}

SfxHandle AudioManager::PlaySFXImmediate(const engine::AudioClipPtr& clip, float volume, float pitch) {
    // The throttle is asked before a source is looked for, because it may stop an old instance and
    // so free the source this sound then gets.
    if (!clip || IsSFXThrottled(clip->name)) return {};
    PooledAudioSource* source = GetAvailableAudioSource();
    if (!source) return {};
    SfxHandle handle =
        StartOn(*source, clip, BaseVolume(_sfxGroup) * volume, pitch, MixerGroupOf(_sfxGroup), false);
    TrackSFXPlayback(clip->name, handle);
    // Has to follow StartOn, which takes the source off this list; joining earlier would be
    // undone.
    JoinTimeScaleList(*source);
    return handle;
}

// Shares the throttle and the tracker with the game-time form, so both count towards the same
// limit for a clip name. It stays off the time-scale list, so the monitor never pauses it.
SfxHandle AudioManager::PlaySFXUnscaledImmediate(const engine::AudioClipPtr& clip, float volume,
                                                 float pitch) {
    if (!clip || IsSFXThrottled(clip->name)) return {};
    PooledAudioSource* source = GetAvailableAudioSource();
    if (!source) return {};
    source->SetIgnoreListenerPause(true);
    SfxHandle handle =
        StartOn(*source, clip, BaseVolume(_sfxGroup) * volume, pitch, MixerGroupOf(_sfxGroup), false);
    TrackSFXPlayback(clip->name, handle);
    return handle;
}

SfxHandle AudioManager::PlayUIImmediate(const engine::AudioClipPtr& clip, float volume) {
    return PlayGroupImmediate(clip, volume, _uiGroup);
}

SfxHandle AudioManager::PlayVoiceImmediate(const engine::AudioClipPtr& clip, float volume) {
    return PlayGroupImmediate(clip, volume, _voiceGroup);
}

// Interface sounds and voice lines: no throttling, no tracking, never paused by the game clock.
SfxHandle AudioManager::PlayGroupImmediate(const engine::AudioClipPtr& clip, float volume,
                                           const std::optional<SoundGroup>& group) {
    if (!clip) return {};
    PooledAudioSource* source = GetAvailableAudioSource();
    if (!source) return {};
    return StartOn(*source, clip, BaseVolume(group) * volume, 1.0f, MixerGroupOf(group), false);
}

engine::Task<SfxHandle> AudioManager::LoadAndLoopAsync(std::string sfxPath, float duration, float volume,
                                                       float pitch, Clock clock) {
    // A loop without a positive duration is refused before anything is loaded.
    if (sfxPath.empty() || duration <= 0) co_return SfxHandle{};
    engine::AudioClipPtr clip = co_await LoadAudioClipAsync(sfxPath);
    if (!clip) co_return SfxHandle{};
    co_return co_await PlaySFXLoopInternalAsync(std::move(clip), duration, volume, pitch, clock);
}

// A timed loop: no throttling and no tracking; the stop runs on its own and the source comes back at
// once.
engine::Task<SfxHandle> AudioManager::PlaySFXLoopInternalAsync(engine::AudioClipPtr clip, float duration,
                                                               float volume, float pitch, Clock clock) {
    PooledAudioSource* source = GetAvailableAudioSource();
    if (!source) co_return SfxHandle{};
    SfxHandle handle =
        StartOn(*source, clip, BaseVolume(_sfxGroup) * volume, pitch, MixerGroupOf(_sfxGroup), true);
    if (clock == Clock::Game) JoinTimeScaleList(*source);
    // Not awaited, so the caller has the handle while the loop still plays and can stop it early;
    // the timer then finds nothing left to do.
    StopSFXAfterDurationAsync(handle, duration, clock).Forget();
    co_return handle;
}

engine::Task<> AudioManager::StopSFXAfterDurationAsync(SfxHandle handle, float duration, Clock clock) {
    // 1.5 seconds become 1500 ms. The product is formed in double and clamped to int, so a huge
    // duration gives the longest wait instead of overflowing.
    int ms = engine::SaturatingCast<int>(double(duration) * 1000);
    if (clock == Clock::Game)
        co_await engine::DelayMs(ms, DestroyToken());
    else
        co_await engine::RealDelayMs(ms, DestroyToken());
    // Only the loop this wait started: the source may long since carry another sound.
    PooledAudioSource* source = handle.Get();
    // Covers a source that is gone, one that has moved on to another playback, and a loop that was
    // stopped before its time.
    if (!source || !source->IsBusy()) co_return;
    source->Stop();
    source->SetLoop(false);
    // Off the list, so that a later resume does not try to start the stopped loop again.
    LeaveTimeScaleList(*source);
}

// Gives a source ready for StartOn, or null when the pool has none to offer, so callers must
// check. With a full pool, a source with 0.4 s left is cut before one with 1.2 s left, whatever
// group it plays for.
PooledAudioSource* AudioManager::GetAvailableAudioSource() {
    if (_sfxPool.empty()) return nullptr;
    for (auto& source : _sfxPool)
        if (source && !source->IsBusy()) return source.Get();
    // All taken (a paused one counts as taken): cut the one nearest the end of its clip.
    PooledAudioSource* choice = _sfxPool.front() ? _sfxPool.front().Get() : nullptr;
    double best = std::numeric_limits<double>::max();
    for (auto& source : _sfxPool) {
        if (!source || !source->Clip()) continue;
        // For a looping source this is what is left of the current pass, not of the loop's whole
        // duration.
        double remaining = source->Clip()->Length() - source->Time();
        if (remaining < best) {
            best = remaining;
            choice = source.Get();
        }
    }
    if (choice) choice->Stop();
    return choice;
}

// Besides answering, this may stop a playing instance. With a limit of 4 and a window of 0.1 s, a
// fifth start 0.05 s after the last one is refused; 0.15 s after it, the longest-playing instance
// is cut and the new one may start. Below the limit the window does not matter.
bool AudioManager::IsSFXThrottled(const std::string& clipName) {
    if (clipName.empty()) return false;
    // Real time, so the window also passes while the game clock stands still.
    double now = engine::Time::RealTime();
    auto found = _sfxPlaybackTracker.find(clipName);
    if (found == _sfxPlaybackTracker.end()) return false;
    SFXPlaybackInfo& info = found->second;
    // Finished instances must be dropped first, or they would still count against the limit.
    info.CleanupFinishedSources();
    if (info.currentCount < _maxSameSFXCount) return false;
    if (now - info.lastPlayTime < _sfxThrottleTime) return true;
    StopOldestSFX(info);
    return false;
}

// Makes room for one more instance: cuts the one that has played longest (one still at its start is
// never taken).
void AudioManager::StopOldestSFX(SFXPlaybackInfo& info) {
    SfxHandle* oldest = nullptr;
    double bestTime = 0;
    for (SfxHandle& handle : info.activeSources) {
        PooledAudioSource* source = handle.Get();
        if (source && source->IsPlaying() && source->Time() > bestTime) {
            bestTime = source->Time();
            oldest = &handle;
        }
    }
    if (oldest) {
        oldest->Stop();
        // The pointer becomes an index into the same vector, so nothing may add to or remove from
        // the vector between the search and this line. The count is then set again to match.
        info.activeSources.erase(info.activeSources.begin() + (oldest - info.activeSources.data()));
        info.currentCount = int(info.activeSources.size());
    }
}

// Call it only after a successful start: it sets the time the throttle window is measured from.
// The first start of a clip name creates its entry.
void AudioManager::TrackSFXPlayback(const std::string& clipName, const SfxHandle& handle) {
    if (clipName.empty() || !handle) return;
    SFXPlaybackInfo& info = _sfxPlaybackTracker[clipName];
    info.UpdatePlayTime();
    info.AddSource(handle);
}

// Keeps each source on the list at most once.
void AudioManager::JoinTimeScaleList(PooledAudioSource& source) {
    if (!IsTimeScaleAffected(&source)) _timeScaleAffectedSources.emplace_back(&source);
}

void AudioManager::LeaveTimeScaleList(const PooledAudioSource& source) {
    std::erase_if(_timeScaleAffectedSources, [&](const auto& s) { return s.Get() == &source; });
}

// Null gives false, since references that have gone empty are skipped.
bool AudioManager::IsTimeScaleAffected(const PooledAudioSource* source) const {
    return std::any_of(_timeScaleAffectedSources.begin(), _timeScaleAffectedSources.end(),
                       [&](const auto& s) { return s && s.Get() == source; });
}

// The pointer leads into the tracker and holds only until the entry is erased, which the periodic
// clean-up can do; do not keep it across a wait.
const SFXPlaybackInfo* AudioManager::PlaybackInfo(const std::string& clipName) const {
    auto found = _sfxPlaybackTracker.find(clipName);
    return found == _sfxPlaybackTracker.end() ? nullptr : &found->second;
}

// Interface sounds, voices and timed loops stop too, as they share the pool. The tracker is left
// alone and drops the finished instances at its next clean-up.
void AudioManager::StopAllSFX() {
    for (auto& source : _sfxPool)
        if (source && source->IsBusy()) source->Stop();
}

// Stops every busy source whose clip has exactly this name, tracked or not.
void AudioManager::StopSFXByName(std::string clipOrFileName) {
    if (clipOrFileName.empty()) return;
    std::string name = CutExtension(std::move(clipOrFileName));
    for (auto& source : _sfxPool)
        if (source && source->Clip() && source->IsBusy() && source->Clip()->name == name) source->Stop();
}

void AudioManager::CleanupSFXTracker() {
    double now = engine::Time::RealTime();
    for (auto& [name, info] : _sfxPlaybackTracker) info.CleanupFinishedSources();
    // An entry goes only when nothing of it plays and its last start is more than 5 s back:
    // started at 10.0, it stays at 14.0 and goes at 16.0.
    std::erase_if(_sfxPlaybackTracker, [&](const auto& entry) {
        return entry.second.currentCount == 0 && now - entry.second.lastPlayTime > kTrackerExpirySeconds;
    });
}

// Both loops run for the life of the manager's object, across clean-ups; its destruction cancels
// their waits. A failed round is logged and the loop rests before it goes on.
engine::Task<> AudioManager::StartSFXCleanupRoutine() {
    while (true) {
        co_await engine::RealDelayMs(kTrackerCleanupMs, DestroyToken());
        // The flag carries the failure out of the handler, because co_await is not allowed inside
        // a catch block.
        bool failed = false;
        try {
            CleanupSFXTracker();
        } catch (const std::exception& error) {
            engine::Log::Warn("AudioManager: tracker clean-up failed: {}", error.what());
            failed = true;
        }
        if (failed) co_await engine::RealDelayMs(kTrackerRetryMs, DestroyToken());
    }
}

// Acts on changes of the scale, not on its value: reaching 0 pauses, leaving 0 resumes, and a
// change from 1 to 0.5 is only remembered.
engine::Task<> AudioManager::StartTimeScaleMonitor() {
    float remembered = engine::Time::Scale();
    while (true) {
        co_await engine::NextFrame(DestroyToken());
        bool failed = false;
        try {
            float scale = engine::Time::Scale();
            // A smaller change leaves the remembered value as it was, so slow drift adds up: from
            // 1, 0.995 is ignored, but 0.98 is then 0.02 away and is taken over.
            if (std::abs(scale - remembered) > kTimeScaleStep) {
                if (scale == 0)
                    PauseTimeScaleAffectedSounds();
                else if (remembered == 0)
                    ResumeTimeScaleAffectedSounds();
                remembered = scale;
            }
            CleanupTimeScaleAffectedSources();
        } catch (const std::exception& error) {
            engine::Log::Warn("AudioManager: time-scale monitor failed: {}", error.what());
            failed = true;
        }
        if (failed) co_await engine::RealDelayMs(kMonitorRetryMs, DestroyToken());
    }
}

// Paused sources stay on the list, which is how the resume finds them.
void AudioManager::PauseTimeScaleAffectedSounds() {
    for (auto& source : _timeScaleAffectedSources)
        if (source && source->IsPlaying()) source->Pause();
}

void AudioManager::ResumeTimeScaleAffectedSounds() {
    for (auto& source : _timeScaleAffectedSources)
        if (source && !source->IsPlaying() && source->Clip()) source->UnPause();
}

// A paused source counts as busy and is kept. One that still holds its clip is kept too, until
// StartOn reuses it or its loop timer takes it off.
void AudioManager::CleanupTimeScaleAffectedSources() {
    std::erase_if(_timeScaleAffectedSources,
                  [](const auto& s) { return !s || (!s->IsBusy() && !s->Clip()); });
}

}  // namespace cb
