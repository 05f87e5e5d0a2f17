// The Turret on its real template: the fan of launch angles, the fire timing and its reductions,
// the upgrade radius that keeps the row's value, the card hooks through the processor, missiles
// that home, switch targets and explode once, small missiles that only hit, burning ground, the
// relic's delayed blast when the unit has fallen, the skin skill's count of enemies struck, whom a
// path and the burning ground strike in a crowd, and a blast's ignite chips.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/units/effects/card_effect_processor.h"
#include "battle/units/turret/burn_area_controller.h"
#include "battle/units/turret/missile_controller.h"
#include "battle/units/turret/turret_controller.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_atlas.h"
#include "meta/chips/chip.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/chips/chip_manager.h"
#include "meta/skins/skin_manager.h"
#include "meta/upgrades/unit_upgrade_manager.h"
#include "support/shot_frames.h"
#include "units_fixture.h"

namespace cb::testing {
namespace {

// An enemy that only counts what reaches it.
class TargetEnemy : public BaseEnemyController {
public:
    int hits = 0;
    float taken = 0;
    void TakeDamage(float damage, EUnitRaceType, bool, EUnitType, engine::Vec2) override {
        ++hits;
        taken += damage;
        CurrentHealth -= damage;
    }
};

class TurretTest : public UnitsTest {
protected:
    TurretTest() {
        rows_.push_back({"UnitUpgradeManager", 150, "System", true, true, BindManager<UnitUpgradeManager>()});
        Managers::Instance()->CreateManager<UnitUpgradeManager>(150, true);
        // Loads the unit rows; the hero's own placement waits for an effect service it never gets.
        Get<UnitSpawnManager>().InitializeAsync().Forget();
        Frames(2);
    }

