// The player's save service and wallet with the packed game content and both chip services on
// top, started as the game starts them.
#pragma once
#include "engine/app/reset_registry.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/chips/chip_manager.h"
#include "player/player_fixture.h"

namespace cb::testing {

class ChipsTest : public PlayerTest {
protected:
    ChipsTest() {
        StartNewAccount();
        chips = engine::Ref<ChipManager>(root->CreateManager<ChipManager>(332, false));
        effects = engine::Ref<ChipEffectManager>(root->CreateManager<ChipEffectManager>(333, false));
        auto init = chips->InitializeAsync();
        RunUntilDone(init);
        auto effectInit = effects->InitializeAsync();
        RunUntilDone(effectInit);
    }
    ~ChipsTest() override { engine::ResetRegistry::ResetAll(); }

    template <typename T>
    T Await(engine::Task<T> task) {
        RunUntilDone(task);
        return task.Result();
    }
    void Await(engine::Task<> task) { RunUntilDone(task); }

    // A new stack of the row in the inventory, as a reward would add it.
    ChipPtr Give(int32_t rowId, int32_t quantity = 1) {
        ChipPtr chip = chips->CreateChipByID(rowId, quantity);
        EXPECT_TRUE(chip) << rowId;
        chips->AddToInventory(chip, false, EChipAcquireSource::None);
        return chip;
    }
    int32_t Units(EChipRarityType rarity, EquipmentType slot) const {
        int32_t units = 0;
        for (const ChipPtr& chip : chips->ChipInventory())
            if (chip->rarity == rarity && chip->slotType == slot) units += chip->quantity;
        return units;
    }

    engine::Ref<ChipManager> chips;
    engine::Ref<ChipEffectManager> effects;
};

}  // namespace cb::testing
