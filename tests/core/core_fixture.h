// Frames on a stepped clock with a device of its own (a temporary data folder), the repository's
// assets and the texts loaded in English. Shared by the core's tests.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/data/payload_key.h"
#include "core/text/language_codes.h"
#include "core/text/localization_library.h"
#include "core/text/localization_manager.h"
#include "engine/app/frame_fixture.h"
#include "engine/app/reset_registry.h"
#include "engine/device/device.h"

namespace cb::testing {

class CoreTest : public engine::testing::FrameTest {
protected:
    CoreTest() {
        engine::ResetRegistry::ResetAll();
        folder_ = std::filesystem::temp_directory_path() /
                  ("cb_core_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        std::filesystem::remove_all(folder_);
        std::string error;
        device_ = engine::Device::Open(folder_.string(), &error);
        EXPECT_TRUE(device_) << error;
        SetDeviceLanguageForTesting("en_US.UTF-8");
        SetPayloadKey("Kp7wQ2zX9mLr4TbV");
    }
    ~CoreTest() override {
        app_.reset();
        device_.reset();
        std::filesystem::remove_all(folder_);
        engine::ResetRegistry::ResetAll();
    }
    // Loads the packed texts and selects a locale.
    void LoadTexts(std::string_view locale = "en") {
        LocalizationManager::EnsureLocalizationInitializedAsync().Forget();
        Frames(1);
        LocalizationLibrary::Instance().SelectLocale(locale);
    }

    std::filesystem::path folder_;
    std::unique_ptr<engine::Device> device_;
    static inline int counter_ = 0;
};

}  // namespace cb::testing
