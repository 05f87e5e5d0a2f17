// The packed ladders as a player meets them: sixty normal and thirty elite stages, each led by the
// snake of its landscape's family, that together bring in every walker kind, skill and boss, the
// fight from the middle and ten roads, one new thing a stage.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "flow_fixture.h"

namespace cb {
namespace {

using testing::FlowTest;

constexpr int32_t kFirstNormal = 2001, kNormalCount = 60, kFirstElite = 3001, kEliteCount = 30;

class LadderTest : public FlowTest {
protected:
    const StageDataSO* StageRow(int32_t id) { return Get<StageManager>().LoadStageData(id); }
    const WaveDataSO* Wave(int32_t id) {
        auto task = Get<StageManager>().GetWaveDataAsync(id);
        if (!task.IsDone()) Frames(1);
        return task.IsDone() ? task.Result() : nullptr;
    }
    EnemyRow Enemy(int32_t id) {
        auto task = Get<EnemyManager>().LoadEnemyDataAsync(id);
        if (!task.IsDone()) Frames(1);
        return task.IsDone() ? task.Result() : nullptr;
    }
    // A snake's family, whatever its look: "venom_b" is the venom snake in its second look.
    static std::string FamilyOf(const std::string& snakeType) {
        return snakeType.substr(0, snakeType.find('_'));
    }
    // What a stage shows the player: its walkers, elites, boss, snakes and their roads; its lead is the
    // look of the snake that leads its first wave, which the lobby shows.
    struct Meets {
        std::set<int32_t> walkers, bosses, elites;
        std::set<std::string> families, roads;
        std::string lead;
        bool center = false;
    };
    Meets MeetsOf(const StageDataSO& stage) {
        Meets meets;
        meets.center = stage.marineAttackType == EMarineAttackType::Center;
        for (int32_t id : stage.eliteEnemyIDs) meets.elites.insert(id);
        if (stage.bossID > 0) meets.bosses.insert(stage.bossID);
        for (int32_t waveId : stage.waveIDs) {
            const WaveDataSO* wave = Wave(waveId);
            if (!wave) {
                ADD_FAILURE() << "stage " << stage.stageID << " names a missing wave " << waveId;
                continue;
            }
            for (int32_t id : wave->enemyIDs) {
                EnemyRow enemy = Enemy(id);
                if (!enemy) {
                    ADD_FAILURE() << "wave " << waveId << " names a missing enemy " << id;
                    continue;
                }
                if (enemy->enemyType != EEnemyType::Snake) {
                    meets.walkers.insert(id);
                    continue;
                }
                if (meets.lead.empty() && waveId == stage.waveIDs.front() && id == wave->enemyIDs.front())
                    meets.lead = enemy->snakeType;
                meets.families.insert(FamilyOf(enemy->snakeType));
                meets.roads.insert(enemy->splinePath);
            }
        }
        return meets;
    }
};

TEST_F(LadderTest, EveryLadderStageIsLedByItsLandscapesFamilyInALookOfItsOwn) {
    std::map<std::string, std::set<std::string>> familiesByField;
    for (int32_t first : {kFirstNormal, kFirstElite})
        for (int32_t id = first; id < first + (first == kFirstNormal ? kNormalCount : kEliteCount); ++id) {
            const StageDataSO* stage = StageRow(id);
            ASSERT_NE(stage, nullptr) << id;
            EXPECT_EQ(stage->stageName, "stage_name_" + std::to_string(id));
            const Meets meets = MeetsOf(*stage);
            EXPECT_FALSE(meets.lead.empty()) << "no snake leads stage " << id;
            EXPECT_FALSE(stage->backgroundSpritePath.empty()) << id;
            familiesByField[stage->backgroundSpritePath].insert(FamilyOf(meets.lead));
            // Two stages side by side never show the same snake on the lobby's platform.
            if (id > first)
                EXPECT_NE(meets.lead, MeetsOf(*StageRow(id - 1)).lead)
                    << "stages " << id - 1 << " and " << id;
        }
    EXPECT_GE(familiesByField.size(), 5u);
    std::set<std::string> families;
    for (const auto& [field, leads] : familiesByField) {
        EXPECT_EQ(leads.size(), 1u) << field << " is led by more than one family";
        families.insert(leads.begin(), leads.end());
    }
    EXPECT_GE(families.size(), 6u);
}

// Every walker kind, skill and boss is met on the normal ladder, and each stage after the first
// brings at most one of them, or the fight from the middle, or a road; a new landscape brings its
// family and its road together.
TEST_F(LadderTest, TheNormalLadderBringsEverythingOneNewThingAtATime) {
    Meets seen;
    for (int32_t id = kFirstNormal; id < kFirstNormal + kNormalCount; ++id) {
        const Meets meets = MeetsOf(*StageRow(id));
        int news = 0;
        for (int32_t walker : meets.walkers) news += seen.walkers.insert(walker).second;
        for (int32_t boss : meets.bosses) news += seen.bosses.insert(boss).second;
        for (int32_t elite : meets.elites) news += seen.elites.insert(elite).second;
        bool newFamily = false;
        for (const std::string& family : meets.families) newFamily |= seen.families.insert(family).second;
        int newRoads = 0;
        for (const std::string& road : meets.roads) newRoads += seen.roads.insert(road).second;
        // A new landscape comes with its road, and so does the first fight from the middle.
        const bool newLayout = meets.center && !seen.center;
        news += newFamily || newLayout ? 0 : newRoads;
        news += newLayout;
        seen.center |= meets.center;
        if (id > kFirstNormal) EXPECT_LE(news, 1) << "stage " << id << " brings " << news << " new things";
    }
    EXPECT_TRUE(seen.center);
    EXPECT_GE(seen.roads.size(), 10u);
    EXPECT_EQ(seen.bosses, (std::set<int32_t>{13101, 13102, 13103, 13104, 13201}));
    std::set<EEnemySkillType> skills;
    for (int32_t walker : seen.walkers) skills.insert(Enemy(walker)->skillType);
    for (int skill = 1; skill <= static_cast<int>(EEnemySkillType::Ambush); ++skill)
        EXPECT_TRUE(skills.count(static_cast<EEnemySkillType>(skill)))
            << "skill " << skill << " is never met";
    // The walker kinds: every walker of the enemy table that a wave may send (a split piece comes
    // only from its parent, a boss's minions only from their boss).
    for (int32_t walker : {1001, 1002, 1003, 1004, 1005, 1006, 1201, 1301, 1501, 1502})
        EXPECT_TRUE(seen.walkers.count(walker)) << "walker " << walker << " is never met";
    EXPECT_TRUE(seen.elites.count(1101));
}

// An elite stage fights the waves of a normal stage, its health and its blows this many times its
// partner's, whatever the fight: one from the middle, whose health and blows the tables soften for
// the bunker ringed on every side, took them from the full figures, and its elite stages stood
// twice as tough and nearly three times as hard as their partners.
constexpr float kEliteStrength = 1.35f;
// Both stages' figures are rounded to hundredths.
constexpr float kRoundedStrength = 0.03f;

TEST_F(LadderTest, AnEliteStageTakesItsPartnersHealthAndBlowsAtTheEliteStrength) {
    std::map<int32_t, const StageDataSO*> normalByFirstWave;
    for (int32_t id = kFirstNormal; id < kFirstNormal + kNormalCount; ++id)
        if (const StageDataSO* stage = StageRow(id); stage && !stage->waveIDs.empty())
            normalByFirstWave[stage->waveIDs.front()] = stage;
    int centre = 0;
    for (int32_t id = kFirstElite; id < kFirstElite + kEliteCount; ++id) {
        const StageDataSO* elite = StageRow(id);
        ASSERT_TRUE(elite && !elite->waveIDs.empty()) << id;
        const auto found = normalByFirstWave.find(elite->waveIDs.front());
        ASSERT_NE(found, normalByFirstWave.end()) << id;
        const StageDataSO& partner = *found->second;
        centre += elite->marineAttackType == EMarineAttackType::Center;
        EXPECT_NEAR(elite->stageHpCoefficient / partner.stageHpCoefficient, kEliteStrength, kRoundedStrength)
            << id << "'s health against " << partner.stageID;
        EXPECT_NEAR(elite->stageAtkCoefficient / partner.stageAtkCoefficient, kEliteStrength,
                    kRoundedStrength)
            << id << "'s blows against " << partner.stageID;
    }
    EXPECT_GT(centre, 0);
}

// A race's rate is a fraction of the damage (0.2 takes a fifth off); a whole percent there would
// leave the race a tenth of its damage against every enemy that carries it.
TEST_F(LadderTest, EveryRaceRateOfTheLaddersIsAFraction) {
    auto expectFractions = [](const std::vector<float>& rates, const std::string& owner) {
        for (float rate : rates) EXPECT_LT(std::abs(rate), 1.0f) << owner << " has the race rate " << rate;
    };
    for (int32_t first : {kFirstNormal, kFirstElite})
        for (int32_t id = first; id < first + (first == kFirstNormal ? kNormalCount : kEliteCount); ++id) {
            const StageDataSO* stage = StageRow(id);
            ASSERT_NE(stage, nullptr) << id;
            expectFractions(stage->enemyResistRate, "stage " + std::to_string(id));
            std::set<int32_t> enemies(stage->eliteEnemyIDs.begin(), stage->eliteEnemyIDs.end());
            if (stage->bossID > 0) enemies.insert(stage->bossID);
            for (int32_t waveId : stage->waveIDs)
                if (const WaveDataSO* wave = Wave(waveId))
                    enemies.insert(wave->enemyIDs.begin(), wave->enemyIDs.end());
            for (int32_t enemyId : enemies)
                if (EnemyRow enemy = Enemy(enemyId); enemy && enemy->enemyResistRate)
                    expectFractions(*enemy->enemyResistRate, "enemy " + std::to_string(enemyId));
        }
}

}  // namespace
}  // namespace cb
