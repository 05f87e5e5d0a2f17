// The minion manager over small tables: start-up and the stored record, unlock, level-up and
// promotion with their prices, the equip slots, the daily reset and the battle bonuses.
#include <gtest/gtest.h>

#include "engine/records/record_json.h"
#include "meta/chips/chip_save_data.h"
#include "minions_fixture.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;
using R = EMinionRarity;

MinionDataSO Minion(int32_t id, R rarity, C pieces, int32_t index) {
    MinionDataSO row;
    row.id = id;
    row.index = index;
    row.minionRarity = rarity;
    row.rankupCurrencyType = pieces;
    row.skillType = EMinionSkillType::TurtleProjectile;
    row.raceType = EUnitRaceType::Nature;
    return row;
}

// Ranks 0..1 of every rarity from `start` up; step n costs 10 + n, inheritance 40 + 5n, bonus n.
std::vector<MinionGradeDataSO> Grades(R start, int32_t firstId) {
    std::vector<MinionGradeDataSO> rows;
    int32_t step = 0;
    for (int32_t rarity = static_cast<int32_t>(start); rarity <= 4; ++rarity)
        for (int32_t rank = 0; rank <= 1; ++rank, ++step)
            rows.push_back({firstId + step, static_cast<R>(rarity), rank, 40 + 5 * step,
                            static_cast<float>(step), 10 + step});
    return rows;
}

class MinionManagerTest : public MinionsTest {
protected:
    void UseSmallTables() {
        MinionTables tables;
        tables.SetRows(
            {Minion(2401, R::Uncommon, C::MinionPiece_2401, 2), Minion(2201, R::Epic, C::MinionPiece_2201, 1),
             Minion(2501, R::Rare, C::MinionPiece_2501, 3)},
            {},
            {{1, 10, C::MinionUpgradeCurrency, 0, C::Gold, 0},
             {2, 25, C::MinionUpgradeCurrency, 3, C::Gold, 100},
             {3, 45, C::MinionUpgradeCurrency, 5, C::Gold, 200}},
            Grades(R::Uncommon, 100), Grades(R::Rare, 200), Grades(R::Epic, 300));
        minions->SetTablesForTest(std::move(tables));
        minions->SetSaveDataForTest(std::make_shared<MinionSystemSaveData>());
        wallet->SetCurrency(C::Gold, 1000);
        wallet->SetCurrency(C::MinionUpgradeCurrency, 100);
        wallet->SetCurrency(C::MinionPiece_2401, 200);
    }
    std::shared_ptr<MinionSaveData> Entry(int32_t id) { return minions->GetMinionSaveData(id); }
};

TEST_F(MinionManagerTest, StartUpGivesEveryPackedMinionALockedEntryAtItsStartRarityAndSavesIt) {
    ASSERT_TRUE(StartMinions());
    const auto& entries = minions->GetSaveData()->minions;
    ASSERT_EQ(entries.size(), minions->GetAllMinionData().size());
    ASSERT_GE(entries.size(), 10u);
    for (const auto& entry : entries) {
        const MinionDataSO* row = minions->GetMinionData(entry->minionId);
        ASSERT_TRUE(row);
        EXPECT_FALSE(entry->isUnlocked);
        EXPECT_EQ(entry->currentRarity, row->minionRarity);
        EXPECT_EQ(entry->level, 1);
        EXPECT_EQ(entry->equipSlot, -1);
    }
    EXPECT_TRUE(saves->IsQueued(ESaveDataType::Minion));
}

