// The rules of the battle screens that decide what a player reads: bar colours, stage effect
// lines, rank badges and markers, number formats, rewards so far, the result's experience bonus,
// which entries get a cell, and when the result's buttons appear.
#include <gtest/gtest.h>

#include "battle/damage/damage_text.h"
#include "battle/flow/statistics/game_result_data.h"
#include "battle/flow/statistics/punch_king_game_result.h"
#include "battle/flow/tables/stage_rows.h"
#include "battle/screens/elite_health_bar.h"
#include "battle/screens/game_result_ui.h"
#include "battle/screens/game_ui.h"
#include "battle/screens/health_layer_colors.h"
#include "battle/screens/level_ui.h"
#include "battle/screens/pause_ui.h"
#include "battle/screens/progress_ui.h"
#include "battle/screens/stage_effect_lines.h"
#include "battle/screens/unit_stats_display_component.h"

namespace cb {
namespace {

// These tests call the screens' static rules directly with chosen values, so they need no scene,
// managers or frames. The values sit mostly at the edges: a half that could round either way, a
// number just below the next unit, an empty list, an enum value without a name. Rules with many
// inputs run over a table of cases, whose failure messages print the inputs, since the line number
// alone would not tell the cases apart.
TEST(HealthLayerColorsTest, TheVisibleLayerRunsRedOrangeYellowOverTheLayerBeneath) {
    const auto& p = HealthLayerColors::kDefaultPalette;
    const engine::Color dark = HealthLayerColors::kDefaultFinalBackground;
    struct Case {
        int phase;
        engine::Color fill, background;
    };
    // The fill steps through the three colours as the phase falls from 10, and the background is
    // the fill of the phase below: phase 9 fills with p[1] over p[2], which is the fill of phase
    // 8. Phase 1 has nothing beneath it and takes the dark colour. Phases outside 1 to 10 show
    // p[0] for both.
    const Case cases[] = {{10, p[0], p[1]}, {9, p[1], p[2]}, {8, p[2], p[0]}, {7, p[0], p[1]},
                          {6, p[1], p[2]},  {5, p[2], p[0]}, {4, p[0], p[1]}, {3, p[1], p[2]},
                          {2, p[2], p[0]},  {1, p[0], dark}, {0, p[0], p[0]}, {11, p[0], p[0]}};
    for (const Case& c : cases) {
        const auto colors = HealthLayerColors::ForPhase(c.phase, p, dark);
        EXPECT_EQ(colors.fill, c.fill) << "phase " << c.phase;
        EXPECT_EQ(colors.background, c.background) << "phase " << c.phase;
    }
}

TEST(StageEffectLinesTest, RacesTakeTheirKeyOrderAndRatesRoundHalfToEven) {
    EXPECT_EQ(StageEffectLines::KeyNumber(EUnitRaceType::Human, -0.2f), 1);
    EXPECT_EQ(StageEffectLines::KeyNumber(EUnitRaceType::Alien, -0.2f), 2);
    EXPECT_EQ(StageEffectLines::KeyNumber(EUnitRaceType::Machine, 0.5f), 9);
    EXPECT_EQ(StageEffectLines::KeyNumber(EUnitRaceType::Nature, 0.125f), 10);
    // A rate of 0 has no effect to describe and None is no race, so neither gets a line.
    EXPECT_EQ(StageEffectLines::KeyNumber(EUnitRaceType::Nature, 0), std::nullopt);
    EXPECT_EQ(StageEffectLines::KeyNumber(EUnitRaceType::None, 0.3f), std::nullopt);
    // 0.125 and 0.375 are exact as floats, so these are true halves: 12.5 goes down to the even 12
    // and 37.5 up to the even 38.
    EXPECT_EQ(StageEffectLines::Percent(0.125f), 12);
    EXPECT_EQ(StageEffectLines::Percent(0.375f), 38);
    // The sign is dropped.
    EXPECT_EQ(StageEffectLines::Percent(-0.2f), 20);
}

TEST(UnitStatsRowTest, SelectionsGiveTheRankAndTheMarker) {
    struct Case {
        int selections;
        bool ark;
        int rank, marker;
    };
    // Four selections make a rank and the remainder picks the marker: 7 is rank 2 with marker 3.
    // The rank stops at 3 without the ark, so 13 is still rank 3 with marker 1. 12 and 16 would
    // have remainder 0, but show marker 4 instead. The ark gives rank 4 and marker 0, and a
    // negative count reads as none.
    const Case cases[] = {{0, false, 1, 0},  {7, false, 2, 3},  {8, false, 3, 0}, {13, false, 3, 1},
                          {12, false, 3, 4}, {16, false, 3, 4}, {12, true, 4, 0}, {-3, false, 1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(UnitStatsDisplayComponent::GetCurrentRank(c.selections, c.ark), c.rank) << c.selections;
        EXPECT_EQ(UnitStatsDisplayComponent::SelectionMarkerIndex(c.selections, c.ark, 5, true), c.marker)
            << c.selections;
    }
    // Without a fifth marker sprite, or with only four, 12 selections show the first marker.
    EXPECT_EQ(UnitStatsDisplayComponent::SelectionMarkerIndex(12, false, 5, false), 0);
    EXPECT_EQ(UnitStatsDisplayComponent::SelectionMarkerIndex(12, false, 4, true), 0);
}

TEST(UnitStatsRowTest, DamageAndRateFormats) {
    // Below a thousand, damage is rounded to a whole number while a rate keeps one decimal.
    EXPECT_EQ(UnitStatsDisplayComponent::FormatDamage(999.6f), "1000");
    EXPECT_EQ(UnitStatsDisplayComponent::FormatRate(999.6f), "999.6");
    // The unit is chosen before rounding: 999999 is still below a million, so it stays in
    // thousands and rounds up to 1000.0K.
    EXPECT_EQ(UnitStatsDisplayComponent::FormatDamage(999999), "1000.0K");
    EXPECT_EQ(UnitStatsDisplayComponent::FormatDamage(1000000), "1.0M");
    EXPECT_EQ(UnitStatsDisplayComponent::FormatRate(2.5e9f), "2.5B");
    EXPECT_EQ(UnitStatsDisplayComponent::UnitIconPath(EUnitType::Bunker), "Sprites/Units/Bunker");
    // A unit type without a name gives an empty path rather than a path to no sprite.
    EXPECT_EQ(UnitStatsDisplayComponent::UnitIconPath(static_cast<EUnitType>(77)), "");
}

TEST(FloatingTextRulesTest, NumbersByMagnitudeAndColoursByType) {
    EXPECT_EQ(DamageText::FormatNumber(1234, EDamageTextType::Normal), "1.2K");
    // As 999.96 is below a thousand it gets no K, even though it rounds to 1000.
    EXPECT_EQ(DamageText::FormatNumber(999.96f, EDamageTextType::Normal), "1000");
    EXPECT_EQ(DamageText::FormatNumber(150.6f, EDamageTextType::Normal), "151");
    // Small numbers keep one decimal, where rounding 12.34 to 12 would lose more than it does at
    // 150.6.
    EXPECT_EQ(DamageText::FormatNumber(12.34f, EDamageTextType::Normal), "12.3");
    EXPECT_EQ(DamageText::FormatNumber(45, EDamageTextType::Heal), "+45.0");
    EXPECT_EQ(DamageText::ColorOf(EDamageTextType::Heal), (engine::Color{0.2f, 1, 0.3f, 1}));
    // An unknown type falls back to the normal colour.
    EXPECT_EQ(DamageText::ColorOf(static_cast<EDamageTextType>(42)),
              DamageText::ColorOf(EDamageTextType::Normal));
}

TEST(HudRulesTest, SpeedFacesClockAndProgress) {
    EXPECT_EQ(GameUI::SpeedFaceIndex(1), 0);
    EXPECT_EQ(GameUI::SpeedFaceIndex(1.5f), 1);
    EXPECT_EQ(GameUI::SpeedFaceIndex(2), 2);
    // 2.8 and 4 share the last face, so a speed above the usual steps still has one.
    EXPECT_EQ(GameUI::SpeedFaceIndex(2.8f), 3);
    EXPECT_EQ(GameUI::SpeedFaceIndex(4), 3);
    EXPECT_EQ(GameUI::FormatClock(300), "05:00");
    // The clock drops the fraction; rounding would show 01:00 before the minute is full.
    EXPECT_EQ(GameUI::FormatClock(59.99f), "00:59");
    // The number passed in is what is left, and the text shows what is done: 65 left reads 35%.
    EXPECT_EQ(ProgressUI::FormatProgress("Done", 65), "Done : 35%");
    EXPECT_EQ(ProgressUI::FormatProgress("Done", 100), "Done : 0%");
    // Cut toward zero as the lobby's best record is: 3.6 % destroyed is 3 % on every screen, and
    // a snake with a sliver left is not yet 100 %.
    EXPECT_EQ(ProgressUI::FormatProgress("Done", 96.4f), "Done : 3%");
    EXPECT_EQ(ProgressUI::FormatProgress("Done", 0.4f), "Done : 99%");
    EXPECT_EQ(ProgressUI::FormatProgress("Done", 0), "Done : 100%");
    EXPECT_TRUE(LevelUI::Approximately(0.4f, 0.4f));
    EXPECT_FALSE(LevelUI::Approximately(0.4f, 0.41f));
}

TEST(HudRulesTest, AFollowingBarStaysHalfItsSizeInsideTheScreen) {
    const engine::Vec2 screen{1440, 3040}, size{240, 48};
    // The position is the bar's centre, so it keeps 120 from the sides and 24 from the top and
    // bottom: x of 1500 becomes 1440 - 120 = 1320 and y of 3100 becomes 3040 - 24 = 3016.
    EXPECT_EQ(EliteHealthBar::ClampToScreen({-50, 1000}, size, screen), (engine::Vec2{120, 1000}));
    EXPECT_EQ(EliteHealthBar::ClampToScreen({1500, 3100}, size, screen), (engine::Vec2{1320, 3016}));
    EXPECT_EQ(EliteHealthBar::ClampToScreen({700, 1500}, size, screen), (engine::Vec2{700, 1500}));
}

TEST(PauseRulesTest, RewardsSoFarPutOtherCurrenciesFirst) {
    StageDataSO stage;
    stage.minExpGain = 10;
    stage.minGoldGain = 100;
    stage.minKitGain = 0;
    stage.minBunkerUncommonGain = 2;
    // At 0 even the stage's minimum gains are not yet earned.
    EXPECT_TRUE(PauseUI::LevelRewards(stage, 0, {}).empty());

    const auto atOne = PauseUI::LevelRewards(stage, 1, {});
    // This must stop the test on failure, as the lines below read entries by position. The kit
    // gain of 0 makes no entry, which leaves three.
    ASSERT_EQ(atOne.size(), 3u);
    EXPECT_EQ(atOne.At(0).first, ECurrencyType::EXP);
    EXPECT_EQ(atOne.At(1).first, ECurrencyType::Gold);
    EXPECT_EQ(atOne.At(2).first, ECurrencyType::BunkerUncommon);

    // The minimums are not multiplied by the 5. Gold picked up is added to the stage's, 100 + 50,
    // and keeps the stage's place in the order; the gems, which the stage does not give, come
    // first, and the key with a count of 0 is left out.
    const auto atFive = PauseUI::LevelRewards(
        stage, 5, {{ECurrencyType::Gold, 50}, {ECurrencyType::Gem, 3}, {ECurrencyType::RareGachaKey, 0}});
    ASSERT_EQ(atFive.size(), 4u);
    EXPECT_EQ(atFive.At(0), (std::pair{ECurrencyType::Gem, 3}));
    EXPECT_EQ(atFive.At(1), (std::pair{ECurrencyType::EXP, 10}));
    EXPECT_EQ(atFive.At(2), (std::pair{ECurrencyType::Gold, 150}));
    EXPECT_EQ(atFive.At(3), (std::pair{ECurrencyType::BunkerUncommon, 2}));

    EXPECT_EQ(PauseUI::EntryStageKind(3500), static_cast<int32_t>(EStageType::Elite));
    EXPECT_EQ(PauseUI::EntryStageKind(5500), static_cast<int32_t>(EStageType::Gold));
    EXPECT_EQ(PauseUI::EntryStageKind(6500), static_cast<int32_t>(EStageType::Normal));
}

TEST(ResultRulesTest, TheGuildBonusRoundsHalfToEvenAndKeepsAtLeastOne) {
    EXPECT_EQ(GameResultUI::ApplyExpRatio(100, 0.05f), 105);
    // Nothing earned stays nothing: the floor of one does not apply to 0.
    EXPECT_EQ(GameResultUI::ApplyExpRatio(0, 0.5f), 0);
    // 1.01 rounds to 1, so a small bonus on a small amount may add nothing.
    EXPECT_EQ(GameResultUI::ApplyExpRatio(1, 0.01f), 1);
    EXPECT_EQ(GameResultUI::ApplyExpRatio(10, 0.25f), 12);  // 12.5 goes to the even 12
    EXPECT_EQ(GameResultUI::ApplyExpRatio(100, 0), 100);
}

TEST(ResultRulesTest, RandomTypesAndLockedKitsGetNoCell) {
    EXPECT_TRUE(GameResultUI::IsRandomType(ECurrencyType::RandomChip0_1));
    EXPECT_TRUE(GameResultUI::IsRandomType(ECurrencyType::RandomTranscend));
    EXPECT_TRUE(GameResultUI::IsRandomType(ECurrencyType::RandomEquipment0_3));
    // RandomChip0_4 is not counted as random although its name looks like the others, so the name
    // cannot be used as the test.
    EXPECT_FALSE(GameResultUI::IsRandomType(ECurrencyType::RandomChip0_4));
    EXPECT_FALSE(GameResultUI::IsRandomType(ECurrencyType::Gold));
    EXPECT_EQ(GameResultUI::GatedKitUnit(ECurrencyType::MarineKit), EUnitType::Marine);
    EXPECT_EQ(GameResultUI::GatedKitUnit(ECurrencyType::ArchonKit), EUnitType::Archon);
    // A kit with no unit to unlock gives no value, which differs from a kit whose unit is locked.
    EXPECT_EQ(GameResultUI::GatedKitUnit(ECurrencyType::NinjaKit), std::nullopt);
}

TEST(ResultRulesTest, TheButtonsComeAfterTheCellsAndTheRows) {
    // Ten cells and five rows put the buttons 1.375 s later than the empty lists below, 2.725
    // against 1.35.
    EXPECT_FLOAT_EQ(GameResultUI::ButtonsStartTime(0.25f, 10, 5, true, true), 2.725f);
    // An empty list still pauses 0.3 s; a missing fade brings everything after it forward.
    EXPECT_FLOAT_EQ(GameResultUI::ButtonsStartTime(0.25f, 0, 0, true, true), 1.35f);
    // Without the fade its 0.25 s falls away: 1.35 - 0.25 = 1.1.
    EXPECT_FLOAT_EQ(GameResultUI::ButtonsStartTime(0.25f, 0, 0, false, true), 1.1f);
}

// A defeat's hint names only what the player can use: the bunker's upgrades once they are open, and
// in the fight from the middle, where the bunker stands under the hero, the foes nearest to it. A
// battle given up from the pause, its bunker whole, blames no snake.
TEST(ResultRulesTest, TheDefeatHintNamesWhatIsOpen) {
    struct Case {
        float bunkerLeft;
        bool upgradeOpen, fromTheMiddle, gaveUp;
        std::string_view key;
    };
    // With the bunker at 0, a fight from the middle decides first, whether or not the upgrades are
    // open. With 40 left neither flag matters and the snake is named.
    for (const Case& c :
         {Case{0, false, false, false, "defeat_hint_bunker_early"},
          Case{0, true, false, false, "defeat_hint_bunker"},
          Case{0, false, true, false, "defeat_hint_center"}, Case{0, true, true, false, "defeat_hint_center"},
          Case{40, false, false, false, "defeat_hint_snake"},
          Case{40, true, true, false, "defeat_hint_snake"}, Case{100, true, false, true, ""}}) {
        GameResultData result;
        result.BaseHealthPercentage = c.bunkerLeft;
        const char* key = GameResultUI::DefeatHintKey(result, {c.upgradeOpen, c.fromTheMiddle, c.gaveUp});
        // No hint comes back as a null pointer, from which a string_view must not be built, so it
        // is turned into an empty one. Views also compare the text, where two char pointers would
        // compare addresses.
        EXPECT_EQ(key ? std::string_view(key) : std::string_view(), c.key)
            << c.bunkerLeft << " " << c.upgradeOpen << " " << c.fromTheMiddle << " " << c.gaveUp;
    }
}

TEST(ResultRecordTest, ModeRecordsAreClearedAndNeverHoldNullMaps) {
    PunchKingGameResult run;
    run.TotalDamage = 12345;
    run.IsNewDailyBest = true;
    const GameResultData punchKing = GameResultData::FromPunchKingResult(run, 7001);
    // Nothing in the run says it was cleared; a record of this mode counts as cleared by itself.
    EXPECT_TRUE(punchKing.IsCleared);
    EXPECT_EQ(punchKing.StageName, "stage_simul");
    EXPECT_TRUE(punchKing.AcquiredItems.empty());
    EXPECT_TRUE(punchKing.UnitStats.empty());
    EXPECT_EQ(punchKing.PunchKingTotalDamage, 12345);
    EXPECT_TRUE(punchKing.IsPunchKingDailyBest);
    EXPECT_EQ(punchKing.Rewards, nullptr);

    GameResultData::UnitStatsMap units;
    auto marine = std::make_shared<UnitDamageStats>();
    units.InsertOrAssign(EUnitType::Marine, marine);
    // The null stands for missing minion stats and must come out as an empty map, so that code
    // reading the record can loop over it without a check.
    const GameResultData raid = GameResultData::FromGuildRaid(900, 9001, &units, nullptr);
    EXPECT_TRUE(raid.IsCleared);
    EXPECT_TRUE(raid.IsGuildRaid);
    EXPECT_EQ(raid.StageName, "damage_dealt");
    EXPECT_TRUE(raid.AcquiredItems.empty());
    EXPECT_EQ(raid.UnitStats.at(EUnitType::Marine), marine);  // the same record, not a copy
    EXPECT_TRUE(raid.MinionStats.empty());
}

}  // namespace
}  // namespace cb
