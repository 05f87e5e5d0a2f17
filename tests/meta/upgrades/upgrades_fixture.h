// The player's save service and wallet with the packed content and the two upgrade managers, as
// the game starts them.
#pragma once
#include "core/assets/resource_manager.h"
#include "engine/app/reset_registry.h"
#include "meta/upgrades/hero_upgrade_manager.h"
#include "meta/upgrades/unit_upgrade_manager.h"
#include "player/player_fixture.h"

namespace cb::testing {

class UpgradesTest : public PlayerTest {
protected:
    UpgradesTest() {
        root->CreateManager<ResourceManager>(100, false)->InitializeAsync().Forget();
        server->newAccount = true;
        StartUp();
        heroes = engine::Ref<HeroUpgradeManager>(root->CreateManager<HeroUpgradeManager>(327, false));
        units = engine::Ref<UnitUpgradeManager>(root->CreateManager<UnitUpgradeManager>(331, false));
        RunUntilDone(heroes->InitializeAsync());
        RunUntilDone(units->InitializeAsync());
        Frames(1);
    }
    ~UpgradesTest() override { engine::ResetRegistry::ResetAll(); }

    template <typename T>
    T Await(engine::Task<T> task) {
        RunUntilDone(task);
        return task.Result();
    }

    engine::Ref<HeroUpgradeManager> heroes;
    engine::Ref<UnitUpgradeManager> units;
};

}  // namespace cb::testing
