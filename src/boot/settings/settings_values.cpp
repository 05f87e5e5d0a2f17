/*
 * Moves the settings between a plain value object and the device's key-value store; Load fills
 * missing keys with defaults, and Save writes the whole object back.
 */
#include "boot/settings/settings_values.h"

#include "engine/device/key_value_store.h"

namespace cb {

namespace {
constexpr int kOn = 1;
constexpr int kOff = 0;
}  // namespace

SettingsValues SettingsValues::Load(const engine::KeyValueStore& store) {
    SettingsValues v;
    v.bgmVolume = store.GetFloat(kBgmVolumeKey, kDefaultVolume);
    v.sfxVolume = store.GetFloat(kSfxVolumeKey, kDefaultVolume);
    // A missing key reads as on; a stored number other than 1 reads as off.
    v.vibrationEnabled = store.GetInt(kVibrationKey, kOn) == kOn;
    v.notificationEnabled = store.GetInt(kNotificationKey, kOn) == kOn;
    return v;
}

void SettingsValues::Save(engine::KeyValueStore& store) const {
    store.SetFloat(kBgmVolumeKey, bgmVolume);
    store.SetFloat(kSfxVolumeKey, sfxVolume);
    store.SetInt(kVibrationKey, vibrationEnabled ? kOn : kOff);
    store.SetInt(kNotificationKey, notificationEnabled ? kOn : kOff);
    store.Flush();
}

}  // namespace cb
