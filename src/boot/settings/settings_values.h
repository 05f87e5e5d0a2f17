// The four settings of the settings screen as the device stores them. Other features read the
// same keys: the audio service the volumes, the hero screen vibration, the local notifications
// the notification switch.
#pragma once
#include <string_view>

#include "services/audio/audio_volumes.h"

namespace engine {
class KeyValueStore;
}

namespace cb {

struct SettingsValues {
    static constexpr std::string_view kBgmVolumeKey = "BGMVolume";
    static constexpr std::string_view kSfxVolumeKey = "SFXVolume";
    static constexpr std::string_view kVibrationKey = "VibrationEnabled";
    static constexpr std::string_view kNotificationKey = "NotificationEnabled";
    static constexpr float kDefaultVolume = kDefaultAudioVolume;

    float bgmVolume = kDefaultVolume;
    float sfxVolume = kDefaultVolume;
    bool vibrationEnabled = true;
    bool notificationEnabled = true;

    static SettingsValues Load(const engine::KeyValueStore& store);
    // Writes all four, changed or not, and flushes.
    void Save(engine::KeyValueStore& store) const;
};

}  // namespace cb
