// The Archon: the attack along the hero's aim from cast to cooldown, segments that follow the aim,
// the tick loop and its corridor, auxiliary angles and damage, debuff rules, the abandoned cast,
// the distinct-hit count for the scissor laser, the scissor laser itself and the card hooks.
#include <cmath>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_data_so.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/units/archon/archon_controller.h"
#include "battle/units/archon/scissor_laser_controller.h"
#include "battle/units/effects/card_effect_processor.h"
#include "battle/units/enemy_life_set.h"
#include "battle/units/marine/marine_controller.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics.h"
#include "units_fixture.h"

namespace cb {

class ArchonTestAccess {
public:
    static float& LineDuration(ArchonController* a) { return a->_lineDuration; }
    static float& DamageInterval(ArchonController* a) { return a->_damageInterval; }
    static int32_t& AuxiliaryCount(ArchonController* a) { return a->_auxiliaryLaserCount; }
    static float AuxiliaryPercent(ArchonController* a) { return a->_auxiliaryLaserAddDamagePercent; }
    static size_t DebuffCount(ArchonController* a, EDebuffType type) {
        return static_cast<size_t>(
            std::count(a->_activeDebuffTypes.begin(), a->_activeDebuffTypes.end(), type));
    }
    static size_t ParalysisRolls(ArchonController* a) { return a->_activeDebuffTypesWithPercent.size(); }
    static int32_t& ScissorCounter(ArchonController* a) { return a->_scissorLaserHitCounter; }
    static void GiveScissorSkill(ArchonController* a, float duration) {
        a->_hasScissorLaserSkill = true;
        a->_scissorLaserDuration = duration;
    }
    static void Hit(ArchonController* a, int32_t count, engine::Vec2 at) { a->OnMainLaserHit(count, at); }
    static void ApplyRelicRow(ArchonController* a, int32_t rank, float arg1, float arg2) {
        RelicSkillDataData row;
        row.rank = rank;
        row.arg1 = arg1;
        row.arg2 = arg2;
        a->OnApplyRelicRankEffect(row);
    }
    // The tick's last step alone: the enemies hit in it, then those the attack remembers.
    static const std::vector<engine::Ref<BaseEnemyController>>& Remember(
        ArchonController* a, std::vector<engine::Ref<BaseEnemyController>> hitThisTick) {
        a->_hitEnemiesThisFrame = std::move(hitThisTick);
        a->RememberHitEnemies();
        return a->_hitEnemies;
    }
    static bool FlashlightOn(ArchonController* a) { return a->_relicFlashlightEnabled; }
    static float FlashlightFactor(ArchonController* a) { return a->_relicFlashlightDamageMultiplier; }
};

namespace testing {
namespace {

class ArchonTest : public UnitsTest {
protected:
    ArchonTest() : UnitsTest(false) {
        engine::Physics::World().Layers().Define("Enemy");
        MarineController::CurrentMarineGunDirection = {0, 1};
    }
    ~ArchonTest() override { MarineController::CurrentMarineGunDirection = {0, 1}; }

