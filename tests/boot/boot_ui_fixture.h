// The boot screens on the real screen manager, over the boot templates and a data folder of the
// test's own, in English.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/text/localization_library.h"
#include "engine/assets/assets.h"
#include "engine/device/device.h"
#include "support/game_templates.h"
#include "support/scratch_folder.h"
#include "ui/ui_fixture.h"

namespace cb::testing {

class BootUITest : public UITest {
protected:
    void SetUp() override {
        LoadTemplateFoldersOnce({"boot"});
        std::string error;
        device_ = engine::Device::Open(folder_.String(), &error);
        ASSERT_TRUE(device_) << error;
    }
    void TearDown() override {
        LocalizationLibrary::Instance().SelectLocale("en");
        app_.reset();
        device_.reset();
    }

    ScratchFolder folder_{"boot-ui", ScratchFolder::Made::Later};
    std::unique_ptr<engine::Device> device_;
};

}  // namespace cb::testing
