// The save service and wallet with the packed content and the relic manager, as the game starts
// them; tests that need small tables put their own in.
#pragma once
#include "core/assets/resource_manager.h"
#include "engine/app/reset_registry.h"
#include "meta/relics/relic_gacha_service.h"
#include "meta/relics/relic_manager.h"
#include "player/player_fixture.h"

namespace cb::testing {

class RelicsTest : public PlayerTest {
protected:
    RelicsTest() { root->CreateManager<ResourceManager>(100, false)->InitializeAsync().Forget(); }
    ~RelicsTest() override { engine::ResetRegistry::ResetAll(); }

    // Starts the save service and the wallet, then the relic manager; false when its start failed.
    bool StartRelics() {
        server->newAccount = documentsSet == 0;
        StartUp();
        relics = engine::Ref<RelicManager>(root->CreateManager<RelicManager>(334, false));
        init = relics->InitializeAsync();
        RunUntilDone(init);
        Frames(1);
        return init.Succeeded();
    }
    // An existing account whose stored documents of the given kinds are these texts.
    void SetDocuments(std::vector<std::pair<std::string, std::string>> documents) {
        server->SetDocument("currency", R"({"gold":1500,"gem":40,"stamina":12})");
        server->SetDocument("player", R"({"level":3,"exp":4,"totalGamePlayCount":5})");
        server->SetDocument("progress", R"({"clearedStages":["2001"]})");
        for (auto& [key, json] : documents) server->SetDocument(key, std::move(json));
        ++documentsSet;
    }
    RelicGachaService& Gacha() { return *relics->GachaService(); }

    engine::Ref<RelicManager> relics;
    engine::Task<> init;
    int documentsSet = 0;
};

}  // namespace cb::testing
