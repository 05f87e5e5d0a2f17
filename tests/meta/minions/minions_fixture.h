// The save service and wallet with the packed content and the minion manager, as the game starts
// them; tests that need small tables put their own in.
#pragma once
#include "core/assets/resource_manager.h"
#include "engine/app/reset_registry.h"
#include "meta/minions/minion_manager.h"
#include "player/player_fixture.h"

namespace cb::testing {

class MinionsTest : public PlayerTest {
protected:
    MinionsTest() { root->CreateManager<ResourceManager>(100, false)->InitializeAsync().Forget(); }
    ~MinionsTest() override { engine::ResetRegistry::ResetAll(); }

    // Starts the save service and the wallet, then the minion manager; false when its start failed.
    bool StartMinions() {
        server->newAccount = documentsSet == 0;
        StartUp();
        minions = engine::Ref<MinionManager>(root->CreateManager<MinionManager>(330, false));
        init = minions->InitializeAsync();
        RunUntilDone(init);
        Frames(1);
        return init.Succeeded();
    }
    // An existing account whose stored minion record is `json`.
    void SetMinionDocument(std::string json) {
        server->SetDocument("currency", R"({"gold":1500,"gem":40,"stamina":12})");
        server->SetDocument("player", R"({"level":3,"exp":4,"totalGamePlayCount":5})");
        server->SetDocument("progress", R"({"clearedStages":["2001"]})");
        server->SetDocument("minion", std::move(json));
        ++documentsSet;
    }
    template <typename T>
    T Await(engine::Task<T> task) {
        RunUntilDone(task);
        return task.Result();
    }

    engine::Ref<MinionManager> minions;
    engine::Task<> init;
    int documentsSet = 0;
};

}  // namespace cb::testing
