#include <gtest/gtest.h>

#include "battle/enemies/boss/base_boss_controller.h"
#include "battle/enemies/boss/boss_13201_controller.h"
#include "battle/enemies/boss/boss_grayscale_effect.h"
#include "battle/enemies/enemies_fixture.h"
#include "core/events/event_manager.h"
#include "engine/app/time.h"
#include "engine/render/camera.h"
#include "engine/values/enum_names.h"

namespace cb::testing {
namespace {

class BossTest : public EnemiesTest {
protected:
    static EnemyRow BossRow() {
        auto row = std::make_shared<EnemyDataSO>();
        row->enemyID = 13201;
        row->enemyType = EEnemyType::Boss;
        row->enemyName = "enemy_13201_name";
        row->maxHealth = 1000;
        row->attackDamage = 40;
        row->attackDelay = 2;
        row->moveSpeed = 4;
        row->enemyArg1 = 70;
        row->enemyArg2 = 30;
        row->enemyArg3 = 300;
        row->enemyArg4 = 3;
        return row;
    }
    Boss13201Controller* SpawnBoss() {
        engine::Node* node = engine::Node::Create("13201");
        auto* boss = node->AddComponent<Boss13201Controller>();
        node->SetPosition(boss->GetDesiredSpawnPosition());
        boss->InitializeAsync(13201, BossRow()).Forget();
        boss->PlayEnterAnimationAsync({}).Forget();
        boss->StartBossLogicAsync().Forget();
        return boss;
    }
    void Hit(BaseEnemyController* enemy, float damage) {
        enemy->TakeDamage(damage, EUnitRaceType::Human, {});
    }
};

class BarListener : public engine::Component {
public:
    void OnBar(const BossHealthUpdateEventData& data) {
        shown = data.IsBossActive;
        deactivations += data.IsBossActive ? 0 : 1;
    }
    bool shown = false;
    int deactivations = 0;
};

TEST_F(BossTest, FliesToItsStationThenChargesAtBothThresholds) {
    Boss13201Controller* boss = SpawnBoss();
    Frames(1);
    // Hits on the way in start no charge.
    Hit(boss, 350);
    EXPECT_FALSE(boss->HasUsedFirstCharge());
    Seconds(2);
    EXPECT_TRUE(boss->HasReachedPosition());
    EXPECT_EQ(boss->Position(), Boss13201Controller::kStation);
    // The cooldown starts on arrival, so the first shot waits a whole attack delay.
    EXPECT_GT(boss->AttackCooldown(), 1);
    // Already below the first threshold of 70 %, and now below the second: the first charge only.
    Hit(boss, 400);
    EXPECT_TRUE(boss->HasUsedFirstCharge());
    EXPECT_TRUE(boss->IsCharging());
    EXPECT_FALSE(boss->HasUsedSecondCharge());
    Hit(boss, 1);
    EXPECT_FALSE(boss->HasUsedSecondCharge());
    Seconds(3.2);
    EXPECT_FALSE(boss->IsCharging());
    Hit(boss, 1);
    EXPECT_TRUE(boss->HasUsedSecondCharge());
}

TEST_F(BossTest, FallingToATenthDuringTheFirstChargeSkipsTheSecond) {
    Boss13201Controller* boss = SpawnBoss();
    Seconds(3);
    ASSERT_TRUE(boss->HasReachedPosition());
    Hit(boss, 350);
    ASSERT_TRUE(boss->IsCharging());
    Hit(boss, 560);
    Frames(2);
    EXPECT_TRUE(boss->SkipsSecondCharge());
    Seconds(3.2);
    Hit(boss, 1);
    EXPECT_FALSE(boss->HasUsedSecondCharge());
}

TEST_F(BossTest, DeathHidesTheBarOnceAndASecondDieDoesNothing) {
    auto* listener = engine::Node::Create("Listener")->AddComponent<BarListener>();
    EventManager::Subscribe(GameEventType::BossHealthUpdate, listener, &BarListener::OnBar);
    Boss13201Controller* boss = SpawnBoss();
    engine::Ref<Boss13201Controller> ref(boss);
    Frames(1);
    EXPECT_TRUE(listener->shown);
    Hit(boss, 5000);
    EXPECT_TRUE(boss->IsDying());
    boss->Die();
    Seconds(0.5);
    EXPECT_FALSE(listener->shown);
    EXPECT_EQ(listener->deactivations, 1);
    ASSERT_TRUE(ref);
    EXPECT_FALSE(boss->GetNode()->ActiveSelf());
}

// A boss that dies while charging stops the charge's glow and beam, which would play on without it;
// so does the stage's end, which stops the boss and takes it away. Both also in the very frame the
// charge starts.
TEST_F(BossTest, DeathWhileChargingStopsTheChargesEffects) {
    struct Case {
        const char* name;
        bool stageEnds;
        int framesCharging;
    };
    EffectManager& effects = StartEffects();
    for (const Case& c : {Case{"death", false, 2}, Case{"stage end", true, 2},
                          Case{"death at once", false, 0}, Case{"stage end at once", true, 0}}) {
        SCOPED_TRACE(c.name);
        Boss13201Controller* boss = SpawnBoss();
        Seconds(3);
        ASSERT_TRUE(boss->HasReachedPosition());
        Hit(boss, 350);
        ASSERT_TRUE(boss->IsCharging());
        std::vector<int32_t> shown;
        for (EEffectType type : {EEffectType::VFX_Terran_Boss_Charge, EEffectType::VFX_Terran_Boss_Laser}) {
            const EffectDataSO* row = effects.FindRow(type);
            ASSERT_NE(row, nullptr);
            ASSERT_EQ(effects.ActiveEffectCount(row->effectID), 1u) << engine::EnumName(type);
            shown.push_back(row->effectID);
        }
        Frames(c.framesCharging);
        if (c.stageEnds) {
            boss->ForceBossStop();
            boss->GetNode()->Destroy();
        } else {
            Hit(boss, 5000);
            ASSERT_TRUE(boss->IsDying());
        }
        Frames(3);
        for (int32_t id : shown) EXPECT_EQ(effects.ActiveEffectCount(id), 0u) << id;
    }
}

// A boss with phases moves on once as its health crosses the threshold, by the fraction it kept
// from the hit before; a minion's hit runs no phase step, and the next hit still sees the crossing.
TEST_F(BossTest, APhasedBossMovesOnOnceWhenItsHealthCrossesTheThreshold) {
    auto* boss = engine::Node::Create("PhasedBoss")->AddComponent<BaseBossController>();
    boss->_hasMultiplePhases = true;
    EnemyRow row = BossRow();
    boss->InitializeAsync(row->enemyID, row).Forget();
    Frames(1);
    ASSERT_TRUE(boss->IsInitialized);
    Hit(boss, 400);
    EXPECT_EQ(boss->CurrentPhase, 1);
    boss->TakeMinionDamage(150, EUnitRaceType::Human, 3, {});
    EXPECT_EQ(boss->CurrentPhase, 1);
    Hit(boss, 10);
    EXPECT_EQ(boss->CurrentPhase, 2);
    Hit(boss, 10);
    Hit(boss, 100);
    EXPECT_EQ(boss->CurrentPhase, 2);
}

// The grayscale effect hands its blend to the camera it sits on: at once, or faded in real time
// (a paused battle fades all the same), and a fade-out starts from the blend reached so far.
TEST_F(BossTest, GrayscaleFadesTheCameraInRealTimeAndOnlyOneLives) {
    engine::Node* node = engine::Node::Create("MainCamera");
    auto* camera = node->AddComponent<engine::Camera>();
    auto* effect = node->AddComponent<BossGrayscaleEffect>();
    Frames(1);
    ASSERT_EQ(BossGrayscaleEffect::Instance(), effect);
    ASSERT_TRUE(effect->HasMaterial());

    effect->EnableEffect(0);
    Frames(1);
    EXPECT_FLOAT_EQ(camera->greyBlend, 1);
    effect->DisableEffect(0);
    Frames(1);
    EXPECT_FLOAT_EQ(camera->greyBlend, 0);
    EXPECT_FALSE(effect->IsActive());

    engine::Time::SetScale(0);
    effect->EnableEffect(1);
    Seconds(0.5);
    const float reached = effect->Blend();
    EXPECT_NEAR(reached, 0.5f, 0.05f);
    effect->DisableEffect(1);
    Seconds(0.25);
    EXPECT_LT(effect->Blend(), reached);
    EXPECT_GT(effect->Blend(), 0);
    EXPECT_TRUE(effect->IsActive());
    Seconds(1);
    EXPECT_FALSE(effect->IsActive());
    EXPECT_FLOAT_EQ(camera->greyBlend, 0);
    engine::Time::SetScale(1);

    // A second effect removes itself; without a camera there is nothing to grey.
    engine::Node* other = engine::Node::Create("OtherCamera");
    other->AddComponent<engine::Camera>();
    engine::Ref<BossGrayscaleEffect> second(other->AddComponent<BossGrayscaleEffect>());
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(BossGrayscaleEffect::Instance(), effect);
    node->DestroyImmediate();
    EXPECT_EQ(BossGrayscaleEffect::Instance(), nullptr);
    auto* bare = engine::Node::Create("NoCamera")->AddComponent<BossGrayscaleEffect>();
    Frames(1);
    EXPECT_FALSE(bare->HasMaterial());
    bare->EnableEffect(0);
    Frames(1);
}

}  // namespace
}  // namespace cb::testing