// When the stored state could not be loaded, a blank record would be saved over the player's
// minions: the manager waits for the loaded state and takes no record instead.
TEST_F(MinionManagerTest, WithoutTheLoadedStateNoBlankRecordIsTakenOrSaved) {
    server->newAccount = true;
    StartUp();
    saves->IsDataLoaded = false;  // as after a load that gave up
    minions = engine::Ref<MinionManager>(root->CreateManager<MinionManager>(330, false));
    init = minions->InitializeAsync();
    RunUntilDone(init);
    minions->AdoptLoadedRecord(nullptr);
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_TRUE(minions->GetSaveData()->minions.empty());
    EXPECT_FALSE(saves->IsQueued(ESaveDataType::Minion));
    minions->UnlockMinion(2401);  // nothing to change before the record is there
    EXPECT_FALSE(saves->IsQueued(ESaveDataType::Minion));

    saves->IsDataLoaded = true;  // loaded, and the player has no minion record yet
    minions->AdoptLoadedRecord(nullptr);
    EXPECT_EQ(minions->GetSaveData()->minions.size(), minions->GetAllMinionData().size());
    EXPECT_TRUE(saves->IsQueued(ESaveDataType::Minion));
}

// A stored minion document that did not read fails the start-up and stays as it is stored: no
// blank record is taken or saved over it, also when the loaded state is handed over later.
TEST_F(MinionManagerTest, AnUnreadStoredRecordFailsTheStartUpAndIsKept) {
    server->newAccount = true;
    StartUp();
    // A record of another kind stands for a document that did not decode.
    auto stored = std::make_shared<ChipSaveDataType>();
    RunUntilDone(saves->SaveDataAsync(ESaveDataType::Minion, engine::ShareRecord(stored)));
    minions = engine::Ref<MinionManager>(root->CreateManager<MinionManager>(330, false));
    init = minions->InitializeAsync();
    RunUntilDone(init);
    EXPECT_FALSE(init.Succeeded());
    EXPECT_EQ(saves->CachedRecord(ESaveDataType::Minion).As<ChipSaveDataType>(), stored);
    init = {};
    TakeErrors();

    minions->AdoptLoadedRecord(nullptr);
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_EQ(saves->CachedRecord(ESaveDataType::Minion).As<ChipSaveDataType>(), stored);
    EXPECT_TRUE(!minions->GetSaveData() || minions->GetSaveData()->minions.empty());
}

TEST_F(MinionManagerTest, AStoredRecordIsTakenWithItsEntriesAndTheMissingOnesAdded) {
    SetMinionDocument(
        R"({"minions": [{"minionId": 2401, "isUnlocked": true, "level": 7, "currentRank": 2, "currentRarity": 1,
            "isEquipped": true, "equipSlot": 1}], "lastDailyResetTime": 0, "dailyPurchasedCount": 3})");
    ASSERT_TRUE(StartMinions());
    auto turtle = minions->GetMinionSaveData(2401);
    ASSERT_TRUE(turtle);
    EXPECT_EQ(turtle->level, 7);
    EXPECT_EQ(turtle->currentRarity, R::Rare);
    EXPECT_EQ(minions->GetEquippedMinions().size(), 1u);
    EXPECT_EQ(minions->GetSaveData()->minions.size(), minions->GetAllMinionData().size());
    // The clock's day is after 1970: the daily count starts over.
    EXPECT_EQ(minions->GetSaveData()->dailyPurchasedCount, 0);
}

TEST_F(MinionManagerTest, UnlockTakesTheFirstStepsPiecesAndRaisesItsCallbacks) {
    ASSERT_TRUE(StartMinions());
    UseSmallTables();
    int unlocked = 0, stats = 0;
    auto* listener = engine::Node::Create("listener");
    minions->OnMinionUnlocked.Connect(listener, [&](int32_t id) { unlocked = id; });
    minions->OnPassiveStatsChanged.Connect(listener, [&] { ++stats; });

    EXPECT_FALSE(minions->CanUnlockMinion(2501));  // no pieces of it
    EXPECT_TRUE(minions->CanUnlockMinion(2401));
    minions->UnlockMinion(2401);
    EXPECT_TRUE(minions->IsUnlocked(2401));
    EXPECT_EQ(wallet->GetCurrency(C::MinionPiece_2401), 190);
    EXPECT_EQ(unlocked, 2401);
    EXPECT_EQ(stats, 1);
    minions->UnlockMinion(2401);  // already unlocked: nothing more is taken
    EXPECT_EQ(wallet->GetCurrency(C::MinionPiece_2401), 190);
}