    TurretController* Place(int32_t slot = 0) {
        engine::Task<engine::Ref<UnitController>> task =
            Get<UnitSpawnManager>().SpawnUnitAsync(EUnitType::Turret, slot);
        Frames(3);
        EXPECT_TRUE(task.IsDone());
        return task.IsDone() ? dynamic_cast<TurretController*>(task.Result().Get()) : nullptr;
    }
    template <class Kind = TargetEnemy>
    Kind* Enemy(engine::Vec2 at, float health = 1000) {
        engine::Node* node = engine::Node::Create("Enemy");
        node->SetPosition(at);
        node->AddComponent<engine::CircleCollider>()->SetRadius(0.3f);
        auto* enemy = node->AddComponent<Kind>();
        enemy->CurrentHealth = enemy->FinalMaxHealth = health;
        enemy->IsInitialized = true;
        Get<DetectionManager>().RegisterEnemy(enemy);
        return enemy;
    }
    MissileController* Fire(TurretController* turret, MissileController::EKind kind,
                            BaseEnemyController* target, float angle = 90) {
        MissileController* source = kind == MissileController::EKind::Small
                                        ? turret->ActiveSmallMissileTemplate()
                                        : turret->ActiveMissileTemplate();
        MissileController* missile = Get<ObjectPoolManager>().GetPool(source)->Get();
        missile->GetNode()->SetPosition(turret->GetNode()->Position());
        missile->SetUpAs(kind, turret, target, angle);
        missile->Launch();
        return missile;
    }
    static CardEffectData Card(ECardEffectType type, float value) {
        CardEffectData card;
        card.effectType = type;
        card.effectValue = value;
        card.targetUnitType = EUnitType::Turret;
        return card;
    }
};

TEST_F(TurretTest, TheFanOfLaunchOffsetsFollowsTheMissileCount) {
    const std::vector<std::vector<float>> expected = {{140},
                                                      {150, 30},
                                                      {140, 60, 20},
                                                      {120, 160, 60, 20},
                                                      {120, 160, 60, 40, 20},
                                                      {120, 140, 160, 60, 40, 20}};
    std::vector<float> offsets;  // one list for every count, as a volley's borrowed one is
    for (size_t n = 1; n <= expected.size(); ++n) {
        TurretController::LaunchAngleOffsets(static_cast<int32_t>(n), offsets);
        ASSERT_EQ(offsets.size(), n);
        for (size_t i = 0; i < n; ++i) EXPECT_NEAR(offsets[i], expected[n - 1][i], 1e-4f) << n << " " << i;
    }
    TurretController::LaunchAngleOffsets(0, offsets);
    EXPECT_TRUE(offsets.empty());
}

TEST_F(TurretTest, ItTakesItsRowAndKeepsTheRowRadiusWhenTheUpgradeRowLacksIt) {
    BaseUpgradeDataSO level1;
    level1.unitType = EUnitType::Turret;
    level1.level = 1;
    level1.parametersJson = R"({"parameters":[{"name":"damage","value":"0.1"}]})";
    Get<UnitUpgradeManager>().SetUpgradeRows({level1});
    TurretController* turret = Place();
    ASSERT_NE(turret, nullptr);
    ASSERT_NE(turret->TurretData(), nullptr);
    EXPECT_EQ(turret->UnitRace(), EUnitRaceType::Machine);
    EXPECT_FLOAT_EQ(turret->ExplosionRadius(), turret->TurretData()->explosionRadius);
    EXPECT_EQ(turret->MissileCount(), turret->TurretData()->maxMissileCount);
    EXPECT_FLOAT_EQ(turret->BaseCooldown, turret->TurretData()->cooldown);

    BaseUpgradeDataSO wide = level1;
    wide.parametersJson = R"({"parameters":[{"name":"explosionRadius","value":"1.75"}]})";
    Get<UnitUpgradeManager>().SetUpgradeRows({wide});
    TurretController* second = Place(1);
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(second->ExplosionRadius(), 1.75f);
}

TEST_F(TurretTest, AVolleyFiresTheFanAndReductionsMoveOnlyTheTurretsOwnClock) {
    TurretController* turret = Place();
    ASSERT_NE(turret, nullptr);
    TargetEnemy* enemy = Enemy({0, 0});
    // The first volley follows a full cooldown after placement.
    Seconds(turret->BaseCooldown + 0.1);
    const float firstFire = turret->NextFireTime();
    EXPECT_GT(firstFire, 0);
    // While waiting, a reduction moves the next volley earlier; a second one adds up.
    turret->ReduceCooldown(0.5f);
    turret->ReduceCooldown(0.25f);
    EXPECT_NEAR(turret->NextFireTime(), firstFire - 0.75f, 1e-4f);
    EXPECT_FALSE(turret->CanAttack());
    // Once ready, a reduction waits for the next volley and replaces the one before.
    Seconds(turret->NextFireTime() - engine::Time::GameTime() + 0.05);
    EXPECT_TRUE(turret->CanAttack());
    EXPECT_GT(enemy->hits, 0);
}

TEST_F(TurretTest, CardsReachTheirHooksWithTheirBoundsAndTheUnusedCommonsAreRefused) {
    TurretController* turret = Place();
    ASSERT_NE(turret, nullptr);
    ICardEffectProcessor* processor = CardEffectProcessorFactory::GetProcessor(EUnitType::Turret);
    ASSERT_NE(processor, nullptr);
    const float cooldown = turret->BaseCooldown;
    EXPECT_TRUE(processor->ProcessCardEffect(Card(ECardEffectType::CommonDecreaseCooltime, 10), turret));
    EXPECT_NEAR(turret->BaseCooldown, cooldown - 0.1f, 1e-5f);
    EXPECT_TRUE(processor->ProcessCardEffect(Card(ECardEffectType::CommonDecreaseCooltime, 10000), turret));
    EXPECT_FLOAT_EQ(turret->BaseCooldown, 0.1f);
    EXPECT_TRUE(
        processor->ProcessCardEffect(Card(ECardEffectType::TurretIncreaseMissileCount, 1.9f), turret));
    EXPECT_EQ(turret->MissileCount(), turret->TurretData()->maxMissileCount + 1);
    EXPECT_TRUE(processor->ProcessCardEffect(Card(ECardEffectType::TurretDecreaseMissileCount, 5), turret));
    EXPECT_EQ(turret->MissileCount(), 1);
    EXPECT_TRUE(processor->ProcessCardEffect(Card(ECardEffectType::TurretAddSmallMissile, 2), turret));
    EXPECT_EQ(turret->SmallMissileCount(), 2);
    turret->ModifySmallMissileCount(-5);
    EXPECT_EQ(turret->SmallMissileCount(), 0);
    EXPECT_TRUE(processor->ProcessCardEffect(Card(ECardEffectType::TurretAddBurnAfterExplosion, 0), turret));
    EXPECT_TRUE(turret->HasBurnAfterExplosion());
    EXPECT_FLOAT_EQ(turret->BurnDuration(), 3);
    // The damage percentage card replaces, it does not add.
    processor->ProcessCardEffect(Card(ECardEffectType::TurretModifyDamagePercentage, 20), turret);
    processor->ProcessCardEffect(Card(ECardEffectType::TurretModifyDamagePercentage, 30), turret);
    EXPECT_FLOAT_EQ(turret->DamagePercentageModifier(), 1.3f);
    for (ECardEffectType refused :
         {ECardEffectType::CommonIncreaseAttackSpeed, ECardEffectType::CommonAddKnockback,
          ECardEffectType::CommonIncreaseKnockback})
        EXPECT_FALSE(processor->ProcessCardEffect(Card(refused, 10), turret)) << engine::EnumName(refused);
    // Ultra energy doubles the blast range once, only at the unlock level.
    const float range = turret->ExplosionRangeMultiplier();
    turret->ActivateUltraEnergyMode();
    EXPECT_FLOAT_EQ(turret->ExplosionRangeMultiplier(), range);
}

TEST_F(TurretTest, AMissileSwitchesToTheNearestLivingEnemyWhenItsTargetDies) {
    TurretController* turret = Place();
    ASSERT_NE(turret, nullptr);
    turret->ModifyCooldown(100);  // its own volleys stay out of the way
    TargetEnemy* first = Enemy({-3, 2});
    TargetEnemy* near = Enemy({1, 1});
    Enemy({3, 6});
    MissileController* missile = Fire(turret, MissileController::EKind::Main, first);
    Frames(2);
    first->CurrentHealth = 0;
    Frames(1);
    EXPECT_EQ(missile->Target(), near);
    // It homes on the new target and explodes on it: one direct hit and one blast, counted once.
    Seconds(4);
    EXPECT_EQ(missile->CurrentState(), EMissileState::Idle);
    EXPECT_GE(near->hits, 2);
}

TEST_F(TurretTest, ASmallMissileThatMayNotExplodeHitsOneEnemyAndNothingElse) {
    TurretController* turret = Place();
    ASSERT_NE(turret, nullptr);
    TargetEnemy* target = Enemy({0, -3});
    TargetEnemy* beside = Enemy({0.6f, -3});
    MissileController* missile = Fire(turret, MissileController::EKind::Small, target);
    EXPECT_TRUE(missile->IsSmallMissile);
    EXPECT_FLOAT_EQ(missile->SmallMissileExplosionChance, 0);
    missile->GetNode()->SetPosition({0, -3});
    missile->Explode();
    EXPECT_EQ(target->hits + beside->hits, 1);
}

TEST_F(TurretTest, BurningGroundTicksOncePerSecondOnTheRadiusWithoutTheRangeMultiplier) {
    TurretController* turret = Place();
    ASSERT_NE(turret, nullptr);
    turret->EnableBurnAfterExplosion(2.5f);
    turret->ModifyExplosionRadius(1);  // the blast reaches twice as far; the burn does not
    TargetEnemy* inside = Enemy({0, 2});
    TargetEnemy* outside = Enemy({0, 2 + turret->ExplosionRadius() + 0.5f});
    turret->CreateBurnArea({0, 2});
    Seconds(0.9);
    EXPECT_EQ(inside->hits, 0);
    Seconds(2);
    EXPECT_EQ(inside->hits, 2);
    EXPECT_EQ(outside->hits, 0);
}

// A blast measures to the nearest point of each enemy's collider, or to the enemy itself once its
// collider is gone.
TEST_F(TurretTest, ABlastReachesAnEnemyByItsColliderAndOneWithoutByItsPlace) {
    TurretController* turret = Place();
    ASSERT_NE(turret, nullptr);
    const float reach = turret->ExplosionRadius() + 0.2f;  // within the collider's 0.3 of its edge
    TargetEnemy* edge = Enemy({reach, 2}, 1e6f);
    TargetEnemy* bare = Enemy({-reach, 2}, 1e6f);
    bare->GetNode()->GetComponent<engine::Collider>()->DestroyImmediate();
    MissileController* missile = Fire(turret, MissileController::EKind::Main, edge);
    missile->GetNode()->SetPosition({0, 2});
    missile->Explode();
    EXPECT_EQ(edge->hits, 1);
    EXPECT_EQ(bare->hits, 0);
}

// Whether a blast reaches an enemy is the distance to the nearest point of its collider, whatever
// the collider's place on its node, its turn or its size: enemies a hair inside and outside the
// reach and well inside it, measured by that point, with colliders whose boxes stand elsewhere
// than their nodes, reach past the blast or fit in a hair's breadth.
TEST_F(TurretTest, ABlastReachesExactlyTheEnemiesWhoseNearestPointIsWithinItsRadius) {
    TurretController* turret = Place();
    ASSERT_NE(turret, nullptr);
    const engine::Vec2 center{0, 2};
    const float reach = turret->ExplosionRadius();
    struct Case {
        float angle;  // of the enemy's place around the blast, in radians
        float past;   // how far its collider's nearest point lies beyond the reach
        enum { Circle, OffsetCircle, LargeCircle, TinyCircle, TurnedBox } kind;
    };
    const Case cases[] = {
        {0.0f, -1e-4f, Case::Circle},       {0.5f, 1e-4f, Case::Circle},
        {1.0f, -1e-4f, Case::OffsetCircle}, {1.5f, 2e-3f, Case::OffsetCircle},
        {2.0f, -1e-3f, Case::LargeCircle},  {2.5f, 0.02f, Case::LargeCircle},
        {3.0f, -1e-4f, Case::TurnedBox},    {3.5f, 5e-3f, Case::TurnedBox},
        {4.0f, 0.3f, Case::OffsetCircle},   {4.5f, -0.05f, Case::TurnedBox},
        {5.0f, 2e-3f, Case::TinyCircle},    {5.5f, -2e-3f, Case::TinyCircle},
        {6.0f, -0.9f, Case::Circle},        {0.8f, -0.9f, Case::TurnedBox},
    };
    std::vector<std::pair<TargetEnemy*, bool>> enemies;
    for (const Case& c : cases) {
        const engine::Vec2 out{std::cos(c.angle), std::sin(c.angle)};
        TargetEnemy* enemy = Enemy(center + out * 6, 1e6f);
        auto* circle = enemy->GetNode()->GetComponent<engine::CircleCollider>();
        engine::Collider* collider = circle;
        if (c.kind == Case::OffsetCircle) circle->SetOffset(out * -0.8f);  // the body nearer than the node
        if (c.kind == Case::LargeCircle) circle->SetRadius(2.5f);
        if (c.kind == Case::TinyCircle) circle->SetRadius(1e-3f);
        if (c.kind == Case::TurnedBox) {
            circle->DestroyImmediate();
            enemy->GetNode()->SetRotation(0.6f);
            auto* box = enemy->GetNode()->AddComponent<engine::BoxCollider>();
            box->SetSize({0.9f, 0.4f});
            collider = box;
        }
        // Moved along its direction until its nearest point lies `past` beyond the reach (a box's
        // nearest face is not square to that direction, so the steps close in on it).
        for (int step = 0; step < 20; ++step) {
            engine::Physics::SyncTransforms();
            const float gap = engine::Vec2::Distance(collider->ClosestPoint(center), center);
            enemy->GetNode()->SetPosition(enemy->GetNode()->Position() + out * (reach + c.past - gap));
        }
        engine::Physics::SyncTransforms();
        const bool within = engine::Vec2::Distance(collider->ClosestPoint(center), center) <= reach;
        EXPECT_EQ(within, c.past < 0);
        enemies.emplace_back(enemy, within);
    }
    TargetEnemy* target = Enemy({0, 6.5f}, 1e6f);
    MissileController* missile = Fire(turret, MissileController::EKind::Main, target);
    missile->GetNode()->SetPosition(center);
    missile->Explode();
    for (size_t i = 0; i < enemies.size(); ++i)
        EXPECT_EQ(enemies[i].first->hits, enemies[i].second ? 1 : 0) << "case " << i;
}

// The cards of the Shown-by line: a blast sheds small missiles at the enemies within reach and
// leaves burning ground; a blast with no enemy within reach sheds none.
TEST_F(TurretTest, WithItsCardsABlastShedsSmallMissilesAndLeavesBurningGround) {
    TurretController* turret = Place();
    ASSERT_NE(turret, nullptr);
    turret->ModifyCooldown(100);
    turret->ModifySmallMissileCount(3);
    turret->EnableBurnAfterExplosion(3);
    TargetEnemy* target = Enemy({0, 1}, 1e6f);
    TargetEnemy* beside = Enemy({1.5f, 1.5f}, 1e6f);
    auto& pools = Get<ObjectPoolManager>();
    // Counted in pooled objects out: the missile goes back, three small ones and a burn area come.
    MissileController* missile = Fire(turret, MissileController::EKind::Main, target);
    const size_t before = pools.ActiveCount();
    missile->GetNode()->SetPosition({0, 1});
    missile->Explode();
    EXPECT_EQ(pools.ActiveCount(), before - 1 + 3 + 1);
    Seconds(3);
    EXPECT_GT(beside->hits + target->hits, 3);
    // Far from every enemy only the burn area comes.
    MissileController* lone = Fire(turret, MissileController::EKind::Main, target);
    const size_t loneBefore = pools.ActiveCount();
    lone->GetNode()->SetPosition({-5, 6});
    lone->Explode();
    EXPECT_EQ(pools.ActiveCount(), loneBefore - 1 + 1);
}

// A missile's path strikes each enemy it reaches once a flight, and again only in a new life; the
// burning ground strikes each enemy once a tick, however many of its colliders lie inside. Each
// remembers a crowd across frames in which every one stays in reach (the path's query grows to
// hold them all within the first frames).
TEST_F(TurretTest, APathAndTheBurningGroundStrikeEachEnemyOnceInEachLifeAndTick) {
    constexpr int kCrowd = 48;
    constexpr float kCrowdRadius = 0.3f;
    TurretController* turret = Place();
    ASSERT_NE(turret, nullptr);
    auto crowd = [&](engine::Vec2 centre) {
        std::vector<TargetEnemy*> enemies;
        for (int i = 0; i < kCrowd; ++i) {
            const float turn = 6.2831853f * static_cast<float>(i) / kCrowd;
            const float out = kCrowdRadius * static_cast<float>(i % 4) / 3;
            TargetEnemy* enemy = Enemy(centre + engine::Vec2{std::cos(turn), std::sin(turn)} * out, 1e9f);
            engine::Node* second = engine::Node::Create("SecondCollider");
            second->SetParent(enemy->GetNode(), false);
            second->AddComponent<engine::CircleCollider>()->SetRadius(0.2f);
            enemies.push_back(enemy);
        }
        return enemies;
    };
    auto hitsOf = [](const std::vector<TargetEnemy*>& enemies) {
        std::vector<int> hits;
        for (const TargetEnemy* enemy : enemies) hits.push_back(enemy->hits);
        return hits;
    };

    TargetEnemy* far = Enemy({0, 9}, 1e9f);
    const std::vector<TargetEnemy*> onPath = crowd({0, 2});
    MissileController* missile = Fire(turret, MissileController::EKind::Main, far);
    missile->HasDamageOnPath = true;
    missile->GetNode()->SetPosition({0, 2});
    Frames(4);
    EXPECT_EQ(hitsOf(onPath), std::vector<int>(kCrowd, 1));
    onPath[7]->NextSpawnVersion();  // back from its pool as another enemy
    Frames(1);
    std::vector<int> again(kCrowd, 1);
    again[7] = 2;
    EXPECT_EQ(hitsOf(onPath), again);
    missile->ReturnToPool();

    const std::vector<TargetEnemy*> burning = crowd({4, 2});
    turret->EnableBurnAfterExplosion(3);
    turret->CreateBurnArea({4, 2});
    Seconds(1.5);
    EXPECT_EQ(hitsOf(burning), std::vector<int>(kCrowd, 1));
    Seconds(1);
    EXPECT_EQ(hitsOf(burning), std::vector<int>(kCrowd, 2));
}

// A path's query takes at most 256 colliders, the first in the physics' order: in a crowd of more
// the others wait for a frame where fewer stand in reach, however many enemies they belong to.
TEST_F(TurretTest, APathStrikesOnlyTheEnemiesOfTheFirst256CollidersInReach) {
    constexpr int kCrowd = 300;
    TurretController* turret = Place();
    ASSERT_NE(turret, nullptr);
    const engine::Vec2 at{0, 2};
    MissileController* missile = Fire(turret, MissileController::EKind::Main, Enemy({0, 9}, 1e9f));
    missile->HasDamageOnPath = true;
    missile->GetNode()->SetPosition(at);
    std::vector<TargetEnemy*> crowd;
    for (int i = 0; i < kCrowd; ++i) {
        const float turn = 0.61803f * static_cast<float>(i);
        crowd.push_back(Enemy(at + engine::Vec2{std::cos(turn), std::sin(turn)} * 0.4f, 1e9f));
    }
    engine::Physics::SyncTransforms();
    std::vector<engine::ColliderId> inReach;
    engine::Physics::World().OverlapCircle(at, 0.8f, {}, inReach);
    ASSERT_GT(inReach.size(), 256u);
    std::vector<const BaseEnemyController*> first;
    for (size_t i = 0; i < 256; ++i) first.push_back(EnemyBodyOf(inReach[i]));
    Frames(1);
    int struck = 0;
    for (const TargetEnemy* enemy : crowd) {
        const bool amongFirst = std::find(first.begin(), first.end(), enemy) != first.end();
        EXPECT_EQ(enemy->hits, amongFirst ? 1 : 0);
        struck += enemy->hits;
    }
    EXPECT_LT(struck, kCrowd);
}

// An enemy whose hit changes the worn chips, as nothing in the game does inside a blast.
class ChipChangingEnemy : public TargetEnemy {
public:
    std::function<void()> onHit;
    void TakeDamage(float damage, EUnitRaceType race, bool critical, EUnitType unit,
                    engine::Vec2 at) override {
        TargetEnemy::TakeDamage(damage, race, critical, unit, at);
        if (auto hit = std::exchange(onHit, nullptr)) hit();
    }
};

class TurretChipsTest : public TurretTest {
protected:
    TurretChipsTest() {
        rows_.push_back({"ChipEffectManager", 333, "System", true, true, BindManager<ChipEffectManager>()});
        Managers::Instance()->CreateManager<ChipEffectManager>(333, true);
        inventory_ = engine::Node::Create("Chips")->AddComponent<ChipManager>();
        Get<ChipEffectManager>().SetChipManager(inventory_);
    }
    ~TurretChipsTest() override { Get<ChipEffectManager>().SetChipManager(nullptr); }