    ArchonController* MakeArchon(engine::Vec2 at = {0, -5}) {
        engine::Node* node = PrefabLibrary::Instantiate("Prefabs/Units/Archon", at.x, at.y, true);
        EXPECT_NE(node, nullptr);
        auto* archon = node->GetComponent<ArchonController>();
        UnitRow row = UnitRow::LoadFirstInFolder(&Get<ResourceManager>(), EUnitType::Archon);
        EXPECT_TRUE(row);
        archon->InitializeAsync(row, 0).Forget();
        Frames(1);
        EXPECT_TRUE(archon->IsInitialized);
        // Its clock counts from the start of the game: let a first cooldown's time pass.
        while (engine::Time::GameTime() < archon->BaseCooldown + 0.1) Frames(10);
        return archon;
    }
    // A walker with one collider on the enemy layer, known to the detection registry.
    CountingWalker* Walker(engine::Vec2 at, float health = 1e9f) {
        return SpawnCountingWalker(at, health, true);
    }
    using A = ArchonTestAccess;
};

TEST_F(ArchonTest, AnAttackCastsThenFiresAlongTheAimTicksAndCoolsDownWhenTheLaserEnds) {
    ArchonController* archon = MakeArchon();
    A::LineDuration(archon) = 1;
    A::DamageInterval(archon) = 0.1f;
    CountingWalker* inLine = Walker({0, 3});
    CountingWalker* aside = Walker({3, 3});
    Seconds(0.25);
    EXPECT_TRUE(archon->IsLaserActive());
    EXPECT_TRUE(archon->ActiveLasers().empty());  // still casting
    Seconds(0.5);
    ASSERT_EQ(archon->ActiveLasers().size(), 1u);
    const ActiveLaser& laser = archon->ActiveLasers().front();
    EXPECT_NEAR(laser.direction.y, 1, 1e-4);
    EXPECT_NEAR(laser.length, 20, 1e-3);
    Seconds(0.8);
    EXPECT_FALSE(archon->IsLaserActive());
    // About one hit every 0.1 s for the second of the laser; never a tick skipped to float error.
    EXPECT_GE(inLine->hits.size(), 8u);
    EXPECT_LE(inLine->hits.size(), 11u);
    EXPECT_TRUE(aside->hits.empty());
    EXPECT_NEAR(archon->LastFireTime(), engine::Time::GameTime() - 0.2, 0.15);
    Seconds(1);
    EXPECT_FALSE(archon->IsLaserActive());  // cooling down
}

// Walkers that write down the order in which they are hit.
class OrderedWalker : public CountingWalker {
public:
    std::vector<OrderedWalker*>* order = nullptr;
    void TakeDamage(float damage, EUnitRaceType race, bool critical, EUnitType attacker,
                    engine::Vec2 source) override {
        CountingWalker::TakeDamage(damage, race, critical, attacker, source);
        if (order) order->push_back(this);
    }
};

// A laser hits its enemies in their order along it, each once a tick however many of its
// colliders lie in the corridor.
TEST_F(ArchonTest, ATickHitsEachEnemyOnceInItsOrderAlongTheLaser) {
    ArchonController* archon = MakeArchon();
    A::LineDuration(archon) = 0.3f;
    A::DamageInterval(archon) = 0.1f;
    std::vector<OrderedWalker*> order;
    std::vector<OrderedWalker*> along;  // nearest the Archon first
    for (float y : {5.0f, 1.0f, 3.0f, -1.0f, 4.0f}) {
        auto* walker = SpawnCountingWalker<OrderedWalker>({0, y}, 1e9f, true);
        walker->order = &order;
        along.push_back(walker);
        for (float dy : {0.4f, -0.4f}) {  // two more colliders of its own, before and behind it
            engine::Node* part = walker->GetNode()->AddChild("Part");
            part->SetLayer(walker->GetNode()->Layer());
            part->SetLocalPosition({0, dy});
            part->AddComponent<engine::CircleCollider>()->SetRadius(0.3f);
        }
    }
    std::sort(along.begin(), along.end(),
              [](auto* a, auto* b) { return a->GetNode()->Position().y < b->GetNode()->Position().y; });
    Seconds(1.2);
    ASSERT_GE(order.size(), along.size() * 2);
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], along[i % along.size()]) << i;
    EXPECT_EQ(order.size() % along.size(), 0u);
}

// A collider below an enemy's node, however deep, is that enemy's.
TEST_F(ArchonTest, ALaserFindsTheEnemyAboveItsColliderAtAnyDepth) {
    ArchonController* archon = MakeArchon();
    A::LineDuration(archon) = 0.3f;
    A::DamageInterval(archon) = 0.1f;
    CountingWalker* walker = Walker({0, 3});
    walker->GetNode()->GetComponent<engine::Collider>()->SetEnabled(false);
    engine::Node* part = walker->GetNode()->AddChild("Body")->AddChild("Part");
    part->SetLayer(*engine::Physics::World().Layers().Find("Enemy"));
    part->AddComponent<engine::CircleCollider>()->SetRadius(0.3f);
    Seconds(1.2);
    EXPECT_FALSE(walker->hits.empty());
}

// The attack remembers each enemy it hit once, in the order first hit, and lets the dead go.
TEST_F(ArchonTest, TheAttackRemembersEachLivingEnemyItHitOnceInTheOrderFirstHit) {
    ArchonController* archon = MakeArchon();
    using Hits = std::vector<engine::Ref<BaseEnemyController>>;
    Hits w;
    for (float x : {2.0f, -2.0f, 1.0f, -1.0f}) w.emplace_back(Walker({x, 3}));
    EXPECT_EQ(A::Remember(archon, {w[2], w[0], w[2], w[1], w[0]}), (Hits{w[2], w[0], w[1]}));
    EXPECT_EQ(A::Remember(archon, {w[1], w[3], w[0], w[3]}), (Hits{w[2], w[0], w[1], w[3]}));
    w[0]->TakeDamage(2e9f, EUnitRaceType::Nature, false, EUnitType::Archon, {});
    ASSERT_FALSE(w[0]->IsAlive());
    EXPECT_EQ(A::Remember(archon, {w[0], w[3]}), (Hits{w[2], w[1], w[3]}));
}

// A set of lives knows each life it took, whatever the order they came in, and no other: not the
// next life of a pooled enemy, which joins as a new one.
TEST_F(ArchonTest, ALifeSetKnowsTheLivesItTookAndNoOther) {
    std::vector<CountingWalker*> walkers;
    for (int i = 0; i < 12; ++i) walkers.push_back(Walker({static_cast<float>(i), 3}));
    EnemyLifeSet lives;
    for (size_t i = 0; i < walkers.size(); i += 2)
        EXPECT_TRUE(lives.Insert(walkers[(i * 5) % walkers.size()]));
    for (size_t i = 0; i < walkers.size(); ++i) EXPECT_EQ(lives.Contains(walkers[i]), i % 2 == 0) << i;
    for (size_t i = 0; i < walkers.size(); i += 2) EXPECT_FALSE(lives.Insert(walkers[i])) << i;
    walkers[4]->NextSpawnVersion();  // back from its pool as another enemy
    EXPECT_FALSE(lives.Contains(walkers[4]));
    EXPECT_TRUE(lives.Insert(walkers[4]));
    EXPECT_TRUE(lives.Contains(walkers[4]));
    EXPECT_EQ(lives.Size(), walkers.size() / 2);  // its old life, never to be met again, made room
}

// Room taken ahead moves the lives already kept to their new places: each is still known, and
// taken again only as a new life.
TEST_F(ArchonTest, ALifeSetKeepsItsLivesThroughTheRoomItTakesAhead) {
    std::vector<CountingWalker*> walkers;
    for (int i = 0; i < 40; ++i) walkers.push_back(Walker({static_cast<float>(i % 8) * 0.5f, 3}));
    EnemyLifeSet lives;
    for (size_t i = 0; i < 10; ++i) ASSERT_TRUE(lives.Insert(walkers[i]));
    lives.Reserve(walkers.size());
    for (size_t i = 0; i < walkers.size(); ++i) EXPECT_EQ(lives.Contains(walkers[i]), i < 10) << i;
    for (size_t i = 0; i < walkers.size(); ++i) EXPECT_EQ(lives.Insert(walkers[i]), i >= 10) << i;
    EXPECT_EQ(lives.Size(), walkers.size());
}

// A crowd's lives, many of them ended at once: each kept life stays known after the ended ones go,
// however they lay among the others, and an ended one can be taken again as a new life.
TEST_F(ArchonTest, ALifeSetKeepsEveryLiveLifeWhenTheEndedOnesGo) {
    std::vector<CountingWalker*> walkers;
    for (int i = 0; i < 300; ++i) walkers.push_back(Walker({static_cast<float>(i % 20) * 0.2f, 3}));
    EnemyLifeSet lives;
    for (CountingWalker* walker : walkers) ASSERT_TRUE(lives.Insert(walker));
    auto ends = [](size_t i) { return i % 3 == 0 || i % 7 == 2; };
    for (size_t i = 0; i < walkers.size(); ++i)
        if (ends(i)) {
            if (i % 2)
                walkers[i]->NextSpawnVersion();  // back from its pool as another enemy
            else
                walkers[i]->CurrentHealth = 0;
        }
    lives.RemoveEnded();
    size_t kept = 0;
    for (size_t i = 0; i < walkers.size(); ++i) {
        EXPECT_EQ(lives.Contains(walkers[i]), !ends(i)) << i;
        kept += !ends(i);
    }
    EXPECT_EQ(lives.Size(), kept);
    for (size_t i = 0; i < walkers.size(); ++i)
        if (ends(i) && i % 2) EXPECT_TRUE(lives.Insert(walkers[i])) << i;
    for (size_t i = 0; i < walkers.size(); ++i) EXPECT_EQ(lives.Contains(walkers[i]), !ends(i) || i % 2) << i;
    lives.Clear();
    EXPECT_TRUE(lives.Empty());
    EXPECT_FALSE(lives.Contains(walkers[1]));
    EXPECT_TRUE(lives.Insert(walkers[1]));
}

// A map of lives keeps a value with each life: a new life of an object starts from a new value, and
// the lives can be dropped by what they keep as well as when they end.
TEST_F(ArchonTest, ALifeMapKeepsAValueWithEachLife) {
    std::vector<CountingWalker*> walkers;
    for (int i = 0; i < 40; ++i) walkers.push_back(Walker({static_cast<float>(i % 20) * 0.2f, 3}));
    EnemyLifeMap<int> kept;
    for (size_t i = 0; i < walkers.size(); ++i) kept[walkers[i]] = static_cast<int>(i);
    kept[walkers[5]] += 100;
    walkers[6]->NextSpawnVersion();  // back from its pool as another enemy
    EXPECT_EQ(kept.Find(walkers[6]), nullptr);
    EXPECT_EQ(kept[walkers[6]], 0);
    kept.RemoveEndedOr([](int value) { return value % 4 == 1; });
    for (size_t i = 0; i < walkers.size(); ++i) {
        const int value = i == 5 ? 105 : i == 6 ? 0 : static_cast<int>(i);
        const int* found = kept.Find(walkers[i]);
        if (value % 4 == 1) {
            EXPECT_EQ(found, nullptr) << i;
        } else {
            ASSERT_NE(found, nullptr) << i;
            EXPECT_EQ(*found, value) << i;
        }
    }
}

TEST_F(ArchonTest, SegmentsSwingWithTheHerosAimAndAuxiliaryOnesKeepTheirOffsets) {
    ArchonController* archon = MakeArchon();
    A::LineDuration(archon) = 2;
    archon->AddAuxiliaryLaser(3);
    Walker({0, 3});
    Seconds(0.5);
    ASSERT_EQ(archon->ActiveLasers().size(), 4u);
    std::vector<float> offsets;
    for (const ActiveLaser& laser : archon->ActiveLasers())
        if (laser.laserType == LaserType::Auxiliary) offsets.push_back(laser.angleOffset);
    EXPECT_EQ(offsets, (std::vector<float>{10, -10, 20}));
    MarineController::CurrentMarineGunDirection = {1, 0};
    Frames(2);
    for (const ActiveLaser& laser : archon->ActiveLasers()) {
        const engine::Vec2 expected =
            engine::Vec2{1, 0}.Rotated(laser.angleOffset * std::numbers::pi_v<float> / 180);
        EXPECT_NEAR(laser.direction.x, expected.x, 1e-4);
        EXPECT_NEAR(laser.direction.y, expected.y, 1e-4);
    }
}

TEST_F(ArchonTest, AuxiliaryLasersDealHalfAHitAndTheWholeFactorCardRaisesIt) {
    ArchonController* archon = MakeArchon();
    A::LineDuration(archon) = 1.5f;
    archon->AddAuxiliaryLaser(1);
    // Main laser straight up, auxiliary at +10 degrees: an enemy on each.
    const engine::Vec2 start = archon->GetLaserStartPosition();
    CountingWalker* onMain = Walker(start + engine::Vec2{0, 8});
    CountingWalker* onAuxiliary =
        Walker(start + engine::Vec2{0, 8}.Rotated(10 * std::numbers::pi_v<float> / 180));
    Seconds(1.2);
    ASSERT_FALSE(onMain->hits.empty());
    ASSERT_FALSE(onAuxiliary->hits.empty());
    const float ratio = onAuxiliary->hits.back() / onMain->hits.back();
    EXPECT_TRUE(std::abs(ratio - 0.5f) < 0.15f || std::abs(ratio * 1.5f - 0.5f) < 0.15f ||
                std::abs(ratio / 1.5f - 0.5f) < 0.15f)
        << ratio;  // a critical hit on either side moves it by its factor
    archon->IncreaseAuxiliaryLaserDamage(1);
    EXPECT_FLOAT_EQ(A::AuxiliaryPercent(archon), 1);
}

// A unit switched off during its cast lets the attack go and starts its cooldown; it must be able
// to fire again afterwards.
TEST_F(ArchonTest, AnAttackAbandonedDuringTheCastReleasesTheUnit) {
    ArchonController* archon = MakeArchon();
    Walker({0, 3});
    for (int frame = 0; frame < 30 && !archon->IsLaserActive(); ++frame) Frames(1);
    ASSERT_TRUE(archon->IsLaserActive());
    Frames(2);
    archon->GetNode()->SetActive(false);
    Seconds(0.5);
    EXPECT_FALSE(archon->IsLaserActive());
    archon->GetNode()->SetActive(true);
    Seconds(archon->BaseCooldown + 0.5);
    EXPECT_TRUE(archon->IsLaserActive() || !archon->ActiveLasers().empty());
}

TEST_F(ArchonTest, NewMainLaserHitsCallUpAScissorLaserEveryFifteenAndReusedEnemiesCountAgain) {
    ArchonController* archon = MakeArchon();
    A::GiveScissorSkill(archon, 1);
    A::Hit(archon, 14, {0, 0});
    EXPECT_EQ(A::ScissorCounter(archon), 14);
    A::Hit(archon, 6, {0, 0});
    EXPECT_EQ(A::ScissorCounter(archon), 5);
    A::Hit(archon, 40, {0, 0});
    EXPECT_EQ(A::ScissorCounter(archon), 30);  // one laser a call

    // The tick counts each enemy life once: the same walker again adds nothing, the same object
    // back as a new enemy adds one.
    A::ScissorCounter(archon) = 0;
    A::LineDuration(archon) = 3;
    A::DamageInterval(archon) = 0.1f;
    CountingWalker* walker = Walker({0, 3});
    Seconds(1.5);
    EXPECT_EQ(A::ScissorCounter(archon), 1);
    walker->NextSpawnVersion();
    Seconds(0.3);
    EXPECT_EQ(A::ScissorCounter(archon), 2);
}

TEST_F(ArchonTest, AScissorLaserHitsWhatIsInsideItsBladesAtTheIntervalAndGoesBack) {
    ArchonController* archon = MakeArchon({0, -20});
    engine::Node* templateNode = PrefabLibrary::Load("Prefabs/Units/ArchonScissorLaser");
    ASSERT_NE(templateNode, nullptr);
    auto* pool = Get<ObjectPoolManager>().GetPool(templateNode->GetComponent<ScissorLaserController>());
    ASSERT_NE(pool, nullptr);
    CountingWalker* inside = Walker({0.5f, 0.5f});
    CountingWalker* outside = Walker({4, 0});
    ScissorLaserController* laser = pool->Get();
    ASSERT_NE(laser, nullptr);
    laser->Initialize({0, 0}, 1, 0.1f, 0.25f, archon);
    Seconds(1.1);
    EXPECT_GE(inside->hits.size(), 8u);
    EXPECT_LE(inside->hits.size(), 11u);
    EXPECT_TRUE(outside->hits.empty());
    EXPECT_FALSE(laser->IsActive);
    Seconds(0.3);
    EXPECT_FALSE(laser->GetNode()->ActiveSelf());
}

TEST_F(ArchonTest, CardHooksFollowTheirRulesAndBounds) {
    ArchonController* archon = MakeArchon();
    ICardEffectProcessor* processor = CardEffectProcessorFactory::GetProcessor(EUnitType::Archon);
    ASSERT_NE(processor, nullptr);
    auto apply = [&](ECardEffectType type, float value) { return Apply(archon, type, value); };
    const float interval = archon->DamageInterval();
    EXPECT_TRUE(apply(ECardEffectType::ArchonIncreaseLaserWidth, 20));
    EXPECT_FLOAT_EQ(archon->DamageInterval(), interval * 0.8f);
    EXPECT_TRUE(apply(ECardEffectType::ArchonIncreaseLaserWidth, 100));
    EXPECT_FLOAT_EQ(archon->DamageInterval(), 0.01f);
    EXPECT_TRUE(apply(ECardEffectType::ArchonAddSlowDebuff, 1));
    EXPECT_TRUE(apply(ECardEffectType::ArchonAddSlowDebuff, 1));
    EXPECT_EQ(A::DebuffCount(archon, EDebuffType::Slow), 1u);
    EXPECT_TRUE(apply(ECardEffectType::ArchonAddVulnerabilityDebuffPercent, 10));
    EXPECT_TRUE(apply(ECardEffectType::ArchonAddVulnerabilityDebuffPercent, 10));
    EXPECT_EQ(A::DebuffCount(archon, EDebuffType::Vulnerable), 2u);
    EXPECT_TRUE(apply(ECardEffectType::ArchonAddParalysisDebuff, 1));
    EXPECT_TRUE(apply(ECardEffectType::ArchonAddParalysisDebuff, 1));
    EXPECT_EQ(A::ParalysisRolls(archon), 2u);
    EXPECT_TRUE(apply(ECardEffectType::CommonDecreaseDamage, 500));
    EXPECT_FLOAT_EQ(archon->DamageMultiplier(), 0.01f);
    EXPECT_FALSE(apply(ECardEffectType::CommonIncreaseAttackSpeed, 10));
    EXPECT_FALSE(apply(ECardEffectType::DragoonIncreaseLaserDamage, 10));
    const float cooldown = archon->BaseCooldown;
    EXPECT_TRUE(apply(ECardEffectType::ArchonIncreaseCooldownAcceleration, 100));
    EXPECT_FLOAT_EQ(archon->BaseCooldown, cooldown / 2);
}

TEST_F(ArchonTest, TheRelicFlashlightTakesItsDamageFactorAsAFactor) {
    ArchonController* archon = MakeArchon();
    A::ApplyRelicRow(archon, 5, 1, 0.125f);
    EXPECT_TRUE(A::FlashlightOn(archon));
    EXPECT_FLOAT_EQ(A::FlashlightFactor(archon), 0.125f);
    A::LineDuration(archon) = 3;
    Walker({2, 2});
    Seconds(2.6);
    bool sawFan = false;
    for (const ActiveLaser& laser : archon->ActiveLasers()) sawFan |= laser.laserType == LaserType::RelicFan;
    // A fan laser lives half a second, one each second: one may or may not stand at this frame.
    Seconds(0.5);
    for (const ActiveLaser& laser : archon->ActiveLasers()) sawFan |= laser.laserType == LaserType::RelicFan;
    EXPECT_TRUE(sawFan);
}

TEST_F(ArchonTest, GeometryHelpersAnswerForEmptyAndDegenerateInput) {
    ArchonController* archon = MakeArchon();
    EXPECT_EQ(archon->CalculateOptimalLaserDirection({}), (engine::Vec2{1, 0}));
    EXPECT_TRUE(archon->IsEnemyInLaserPath({0, 5}, {0, 0}, {0, 10}));
    EXPECT_FALSE(archon->IsEnemyInLaserPath({0, 5}, {0, 0}, {0, 0.05f}));
    EXPECT_FALSE(archon->IsEnemyInLaserPath({0, -1}, {0, 0}, {0, 10}));
    EXPECT_EQ(archon->GetEnemyLaserIntersectionPoint({3, 12}, {0, 0}, {0, 10}), (engine::Vec2{0, 10}));
}

// The corridor ends where the distance is the width, to the last bit, though a walk over a crowd
// compares squared distances alone: places a few steps of a float either side of the edge of a
// slanted line fall as the root of their squared distance says.
TEST_F(ArchonTest, TheCorridorsEdgeIsWhereTheDistanceIsTheWidth) {
    ArchonController* archon = MakeArchon();
    const float width = archon->LaserWidth();
    const engine::Vec2 start{-3, 1};
    const ArchonController::LaserPath path = archon->PathOf(start, {4, 9});
    const engine::Vec2 across{-path.direction.y, path.direction.x};
    int inside = 0, outside = 0;
    for (int i = 0; i < 2000; ++i) {
        float offset = width;
        for (int step = 0; step < i % 7; ++step) offset = std::nextafter(offset, i % 2 ? 0.0f : 1.0f);
        const engine::Vec2 at = start + path.direction * (0.005f * static_cast<float>(i)) + across * offset;
        const float t = (at - start).Dot(path.direction);
        const bool byRoot =
            t >= 0 && t <= path.length && engine::Vec2::Distance(at, start + path.direction * t) <= width;
        EXPECT_EQ(path.Contains(at), byRoot) << i;
        ++(byRoot ? inside : outside);
    }
    EXPECT_GT(inside, 0);
    EXPECT_GT(outside, 0);
}

}  // namespace
}  // namespace testing
}  // namespace cb