TEST_F(MinionManagerTest, LevelUpPaysTheNextRowAndStopsWhereTheTableEnds) {
    ASSERT_TRUE(StartMinions());
    UseSmallTables();
    EXPECT_FALSE(Await(minions->LevelUpAsync(2401)));  // locked
    minions->UnlockMinion(2401);
    EXPECT_TRUE(Await(minions->LevelUpAsync(2401)));
    EXPECT_EQ(Entry(2401)->level, 2);
    EXPECT_EQ(wallet->GetCurrency(C::Gold), 900);
    EXPECT_EQ(wallet->GetCurrency(C::MinionUpgradeCurrency), 97);
    EXPECT_TRUE(Await(minions->LevelUpAsync(2401)));
    EXPECT_FALSE(minions->CanLevelUp(2401));  // no row for level 4
    EXPECT_FALSE(Await(minions->LevelUpAsync(2401)));
    EXPECT_EQ(Entry(2401)->level, 3);
    // Every owned minion adds its level's attack, equipped or not.
    EXPECT_EQ(minions->GetTotalPassiveAtk(), 45);
}

TEST_F(MinionManagerTest, PromotionClimbsTheRanksThenTheNextRarityAndEndsAtTheTopOfMythic) {
    ASSERT_TRUE(StartMinions());
    UseSmallTables();
    minions->UnlockMinion(2401);  // step 0, cost 10
    EXPECT_TRUE(Await(minions->PromoteAsync(2401)));
    EXPECT_EQ(Entry(2401)->currentRank, 1);
    EXPECT_EQ(wallet->GetCurrency(C::MinionPiece_2401), 179);  // the unlock 10, step 1 11
    EXPECT_TRUE(Await(minions->PromoteAsync(2401)));
    EXPECT_EQ(Entry(2401)->currentRarity, R::Rare);
    EXPECT_EQ(Entry(2401)->currentRank, 0);
    EXPECT_EQ(Entry(2401)->level, 1);  // promotion keeps the level
    EXPECT_FLOAT_EQ(minions->GetMinionAtkCoefficient(2401), 50);
    EXPECT_FLOAT_EQ(minions->GetTotalUnitDamageBonusPercent(), 2);

    minions->GetSaveData()->GetMinionData(2401)->currentRarity = R::Mythic;
    minions->GetSaveData()->GetMinionData(2401)->currentRank = 1;
    EXPECT_FALSE(minions->CanPromote(2401));
    const MinionPromotionPreview top = minions->GetNextPromotionInfoForUI(2401, *Entry(2401));
    EXPECT_EQ(top.rarity, R::Mythic);
    EXPECT_EQ(top.rank, 1);
    EXPECT_FALSE(top.grade.IsValid());
}

TEST_F(MinionManagerTest, AStepWithoutACostCannotBeTakenWhateverThePiecesHeld) {
    ASSERT_TRUE(StartMinions());
    MinionTables tables;
    auto grades = Grades(R::Uncommon, 100);
    grades[1].fragmentCost = 0;
    tables.SetRows({Minion(2401, R::Uncommon, C::MinionPiece_2401, 1)}, {}, {{1, 10, C::Gold, 0, C::Gold, 0}},
                   grades, {}, {});
    minions->SetTablesForTest(std::move(tables));
    minions->SetSaveDataForTest(std::make_shared<MinionSystemSaveData>());
    wallet->SetCurrency(C::MinionPiece_2401, 500);
    minions->UnlockMinion(2401);
    EXPECT_FALSE(minions->GetNextPromotionInfo(2401, *Entry(2401)).hasCost);
    EXPECT_FALSE(Await(minions->PromoteAsync(2401)));
    EXPECT_EQ(wallet->GetCurrency(C::MinionPiece_2401), 490);
}

