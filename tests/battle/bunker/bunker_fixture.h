// The player's save service and wallet (the player tests' root) with the packed game content and
// the three bunker progression managers on top, started as the game starts them.
#pragma once
#include "battle/bunker/progress/bunker_skill_manager.h"
#include "battle/bunker/progress/bunker_skin_manager.h"
#include "battle/bunker/progress/bunker_upgrade_manager.h"
#include "engine/app/reset_registry.h"
#include "engine/object/type_name.h"
#include "meta/quests/content_unlock_manager.h"
#include "player/player_fixture.h"

namespace cb::testing {

class BunkerProgressTest : public PlayerTest {
protected:
    BunkerProgressTest() {
        StartNewAccount();
        upgrades = engine::Ref<BunkerUpgradeManager>(root->CreateManager<BunkerUpgradeManager>(322, false));
        skills = engine::Ref<BunkerSkillManager>(root->CreateManager<BunkerSkillManager>(323, false));
        skins = engine::Ref<BunkerSkinManager>(root->CreateManager<BunkerSkinManager>(333, false));
        for (IBaseManager* manager :
             {static_cast<IBaseManager*>(upgrades.Get()), static_cast<IBaseManager*>(skills.Get()),
              static_cast<IBaseManager*>(skins.Get())}) {
            auto init = manager->InitializeAsync();
            SCOPED_TRACE(engine::ShortTypeName(typeid(*manager).name()));
            RunUntilDone(init);
        }
    }
    ~BunkerProgressTest() override { engine::ResetRegistry::ResetAll(); }

    // The content gate, with the bunker upgrade open.
    void OpenTheFeature() {
        root->CreateManager<ContentUnlockManager>(321, false)
            ->UnlockContent(EContentType::Feature_BunkerUpgrade);
    }

    template <typename T>
    T Await(engine::Task<T> task) {
        RunUntilDone(task);
        return task.Result();
    }

    engine::Ref<BunkerUpgradeManager> upgrades;
    engine::Ref<BunkerSkillManager> skills;
    engine::Ref<BunkerSkinManager> skins;
};

}  // namespace cb::testing