namespace cb::testing {
namespace {

// Two sweeping lasers swing in opposite ways through 60 degrees around the aim for the laser's
// duration, then go with the laser.
TEST_F(ArchonTest, SweepingLasersSwingOppositeWaysAroundTheAimAndEndWithTheLaser) {
    ArchonController* archon = MakeArchon();
    A::LineDuration(archon) = 1;
    archon->AddSweepingLaser(2);
    Walker({0, 3});
    for (int frame = 0; frame < 30 && archon->ActiveSweepingLasers().empty(); ++frame) Frames(1);
    ASSERT_EQ(archon->ActiveSweepingLasers().size(), 2u);
    Frames(5);
    auto sideOf = [](const ActiveSweepingLaser& laser) {
        return laser.line->points[1].x - laser.line->points[0].x;
    };
    // Index 0 starts 30 degrees right of the aim (-30) and index 1 as far left.
    const float first = sideOf(archon->ActiveSweepingLasers()[0]);
    const float second = sideOf(archon->ActiveSweepingLasers()[1]);
    EXPECT_GT(first, 0);
    EXPECT_LT(second, 0);
    Seconds(0.8);
    ASSERT_EQ(archon->ActiveSweepingLasers().size(), 2u);
    EXPECT_LT(sideOf(archon->ActiveSweepingLasers()[0]), 0);  // swung through the aim
    EXPECT_GT(sideOf(archon->ActiveSweepingLasers()[1]), 0);
    Seconds(0.6);
    EXPECT_TRUE(archon->ActiveSweepingLasers().empty());
}

}  // namespace
}  // namespace cb::testing

