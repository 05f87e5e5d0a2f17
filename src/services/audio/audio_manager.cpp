/*
 * Brings up the game's sound: the mixer and its groups, one looping music source, a pool of effect
 * sources, the stored volumes, and then the events that ask for playback. The order matters,
 * because sources take their mixer group and volume from the groups, and handlers need the
 * sources. Most requests start tasks that nobody waits for, and loaded clips other than music are
 * shared through a cache keyed by resource path. A group's volume lives both in the mixer, in
 * decibels, and in the group's linear base volume; SetGroupVolume writes the two together.
 */
#include "services/audio/audio_manager.h"

#include <algorithm>
#include <cmath>

#include "core/events/event_manager.h"
#include "core/events/event_wiring.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/device/device.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/tween/tween.h"
#include "engine/values/composite_format.h"
#include "services/audio/audio_loading.h"
#include "services/audio/audio_volumes.h"

namespace cb {

namespace {

const ManagerRegistration<AudioManager> kRow("AudioManager");

// Group, mixer parameter, device key, stored default, base volume at creation.
struct GroupRow {
    const char* group;
    const char* parameter;
    const char* deviceKey;
    float storedDefault;
    float baseVolume;
};
// Music is the one row whose device key differs from its mixer parameter: the stored BGMVolume
// feeds MusicVolume.
constexpr GroupRow kGroupRows[] = {
    {"Master", "MasterVolume", "MasterVolume", 1.0f, 1.0f},
    {"Music", "MusicVolume", "BGMVolume", kDefaultAudioVolume, 1.0f},
    {"SFX", "SFXVolume", "SFXVolume", kDefaultAudioVolume, 1.0f},
    {"UI", "UIVolume", "UIVolume", 0.9f, 0.9f},
    {"Voice", "VoiceVolume", "VoiceVolume", 1.0f, 1.0f},
};
constexpr int kSourcesPerFrame = 5;

// Null for a name outside the table, which ConvertGroupNameToMixerParameter answers by using the
// name itself.
const GroupRow* RowOf(const std::string& group) {
    for (const GroupRow& row : kGroupRows)
        if (group == row.group) return &row;
    return nullptr;
}

}  // namespace

engine::Task<> AudioManager::InitializeAsync() {
    if (IsInitialized()) co_return;
    co_await LoadAudioMixerAsync();
    // Leaves before any source, subscription or loop exists, and before the base class's
    // initialization runs.
    if (!ValidateAudioSettings()) {
        engine::Log::Warn("AudioManager: no mixer \"{}{}\"; the game stays silent", kMixerFolder,
                          _audioMixerPath);
        co_return;
    }
    co_await SetupAudioSourcesAsync();
    co_await LoadDefaultAudioSettingsAsync();
    SubscribeToEvents();
    // The engine reports no change of sound output on the desktop; OnAudioConfigurationChanged
    // stays ready for a platform that does.
    if (!_loopsStarted) {
        // Set before the loops start, so that another initialization of the same manager does not
        // start a second pair.
        _loopsStarted = true;
        StartSFXCleanupRoutine().Forget();
        StartTimeScaleMonitor().Forget();
    }
    // The base class's part comes last, once sources, volumes and events are in place.
    co_await BaseManager::InitializeAsync();
}

engine::Task<> AudioManager::LoadAudioMixerAsync() {
    if (!audio_loading::HasLoader()) co_return;
    try {
        _audioMixer = co_await audio_loading::LoadMixerAsync(kMixerFolder + _audioMixerPath);
        if (!_audioMixer) {
            CreateDefaultAudioGroups();
            co_return;
        }
        if (engine::AudioSystem* audio = engine::AudioSystem::Current()) audio->SetMixer(_audioMixer);
        co_await SetupAudioGroupsAsync();
    } catch (const std::exception& error) {
        engine::Log::Warn("AudioManager: the mixer could not be set up: {}", error.what());
        // The mixer may already be stored when the setup throws. Initialization then goes on with
        // these groups, whose sources have no mixer group of their own.
        CreateDefaultAudioGroups();
    }
}

engine::Task<> AudioManager::SetupAudioGroupsAsync() {
    _musicGroup = CreateSoundGroup("Music", FindMixerGroup("Music"), 1.0f);
    _sfxGroup = CreateSoundGroup("SFX", FindMixerGroup("SFX"), 1.0f);
    _uiGroup = CreateSoundGroup("UI", FindMixerGroup("UI"), 0.9f);
    _voiceGroup = CreateSoundGroup("Voice", FindMixerGroup("Voice"), 1.0f);
    co_return;
}

// Uses -1 for "no mixer group", the same value FindMixerGroup returns when it finds nothing. The
// base volumes match those of SetupAudioGroupsAsync and should be changed along with them.
void AudioManager::CreateDefaultAudioGroups() {
    _musicGroup = CreateSoundGroup("Music", -1, 1.0f);
    _sfxGroup = CreateSoundGroup("SFX", -1, 1.0f);
    _uiGroup = CreateSoundGroup("UI", -1, 0.9f);
    _voiceGroup = CreateSoundGroup("Voice", -1, 1.0f);
}

AudioManager::SoundGroup AudioManager::CreateSoundGroup(std::string name, int mixerGroup, float baseVolume) {
    return SoundGroup{std::move(name), mixerGroup, baseVolume};
}

int AudioManager::FindMixerGroup(const std::string& groupName) const {
    if (!_audioMixer) return -1;
    std::vector<int> found = _audioMixer->FindMatchingGroups(groupName);
    // Several groups can match one name; the first match is taken.
    return found.empty() ? -1 : found.front();
}

// Default groups alone do not pass, because the mixer itself is required. The UI and voice groups
// are not checked.
bool AudioManager::ValidateAudioSettings() const { return _audioMixer && _musicGroup && _sfxGroup; }

engine::Task<> AudioManager::SetupAudioSourcesAsync() {
    co_await CreateMusicSourceAsync();
    co_await CreateSFXPoolAsync();
}

engine::Task<> AudioManager::CreateMusicSourceAsync() {
    engine::Node* node = GetNode()->AddChild("Music Source");
    auto* source = node->AddComponent<engine::AudioSource>();
    source->SetMixerGroup(MixerGroupOf(_musicGroup));
    source->SetLoop(true);
    source->SetVolume(BaseVolume(_musicGroup));
    _musicSource = engine::Ref<engine::AudioSource>(source);
    // Gives the frame back between the music source and the pool, spreading the setup over several
    // frames.
    co_await engine::NextFrame();
}

engine::Task<> AudioManager::CreateSFXPoolAsync() {
    for (int i = 0; i < _sfxPoolSize; ++i) {
        engine::Node* node = GetNode()->AddChild(engine::Compose("SFX Source {0:D2}", i));
        auto* source = node->AddComponent<PooledAudioSource>();
        source->SetMixerGroup(MixerGroupOf(_sfxGroup));
        source->SetVolume(BaseVolume(_sfxGroup));
        _sfxPool.emplace_back(source);
        // Waits after the sources numbered 0, 5, 10 and so on. A pool of 12 is therefore made in
        // steps of 1, 5, 5 and 1, so that no single frame has to create the whole pool.
        if (i % kSourcesPerFrame == 0) co_await engine::NextFrame();
    }
}

engine::Task<> AudioManager::LoadDefaultAudioSettingsAsync() {
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    for (const GroupRow& row : kGroupRows) {
        float stored = settings ? settings->GetFloat(row.deviceKey, row.storedDefault) : row.storedDefault;
        // Master has no SoundGroup, so its row changes only the mixer parameter; the other rows
        // also set their group's base volume.
        SetGroupVolume(row.group, stored);
    }
    co_await engine::NextFrame();
}

std::string AudioManager::ConvertGroupNameToMixerParameter(const std::string& groupName) {
    const GroupRow* row = RowOf(groupName);
    return row ? row->parameter : groupName;
}

void AudioManager::SetGroupVolume(std::string groupName, float volume) {
    // The logarithm below needs a volume above zero, which is why kMinVolume has to stay positive.
    // A volume of 1 becomes 0 decibels and 0.9 about -0.9.
    volume = std::clamp(volume, kMinVolume, 1.0f);
    if (_audioMixer)
        _audioMixer->SetFloat(ConvertGroupNameToMixerParameter(groupName), 20 * std::log10(volume));
    UpdateGroupBaseVolume(groupName, volume);
}

void AudioManager::UpdateGroupBaseVolume(const std::string& groupName, float volume) {
    if (groupName == "Music") {
        if (!_musicGroup) return;
        _musicGroup->baseVolume = volume;
        // A track can loop for a long time, so a playing one takes the new volume at once. A
        // stopped source is left alone.
        if (_musicSource && _musicSource->IsPlaying()) _musicSource->SetVolume(volume);
        return;
    }
    // Sounds already playing keep their volume; the next one takes the new base.
    if (SoundGroup* group = FindGroup(groupName); group && groupName != "Master") group->baseVolume = volume;
}

// Gives null for "Master" and for groups that have not been created yet. The pointer leads into
// the manager's own optional, so it must not be kept across a new group setup.
AudioManager::SoundGroup* AudioManager::FindGroup(const std::string& groupName) {
    for (std::optional<SoundGroup>* group : {&_musicGroup, &_sfxGroup, &_uiGroup, &_voiceGroup})
        if (*group && (*group)->groupName == groupName) return &**group;
    return nullptr;
}

// Borrows the non-const search, which changes nothing, and hands the result back as const.
const AudioManager::SoundGroup* AudioManager::Group(const std::string& groupName) const {
    return const_cast<AudioManager*>(this)->FindGroup(groupName);
}

engine::AudioSource* AudioManager::MusicSource() const { return _musicSource ? _musicSource.Get() : nullptr; }

void AudioManager::MuteAll(bool mute) {
    // Works on the mixer parameter alone: sources keep playing, and the groups' base volumes stay
    // as they were.
    if (_audioMixer) _audioMixer->SetFloat("MasterVolume", mute ? kMutedDecibels : 0.0f);
}

void AudioManager::StopAllAudio() {
    if (_musicSource) _musicSource->Stop();
    for (auto& source : _sfxPool)
        if (source && source->IsBusy()) source->Stop();
}

// Null means either that caching is off or that the path has not been loaded; callers treat both
// as a reason to load.
engine::AudioClipPtr AudioManager::CachedClip(std::string_view path) const {
    if (!_enableAudioCaching) return nullptr;
    auto cached = _audioCache.find(path);
    return cached != _audioCache.end() ? cached->second : nullptr;
}

engine::Task<engine::AudioClipPtr> AudioManager::LoadAudioClipAsync(std::string path) {
    if (engine::AudioClipPtr cached = CachedClip(path)) co_return cached;
    if (!audio_loading::HasLoader()) co_return nullptr;
    engine::AudioClipPtr clip = co_await audio_loading::LoadClipAsync(path);
    // A failed load is not cached, so the next request for the same path tries again.
    if (!clip) co_return nullptr;
    // Music stays out of the cache, which would otherwise hold the samples of every track played
    // until Cleanup.
    if (_enableAudioCaching && !audio_loading::IsMusic(path)) _audioCache[path] = clip;
    co_return clip;
}

// One list serves both directions, so a handler added here is also removed again.
void AudioManager::BindEvents(bool subscribe) {
    WireEvent(subscribe, GameEventType::PlayBGM, this, &AudioManager::HandlePlayBGM);
    WireEvent(subscribe, GameEventType::PlaySFX, this, &AudioManager::HandlePlaySFX);
    WireEvent(subscribe, GameEventType::PlaySFXUnscaled, this, &AudioManager::HandlePlaySFXUnscaled);
    WireEvent(subscribe, GameEventType::PlayUISound, this, &AudioManager::HandlePlayUISound);
    WireEvent(subscribe, GameEventType::PlayVoice, this, &AudioManager::HandlePlayVoice);
    WireEvent(subscribe, GameEventType::StopMusic, this, &AudioManager::HandleStopMusic);
    WireEvent(subscribe, GameEventType::AudioVolumeChanged, this, &AudioManager::HandleVolumeChanged);
    WireEvent(subscribe, GameEventType::AudioMuted, this, &AudioManager::HandleAudioMuted);
    WireEvent(subscribe, GameEventType::GamePause, this, &AudioManager::HandleGamePause);
    WireEvent(subscribe, GameEventType::GameResume, this, &AudioManager::HandleGameResume);
}

void AudioManager::SubscribeToEvents() {
    // Without this check a repeated call would bind every handler a second time.
    if (_subscribed) return;
    _subscribed = true;
    BindEvents(true);
}

void AudioManager::UnsubscribeFromEvents() {
    // The flag is cleared but not tested, so the unbinding runs on each call, and a later
    // SubscribeToEvents can bind again.
    _subscribed = false;
    BindEvents(false);
}

// The handlers copy what they need from the shared payload before anything waits.
void AudioManager::HandlePlayBGM(const AudioPlayData& data) {
    if (!data.AudioPath.empty()) PlayBGMAsync(data.AudioPath, true, 1.0f).Forget();
}
// A clip already loaded plays at once, as the loading coroutine would play it before handing
// back, without starting one or making its path anew: the battle's hits ask for sounds every frame.
void AudioManager::HandlePlaySFX(const AudioPlayData& data) {
    if (data.AudioPath.empty()) return;
    // The cache is keyed by the full resource path, so "ButtonClick" has to become
    // "Audio/SFX/ButtonClick" before the lookup. The member string is reused so that frequent hits
    // need no new allocation once it is long enough.
    _sfxPathScratch.assign(audio_loading::kSoundFolder).append(data.AudioPath);
    if (engine::AudioClipPtr clip = CachedClip(_sfxPathScratch))
        PlaySFXImmediate(clip, data.Volume, data.Pitch);
    else
        PlaySFXAsync(_sfxPathScratch, data.Volume, data.Pitch).Forget();
}
void AudioManager::HandlePlaySFXUnscaled(const AudioPlayData& data) {
    if (!data.AudioPath.empty()) PlayGameSFXUnscaledAsync(data.AudioPath, data.Volume, data.Pitch).Forget();
}
void AudioManager::HandlePlayUISound(const AudioPlayData& data) {
    if (!data.AudioPath.empty()) PlayUIClickAsync(data.AudioPath, data.Volume).Forget();
}
void AudioManager::HandlePlayVoice(const AudioPlayData& data) {
    if (!data.AudioPath.empty()) PlayGameVoiceAsync(data.AudioPath, data.Volume).Forget();
}
void AudioManager::HandleStopMusic(const SimpleEventData&) { StopMusicAsync(true, -1).Forget(); }
void AudioManager::HandleVolumeChanged(const AudioVolumeData& data) {
    if (!data.GroupName.empty()) SetGroupVolume(data.GroupName, data.Volume);
}
void AudioManager::HandleAudioMuted(const SimpleEventData& data) {
    // Only these exact texts mute; any other message, an empty one included, unmutes.
    MuteAll(data.Message == "true" || data.Message == "mute");
}

void AudioManager::Cleanup() {
    // Events go first, so that none of them starts a new sound while the rest is being torn down.
    UnsubscribeFromEvents();
    StopAllAudio();
    KillMusicFade();
    // Drops the manager's hold on the clips only after the sources have been stopped.
    _audioCache.clear();
    _previousMusicClip = nullptr;
    _sfxPlaybackTracker.clear();
    BaseManager::Cleanup();
}

void AudioManager::OnDestroy() {
    // Covers an object destroyed without Cleanup, whose handlers would otherwise stay bound to it.
    UnsubscribeFromEvents();
    BaseManager::OnDestroy();
}

}  // namespace cb
