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
#include "support/scratch_folder.h"

namespace cb::testing {

class CoreTest : public engine::testing::FrameTest {
protected:
    CoreTest() {
        engine::ResetRegistry::ResetAll();
        std::string error;
        device_ = engine::Device::Open(folder_.String(), &error);
        EXPECT_TRUE(device_) << error;
        SetDeviceLanguageForTesting("en_US.UTF-8");
        SetPayloadKey("Kp7wQ2zX9mLr4TbV");
    }
    ~CoreTest() override {
        app_.reset();
        device_.reset();
        engine::ResetRegistry::ResetAll();
    }
    // Loads the packed texts and selects a locale.
    void LoadTexts(std::string_view locale = "en") {
        LocalizationManager::EnsureLocalizationInitializedAsync().Forget();
        Frames(1);
        LocalizationLibrary::Instance().SelectLocale(locale);
    }

    ScratchFolder folder_{"core", ScratchFolder::Made::Later};
    std::unique_ptr<engine::Device> device_;
};

}  // namespace cb::testing
