// The one sound service: the mixer and its four playback groups, one music source, a fixed pool of
// effect sources with throttling, cached clips, group volumes and the audio events of the bus.
// Set-up, volumes and loading live in audio_manager.cpp, effects in audio_manager_effects.cpp,
// music in audio_manager_music.cpp.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/object/ref.h"
#include "services/audio/audio_play_data.h"
#include "services/audio/sfx_playback_info.h"

namespace engine {
class AudioMixer;
class AudioSource;
class Tween;
}  // namespace engine

namespace cb {

class AudioManager : public BaseManager {
public:
    struct SoundGroup {
        std::string groupName;
        int mixerGroup = -1;  // -1: no routing
        float baseVolume = 1;
    };

    static constexpr const char* kMixerFolder = "Audio/Mixers/";
    static constexpr float kMinVolume = 0.0001f;
    static constexpr float kMutedDecibels = -80;
    static constexpr float kDuckedShare = 0.3f;
    static constexpr float kDuckSeconds = 0.5f;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    void SetGroupVolume(std::string groupName, float volume);
    void MuteAll(bool mute);
    void StopAllAudio();
    engine::Task<engine::AudioClipPtr> LoadAudioClipAsync(std::string path);
    // The clip the cache holds for a path, or null (also when caching is off).
    engine::AudioClipPtr CachedClip(std::string_view path) const;

    // Effects (audio_manager_effects.cpp). Each gives the playback that started, or nothing.
    engine::Task<SfxHandle> PlaySFXAsync(std::string sfxPath, float volume = 1, float pitch = 1);
    SfxHandle PlaySFX(engine::AudioClipPtr clip, float volume = 1, float pitch = 1);
    engine::Task<SfxHandle> PlaySFXUnscaledAsync(std::string sfxPath, float volume = 1, float pitch = 1);
    engine::Task<SfxHandle> PlayUISoundAsync(std::string uiSoundPath, float volume = 1);
    engine::Task<SfxHandle> PlayVoiceAsync(std::string voicePath, float volume = 1);
    engine::Task<SfxHandle> PlaySFXLoopAsync(std::string sfxPath, float duration, float volume = 1,
                                             float pitch = 1);
    engine::Task<SfxHandle> PlaySFXLoopUnscaledAsync(std::string sfxPath, float duration, float volume = 1,
                                                     float pitch = 1);
    engine::Task<SfxHandle> PlayGameSFXAsync(std::string fileName, float volume = 1);
    engine::Task<SfxHandle> PlayGameSFXUnscaledAsync(std::string fileName, float volume = 1, float pitch = 1);
    engine::Task<SfxHandle> PlayUIClickAsync(std::string fileName = "ui_click", float volume = 1);
    engine::Task<SfxHandle> PlayGameVoiceAsync(std::string fileName, float volume = 1);
    void StopAllSFX();
    void StopSFXByName(std::string clipOrFileName);
    void CleanupSFXTracker();

    // Music (audio_manager_music.cpp).
    engine::Task<> PlayBGMAsync(std::string fileName, bool fade = true, float volume = 1);
    engine::Task<> PlayMusicAsync(std::string musicPath, bool fade = true, float fadeDuration = -1,
                                  float volume = 1);
    engine::Task<> PlayMusicClipAsync(engine::AudioClipPtr clip, bool fade = true, float fadeDuration = -1);
    engine::Task<> StopMusicAsync(bool fade = true, float fadeDuration = -1);
    std::string CurrentBGMFileName() const;
    // The engine's notice that the sound output changed.
    void OnAudioConfigurationChanged(bool deviceWasChanged);

    // Read-outs for the settings screen and tests.
    const SoundGroup* Group(const std::string& groupName) const;
    engine::AudioMixer* Mixer() const { return _audioMixer.get(); }
    engine::AudioSource* MusicSource() const;
    const std::vector<engine::Ref<PooledAudioSource>>& SfxPool() const { return _sfxPool; }
    bool IsTimeScaleAffected(const PooledAudioSource* source) const;
    const SFXPlaybackInfo* PlaybackInfo(const std::string& clipName) const;

    std::string _audioMixerPath = "MainAudioMixer";
    int _sfxPoolSize = 15;
    float _defaultFadeDuration = 1.0f;
    bool _enableAudioCaching = true;
    int _maxSameSFXCount = 4;
    float _sfxThrottleTime = 0.1f;

private:
    void OnDestroy() override;

    // Set-up.
    engine::Task<> LoadAudioMixerAsync();
    engine::Task<> SetupAudioGroupsAsync();
    void CreateDefaultAudioGroups();
    static SoundGroup CreateSoundGroup(std::string name, int mixerGroup, float baseVolume);
    SoundGroup* FindGroup(const std::string& groupName);
    int FindMixerGroup(const std::string& groupName) const;
    bool ValidateAudioSettings() const;
    engine::Task<> SetupAudioSourcesAsync();
    engine::Task<> CreateMusicSourceAsync();
    engine::Task<> CreateSFXPoolAsync();
    engine::Task<> LoadDefaultAudioSettingsAsync();
    static std::string ConvertGroupNameToMixerParameter(const std::string& groupName);
    void UpdateGroupBaseVolume(const std::string& groupName, float volume);
    void SubscribeToEvents();
    void UnsubscribeFromEvents();
    void BindEvents(bool subscribe);
    static float BaseVolume(const std::optional<SoundGroup>& group) {
        return group ? group->baseVolume : 1.0f;
    }
    static int MixerGroupOf(const std::optional<SoundGroup>& group) { return group ? group->mixerGroup : -1; }

