// How every feature asks for a sound: by its key (the clip's file name), either straight into the
// sound manager or as a request on the event bus. Every call works before the manager exists and
// then simply makes no sound.
//
//     AudioUtils::PlayButtonClick();
//     AudioUtils::RequestPlaySFX("TurretHit", 0.3f);
//     AudioUtils::SaveAndPlayBGM("EventBGM", true, 0.7f);
#pragma once
#include <string>
#include <string_view>

#include "engine/object/ref.h"
#include "engine/tasks/task.h"
#include "services/audio/audio_play_data.h"

namespace cb {

class AudioManager;

class AudioUtils {
public:
    static constexpr float kClickPitchSpread = 0.05f;

    static engine::Ref<AudioManager> GetAudioManager();
    static bool IsAudioManagerReady();

    static engine::Task<> PlayBGM(std::string fileName, bool fade = true, float volume = 1);
    // Plays a temporary track and remembers the one it replaced, for RestoreSavedBGM.
    static void SaveAndPlayBGM(std::string newBGMFileName, bool fade = true, float volume = 1);
    static void RestoreSavedBGM(bool fade = true);

    static engine::Task<SfxHandle> PlaySFX(std::string fileName, float volume = 1);
    static engine::Task<SfxHandle> PlaySFXUnscaled(std::string fileName, float volume = 1, float pitch = 1);
    static engine::Task<SfxHandle> PlaySFXLoop(std::string fileName, float duration, float volume = 1,
                                               float pitch = 1);
    static engine::Task<SfxHandle> PlaySFXLoopUnscaled(std::string fileName, float duration, float volume = 1,
                                                       float pitch = 1);
    // Has a sound that is about to play made off the main loop, so that its first play does not
    // synthesise it in that frame (services/audio/audio_loading.h).
    static void PrepareSFX(std::string_view fileName);

    // Bus requests: one shared payload, refilled for each request (listeners read it only while
    // they are called).
    static void RequestPlaySFX(std::string fileName, float volume = 1, float pitch = 1);
    static void RequestPlaySFXUnscaled(std::string fileName, float volume = 1, float pitch = 1);
    static void PlayButtonClick(float volume = 1);

    static void StopSFX(std::string fileName);
    static void SetVolume(std::string groupName, float volume, bool saveToPrefs = false);
    static void SaveVolumeToPrefs(const std::string& groupName, float volume);

    // The shared payload and the remembered track, for tests.
    static const AudioPlayData& LastRequest();
    static const std::string& SavedBGMFileName();
};

}  // namespace cb