namespace cb::testing {
namespace {

// A walker that brings another enemy into the registry when it takes its second hit, as a hit
// that splits an enemy would.
class JoiningWalker : public CountingWalker {
public:
    BaseEnemyController* joiner = nullptr;
    void TakeDamage(float damage, EUnitRaceType race, bool critical, EUnitType attacker,
                    engine::Vec2 source) override {
        CountingWalker::TakeDamage(damage, race, critical, attacker, source);
        if (hits.size() == 2 && joiner) Managers::Find<DetectionManager>()->RegisterEnemy(joiner);
    }
};

// A walker whose hit, once, takes another enemy out of the registry and starts a rupture through
// itself, as a hit that sets off another rupture would.
class RupturingWalker : public CountingWalker {
public:
    ArchonController* archon = nullptr;
    BaseEnemyController* leaver = nullptr;
    size_t atHit = 0;
    void TakeDamage(float damage, EUnitRaceType race, bool critical, EUnitType attacker,
                    engine::Vec2 source) override {
        CountingWalker::TakeDamage(damage, race, critical, attacker, source);
        if (hits.size() != atHit || !archon) return;
        Managers::Find<DetectionManager>()->UnregisterEnemy(leaver);
        archon->ApplyRuptureEffect(GetNode()->Position());
    }
};

// A walker that writes itself into a shared log at each hit, so that the order of a line's hits
// across walkers can be read.
class LoggingWalker : public CountingWalker {
public:
    std::vector<const BaseEnemyController*>* log = nullptr;
    void TakeDamage(float damage, EUnitRaceType race, bool critical, EUnitType attacker,
                    engine::Vec2 source) override {
        if (log && IsAlive()) log->push_back(this);
        CountingWalker::TakeDamage(damage, race, critical, attacker, source);
    }
};

// Every hit of the main laser starts a rupture through the enemy's foot point. An enemy whose
// collider is off is out of the laser's reach, so only a rupture can hit it: standing where a
// laser's enemy stands, it is on every line through that enemy.
class ArchonRuptureTest : public ArchonTest {
protected:
    ArchonRuptureTest() {
        rows_.push_back({"EffectManager", 230, "Gameplay", true, true, BindManager<EffectManager>()});
        Managers::Instance()->CreateManager<EffectManager>(230, true);
        Seconds(0.3);
    }
    ArchonController* MakeRupturingArchon() {
        ArchonController* archon = MakeArchon();
        A::LineDuration(archon) = 3;
        A::DamageInterval(archon) = 0.1f;
        archon->SetRuptureEffectChance(1);
        return archon;
    }
    CountingWalker* OutOfTheLaser(engine::Vec2 at) {
        CountingWalker* walker = Walker(at);
        walker->GetNode()->GetComponent<engine::Collider>()->SetEnabled(false);
        return walker;
    }
};

// The places a tick's ruptures read are that tick's: an enemy that stepped onto a rupture's line
// since the last tick is hit.
TEST_F(ArchonRuptureTest, ATicksRupturesSeeWhereTheEnemiesStandInThatTick) {
    ArchonController* archon = MakeRupturingArchon();
    // First in the registry, farther than any line through (0, 3) reaches.
    CountingWalker* stepper = OutOfTheLaser({5, 3});
    CountingWalker* onTheLaser = Walker({0, 3});
    ASSERT_TRUE(RunUntil([&] { return onTheLaser->hits.size() >= 4; }, 2));
    EXPECT_TRUE(stepper->hits.empty());
    stepper->GetNode()->SetPosition({0, 3});
    Seconds(0.35);
    ASSERT_FALSE(stepper->hits.empty());
    EXPECT_FLOAT_EQ(stepper->hits.front(), archon->BaseDamage);
}

// A line through a crowd hits each of its enemies on the line once, in the registry's order, however
// many more stand on it than the walk looks ahead, and none of those off it between them.
TEST_F(ArchonRuptureTest, ALineHitsEachEnemyOnItOnceInTheRegistrysOrder) {
    ArchonController* archon = MakeArchon();
    const engine::Vec2 crossing{3, 3}, farOff{12, 3};
    std::vector<const BaseEnemyController*> log, onTheLine;
    for (int i = 0; i < 21; ++i)
        for (engine::Vec2 at : {crossing, farOff, farOff}) {
            auto* walker = SpawnCountingWalker<LoggingWalker>(at, 1e9f, true);
            walker->GetNode()->GetComponent<engine::Collider>()->SetEnabled(false);
            walker->log = &log;
            if (at == crossing) onTheLine.push_back(walker);
        }
    archon->ApplyRuptureEffect(crossing);
    ASSERT_TRUE(RunUntil([&] { return !log.empty(); }, 2));
    Frames(2);
    EXPECT_EQ(log, onTheLine);
}

// A hit on the line that kills one enemy further along it and destroys two more at once, one of
// them already asked for ahead and one not yet: the walk passes over all three and hits the rest
// in order, never reading an enemy that has gone.
class KillingWalker : public LoggingWalker {
public:
    BaseEnemyController* killed = nullptr;
    std::vector<BaseEnemyController*> destroyed;
    void TakeDamage(float damage, EUnitRaceType race, bool critical, EUnitType attacker,
                    engine::Vec2 source) override {
        LoggingWalker::TakeDamage(damage, race, critical, attacker, source);
        if (killed) killed->TakeDamage(1e12f, race, false, attacker, source);
        for (BaseEnemyController* enemy : destroyed) enemy->GetNode()->DestroyImmediate();
        killed = nullptr;
        destroyed.clear();
    }
};

TEST_F(ArchonRuptureTest, ALineGoesOnPastEnemiesThatItsHitsKillOrDestroy) {
    ArchonController* archon = MakeArchon();
    const engine::Vec2 crossing{3, 3};
    std::vector<const BaseEnemyController*> log, expected;
    std::vector<LoggingWalker*> walkers;
    for (int i = 0; i < 24; ++i) {
        LoggingWalker* walker = i == 2 ? SpawnCountingWalker<KillingWalker>(crossing, 1e9f, true)
                                       : SpawnCountingWalker<LoggingWalker>(crossing, 1e9f, true);
        walker->GetNode()->GetComponent<engine::Collider>()->SetEnabled(false);
        walker->log = &log;
        walkers.push_back(walker);
    }
    // The walk asks for the enemy eight places on: the ninth is asked for before the third's hit,
    // the thirteenth after it.
    auto* killer = static_cast<KillingWalker*>(walkers[2]);
    killer->killed = walkers[10];
    killer->destroyed = {walkers[9], walkers[12]};
    for (size_t i = 0; i < walkers.size(); ++i)
        if (i != 9 && i != 10 && i != 12) expected.push_back(walkers[i]);
    archon->ApplyRuptureEffect(crossing);
    ASSERT_TRUE(RunUntil([&] { return !log.empty(); }, 2));
    Frames(2);
    // The killed walker's own killing hit is in the log, between its killer's and the next.
    expected.insert(expected.begin() + 3, walkers[10]);
    EXPECT_EQ(log, expected);
}

// An enemy that joins the registry during a tick is on the lines of the ruptures that come after
// it in the same tick, though an earlier rupture of the tick has taken the crowd.
TEST_F(ArchonRuptureTest, AnEnemyThatJoinsDuringATickIsHitByItsLaterRuptures) {
    MakeRupturingArchon();
    auto* first = SpawnCountingWalker<JoiningWalker>({0, 0}, 1e9f, true);
    CountingWalker* second = Walker({0, 3});
    CountingWalker* joiner = OutOfTheLaser({0, 3});
    Get<DetectionManager>().UnregisterEnemy(joiner);
    first->joiner = joiner;
    // Its laser hit, then its own rupture's: the second of those brings the joiner in, and the
    // rupture of the second walker's laser hit, later in that tick, passes where it stands.
    ASSERT_TRUE(RunUntil([&] { return first->hits.size() >= 2; }, 2));
    EXPECT_FALSE(second->hits.empty());
    EXPECT_FALSE(joiner->hits.empty());
}

// A rupture started by a hit of another's walk, after the registry changed, walks a crowd of its
// own: the walk under way goes on over the crowd it began with.
TEST_F(ArchonRuptureTest, ARuptureStartedInsideAnotherLeavesThatOneItsCrowd) {
    ArchonController* archon = MakeRupturingArchon();
    auto* starter = SpawnCountingWalker<RupturingWalker>({0, 3}, 1e9f, true);
    CountingWalker* leaver = OutOfTheLaser({0, 3});
    CountingWalker* stayer = OutOfTheLaser({0, 3});
    // Its hits take turns, the laser's and its rupture's; a few ticks in, the effect plays at once.
    starter->archon = archon;
    starter->leaver = leaver;
    starter->atHit = 8;
    ASSERT_TRUE(RunUntil([&] { return starter->hits.size() >= 8; }, 3));
    // The outer walk hit both after the starter; the inner one, without the leaver, the stayer.
    EXPECT_EQ(starter->hits.size(), 9u);
    EXPECT_EQ(stayer->hits.size(), leaver->hits.size() + 1);
}

}  // namespace
}  // namespace cb::testing