TEST_F(MinionManagerTest, TwoSlotsTakeThePreferredOneWhenFreeAndRefuseAThirdMinion) {
    ASSERT_TRUE(StartMinions());
    UseSmallTables();
    for (int32_t id : {2401, 2201, 2501}) minions->ForceUnlockMinion(id);
    EXPECT_TRUE(minions->EquipMinion(2401, 1));
    EXPECT_TRUE(minions->EquipMinion(2201, 1));  // slot 1 is taken: the first free one
    EXPECT_EQ(Entry(2401)->equipSlot, 1);
    EXPECT_EQ(Entry(2201)->equipSlot, 0);
    EXPECT_FALSE(minions->CanEquip(2501));
    EXPECT_FALSE(minions->EquipMinion(2501, 0));
    minions->UnequipMinion(2401);
    EXPECT_EQ(Entry(2401)->equipSlot, -1);
    EXPECT_TRUE(minions->EquipMinion(2501, -1));
    EXPECT_EQ(Entry(2501)->equipSlot, 1);
    // A locked entry flagged equipped is not among the equipped ones but holds its slot.
    auto ghost = minions->GetSaveData()->GetOrCreateMinionData(9999);
    ghost->isEquipped = true;
    ghost->equipSlot = 0;
    EXPECT_EQ(minions->GetEquippedMinions().size(), 2u);
    EXPECT_EQ(minions->GetSaveData()->GetMinionAtSlot(0)->minionId, 2201);
}

TEST_F(MinionManagerTest, TheDailyResetClearsTheTicketCountOnceADay) {
    ASSERT_TRUE(StartMinions());
    auto record = minions->GetSaveData();
    record->dailyPurchasedCount = 4;
    minions->CheckDailyReset();  // the start-up already reset today
    EXPECT_EQ(record->dailyPurchasedCount, 4);
    record->lastDailyResetTime -= 86400;
    minions->CheckDailyReset();
    EXPECT_EQ(record->dailyPurchasedCount, 0);
}

TEST_F(MinionManagerTest, SkillLookupsKeepRarityOrderAndTheBaseAttackGivesTheCooldown) {
    ASSERT_TRUE(StartMinions());
    UseSmallTables();
    MinionTables tables = minions->Tables();
    std::vector<MinionSkillDataSO> skills = {
        {1, EMinionSkillType::TurtleProjectile, false, "", "", "", R::Rare, 5},
        {2, EMinionSkillType::TurtleProjectile, true, "", "", "", R::Uncommon, 1, 0, 2.5f},
        {3, EMinionSkillType::TurtleProjectile, false, "", "", "", R::Uncommon, 7},
        {4, EMinionSkillType::None, true, "", "", "", R::Uncommon},
        {5, EMinionSkillType::TurtleProjectile, false, "", "", "", static_cast<R>(9)},
    };
    std::vector<MinionDataSO> rows;
    for (const auto& [id, row] : tables.Minions()) rows.push_back(row);
    tables.SetRows(rows, skills, tables.Levels(), Grades(R::Uncommon, 100), Grades(R::Rare, 200),
                   Grades(R::Epic, 300));
    minions->SetTablesForTest(std::move(tables));
    std::vector<int32_t> ids;
    for (const MinionSkillDataSO* row :
         minions->GetUnlockedSkillData(EMinionSkillType::TurtleProjectile, R::Mythic))
        ids.push_back(row->id);
    EXPECT_EQ(ids, (std::vector<int32_t>{2, 3, 1}));  // by rarity, stable; rarity 9 never applies
    EXPECT_TRUE(minions->GetSkillData(4));            // reachable by id, not by type
    EXPECT_FLOAT_EQ(minions->GetMinionAttackCooldown(2401), 2.5f);
    EXPECT_FLOAT_EQ(minions->GetMinionAttackCooldown(9999), MinionManager::DefaultCooldown);
    EXPECT_FLOAT_EQ(minions->GetMinionAttackRange(2401), MinionManager::DefaultRange);
}

}  // namespace
}  // namespace cb::testing
