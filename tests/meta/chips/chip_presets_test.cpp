// The chips' part of loadout presets, on the real chip service and preset manager: switching
// loadouts puts each one's chips back in their sockets, what cannot be placed is counted and named,
// and the chips other loadouts hold are kept in reserve and marked with the loadout's number.
#include <gtest/gtest.h>

#include "meta/chips/chips_fixture.h"
#include "meta/presets/preset_manager.h"

namespace cb::testing {
namespace {

constexpr int32_t kAttackFlat = 50303;
constexpr int32_t kLegendaryWeapon = 54301;
constexpr int32_t kUncommonCritical = 51306;

class ChipPresetsTest : public ChipsTest {
protected:
    ChipPresetsTest() {
        presets = engine::Ref<PresetManager>(root->CreateManager<PresetManager>(340, false));
        auto init = presets->InitializeAsync();
        RunUntilDone(init);
        EXPECT_TRUE(init.Succeeded());
    }
    // Equips at once, as the popup does, and lets the next frame take the unit out of the stack.
    void Wear(const ChipPtr& stack, int32_t socket) {
        ASSERT_EQ(chips->EquipChip(stack, socket), ChipEquipResult::Success);
        Frames(2);
    }
    int32_t WornRow(int32_t socket) const {
        ChipPtr chip = chips->GetEquippedChip(EquipmentType::Weapon, socket);
        return chip ? chip->chipEffectDataId : 0;
    }
    PresetApplyResult Load(int32_t slot) { return Await(presets->LoadPresetAsync(slot)); }
    static EquippedChipSaveData Entry(int32_t row, int32_t rarity, int32_t socket, float value = 0) {
        ChipItemSaveData chip;
        chip.chipEffectDataId = row;
        chip.rarity = rarity;
        chip.effectValue = value;
        return EquippedChipSaveData{static_cast<int32_t>(EquipmentType::Weapon), socket, chip};
    }

    engine::Ref<PresetManager> presets;
};

// Switching away stores the outgoing loadout in its own slot, so each keeps the chips worn in it.
TEST_F(ChipPresetsTest, EachLoadoutPutsItsOwnChipsBack) {
    Wear(Give(kLegendaryWeapon), 0);
    ASSERT_TRUE(Load(1).success);
    EXPECT_EQ(WornRow(0), 0);
    EXPECT_EQ(Units(EChipRarityType::Legendary, EquipmentType::Weapon), 1);
    // The first loadout, not in force now, holds the chip: it is marked with that loadout's number
    // and kept from synthesis and refinement.
    EXPECT_EQ(
        chips->BuildInventoryPresetBadgeMap(),
        (std::map<ChipManager::ReserveKey, int32_t>{{{kLegendaryWeapon, EChipRarityType::Legendary}, 1}}));
    EXPECT_TRUE(chips->IsChipFullyReservedByPreset(chips->ChipInventory()[0].get()));

    Wear(Give(kAttackFlat), 0);
    const PresetApplyResult back = Load(0);
    ASSERT_TRUE(back.success);
    EXPECT_EQ(back.appliedChipCount, 1);
    EXPECT_EQ(WornRow(0), kLegendaryWeapon);
    EXPECT_EQ(Units(EChipRarityType::Common, EquipmentType::Weapon), 1);
    // Worn now, the first loadout's chip is no longer held in reserve; the second loadout's is.
    EXPECT_EQ(chips->BuildInventoryPresetBadgeMap(),
              (std::map<ChipManager::ReserveKey, int32_t>{{{kAttackFlat, EChipRarityType::Common}, 2}}));
    EXPECT_EQ(presets->BuildChipPresetMap(), (std::map<std::pair<int32_t, int32_t>, int32_t>{
                                                 {{kAttackFlat, 0}, 2}, {{kLegendaryWeapon, 4}, 1}}));
}

TEST_F(ChipPresetsTest, WhatCannotBePlacedIsCountedAndNamedAndARollbackRestores) {
    Wear(Give(kLegendaryWeapon), 2);
    auto part = std::make_shared<ChipPresetData>();
    part->equippedChips->push_back(Entry(kAttackFlat, 0, 0));       // not owned
    part->equippedChips->push_back(Entry(kLegendaryWeapon, 4, 5));  // the sixth socket is not bought
    const ChipManager::PresetResult result = Await(chips->ApplyPresetDataAsync(part));
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.appliedCount, 0);
    EXPECT_EQ(result.skippedItemNames,
              (std::vector<std::string>{"칩 ID: 50303", "54301 칩 (장착 실패: SlotLocked)"}));
    EXPECT_EQ(WornRow(2), 0);

    Await(chips->RollbackAsync(result.backupData));
    EXPECT_EQ(WornRow(2), kLegendaryWeapon);
    EXPECT_EQ(Units(EChipRarityType::Legendary, EquipmentType::Weapon), 0);
    EXPECT_FALSE(Await(chips->ApplyPresetDataAsync(nullptr)).success);
}

// A loadout remembers each chip's value; one saved before its row's value changed (the Uncommon
// critical chip gave 1.4 once, 2 now) still puts that chip back.
TEST_F(ChipPresetsTest, AChipWhoseRowNowGivesAnotherValueIsStillPutBack) {
    Give(kUncommonCritical);
    auto part = std::make_shared<ChipPresetData>();
    part->equippedChips->push_back(Entry(kUncommonCritical, 1, 0, 1.4f));
    const ChipManager::PresetResult result = Await(chips->ApplyPresetDataAsync(part));
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.appliedCount, 1);
    EXPECT_EQ(WornRow(0), kUncommonCritical);
}

}  // namespace
}  // namespace cb::testing
