// The player's save service and wallet with the packed content and the two upgrade managers, as
// the game starts them.
#pragma once
#include "core/events/event_manager.h"
#include "engine/app/reset_registry.h"
#include "meta/upgrades/hero_upgrade_manager.h"
#include "meta/upgrades/unit_upgrade_manager.h"
#include "player/player_fixture.h"

namespace cb::testing {

// Empties a kit purse the moment gold is spent, as other code run by the wallet's change event
// could: the kit spend that follows then fails although the check before it passed.
struct KitThief : engine::Component {
    CurrencyManager* wallet = nullptr;
    ECurrencyType kit = ECurrencyType::None;
    void On(const CurrencyChangedEventData& e) {
        if (e.CurrencyType == ECurrencyType::Gold && e.ChangeAmount < 0) wallet->SetCurrency(kit, 0);
    }
};

class UpgradesTest : public PlayerTest {
protected:
    UpgradesTest() {
        StartNewAccount();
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

    void SetKitThief(ECurrencyType kit) {
        auto* thief = engine::Node::Create("thief")->AddComponent<KitThief>();
        thief->wallet = wallet.Get();
        thief->kit = kit;
        EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, thief,
                                                          &KitThief::On);
    }

    engine::Ref<HeroUpgradeManager> heroes;
    engine::Ref<UnitUpgradeManager> units;
};

}  // namespace cb::testing
