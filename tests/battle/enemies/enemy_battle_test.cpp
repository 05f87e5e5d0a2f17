// Enemies among the battle's own services: blows that wait (an animation's delay, a double hit's
// second blow) belong to the enemy that swung them; an ambusher stays out of the units' reach.
#include <gtest/gtest.h>

#include <string>

#include "battle/bunker/base_controller.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/components/enemy_attack_component.h"
#include "battle/enemies/enemies_fixture.h"
#include "battle/enemies/hit_walk.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/first_bunker_fixture.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "engine/animation/animator.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics.h"
#include "engine/values/enum_names.h"

namespace cb::testing {
namespace {

class EnemyBattleTest : public EnemiesTest {
protected:
    EnemyBattleTest() {
        Managers::Instance()->CreateManager<EnemyManager>(220, false)->InitializeAsync().Forget();
        BaseSystemManager* bases = MakeFirstBunker([this](int n) { Frames(n); });
        bunker_ = engine::Ref<BaseController>(bases->CurrentBase());
    }

    static std::shared_ptr<EnemyDataSO> WalkerRow(EEnemyAttackType kind) {
        auto row = std::make_shared<EnemyDataSO>();
        row->enemyID = 11001;
        row->enemyType = EEnemyType::Normal;
        row->maxHealth = 100;
        row->attackDamage = 10;
        row->attackRange = 1;
        row->attackDelay = 5;
        row->attackType = kind;
        return row;
    }

