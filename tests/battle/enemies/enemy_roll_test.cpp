// The roll answers and orders as a plain list walked entry by entry would, through joins, leaves,
// repeated joins, lives that end, objects destroyed and new objects made at freed addresses.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_roll.h"
#include "engine/app/frame_fixture.h"
#include "engine/scene/node.h"

namespace cb {
namespace {

// The list the roll stands in for: each question a walk comparing `enemy.Get()`.
struct WalkedList {
    std::vector<EnemyRoll::Entry> entries;

    bool Holds(const BaseEnemyController* enemy) const {
        for (const auto& held : entries)
            if (held.enemy.Get() == enemy) return true;
        return false;
    }
    bool Holds(const BaseEnemyController* enemy, uint32_t life) const {
        for (const auto& held : entries)
            if (held.enemy.Get() == enemy && held.life == life) return true;
        return false;
    }
    size_t Remove(const BaseEnemyController* enemy) {
        return std::erase_if(entries, [enemy](const auto& held) { return held.enemy.Get() == enemy; });
    }
};

class EnemyRollTest : public engine::testing::FrameTest {
protected:
    BaseEnemyController* Make() { return engine::Node::Create("Enemy")->AddComponent<BaseEnemyController>(); }
};

TEST_F(EnemyRollTest, AnswersAndOrdersAsAWalkedListWould) {
    std::mt19937 random(7);
    auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };
    std::vector<BaseEnemyController*> enemies;
    for (int i = 0; i < 60; ++i) enemies.push_back(Make());
    EnemyRoll roll;
    WalkedList walked;
    size_t longest = 0;
    for (int step = 0; step < 6000; ++step) {
        BaseEnemyController* enemy = enemies[below(enemies.size())];
        switch (below(10)) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:  // joins, sometimes again: the list grows past the length that keeps an index
                roll.Append(enemy);
                walked.entries.push_back(
                    EnemyRoll::Entry{engine::Ref<BaseEnemyController>(enemy), enemy->SpawnVersion()});
                break;
            case 6:
                ASSERT_EQ(roll.Remove(enemy), walked.Remove(enemy)) << "step " << step;
                break;
            case 7:  // back from its pool as another enemy
                enemy->NextSpawnVersion();
                break;
            case 8: {  // the lives that ended leave, as a tick's walk does
                auto ended = [](const EnemyRoll::Entry& held) {
                    const BaseEnemyController* e = held.enemy.Get();
                    return !e || e->SpawnVersion() != held.life;
                };
                roll.RemoveIf(ended);
                std::erase_if(walked.entries, ended);
                break;
            }
            case 9:
                if (below(8) == 0) {  // destroyed, and another made, perhaps where it was
                    const size_t at = below(enemies.size());
                    enemies[at]->GetNode()->Destroy();
                    Frames(1);
                    enemies[at] = Make();
                }
                break;
        }
        if (step % 1500 == 1499) {
            roll.Clear();
            walked.entries.clear();
        }
        ASSERT_EQ(roll.Size(), walked.entries.size()) << "step " << step;
        longest = std::max(longest, walked.entries.size());
        for (const BaseEnemyController* each : enemies) {
            if (step % 5 != 0 && each != enemy) continue;
            ASSERT_EQ(roll.Holds(each), walked.Holds(each)) << "step " << step;
            ASSERT_EQ(roll.Holds(each, each->SpawnVersion()), walked.Holds(each, each->SpawnVersion()))
                << "step " << step;
        }
        if (step % 7 == 0) {
            const std::vector<EnemyRoll::Entry>& entries = roll.Entries();
            ASSERT_EQ(entries.size(), walked.entries.size()) << "step " << step;
            for (size_t i = 0; i < entries.size(); ++i) {
                ASSERT_TRUE(entries[i].enemy == walked.entries[i].enemy) << "step " << step << " entry " << i;
                ASSERT_EQ(entries[i].life, walked.entries[i].life) << "step " << step << " entry " << i;
            }
        }
    }
    EXPECT_GT(longest, 200u);  // long enough to be indexed, and to merge many joins into the index
}

// A blizzard takes the room of one that went: the roll it gets answers as a new one, whatever the
// dropped one held and indexed.
TEST_F(EnemyRollTest, ARollTakenFromADroppedOwnersRoomHoldsNothingOfItsEntries) {
    std::vector<BaseEnemyController*> crowd;
    for (int i = 0; i < 200; ++i) crowd.push_back(Make());
    EnemyRoll dropped;
    for (BaseEnemyController* enemy : crowd) dropped.Append(enemy);
    ASSERT_TRUE(dropped.Holds(crowd[150]));  // past the length that keeps an index
    EnemyRoll::KeepRoomOf(dropped);
    EXPECT_TRUE(dropped.Empty());

    EnemyRoll taken = EnemyRoll::TakeKeptRoom();
    EXPECT_TRUE(taken.Empty());
    BaseEnemyController* newcomer = Make();
    taken.Append(crowd[3]);
    taken.Append(newcomer);
    EXPECT_FALSE(taken.Holds(crowd[150]));
    EXPECT_TRUE(taken.Holds(crowd[3], crowd[3]->SpawnVersion()));
    EXPECT_EQ(taken.Remove(newcomer), 1u);
    ASSERT_EQ(taken.Entries().size(), 1u);
    EXPECT_TRUE(taken.Entries()[0].enemy == engine::Ref<BaseEnemyController>(crowd[3]));
}

}  // namespace
}  // namespace cb
