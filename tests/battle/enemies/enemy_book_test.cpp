#include <gtest/gtest.h>

#include "battle/enemies/enemies_fixture.h"
#include "core/data/static_tables.h"
#include "lobby/enemy_book/enemy_book_manager.h"

namespace cb::testing {
namespace {

class EnemyBookTest : public EnemiesTest {
protected:
    EnemyBookManager& Book() {
        if (!book_) {
            book_ = engine::Node::Create("EnemyBookManager")->AddComponent<EnemyBookManager>();
            EXPECT_TRUE(book_->LoadRows(StaticTables::PackedText(EnemyBookManager::kPackedPath)));
        }
        return *book_;
    }
    EnemyBookManager* book_ = nullptr;
};

TEST_F(EnemyBookTest, KillsRaiseTheLevelByStepsUpToFive) {
    EnemyBookManager& book = Book();
    struct Case {
        int kills, level;
    };
    for (Case c : {Case{9, 0}, Case{10, 1}, Case{57, 5}, Case{80, 5}})
        EXPECT_EQ(EnemyBookManager::CalculateLevel(c.kills, 10), c.level) << c.kills;
    EXPECT_EQ(EnemyBookManager::CalculateLevel(500, 0), 0);
    // Kills before the first sighting do not count; after it the bonus follows the level.
    book.RecordEnemyKill(1101);
    EXPECT_EQ(book.GetEnemyBookEntry(1101), nullptr);
    book.RegisterEnemyOnSpawn(1101, 2);
    for (int i = 0; i < 25; ++i) book.RecordEnemyKill(1101);
    EXPECT_EQ(book.GetEnemyLevel(1101), 2);
    EXPECT_FLOAT_EQ(book.GetDamageBonus(1101), 4);
    EXPECT_EQ(book.GetKillsToNextLevel(1101), 5);
    EXPECT_FLOAT_EQ(book.GetDamageBonus(99999), 0);
}

TEST_F(EnemyBookTest, TheRewardIsClaimedOnceAndTheBookSurvivesASaveAndLoad) {
    EnemyBookManager& book = Book();
    engine::Task<std::optional<std::map<ECurrencyType, int32_t>>> early =
        book.ClaimFirstKillRewardAsync(1001);
    Frames(2);
    EXPECT_FALSE(early.Result().has_value());  // not seen yet
    book.RegisterEnemyOnSpawn(1001, 1);
    auto first = book.ClaimFirstKillRewardAsync(1001);
    Frames(2);
    ASSERT_TRUE(first.Result().has_value());
    EXPECT_EQ(first.Result()->at(ECurrencyType::Gem), 20);
    auto second = book.ClaimFirstKillRewardAsync(1001);
    Frames(2);
    EXPECT_FALSE(second.Result().has_value());

    for (int i = 0; i < 3; ++i) book.RecordEnemyKill(1001);
    auto saved = std::make_shared<EnemyBookSaveDataType>(book.GetSaveData());
    saved->entries[0].currentLevel = 4;  // a saved level stands even above what the kills give
    book.ApplyLoadedDataAsync(saved).Forget();
    Frames(2);
    const EnemyBookEntry* entry = book.GetEnemyBookEntry(1001);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->KillCount, 3);
    EXPECT_EQ(entry->CurrentLevel, 4);
    EXPECT_TRUE(entry->HasClaimedReward);
    EXPECT_NE(entry->FirstKillTime, engine::DateTime::MinValue());
}

// The bonus is asked for on every hit and kept between changes: each change of a level, the entries
// or the rows is seen by the next question, though the answer before it was kept.
TEST_F(EnemyBookTest, TheBonusFollowsEveryChangeOfTheBook) {
    EnemyBookManager& book = Book();
    book.RegisterEnemyOnSpawn(1101, 2);
    EXPECT_FLOAT_EQ(book.GetDamageBonus(1101), 0);
    for (int i = 0; i < 10; ++i) book.RecordEnemyKill(1101);
    EXPECT_FLOAT_EQ(book.GetDamageBonus(1101), 2);  // a level up

    auto saved = std::make_shared<EnemyBookSaveDataType>(book.GetSaveData());
    saved->entries[0].currentLevel = 3;
    book.ApplyLoadedDataAsync(saved).Forget();
    EXPECT_FLOAT_EQ(book.GetDamageBonus(1101), 6);  // a loaded book

    const std::string rows = R"({"datas": [{"enemyID": 1101, "enemyName": "", "enemyType": 1,
        "typeName": 1, "enemyDescription": "", "unitType": [], "killsPerLevel": 10,
        "damageBoostLevel1": 1, "damageBoostLevel2": 1, "damageBoostLevel3": 9,
        "damageBoostLevel4": 9, "damageBoostLevel5": 9, "currencyType": 2, "amount": 0}]})";
    ASSERT_TRUE(book.LoadRows(rows));
    EXPECT_FLOAT_EQ(book.GetDamageBonus(1101), 9);  // new rows

    book.Cleanup();
    EXPECT_FLOAT_EQ(book.GetDamageBonus(1101), 0);  // nothing left
    Frames(1);
}

}  // namespace
}  // namespace cb::testing