    engine::Ref<BaseController> bunker_;
};

// Takes its walkers back as the enemy registry's pool does: switched off, to be used again.
class KeepingPool : public IObjectPool<BaseEnemyController> {
public:
    void Release(BaseEnemyController* enemy) override {
        enemy->OnDespawn();
        enemy->GetNode()->SetActive(false);
    }
};

// A laser walker's beam shows while its laser fires and goes as the laser stops: at once when the
// walker leaves the bunker's reach, by the laser's next tick when it dies.
TEST_F(EnemyBattleTest, ALasersBeamGoesWhenItsLaserStops) {
    EffectManager& effects = StartEffects();
    const EffectDataSO* beam = effects.FindRow(EEffectType::VFX_Protoss_Common3_Laser);
    ASSERT_NE(beam, nullptr);
    ASSERT_LT(beam->duration, 0) << "a beam that ends by itself shows nothing here";
    // The beam reaches down to the bunker's body.
    ASSERT_TRUE(bunker_);
    bunker_->GetNode()->SetLayer(*engine::Physics::World().Layers().Find("Base"));
    bunker_->GetNode()->AddComponent<engine::CircleCollider>()->SetRadius(0.5f);
    KeepingPool pool;
    struct Case {
        const char* name;
        void (*stop)(BaseEnemyController&);
        double seconds;
    };
    const Case cases[] = {
        {"out of reach", [](BaseEnemyController& enemy) { enemy.GetNode()->SetPosition({0, 6}); }, 0.05},
        {"dead", [](BaseEnemyController& enemy) { enemy.Die(); }, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bunker_->Heal(1e6f);
        engine::Node* node = engine::Node::Create("Walker");
        auto* enemy = node->AddComponent<BaseEnemyController>();
        enemy->InitializePool(&pool);
        auto* attack = enemy->AddEnemyComponent<EnemyAttackComponent>();
        auto row = WalkerRow(EEnemyAttackType::Laser);
        row->attackDelay = 0;
        node->SetPosition(bunker_->GetNode()->Position() + engine::Vec2{0, 1});
        enemy->InitializeAsync(row->enemyID, row).Forget();
        Frames(3);
        ASSERT_TRUE(attack->IsLaserActive());
        ASSERT_EQ(effects.ActiveEffectCount(beam->effectID), 1u);
        c.stop(*enemy);
        Seconds(c.seconds);
        EXPECT_FALSE(attack->IsLaserActive());
        EXPECT_EQ(effects.ActiveEffectCount(beam->effectID), 0u);
        node->Destroy();
        Frames(1);
    }
}

// The enemy dies and its object is taken again for a new enemy while a blow still waits: the new
// enemy, far from the bunker, must not land the old one's blow.
TEST_F(EnemyBattleTest, AWaitingBlowIsDroppedWhenItsObjectStartsANewLife) {
    struct Case {
        const char* name;
        EEnemyAttackType kind;
        float animationDelay;
        float landedAtOnce;
    };
    const Case cases[] = {
        {"delayed by its animation", EEnemyAttackType::Melee, 0.1f, 0},
        {"a double hit's second blow", EEnemyAttackType::DualMelee, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(bunker_);
        bunker_->Heal(1e6f);
        const float full = bunker_->CurrentHealth;
        engine::Node* node = engine::Node::Create("Walker");
        auto* enemy = node->AddComponent<BaseEnemyController>();
        auto* attack = enemy->AddEnemyComponent<EnemyAttackComponent>();
        if (c.animationDelay > 0) attack->_animator = node->AddComponent<engine::Animator>();
        attack->_attackAnimationDelay = c.animationDelay;
        auto row = WalkerRow(c.kind);
        row->attackDelay = 0;
        node->SetPosition(bunker_->GetNode()->Position() + engine::Vec2{0, 1});
        enemy->InitializeAsync(row->enemyID, row).Forget();
        Frames(1);  // in range at once, and with no delay it strikes in that frame
        ASSERT_TRUE(attack->IsInAttackRange());
        EXPECT_FLOAT_EQ(full - bunker_->CurrentHealth, c.landedAtOnce);
        // A new life for the object, as the pool gives it: far up the field, not yet attacking.
        node->SetPosition({0, 6});
        enemy->OnSpawn();
        enemy->InitializeAsync(row->enemyID, WalkerRow(c.kind)).Forget();
        Seconds(0.3);
        EXPECT_FLOAT_EQ(full - bunker_->CurrentHealth, c.landedAtOnce);
        node->Destroy();
        Frames(1);
    }
}

// The ambush starts as the enemy is set up, before the enemy service lists it: the listing must
// not hand it to the units' searches until its ambush has run out.
TEST_F(EnemyBattleTest, AnAmbusherIsOutOfReachUntilItsAmbushEnds) {
    auto* detection = Managers::Instance()->CreateManager<DetectionManager>(230, false);
    detection->InitializeAsync().Forget();
    Frames(2);
    auto row = WalkerRow(EEnemyAttackType::None);
    row->skillType = EEnemySkillType::Ambush;
    row->enemyArg1 = 1;
    row->enemyArg2 = 100;
    engine::Node* node = engine::Node::Create("Ambusher");
    node->SetPosition({0, 6});
    auto* enemy = node->AddComponent<BaseEnemyController>();
    enemy->InitializeAsync(row->enemyID, row).Forget();
    Frames(1);
    ASSERT_TRUE(enemy->IsAmbushing());
    Managers::Find<EnemyManager>()->RegisterEnemy(enemy);
    Frames(2);
    EXPECT_EQ(detection->RegisteredCount(), 0u);
    EXPECT_EQ(detection->PendingCount(), 0u);
    Seconds(1.2);
    EXPECT_FALSE(enemy->IsAmbushing());
    EXPECT_EQ(detection->RegisteredCount(), 1u);
}

// A distance measured for an enemy outside the registry leaves an entry that the next detection
// update clears, though the registry did not change since the update before: registered again, the
// enemy is out of reach for its first tenth of a second, as a new one is, not measured at once.
TEST_F(EnemyBattleTest, ADistanceMeasuredOutsideTheRegistryIsForgottenAtTheNextDetectionUpdate) {
    auto* detection = Managers::Instance()->CreateManager<DetectionManager>(230, false);
    detection->InitializeAsync().Forget();
    detection->gameSceneName = engine::Scenes::Active().Name();  // its updates run in this scene
    Frames(2);
    engine::Node* node = engine::Node::Create("Walker");
    node->SetPosition({0, 6});
    auto* enemy = node->AddComponent<BaseEnemyController>();
    auto row = WalkerRow(EEnemyAttackType::None);
    enemy->InitializeAsync(row->enemyID, row).Forget();
    Frames(1);
    detection->RegisterEnemy(enemy);
    Seconds(0.12);
    ASSERT_EQ(detection->GetEnemiesInRange(50).size(), 1u);
    detection->UnregisterEnemy(enemy);
    Seconds(0.12);  // an update sees the registry's change
    detection->GetDistanceToBase(enemy);
    Seconds(0.12);
    detection->RegisterEnemy(enemy);
    EXPECT_TRUE(detection->GetEnemiesInRange(50).empty());
    Seconds(0.12);
    EXPECT_EQ(detection->GetEnemiesInRange(50).size(), 1u);
}

// An enemy destroyed without leaving the registry (no enemy service unregisters it) leaves an entry
// whose handle is dead: the next detection update drops it, and the distance kept under its
// address, which a new enemy may take, goes with it.
TEST_F(EnemyBattleTest, AnEnemyDestroyedWithoutLeavingTheRegistryTakesItsKeptDistanceWithIt) {
    auto* detection = Managers::Instance()->CreateManager<DetectionManager>(230, false);
    detection->InitializeAsync().Forget();
    detection->gameSceneName = engine::Scenes::Active().Name();  // its updates run in this scene
    Frames(2);
    auto row = WalkerRow(EEnemyAttackType::None);
    std::vector<BaseEnemyController*> walkers;
    for (float y : {6.0f, 8.0f}) {
        engine::Node* node = engine::Node::Create("Walker");
        node->SetPosition({0, y});
        walkers.push_back(node->AddComponent<BaseEnemyController>());
        walkers.back()->InitializeAsync(row->enemyID, row).Forget();
    }
    Frames(1);
    for (BaseEnemyController* walker : walkers) detection->RegisterEnemy(walker);
    Seconds(0.12);
    ASSERT_EQ(detection->MeasuredCount(), 2u);
    walkers[0]->GetNode()->DestroyImmediate();
    Seconds(0.12);
    EXPECT_EQ(detection->RegisteredCount(), 1u);
    EXPECT_EQ(detection->MeasuredCount(), 1u);
}

// A hit on an enemy within a listed evasion field's radius is evaded at the field's chance; beyond
// the radius, or once the field's owner has fallen, the hit lands.
TEST_F(EnemyBattleTest, AHitWithinALivingEvasionFieldIsEvaded) {
    const auto spawn = [&](engine::Vec2 at, std::shared_ptr<EnemyDataSO> row) {
        engine::Node* node = engine::Node::Create("Enemy");
        node->SetPosition(at);
        auto* enemy = node->AddComponent<BaseEnemyController>();
        enemy->InitializeAsync(row->enemyID, row).Forget();
        return enemy;
    };
    auto fieldRow = WalkerRow(EEnemyAttackType::None);
    fieldRow->skillType = EEnemySkillType::EvasionField;
    fieldRow->enemyArg1 = 100;  // chance
    fieldRow->enemyArg4 = 1;    // radius
    BaseEnemyController* field = spawn({0, 6}, fieldRow);
    BaseEnemyController* within = spawn({1, 6}, WalkerRow(EEnemyAttackType::None));
    BaseEnemyController* beyond = spawn({1.5f, 6}, WalkerRow(EEnemyAttackType::None));
    Frames(1);
    Managers::Find<EnemyManager>()->RegisterEvasionFieldActive(field);

    within->TakeDamage(10, EUnitRaceType::Human, engine::Vec2{});
    beyond->TakeDamage(10, EUnitRaceType::Human, engine::Vec2{});
    EXPECT_FLOAT_EQ(within->CurrentHealth, within->FinalMaxHealth) << "at the radius itself";
    EXPECT_LT(beyond->CurrentHealth, beyond->FinalMaxHealth);

    field->CurrentHealth = 0;
    within->TakeDamage(10, EUnitRaceType::Human, engine::Vec2{});
    EXPECT_LT(within->CurrentHealth, within->FinalMaxHealth) << "the field's owner fallen";
}

// Hears the boss's and the elite's bars as they are told of a hit.
class BarsHeard : public engine::Component {
public:
    void OnBoss(const BossHealthUpdateEventData& data) { updates += data.IsBossActive ? 1 : 0; }
    void OnElite(const EliteHealthUpdateEventData& data) { updates += data.IsEliteActive ? 1 : 0; }
    int updates = 0;
};

// A kind that counts the damage it takes (a training bag, a raid boss) or shows it on a bar (a boss,
// an elite) takes each plain hit through the whole pipeline, one by one and in a walk: the short
// path would land the hit uncounted and leave the bar where it stood. The one-by-one hits and the
// walk's ask the same step of the kinds, so only what the whole pipeline does with the hit shows it.
TEST_F(EnemyBattleTest, AKindThatCountsOrShowsItsDamageTakesEachPlainHitWhole) {
    auto* bars = engine::Node::Create("Bars")->AddComponent<BarsHeard>();
    EventManager::Subscribe(GameEventType::BossHealthUpdate, bars, &BarsHeard::OnBoss);
    EventManager::Subscribe(GameEventType::EliteHealthUpdate, bars, &BarsHeard::OnElite);
    constexpr float kHit = 30;
    constexpr int kHits = 3;  // 90 of the walker's 100: none falls
    for (EEnemyType type :
         {EEnemyType::PunchingBag, EEnemyType::RaidBoss, EEnemyType::Boss, EEnemyType::Elite})
        for (bool walked : {false, true}) {
            SCOPED_TRACE(std::string(engine::EnumName(type)) + (walked ? ", walked" : ", one by one"));
            auto row = WalkerRow(EEnemyAttackType::None);
            row->enemyType = type;
            auto* enemy = engine::Node::Create("Enemy")->AddComponent<BaseEnemyController>();
            enemy->InitializeAsync(row->enemyID, row).Forget();
            Frames(1);
            // As a boss's own kind does once it stands; an elite's bar starts by itself.
            enemy->InitializeBossHealthBar();
            const int updatesBefore = bars->updates;
            float landed = 0;
            {
                HitWalk walk(kHit, EUnitRaceType::Human, EUnitType::Marine, false);
                for (int i = 0; i < kHits; ++i) {
                    if (walked)
                        enemy->TakeWalkHit(walk);
                    else
                        enemy->TakeDamage(kHit, EUnitRaceType::Human, false, EUnitType::Marine, {});
                    landed += enemy->LastAppliedDamage;
                }
            }
            ASSERT_GT(landed, 0);
            EXPECT_TRUE(enemy->IsAlive());
            if (type == EEnemyType::PunchingBag || type == EEnemyType::RaidBoss)
                EXPECT_FLOAT_EQ(enemy->AccumulatedDamage, landed);
            else
                EXPECT_EQ(bars->updates - updatesBefore, kHits);
            enemy->GetNode()->Destroy();
            Frames(1);
        }
    EventManager::Unsubscribe(GameEventType::BossHealthUpdate, bars, &BarsHeard::OnBoss);
    EventManager::Unsubscribe(GameEventType::EliteHealthUpdate, bars, &BarsHeard::OnElite);
}

}  // namespace
}  // namespace cb::testing
