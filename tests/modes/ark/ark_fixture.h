// The Ark manager on a new account: the real save service, wallet and profile, the packed tables
// and a server clock that the tests set, in a scratch data folder of the test's own.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/device/device.h"
#include "modes/ark/ark_manager.h"
#include "player/player_fixture.h"
#include "support/scratch_folder.h"

namespace cb::testing {

class ArkFixture : public PlayerTest {
protected:
    explicit ArkFixture(const char* folder) : folder_(folder, ScratchFolder::Made::Later) {
        std::string error;
        device_ = engine::Device::Open(folder_.String(), &error);
        EXPECT_TRUE(device_) << error;
        StartNewAccount();
        RunUntilDone(clock->WaitForSyncAsync());
    }
    // Made after the managers it asks, which a test starts first.
    void StartArk() {
        ark = engine::Ref<ArkManager>(root->CreateManager<ArkManager>(kArkManagerPlace, false));
        RunUntilDone(ark->InitializeAsync());
    }
    ArkSaveDataType& Record() { return *ark->MutableSaveData(); }

    static constexpr int kArkManagerPlace = 323;
    ScratchFolder folder_;
    std::unique_ptr<engine::Device> device_;
    engine::Ref<ArkManager> ark;
};

}  // namespace cb::testing