    // Bus handlers.
    void HandlePlayBGM(const AudioPlayData& data);
    void HandlePlaySFX(const AudioPlayData& data);
    void HandlePlaySFXUnscaled(const AudioPlayData& data);
    void HandlePlayUISound(const AudioPlayData& data);
    void HandlePlayVoice(const AudioPlayData& data);
    void HandleStopMusic(const SimpleEventData& data);
    void HandleVolumeChanged(const AudioVolumeData& data);
    void HandleAudioMuted(const SimpleEventData& data);
    void HandleGamePause(const SimpleEventData& data);
    void HandleGameResume(const SimpleEventData& data);

    // Effects.
    enum class Clock { Game, Real };
    SfxHandle StartOn(PooledAudioSource& source, const engine::AudioClipPtr& clip, float volume, float pitch,
                      int mixerGroup, bool loop);
    SfxHandle PlaySFXImmediate(const engine::AudioClipPtr& clip, float volume, float pitch);
    SfxHandle PlaySFXUnscaledImmediate(const engine::AudioClipPtr& clip, float volume, float pitch);
    SfxHandle PlayUIImmediate(const engine::AudioClipPtr& clip, float volume);
    SfxHandle PlayVoiceImmediate(const engine::AudioClipPtr& clip, float volume);
    SfxHandle PlayGroupImmediate(const engine::AudioClipPtr& clip, float volume,
                                 const std::optional<SoundGroup>& group);
    engine::Task<SfxHandle> LoadAndLoopAsync(std::string sfxPath, float duration, float volume, float pitch,
                                             Clock clock);
    engine::Task<SfxHandle> PlaySFXLoopInternalAsync(engine::AudioClipPtr clip, float duration, float volume,
                                                     float pitch, Clock clock);
    engine::Task<> StopSFXAfterDurationAsync(SfxHandle handle, float duration, Clock clock);
    PooledAudioSource* GetAvailableAudioSource();
    bool IsSFXThrottled(const std::string& clipName);
    static void StopOldestSFX(SFXPlaybackInfo& info);
    void TrackSFXPlayback(const std::string& clipName, const SfxHandle& handle);
    void JoinTimeScaleList(PooledAudioSource& source);
    void LeaveTimeScaleList(const PooledAudioSource& source);
    engine::Task<> StartSFXCleanupRoutine();
    engine::Task<> StartTimeScaleMonitor();
    void PauseTimeScaleAffectedSounds();
    void ResumeTimeScaleAffectedSounds();
    void CleanupTimeScaleAffectedSources();

    // Music.
    engine::Task<> PlayMusicInternalAsync(engine::AudioClipPtr clip, std::string identifier, bool fade,
                                          float fadeDuration, float volume);
    engine::Task<> FadeMusicAndPlayAsync(engine::AudioClipPtr clip, std::string identifier, float duration,
                                         float targetVolume, uint64_t request);
    engine::Task<> FadeOutMusicAsync(float duration, uint64_t request);
    engine::Tween* FadeMusicVolume(float target, float duration);
    void StartTrack(const engine::AudioClipPtr& clip, const std::string& identifier, float volume);
    void KillMusicFade();
    uint64_t NewMusicRequest() { return ++_musicRequest; }
    bool IsLatest(uint64_t request) const { return request == _musicRequest; }
    void SaveMusicState();
    engine::Task<> RestoreMusicStateAsync();

    std::shared_ptr<engine::AudioMixer> _audioMixer;
    std::optional<SoundGroup> _musicGroup, _sfxGroup, _uiGroup, _voiceGroup;
    engine::Ref<engine::AudioSource> _musicSource;
    std::vector<engine::Ref<PooledAudioSource>> _sfxPool;
    std::map<std::string, engine::AudioClipPtr, std::less<>> _audioCache;
    std::string _sfxPathScratch;  // a bus request's folder and key, joined in kept room
    std::map<std::string, SFXPlaybackInfo, std::less<>> _sfxPlaybackTracker;
    std::vector<engine::Ref<PooledAudioSource>> _timeScaleAffectedSources;
    std::string _currentMusicPath;
    engine::AudioClipPtr _currentMusicClip;
    // The track before it, held so that going back to it (the battle's after the boss's, the
    // lobby's after a battle) needs nothing made again; music is not kept otherwise.
    engine::AudioClipPtr _previousMusicClip;
    float _currentMusicTime = 0;
    bool _wasPlayingMusic = false;
    engine::Ref<engine::Tween> _musicFadeTween;
    // Every start and stop of the music counts one request; an operation that finds a later one
    // when it resumes from a wait has been superseded and ends there.
    uint64_t _musicRequest = 0;
    uint64_t _musicAsks = 0;  // the tracks asked for, counted as asked, before their clips are loaded
    // What the latest request asked for: the same-track check reads this, not the track that is
    // still fading out.
    std::string _requestedMusicPath;
    bool _loopsStarted = false;
    bool _subscribed = false;
};

}  // namespace cb
