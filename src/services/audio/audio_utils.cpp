/*
 * Turns static sound calls into work for the sound manager along two paths. Direct calls look the
 * manager up each time and end quietly when there is none; bus requests refill one shared payload
 * and dispatch it without touching the manager. The payload and the name of the replaced music
 * track are the state shared between calls, both kept in gRequests. SaveAndPlayBGM fills that name
 * and RestoreSavedBGM uses it up.
 */
#include "services/audio/audio_utils.h"

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/app/reset_registry.h"
#include "engine/device/device.h"
#include "services/audio/audio_loading.h"
#include "services/audio/audio_manager.h"

namespace cb {

namespace {

// The payload is overwritten by every bus request. An empty saved name means there is no track to
// restore.
struct AudioRequests {
    AudioPlayData _audioPlayData;
    std::string _savedBGMFileName;
};

engine::Resettable<AudioRequests> gRequests("AudioUtils requests");

// Clicks vary a little without disturbing the game's random sequence.
engine::Random& ClickRandom() {
    // One generator lives across all clicks, so the pitch moves on from click to click; the fixed
    // seed gives the same series in each run.
    static engine::Random random(0xc11c);
    return random;
}

// A task that ends at once with an empty handle, which tests false. Callers can await it just as
// they would a real playback.
engine::Task<SfxHandle> Nothing() { co_return SfxHandle{}; }

}  // namespace

// The result is empty while the managers do not exist, so callers test it before use.
engine::Ref<AudioManager> AudioUtils::GetAudioManager() {
    if (!Managers::Instance()) return {};
    return Managers::Find<AudioManager>();
}

// Stricter than the play calls, which go ahead with a manager that exists but is not initialized
// yet.
bool AudioUtils::IsAudioManagerReady() {
    engine::Ref<AudioManager> manager = GetAudioManager();
    return manager && manager->IsInitialized();
}

// The name is taken by value so that the coroutine owns it after a caller has forgotten the task
// and returned.
engine::Task<> AudioUtils::PlayBGM(std::string fileName, bool fade, float volume) {
    engine::Ref<AudioManager> manager = GetAudioManager();
    if (!manager) co_return;
    co_await manager->PlayBGMAsync(std::move(fileName), fade, volume);
}

void AudioUtils::SaveAndPlayBGM(std::string newBGMFileName, bool fade, float volume) {
    engine::Ref<AudioManager> manager = GetAudioManager();
    if (!manager) return;
    // Read before the new track starts, while the manager still names the old one. With "Map"
    // playing, a request for "EventBGM" saves "Map"; if the requested track is already the current
    // one, or none is current, the earlier saved name stays.
    std::string current = manager->CurrentBGMFileName();
    if (!current.empty() && current != newBGMFileName) gRequests->_savedBGMFileName = current;
    PlayBGM(std::move(newBGMFileName), fade, volume).Forget();
}

void AudioUtils::RestoreSavedBGM(bool fade) {
    // Reading the name also empties it, so a second restore does nothing. Only the name was saved,
    // so the track returns at volume 1.
    std::string saved = std::exchange(gRequests->_savedBGMFileName, {});
    if (!saved.empty()) PlayBGM(std::move(saved), fade, 1.0f).Forget();
}

engine::Task<SfxHandle> AudioUtils::PlaySFX(std::string fileName, float volume) {
    engine::Ref<AudioManager> manager = GetAudioManager();
    if (!manager) return Nothing();
    return manager->PlayGameSFXAsync(std::move(fileName), volume);
}

engine::Task<SfxHandle> AudioUtils::PlaySFXUnscaled(std::string fileName, float volume, float pitch) {
    engine::Ref<AudioManager> manager = GetAudioManager();
    if (!manager) return Nothing();
    return manager->PlayGameSFXUnscaledAsync(std::move(fileName), volume, pitch);
}

// The manager's loop calls are given the clip with its folder, while PlaySFX and PlaySFXUnscaled
// hand over the bare key.
engine::Task<SfxHandle> AudioUtils::PlaySFXLoop(std::string fileName, float duration, float volume,
                                                float pitch) {
    engine::Ref<AudioManager> manager = GetAudioManager();
    if (!manager) return Nothing();
    return manager->PlaySFXLoopAsync(std::string(audio_loading::kSoundFolder) + fileName, duration, volume,
                                     pitch);
}

engine::Task<SfxHandle> AudioUtils::PlaySFXLoopUnscaled(std::string fileName, float duration, float volume,
                                                        float pitch) {
    engine::Ref<AudioManager> manager = GetAudioManager();
    if (!manager) return Nothing();
    return manager->PlaySFXLoopUnscaledAsync(std::string(audio_loading::kSoundFolder) + fileName, duration,
                                             volume, pitch);
}

void AudioUtils::PrepareSFX(std::string_view fileName) { audio_loading::PrepareSound(fileName); }

void AudioUtils::RequestPlaySFX(std::string fileName, float volume, float pitch) {
    // The payload must be filled before the dispatch. Its clamps apply here, so a volume of 1.4
    // goes out as 1.
    gRequests->_audioPlayData.UpdateValues(std::move(fileName), volume, pitch, false, "SFX");
    EventManager::Dispatch(GameEventType::PlaySFX, gRequests->_audioPlayData);
}

void AudioUtils::RequestPlaySFXUnscaled(std::string fileName, float volume, float pitch) {
    gRequests->_audioPlayData.UpdateValues(std::move(fileName), volume, pitch, true, "SFX");
    EventManager::Dispatch(GameEventType::PlaySFXUnscaled, gRequests->_audioPlayData);
}

void AudioUtils::PlayButtonClick(float volume) {
    // With a spread of 0.05 the pitch lies between 0.95 and 1.05, well inside the payload's
    // limits.
    float pitch = ClickRandom().Range(1 - kClickPitchSpread, 1 + kClickPitchSpread);
    RequestPlaySFX("ButtonClick", volume, pitch);
}

void AudioUtils::StopSFX(std::string fileName) {
    if (engine::Ref<AudioManager> manager = GetAudioManager()) manager->StopSFXByName(std::move(fileName));
}

// Without a manager this returns before saving; SaveVolumeToPrefs itself needs only the device
// settings.
void AudioUtils::SetVolume(std::string groupName, float volume, bool saveToPrefs) {
    engine::Ref<AudioManager> manager = GetAudioManager();
    if (!manager) return;
    manager->SetGroupVolume(groupName, volume);
    if (saveToPrefs) SaveVolumeToPrefs(groupName, volume);
}

void AudioUtils::SaveVolumeToPrefs(const std::string& groupName, float volume) {
    // Music is stored as "BGMVolume"; other groups use their own name, so "SFX" becomes
    // "SFXVolume".
    std::string key = groupName == "Music" ? "BGMVolume" : groupName + "Volume";
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    if (!settings) return;
    settings->SetFloat(key, volume);
    settings->Flush();
}

const AudioPlayData& AudioUtils::LastRequest() { return gRequests->_audioPlayData; }
const std::string& AudioUtils::SavedBGMFileName() { return gRequests->_savedBGMFileName; }

}  // namespace cb
