// Frames on a stepped clock with a device of its own (a temporary data folder), a silent audio
// system (the frame moves it on), the repository's content, and a composition root without rows:
// each test creates the managers it needs. Shared by the services' tests.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/managers/managers.h"
#include "engine/app/frame_fixture.h"
#include "engine/app/reset_registry.h"
#include "engine/app/time.h"
#include "engine/audio/audio_system.h"
#include "engine/device/device.h"
#include "engine/device/outside_world.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "support/bare_scene.h"
#include "support/scratch_folder.h"

namespace cb::testing {

class ServicesTest : public engine::testing::FrameTest {
protected:
    ServicesTest() {
        engine::ResetRegistry::ResetAll();
        engine::Time::SetScale(1);
        OpenDevice();
        LoadBareTitleScene();
        Frames(1);
        Managers::UseDefinitionsForNextRoot(&kNoRows);
        root_ = engine::Node::Create("Managers")->AddComponent<Managers>();
    }
    ~ServicesTest() override {
        engine::Tweens::KillAll();
        app_.reset();
        device_.reset();
        engine::OutsideWorld::Reset();
        engine::Time::SetScale(1);
        engine::ResetRegistry::ResetAll();
    }

    // The device closed and opened again, as across a restart of the game.
    void OpenDevice() {
        device_.reset();
        std::string error;
        device_ = engine::Device::Open(folder_.String(), &error);
        ASSERT_TRUE(device_) << error;
    }

    static inline const std::vector<ManagerDefinition> kNoRows;
    ScratchFolder folder_{"services", ScratchFolder::Made::Later};
    std::unique_ptr<engine::Device> device_;
    engine::AudioSystem audio_;
    Managers* root_ = nullptr;
};

}  // namespace cb::testing
