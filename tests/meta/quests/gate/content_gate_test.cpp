/*
 * Drives the content gate through levels, battle starts and saved documents, then checks what is
 * open and what was announced. Each gate test first prepares the server, as a new account or with
 * documents, and then calls Start(), because the saved state is applied during start-up. After
 * that, ReachLevel() and the profile's attempt counter cause the openings. Opened() returns the
 * announcements as "content@level" and empties the journal, so each call covers only what happened
 * since the previous one. The mapping test at the end uses static functions and needs no started
 * gate.
 */
#include <gtest/gtest.h>

#include "meta/quests/gate/gate_fixture.h"
#include "player/save/progress_records.h"
#include "player/save/save_data_manager.h"

namespace cb::testing {
namespace {

using C = EContentType;
using T = EBottomTabType;

TEST_F(GateTest, ANewPlayerSeesTheFourFirstUnitsAndTheUnlockedTabs) {
    server->newAccount = true;
    Start();
    for (C content : engine::EnumValues<C>())
        EXPECT_EQ(gate->IsContentUnlocked(content), ContentUnlockManager::IsAlwaysUnlocked(content))
            << engine::EnumName(content);
    for (auto [tab, open] : {std::pair{T::Shop, true},
                             {T::HeroUpgrade, false},
                             {T::Lobby, true},
                             {T::UnitUpgrade, false},
                             {T::Dungeon, false},
                             {T::Guild, false},
                             {T::ComingSoon, true}})
        EXPECT_EQ(gate->IsTabUnlocked(tab), open) << engine::EnumName(tab);
    // The bunker and anything undeclared read as the marine, which is always open.
    EXPECT_TRUE(gate->IsUnitUnlocked(EUnitType::Bunker));
    // 9999 is no declared unit, so it reaches the fallback rather than an entry of its own.
    EXPECT_TRUE(gate->IsUnitUnlocked(static_cast<EUnitType>(9999)));
    EXPECT_FALSE(gate->IsUnitUnlocked(EUnitType::Marauder));
    EXPECT_EQ(gate->GetRequiredLevelForContent(C::UI_UnitUpgrade), 3);
    // Zero means no level opens the content: the battle pass depends on battle starts, and the
    // marine is open from the beginning.
    EXPECT_EQ(gate->GetRequiredLevelForContent(C::Feature_BattlePass), 0);
    EXPECT_EQ(gate->GetRequiredLevelForContent(C::Unit_Marine), 0);
    // Contents that are open from the beginning are never announced.
    EXPECT_TRUE(Opened().empty());
}

TEST_F(GateTest, LevelsOpenTheirContentsInTableOrderEachAnnouncedWithTheNewLevel) {
    server->newAccount = true;
    Start();
    ReachLevel(2);
    EXPECT_EQ(Opened(), (std::vector<std::string>{"Unit_Marauder@2", "UI_HeroUpgrade@2"}));
    // The unit upgrade's own level is 3; at 2 only a battle start opens it.
    EXPECT_FALSE(gate->IsContentUnlocked(C::UI_UnitUpgrade));
    EXPECT_EQ(profile->GetPendingUnlockedUnits(), std::vector<EUnitType>{EUnitType::Marauder});

    // This opens the unit upgrade at level 2, below its own level of 3.
    gate->CheckAndUnlockContentsByPlayCount();
    EXPECT_TRUE(gate->IsTabUnlocked(T::UnitUpgrade));
    // The result is dropped on purpose: the call empties the journal so that the next check sees
    // only the level gain.
    Opened();
    // Twenty experience at 10 per level passes level 3, but the unit upgrade belonging to it is
    // already open and must not be announced again.
    profile->AddExp(2 * kExpPerLevel);  // 2 to 4: nothing new
    EXPECT_TRUE(Opened().empty());
    // A jump over several levels in one announcement opens in table order, all at the new level.
    profile->CurrentLevel = 10;
    // Setting CurrentLevel alone doesn't run the gate's check, so the event is sent by hand, with
    // the profile already at the level it announces.
    PlayerLevelChangedData jump;
    jump.OldLevel = 4;
    jump.NewLevel = 10;
    EventManager::Dispatch(GameEventType::PlayerLevelChanged, jump);
    EXPECT_EQ(Opened(), (std::vector<std::string>{"Unit_Templer@10", "Unit_Dragoon@10", "Feature_Patrol@10",
                                                  "Feature_NewbieTraining@10", "Dungeon_Elite@10"}));
    EXPECT_TRUE(gate->IsUnitUnlocked(EUnitType::Dragoon));
    EXPECT_FALSE(gate->IsUnitUnlocked(EUnitType::Vessel));
    EXPECT_FALSE(gate->IsTabUnlocked(T::Guild));
    ReachLevel(25);
    EXPECT_TRUE(gate->IsTabUnlocked(T::Guild));
}

TEST_F(GateTest, BattleStartsOpenTheBattlePassAtTheFourthAndAnnounceTheUnitUpgradeEachTime) {
    server->newAccount = true;
    Start();
    ReachLevel(2);
    // Clears the level 2 openings, so the journal below holds only what the battles cause.
    Opened();
    for (int battle = 1; battle <= 3; ++battle) RunUntilDone(profile->IncrementStageAttemptCount(2001));
    EXPECT_FALSE(gate->IsContentUnlocked(C::Feature_BattlePass));
    // The unit upgrade is open after the first battle, yet each further start announces it again,
    // giving three equal lines.
    EXPECT_EQ(Opened(), (std::vector<std::string>(3, "UI_UnitUpgrade@2")));
    // The attempts count across stages: three on 2001 and one on 2002 make the four that open the
    // battle pass.
    RunUntilDone(profile->IncrementStageAttemptCount(2002));
    EXPECT_TRUE(gate->IsContentUnlocked(C::Feature_BattlePass));
    EXPECT_EQ(Opened(), (std::vector<std::string>{"UI_UnitUpgrade@2", "Feature_BattlePass@2"}));
    // Without a stage ladder stage 2005 is not open, so the ranking board and the shop stay shut.
    EXPECT_FALSE(gate->IsContentUnlocked(C::Feature_RankingBoard));
    EXPECT_FALSE(gate->IsContentUnlocked(C::Feature_SpecialPriceShop));
}

TEST_F(GateTest, TheSavedListComesBackAndKeepsOnlyDeclaredGatedContents) {
    server->SetDocument("currency", R"({"gold":10})");
    server->SetDocument("player", R"({"level":1})");
    // Of the four saved values only 13 is kept, and it alone opens the unit upgrade tab, since
    // level 1 is too low for it.
    server->SetDocument("progress", R"({"unlockedFeatures":[2,13,40,-1]})");
    Start();
    EXPECT_EQ(gate->GetUnlockDataForSave(), std::vector<int32_t>{13});
    EXPECT_TRUE(gate->IsTabUnlocked(T::UnitUpgrade));

    // An opening is written into the save service's own progress record at once.
    ReachLevel(5);
    // Result() is read without running any more frames, so the record has to be available at once.
    auto record = saves->LoadDataAsync<ProgressSaveDataType>(ESaveDataType::Progress).Result();
    ASSERT_TRUE(record);
    // Exactly one occurrence is expected, so an opening must not be stored twice. The equal sizes
    // below show that the record holds no more and no less than the gate's own list.
    EXPECT_EQ(std::ranges::count(record->unlockedFeatures, engine::ToUnderlying(C::Dungeon_Elite)), 1);
    EXPECT_EQ(record->unlockedFeatures.size(), gate->GetUnlockDataForSave().size());

    gate->LockContent(C::Dungeon_Elite);
    // Locking removes a gated content, but has no effect on a unit that is always open.
    gate->LockContent(C::Unit_Turret);
    EXPECT_FALSE(gate->IsContentUnlocked(C::Dungeon_Elite));
    EXPECT_TRUE(gate->IsContentUnlocked(C::Unit_Turret));
    // A negative value is looked up like a stored one, never taken for an always-open unit.
    EXPECT_FALSE(gate->IsContentUnlocked(static_cast<C>(-1)));
}

TEST_F(GateTest, TheStartUpChecksOpenWhatTheSavedLevelQualifiesFor) {
    server->SetDocument("currency", R"({"gold":10})");
    // Only one feature is saved, while level 6 and nine battles qualify for more. The missing ones
    // must be opened by the checks during Start(), without any level change or battle in the test.
    server->SetDocument("player", R"({"level":6,"totalGamePlayCount":9})");
    server->SetDocument("progress", R"({"unlockedFeatures":[4]})");
    Start();
    for (C content : {C::Unit_Templer, C::UI_HeroUpgrade, C::UI_UnitUpgrade, C::Feature_Patrol,
                      C::Dungeon_Elite, C::Feature_BattlePass})
        EXPECT_TRUE(gate->IsContentUnlocked(content)) << engine::EnumName(content);
    // Level 6 is not enough for this unit, so the start-up checks still respect the required
    // levels.
    EXPECT_FALSE(gate->IsContentUnlocked(C::Unit_Dragoon));
}

TEST(ContentMappings, UnitsAndTabsMapToTheirContents) {
    for (auto [unit, content] : {std::pair{EUnitType::Marine, C::Unit_Marine},
                                 {EUnitType::Turret, C::Unit_Turret},
                                 {EUnitType::Carrier, C::Unit_Carrier},
                                 {EUnitType::Bunker, C::Unit_Marine},
                                 {EUnitType::Ninja, C::Unit_Ninja},
                                 {EUnitType::AirMan, C::Unit_AirMan},
                                 {static_cast<EUnitType>(-3), C::Unit_Marine}})
        EXPECT_EQ(ContentUnlockManager::GetContentTypeFromUnit(unit), content) << engine::EnumName(unit);
    // The last case is no unit: the lookup returns false but still leaves the marine in the
    // output, so a caller has to use the return value to tell it from a real match.
    for (auto [content, unit, isUnit] : {std::tuple{C::Unit_Marine, EUnitType::Marine, true},
                                         {C::Unit_Carrier, EUnitType::Carrier, true},
                                         {C::Unit_Ninja, EUnitType::Ninja, true},
                                         {C::Unit_AirMan, EUnitType::AirMan, true},
                                         {C::UI_HeroUpgrade, EUnitType::Marine, false}}) {
        EUnitType found{};
        EXPECT_EQ(ContentUnlockManager::TryGetUnitTypeFromContent(content, found), isUnit);
        EXPECT_EQ(found, unit);
    }
    EXPECT_EQ(ContentUnlockManager::GetContentTypeFromTab(T::Dungeon), C::Feature_Dungeon);
    // 7 is no declared tab and falls back to the marine's content, which is always open.
    EXPECT_EQ(ContentUnlockManager::GetContentTypeFromTab(static_cast<T>(7)), C::Unit_Marine);
}

}  // namespace
}  // namespace cb::testing
