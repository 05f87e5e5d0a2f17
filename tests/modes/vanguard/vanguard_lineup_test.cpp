// The duel lineup's rules that need no running game: which cells are open and what the next one
// costs, and the enemy tooltip's lines, keys, colours and rounding.
#include <gtest/gtest.h>

#include "core/text/localization_manager.h"
#include "modes/vanguard/chips/vanguard_chip_service.h"
#include "modes/vanguard/screens/vanguard_stage_resist_tooltip.h"
#include "modes/vanguard/vanguard_save_data.h"

namespace cb::testing {
namespace {

TEST(VanguardLineupCells, TheFirstColumnIsOpenAndTheOthersAreBoughtInOrder) {
    VanguardSaveData save;
    auto cells = VanguardChipService::Make();
    cells->Initialize(&save, nullptr, nullptr, 0, nullptr);
    constexpr auto Exclusive = EVanguardChipKind::Exclusive;
    for (int slot : {0, 3, 6}) EXPECT_TRUE(cells->IsSlotUnlocked(Exclusive, slot)) << slot;
    EXPECT_FALSE(cells->IsSlotUnlocked(Exclusive, 4));
    EXPECT_EQ(cells->GetSlotUnlockCost(Exclusive, 4), 80) << "column 1's price without the option table";
    EXPECT_EQ(cells->GetSlotUnlockCost(Exclusive, 5), -1) << "column 2 waits for column 1 of its row";
    EXPECT_EQ(cells->GetSlotUnlockCost(Exclusive, 3), 0);
    save.vanguardUnlockedExclusiveSlots = {4};
    EXPECT_TRUE(cells->IsSlotUnlocked(Exclusive, 4));
    EXPECT_EQ(cells->GetSlotUnlockCost(Exclusive, 5), 150);
    EXPECT_EQ(cells->GetSlotUnlockCost(Exclusive, 2), -1) << "another row's purchase opens nothing here";
    EXPECT_TRUE(cells->IsSlotUnlocked(EVanguardChipKind::General, 8)) << "General cells are always open";
    EXPECT_EQ(cells->GetSlotUnlockCost(EVanguardChipKind::General, 8), 0);
}

TEST(VanguardLineupCells, ABuyWithoutAWalletOrPriceIsRefused) {
    VanguardSaveData save;
    auto cells = VanguardChipService::Make();
    cells->Initialize(&save, nullptr, nullptr, 0, nullptr);
    EXPECT_FALSE(cells->UnlockSlotAsync(EVanguardChipKind::Exclusive, 1).Result()) << "no wallet";
    EXPECT_FALSE(cells->UnlockSlotAsync(EVanguardChipKind::Exclusive, 0).Result()) << "already open";
    EXPECT_FALSE(cells->UnlockSlotAsync(EVanguardChipKind::General, 1).Result());
    EXPECT_TRUE(save.vanguardUnlockedExclusiveSlots.empty());
}

TEST(VanguardResistTooltip, LinesFollowThePairedRatesWithTheirTextsAndColours) {
    using R = EUnitRaceType;
    LocalizationManager::GetLocalizedText("Stage_Effects_01");  // the first lookup loads the texts
    const std::string weak = LocalizationManager::GetLocalizedTextFormat("Stage_Effects_01", 20);
    const std::string resists = LocalizationManager::GetLocalizedTextFormat("Stage_Effects_09", 15);
    const std::string two = VanguardStageResistTooltip::BuildStageResistRichText(
        {R::Human, R::Machine, R::Nature}, {-0.2f, 0.15f}, 1);
    EXPECT_EQ(two, "<color=#87CFFA>" + weak + "</color>\n<color=#FF4545>" + resists + "</color>")
        << "Nature has no rate and is left out";
    EXPECT_EQ(VanguardStageResistTooltip::BuildStageResistRichText({R::Alien, R::None}, {0, 0.3f}, 1.5f),
              LocalizationManager::GetLocalizedText("Stage_Effects_Health"))
        << "a zero rate and a race with no text leave no line";
    EXPECT_EQ(VanguardStageResistTooltip::BuildStageResistRichText({}, {}, 1),
              LocalizationManager::GetLocalizedText("Stage_Effects_MoveSpeed"));
    EXPECT_EQ(VanguardStageResistTooltip::RaceKeyNumber(R::Ancient), 3);
    EXPECT_EQ(VanguardStageResistTooltip::RaceKeyNumber(R::None), std::nullopt);
}

TEST(VanguardResistTooltip, PercentagesRoundHalvesToEven) {
    EXPECT_EQ(VanguardStageResistTooltip::ResistPercent(0.125f), 12);
    EXPECT_EQ(VanguardStageResistTooltip::ResistPercent(0.135f), 14);
    EXPECT_EQ(VanguardStageResistTooltip::ResistPercent(-0.2f), 20);
}

}  // namespace
}  // namespace cb::testing
