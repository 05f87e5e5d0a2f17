// The player's save service and wallet with the packed game content and both skin services on top,
// started as the game starts them.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/app/reset_registry.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/unit_skin_manager.h"
#include "player/player_fixture.h"

namespace cb::testing {

class SkinsTest : public PlayerTest {
protected:
    SkinsTest() {
        StartNewAccount();
        skins = engine::Ref<SkinManager>(root->CreateManager<SkinManager>(333, false));
        unitSkins = engine::Ref<UnitSkinManager>(root->CreateManager<UnitSkinManager>(334, false));
        for (IBaseManager* manager :
             {static_cast<IBaseManager*>(skins.Get()), static_cast<IBaseManager*>(unitSkins.Get())}) {
            auto init = manager->InitializeAsync();
            RunUntilDone(init);
        }
    }
    ~SkinsTest() override { engine::ResetRegistry::ResetAll(); }

    template <typename T>
    T Await(engine::Task<T> task) {
        RunUntilDone(task);
        return task.Result();
    }
    void Give(ECurrencyType currency, int amount = 1) {
        wallet->SetCurrency(currency, wallet->GetCurrency(currency) + amount);
    }
    // The unit skin unlocked with its token, given first.
    void UnlockUnit(const char* skin) {
        Give(unitSkins->GetSkinData(std::string(skin))->costType1);
        ASSERT_TRUE(Await(unitSkins->UnlockSkinAsync(std::string(skin))));
    }

    engine::Ref<SkinManager> skins;
    engine::Ref<UnitSkinManager> unitSkins;
};

}  // namespace cb::testing