    // One more Turret chip, in a slot of its own.
    void Wear(EChipEffectType type, float value, float subValue = 0) {
        const auto slot = static_cast<EquipmentType>(worn_++);
        auto chip =
            std::make_shared<Chip>(worn_, EChipRarityType::Common, slot,
                                   std::vector<EUnitType>{EUnitType::Turret}, type, value, subValue, "");
        ASSERT_EQ(inventory_->EquipChip(chip, 0), ChipEquipResult::Success);
        Get<ChipEffectManager>().RefreshAllEffects();
    }
    static bool Burns(const BaseEnemyController* enemy, EDebuffType type) {
        return enemy->Debuffs() && enemy->Debuffs()->HasDebuff(type);
    }

    ChipManager* inventory_ = nullptr;
    int32_t worn_ = 0;
};

// A blast's ignite chips reach every enemy it strikes as the chips stand at that enemy: the ignite
// chip lengthens each ignite by its fifth, and once a max-health burn chip is worn (here by an
// enemy's hit, inside the blast) the burn takes the ignite's place from the next ignite on.
TEST_F(TurretChipsTest, ABlastsIgnitesFollowTheChipsAsTheyStandAtEachEnemy) {
    DebuffController::SetRowsForTesting({{.debuffType = EDebuffType::Ignite, .duration = 3, .maxCount = 1}});
    TurretController* turret = Place();
    ASSERT_NE(turret, nullptr);
    Wear(EChipEffectType::TurretIgniteDuration, 10);
    TargetEnemy* first = Enemy({-0.3f, 2}, 1e6f);
    auto* changer = Enemy<ChipChangingEnemy>({0, 2}, 1e6f);
    TargetEnemy* last = Enemy({0.3f, 2}, 1e6f);
    changer->onHit = [&] { Wear(EChipEffectType::TurretMaxHealthBurn, 4, 1); };

    MissileController* missile = Fire(turret, MissileController::EKind::Main, first);
    missile->GetNode()->SetPosition({0, 2});
    missile->Explode();
    ASSERT_EQ(first->hits + changer->hits + last->hits, 4);  // the target directly as well
    const DebuffController::DebuffInstance* ignite =
        first->Debuffs()->ActiveDebuffs().Find(EDebuffType::Ignite);
    ASSERT_NE(ignite, nullptr);
    EXPECT_FLOAT_EQ(ignite->remainingTime, 3 * 10 / 5.0f);
    EXPECT_FALSE(Burns(first, EDebuffType::MaxHealthBurn));
    for (const BaseEnemyController* burnt :
         {static_cast<BaseEnemyController*>(changer), static_cast<BaseEnemyController*>(last)}) {
        EXPECT_TRUE(Burns(burnt, EDebuffType::MaxHealthBurn));
        EXPECT_FALSE(Burns(burnt, EDebuffType::Ignite));
    }
}

// The skin skill counts the enemies each main blast strikes, the target once though it is hit
// directly and by the blast, and sends its salvo once the count reaches the skill's number.
TEST_F(TurretTest, TheSkinSkillCountsEachEnemyABlastStrikesOnce) {
    auto* skins = Managers::Instance()->CreateManager<SkinManager>(151, false);
    skins->SetTables({{.id = 91,
                       .heroSkinId = "hero_turret",
                       .targetUnit = EUnitType::Turret,
                       .skinSkillCategoryType = ESkinSkillCategoryType::SpecialAttackOnHit,
                       .skillValue = 2}},
                     {});
    SkinsSaveDataType saved;
    saved.unlockedSkins = {{91, 1, 0}};
    saved.equippedSkills = {{91, 1, 0, 0}};
    skins->ApplySaveRecord(saved);
    TurretController* turret = Place();
    ASSERT_NE(turret, nullptr);
    turret->_specialAttackHitRequired = 5;
    const float reach = turret->ExplosionRadius() * 0.5f;
    TargetEnemy* target = Enemy({0, 1}, 1e6f);
    TargetEnemy* left = Enemy({-reach, 1}, 1e6f);
    TargetEnemy* right = Enemy({reach, 1}, 1e6f);
    TargetEnemy* far = Enemy({0, 1 + 3 * turret->ExplosionRadius()}, 1e6f);

    auto blast = [&] {
        MissileController* missile = Fire(turret, MissileController::EKind::Main, target);
        missile->GetNode()->SetPosition({0, 1});
        missile->Explode();
    };
    blast();
    EXPECT_EQ(target->hits, 2);  // directly, then by the blast
    EXPECT_EQ(left->hits + right->hits, 2);
    EXPECT_EQ(far->hits, 0);
    EXPECT_EQ(turret->MainMissileHitCounter(), 3);
    // Three more reach the skill's five: the count starts again and the salvo flies.
    auto& pools = Get<ObjectPoolManager>();
    const size_t before = pools.ActiveCount();
    blast();
    EXPECT_EQ(turret->MainMissileHitCounter(), 0);
    EXPECT_GT(pools.ActiveCount(), before);
}

using TurretPicturesTest = DrawnThroughACamera<TurretTest>;

// The burning ground's card makes its pictures ahead, at the blast's radius: the first ground
// burning draws them without making them.
TEST_F(TurretPicturesTest, TheFirstBurningGroundDrawsThePicturesItsCardMadeAhead) {
    TurretController* turret = Place();
    ASSERT_NE(turret, nullptr);
    engine::SpriteAtlas& atlas = shots_.graphics->Atlas();
    auto madeWhole = [&] {
        for (int frame = 0; frame < 400 && atlas.PendingCount() > 0; ++frame) Frames(1);
        ASSERT_EQ(atlas.PendingCount(), 0u);
    };
    madeWhole();  // the Turret's own pictures
    turret->EnableBurnAfterExplosion(3);
    madeWhole();
    const uint64_t made = atlas.RasterCount();
    turret->CreateBurnArea({0, 2});
    Seconds(1);
    EXPECT_EQ(atlas.RasterCount(), made) << "the burning ground's picture was made at its draw";
}

}  // namespace
}  // namespace cb::testing
