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

namespace cb {
namespace {

std::filesystem::path FreshFolder(std::string_view name) {
    auto folder = std::filesystem::temp_directory_path() /
                  (std::string("cb_boot_") + std::string(name) + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(SettingsValues, NeverStoredReadsAsDefaultsAndClosingWritesAllFour) {
    auto folder = FreshFolder("settings");
    {
        engine::KeyValueStore store(folder / "settings.json");
        SettingsValues v = SettingsValues::Load(store);
        EXPECT_FLOAT_EQ(v.bgmVolume, 0.8f);
        EXPECT_FLOAT_EQ(v.sfxVolume, 0.8f);
        EXPECT_TRUE(v.vibrationEnabled);
        EXPECT_TRUE(v.notificationEnabled);
        v.Save(store);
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
    std::filesystem::remove_all(folder);
}

class LanguageChangeTest : public engine::testing::FrameTest {
protected:
    void SetUp() override {
        engine::ResetRegistry::ResetAll();
        folder_ = FreshFolder("language");
        std::string error;
        device_ = engine::Device::Open(folder_.string(), &error);
        ASSERT_TRUE(device_) << error;
        LocalizationManager::EnsureLocalizationInitializedAsync().Forget();
        Frames(1);
        LocalizationLibrary::Instance().SelectLocale("en");
    }
    void TearDown() override {
        app_.reset();
        device_.reset();
        std::filesystem::remove_all(folder_);
        engine::ResetRegistry::ResetAll();
    }
    std::filesystem::path folder_;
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
    for (std::string_view code : {"fr", "JA", ""}) {
        EXPECT_FALSE(LanguageChange::Apply(code, library, &store)) << code;
        EXPECT_EQ(library.SelectedLocale(), "zh-TW");
        EXPECT_EQ(store.GetString("SelectedLocale"), "zh-TW");
    }
    EXPECT_EQ(LocalizationManager::GetLocalizedText("select_language"), "選擇語言");
}

}  // namespace
}  // namespace cb
