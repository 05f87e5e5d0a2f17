// Buying a loadout slot: the price is taken once, and given back whenever the slot does not open.
#include <gtest/gtest.h>

#include "meta/presets/preset_manager.h"
#include "meta/presets/screens/loadout_slot_purchase.h"
#include "player/player_fixture.h"

namespace cb::testing {
namespace {

using O = ESlotPurchaseOutcome;

class LoadoutSlotPurchaseTest : public PlayerTest {
protected:
    LoadoutSlotPurchaseTest() {
        server->SetDocument("currency", R"({"gold":1500,"gem":40,"stamina":12})");
        server->SetDocument("player", R"({"level":3,"exp":4,"totalGamePlayCount":5})");
        server->SetDocument("progress", R"({"clearedStages":["2001"]})");
        StartUp();
        presets = engine::Ref<PresetManager>(root->CreateManager<PresetManager>(334, false));
        auto init = presets->InitializeAsync();
        RunUntilDone(init);
    }
    O Buy(int32_t slot) {
        auto task = BuyLoadoutSlotAsync(wallet, presets, slot);
        RunUntilDone(task);
        return task.Result();
    }
    int32_t Gems() const { return wallet->GetCurrency(ECurrencyType::Gem); }

    engine::Ref<PresetManager> presets;
};

TEST_F(LoadoutSlotPurchaseTest, TheSlotCostsFiveHundredGemsOnce) {
    wallet->SetCurrency(ECurrencyType::Gem, 499);
    EXPECT_EQ(Buy(3), O::TooFewGems);
    EXPECT_EQ(Gems(), 499);
    EXPECT_FALSE(presets->IsSlotUnlocked(3));
    wallet->SetCurrency(ECurrencyType::Gem, 1200);
    EXPECT_EQ(Buy(3), O::Unlocked);
    EXPECT_EQ(Gems(), 700);
    EXPECT_TRUE(presets->IsSlotUnlocked(3));
}

// A refused unlock used to keep the gems when it threw; every refusal now gives them back.
TEST_F(LoadoutSlotPurchaseTest, ARefusedUnlockGivesTheGemsBack) {
    wallet->SetCurrency(ECurrencyType::Gem, 900);
    for (int32_t refused : {1, 10}) {
        EXPECT_EQ(Buy(refused), O::Refused) << refused;
        EXPECT_EQ(Gems(), 900);
    }
    EXPECT_EQ(BuyLoadoutSlotAsync(wallet, nullptr, 3).Result(), O::Refused);
    EXPECT_EQ(Gems(), 900);
}

}  // namespace
}  // namespace cb::testing
