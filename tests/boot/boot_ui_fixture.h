// The boot screens on the real screen manager, over the boot templates and a data folder of the
// test's own, in English.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/text/localization_library.h"
#include "engine/assets/assets.h"
#include "engine/device/device.h"
#include "ui/ui_fixture.h"

namespace cb::testing {

class BootUITest : public UITest {
protected:
    void SetUp() override {
        static bool added = false;
        if (!added) {
            added = true;
            engine::TemplateErrors errors;
            engine::TemplateLibrary::Main().AddFolder(*engine::Assets::FindRoot() / "templates" / "boot",
                                                      errors);
            for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        }
        folder_ = std::filesystem::temp_directory_path() / ("cb_boot_ui_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::string error;
        device_ = engine::Device::Open(folder_.string(), &error);
        ASSERT_TRUE(device_) << error;
    }
    void TearDown() override {
        LocalizationLibrary::Instance().SelectLocale("en");
        app_.reset();
        device_.reset();
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
    std::unique_ptr<engine::Device> device_;
};

}  // namespace cb::testing
