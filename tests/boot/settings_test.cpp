/*
 * Checks that settings values survive a store being closed and reopened, and that a language
 * change moves the selected locale and the stored one together or leaves both alone. The values
 * test needs just a key-value store in a scratch folder. The language test opens a device and
 * starts localization first, because the change acts on the shared library and on the device's
 * settings.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "boot/settings/language_change.h"
#include "boot/settings/settings_values.h"
#include "core/text/localization_library.h"
#include "core/text/localization_manager.h"
#include "engine/app/frame_fixture.h"
#include "engine/app/reset_registry.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "support/scratch_folder.h"

namespace cb {
namespace {

TEST(SettingsValues, NeverStoredReadsAsDefaultsAndClosingWritesAllFour) {
    const testing::ScratchFolder folder("boot-settings");
    {
        // This store lives in an inner scope, so it is gone before the second one opens the same
        // path: the values read there come from the file.
        engine::KeyValueStore store(folder / "settings.json");
        SettingsValues v = SettingsValues::Load(store);
        EXPECT_FLOAT_EQ(v.bgmVolume, 0.8f);
        EXPECT_FLOAT_EQ(v.sfxVolume, 0.8f);
        EXPECT_TRUE(v.vibrationEnabled);
        EXPECT_TRUE(v.notificationEnabled);
        v.Save(store);
        // The fallback of -1 tells a key that was never written from a stored 0 or 1.
        EXPECT_EQ(store.GetInt("VibrationEnabled", -1), 1);
        EXPECT_EQ(store.GetInt("NotificationEnabled", -1), 1);

        v.bgmVolume = 0.25f;
        v.vibrationEnabled = !v.vibrationEnabled;
        v.vibrationEnabled = !v.vibrationEnabled;  // flipped twice
        v.notificationEnabled = false;
        v.Save(store);
    }
    // Kept after a restart.
    engine::KeyValueStore reopened(folder / "settings.json");
    SettingsValues v = SettingsValues::Load(reopened);
    EXPECT_FLOAT_EQ(v.bgmVolume, 0.25f);
    EXPECT_TRUE(v.vibrationEnabled);
    EXPECT_FALSE(v.notificationEnabled);
}

class LanguageChangeTest : public engine::testing::FrameTest {
protected:
    // The library is shared by the process, so the registry is reset before and after the test.
    // The frame lets the forgotten initialization run before a locale is selected.
    void SetUp() override {
        engine::ResetRegistry::ResetAll();
        std::string error;
        device_ = engine::Device::Open(folder_.String(), &error);
        ASSERT_TRUE(device_) << error;
        LocalizationManager::EnsureLocalizationInitializedAsync().Forget();
        Frames(1);
        LocalizationLibrary::Instance().SelectLocale("en");
    }
    void TearDown() override {
        app_.reset();
        device_.reset();
        engine::ResetRegistry::ResetAll();
    }
    testing::ScratchFolder folder_{"boot-language"};
    std::unique_ptr<engine::Device> device_;
};

TEST_F(LanguageChangeTest, OfferedCodesSelectAndStoreOthersChangeNothing) {
    LocalizationLibrary& library = LocalizationLibrary::Instance();
    engine::KeyValueStore& store = device_->Settings();
    for (std::string_view code : {"ko", "en", "ja", "zh-TW"}) {
        EXPECT_TRUE(LanguageChange::Apply(code, library, &store)) << code;
        EXPECT_EQ(library.SelectedLocale(), code);
        EXPECT_EQ(store.GetString("SelectedLocale"), code);
    }
    // The last accepted code was zh-TW, so a refusal must leave exactly that in both places; "JA"
    // shows that case counts.
    for (std::string_view code : {"fr", "JA", ""}) {
        EXPECT_FALSE(LanguageChange::Apply(code, library, &store)) << code;
        EXPECT_EQ(library.SelectedLocale(), "zh-TW");
        EXPECT_EQ(store.GetString("SelectedLocale"), "zh-TW");
    }
    EXPECT_EQ(LocalizationManager::GetLocalizedText("select_language"), "選擇語言");
}

}  // namespace
}  // namespace cb
