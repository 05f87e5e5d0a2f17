// The services that enemies' hits report to and read from are kept for all of them, and every hit
// still reaches those that the manager registry holds at its moment.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemies_fixture.h"
#include "battle/flow/statistics/game_statistics_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "core/events/event_manager.h"
#include "lobby/enemy_book/enemy_book_manager.h"
#include "support/counted_damage.h"

namespace cb::testing {
namespace {

constexpr int32_t kWalkerId = 11001;
constexpr float kHit = 100;
constexpr float kBookBonus = 0.1f;  // the book's first level

// Takes its walkers back as the enemy registry's pool does: switched off, to be used again.
class KeepingPool : public IObjectPool<BaseEnemyController> {
public:
    void Release(BaseEnemyController* enemy) override {
        enemy->OnDespawn();
        enemy->GetNode()->SetActive(false);
    }
};

class KeptServicesTest : public EnemiesTest {
protected:
    // A statistics service counting a running stage, as a battle's is. No frame passes, so that a
    // service it replaces still stands.
    GameStatisticsManager* StartStatistics() {
        auto* statistics =
            Managers::Instance()->CreateManager<GameStatisticsManager>(kStatisticsPriority, false);
        statistics->InitializeAsync().Forget();
        StageEventData started;
        started.StageData = &stage_;
        EventManager::Dispatch(GameEventType::StageStarted, started);
        EXPECT_TRUE(statistics->IsGameActive());
        return statistics;
    }
    // An enemy book in which the walker stands at its first level.
    EnemyBookManager* StartBook() {
        auto* book = Managers::Instance()->CreateManager<EnemyBookManager>(kBookPriority, false);
        EXPECT_TRUE(book->LoadRows(R"({"datas": [{"enemyID": 11001, "enemyName": "", "enemyType": 1,
            "typeName": 1, "enemyDescription": "", "unitType": [], "killsPerLevel": 1,
            "damageBoostLevel1": 10, "damageBoostLevel2": 20, "damageBoostLevel3": 30,
            "damageBoostLevel4": 40, "damageBoostLevel5": 50, "currencyType": 2, "amount": 0}]})"));
        book->RegisterEnemyOnSpawn(kWalkerId, 1);
        book->RecordEnemyKill(kWalkerId);
        EXPECT_FLOAT_EQ(book->GetDamageBonus(kWalkerId), kBookBonus * 100);
        return book;
    }
    static void Remove(IBaseManager* manager) { Managers::Instance()->RemoveManager(manager); }

    BaseEnemyController* Walker() {
        if (!walker_) {
            walker_ = engine::Node::Create("Walker")->AddComponent<BaseEnemyController>();
            walker_->InitializePool(&pool_);
        }
        walker_->InitializeAsync(kWalkerId, WalkerRow()).Forget();
        return walker_;
    }
    static EnemyRow WalkerRow() {
        auto row = std::make_shared<EnemyDataSO>();
        row->enemyID = kWalkerId;
        row->enemyType = EEnemyType::Normal;
        row->maxHealth = 1e6f;
        return row;
    }
    // What a statistics service counted for the Marine; 0 for none.
    static float Counted(const GameStatisticsManager* statistics) {
        return testing::CountedDamage(statistics, EUnitType::Marine);
    }

    static constexpr int32_t kStatisticsPriority = 240;
    static constexpr int32_t kBookPriority = 250;
    StageDataSO stage_{.stageID = 1001, .stageName = "stage"};
    KeepingPool pool_;
    BaseEnemyController* walker_ = nullptr;
};

// Each step changes the registry between two hits of one walker, within a frame (a service that
// is replaced still stands until the frame ends). A hit must land with the book's bonus exactly
// when a book is registered, and be counted by the registered statistics service alone.
TEST_F(KeptServicesTest, EveryHitReachesTheServicesRegisteredAtItsMoment) {
    BaseEnemyController* walker = Walker();
    Frames(1);
    GameStatisticsManager* statistics = nullptr;
    EnemyBookManager* book = nullptr;
    std::vector<engine::Ref<GameStatisticsManager>> replaced;
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {{"before any service", [] {}},
                          {"statistics came", [&] { statistics = StartStatistics(); }},
                          {"a book came", [&] { book = StartBook(); }},
                          {"statistics replaced",
                           [&] {
                               replaced.emplace_back(statistics);
                               Remove(statistics);
                               statistics = StartStatistics();
                           }},
                          {"the book went",
                           [&] {
                               Remove(book);
                               book = nullptr;
                           }},
                          {"a new life from the pool, in a new battle's services",
                           [&] {
                               walker->Die();
                               ASSERT_TRUE(walker->IsInPool());
                               replaced.emplace_back(statistics);
                               Remove(statistics);
                               statistics = StartStatistics();
                               book = StartBook();
                               walker->GetNode()->SetActive(true);
                               walker->NotifyTakenFromPool();
                               walker->OnSpawn();
                               Walker();
                               ASSERT_TRUE(walker->IsAlive());
                           }},
                          {"statistics went", [&] {
                               replaced.emplace_back(statistics);
                               Remove(statistics);
                               statistics = nullptr;
                           }}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        std::vector<float> before;
        for (const auto& old : replaced) before.push_back(Counted(old.Get()));
        const float counted = Counted(statistics);
        const float health = walker->CurrentHealth;
        walker->TakeDamage(kHit, EUnitRaceType::Human, EUnitType::Marine, {});
        const float taken = kHit * (book ? 1 + kBookBonus : 1);
        EXPECT_FLOAT_EQ(health - walker->CurrentHealth, taken);
        if (statistics) EXPECT_FLOAT_EQ(Counted(statistics) - counted, taken);
        for (size_t i = 0; i < replaced.size(); ++i) EXPECT_FLOAT_EQ(Counted(replaced[i].Get()), before[i]);
    }
    Frames(1);
}

}  // namespace
}  // namespace cb::testing
