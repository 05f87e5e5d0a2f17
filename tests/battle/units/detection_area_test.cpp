// The deflector's projectile-detection area is a larger circle than its hit circle, on a child of the
// enemy's node: a shot, burning ground or a laser that reaches only the area has not reached the
// enemy, one that reaches the hit circle has.
#include <fmt/format.h>

#include <string>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/first_bunker_fixture.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/units/airman/airman_controller.h"
#include "battle/units/airman/whirlpool_effect.h"
#include "battle/units/archon/archon_controller.h"
#include "battle/units/marauder/explosive_projectile_controller.h"
#include "battle/units/marine/marine_controller.h"
#include "battle/units/marine/marine_projectile_controller.h"
#include "battle/units/turret/burn_area_controller.h"
#include "battle/units/unit_controller.h"
#include "battle/units/unit_data_so.h"
#include "battle/units/unit_row.h"
#include "engine/physics/circle_collider.h"
#include "unit_field_fixture.h"

namespace cb::testing {
namespace {

class DetectionAreaTest : public UnitFieldTest {
protected:
    // The deflector from its real template, standing at the origin, its area open (it walks far
    // from any bunker and its cooldown has not started).
    BaseEnemyController* Deflector() {
        auto row = std::make_shared<EnemyDataSO>();
        row->enemyID = 1609;
        row->maxHealth = 1000;
        row->moveSpeed = 0;
        row->skillType = EEnemySkillType::ProjectileDestruction;
        row->enemyArg1 = 1.5f;
        engine::Node* node = PrefabLibrary::Instantiate("Prefabs/Enemies/1609", 0, 0);
        EXPECT_NE(node, nullptr);
        auto* enemy = node->GetComponent<BaseEnemyController>();
        enemy->InitializeAsync(row->enemyID, row).Forget();
        Get<DetectionManager>().RegisterEnemy(enemy);
        Frames(2);
        EXPECT_TRUE(enemy->_projectileDetectionArea && enemy->_projectileDetectionArea->ActiveSelf());
        return enemy;
    }

    // The bunker, for an enemy to stand in its attack range.
    engine::Vec2 Bunker() {
        return MakeFirstBunker([this](int n) { Frames(n); })->BasePosition();
    }

    static float RadiusOf(const engine::Node& node) {
        const engine::Vec2 scale = node.LossyScale();
        return node.GetComponent<engine::CircleCollider>()->Radius() *
               std::max(std::fabs(scale.x), std::fabs(scale.y));
    }
    // Centre distances from the enemy at which a circle of `radius` touches the area alone, and
    // the hit circle.
    static float OnTheAreaAlone(const BaseEnemyController& enemy, float radius) {
        const float body = RadiusOf(*enemy.GetNode());
        const float area = RadiusOf(*enemy._projectileDetectionArea);
        EXPECT_GT(area, body + 0.02f);
        return (body + area) / 2 + radius;
    }
    static float OnTheHitCircle(const BaseEnemyController& enemy, float radius) {
        return RadiusOf(*enemy.GetNode()) / 2 + radius;
    }

    template <class T>
    T* Take(const char* path) {
        engine::Node* source = PrefabLibrary::Load(path);
        EXPECT_NE(source, nullptr);
        return Get<ObjectPoolManager>().GetPool(source->GetComponent<T>())->Get();
    }
    // A side shot of the hero, standing still where it is put unless given a flight, so that its
    // contacts alone decide.
    MarineProjectileController* Bullet(engine::Vec2 at, engine::Vec2 direction = {}, float speed = 0) {
        auto* bullet = Take<MarineProjectileController>("Prefabs/Units/MarineBullet");
        DamageResult damage;
        damage.finalDamage = 10;
        bullet->InitializeAsAuxiliaryWithDamageResult(at, direction, damage, speed, 0, 0.2f,
                                                      EUnitRaceType::Human, {}, 0, false, false);
        return bullet;
    }
    BurnAreaController* Burn(engine::Vec2 at, float radius) {
        auto* burn = Take<BurnAreaController>("Prefabs/Units/TurretBurnArea");
        burn->Initialize(at, radius, 1.5f, 10, EUnitRaceType::Human);
        return burn;
    }
};

// Beside the enemy, where the skill never breaks a shot: the shot hits only on the hit circle.
TEST_F(DetectionAreaTest, AShotOnTheAreaAloneFliesOnAndOneOnTheHitCircleHits) {
    BaseEnemyController* deflector = Deflector();
    MarineProjectileController* grazing = Bullet({5, 5});
    const float bullet = RadiusOf(*grazing->GetNode());
    grazing->GetNode()->SetPosition({OnTheAreaAlone(*deflector, bullet), 0});
    Frames(3);
    EXPECT_FLOAT_EQ(Lost(deflector), 0);
    EXPECT_TRUE(grazing->IsActive);
    MarineProjectileController* striking = Bullet({OnTheHitCircle(*deflector, bullet), 0});
    Frames(3);
    EXPECT_FLOAT_EQ(Lost(deflector), 10);
    EXPECT_FALSE(striking->IsActive);
}

// Burning ground that overlaps the area alone burns nothing; one that reaches the hit circle burns
// the enemy once a tick.
TEST_F(DetectionAreaTest, BurningGroundOnTheAreaAloneBurnsNothingAndOnTheHitCircleBurns) {
    BaseEnemyController* deflector = Deflector();
    constexpr float kRadius = 0.5f;
    Burn({-OnTheAreaAlone(*deflector, kRadius), 0}, kRadius);
    Seconds(1.2);
    EXPECT_FLOAT_EQ(Lost(deflector), 0);
    Burn({-OnTheHitCircle(*deflector, kRadius), 0}, kRadius);
    Seconds(1.2);
    EXPECT_FLOAT_EQ(Lost(deflector), 10);
}

// The Archon's laser, fired straight up past the enemy, burns it only when its corridor reaches the
// hit circle; a corridor over the area alone leaves it whole.
TEST_F(DetectionAreaTest, TheArchonsLaserOverTheAreaAloneBurnsNothingAndOverTheHitCircleBurns) {
    MarineController::CurrentMarineGunDirection = {0, 1};
    for (const bool onTheArea : {true, false}) {
        SCOPED_TRACE(onTheArea ? "over the area alone" : "over the hit circle");
        BaseEnemyController* deflector = Deflector();
        auto* archon = Place<ArchonController>(EUnitType::Archon, {0, -5});
        const float halfWidth = archon->LaserWidth() / 2;
        const float x =
            onTheArea ? OnTheAreaAlone(*deflector, halfWidth) : OnTheHitCircle(*deflector, halfWidth);
        archon->GetNode()->SetPosition({x, -5});
        ASSERT_TRUE(RunUntil([&] { return archon->IsLaserActive(); }, archon->BaseCooldown + 1));
        ASSERT_TRUE(RunUntil([&] { return !archon->IsLaserActive(); }, 5));
        if (onTheArea)
            EXPECT_FLOAT_EQ(Lost(deflector), 0);
        else
            EXPECT_GT(Lost(deflector), 0);
        archon->GetNode()->Destroy();
        deflector->GetNode()->Destroy();
        Frames(1);
    }
}

// A shot below the enemy on the area alone breaks there, and the area stays closed for the cooldown;
// a whirlpool the enemy stands in still holds it then, for its body never left.
TEST_F(DetectionAreaTest, AShotBelowBreaksOnTheAreaAndAFieldKeepsTheEnemyWhileTheAreaIsClosed) {
    BaseEnemyController* deflector = Deflector();
    auto* whirlpool = Take<WhirlpoolEffect>(AirManController::kWhirlpoolPrefab);
    whirlpool->GetNode()->SetPosition({0, 0});
    whirlpool->Initialize(10, 0, 1, 5, 0.25f, EUnitRaceType::Nature, EUnitType::AirMan);
    Frames(3);
    MarineProjectileController* below = Bullet({5, 5});
    below->GetNode()->SetPosition({0, -OnTheAreaAlone(*deflector, RadiusOf(*below->GetNode()))});
    Frames(3);
    EXPECT_FALSE(below->IsActive);
    EXPECT_EQ(below->HitCount, 0);
    ASSERT_FALSE(deflector->_projectileDetectionArea->ActiveSelf());
    const float before = Lost(deflector);
    Seconds(0.6);
    EXPECT_GT(Lost(deflector), before);
}

// In its attack range the deflector's area is closed, and the hero's shot that reaches its hit circle
// from below hits it on the step it arrives. The shot is made after the enemy, so the enemy is told
// of that contact first: were the hit circle heard on that step, the shot would break instead.
TEST_F(DetectionAreaTest, InItsAttackRangeTheHerosShotOnTheHitCircleFromBelowHits) {
    BaseEnemyController* deflector = Deflector();
    const engine::Vec2 bunker = Bunker();
    deflector->GetNode()->SetPosition(bunker);
    Frames(2);
    ASSERT_FALSE(deflector->_projectileDetectionArea->ActiveSelf());
    MarineProjectileController* shot = Bullet({5, 5});
    shot->GetNode()->SetPosition(bunker -
                                 engine::Vec2{0, OnTheHitCircle(*deflector, RadiusOf(*shot->GetNode()))});
    Frames(3);
    EXPECT_EQ(shot->HitCount, 1);
    EXPECT_FLOAT_EQ(Lost(deflector), 10);
}

// The hero's shot flying straight up at it, at the hero's own speed, breaks on the area before it
// reaches the hit circle, at each of the game's speeds and also at half the frame rate: a crossing
// shot is heard on its first step inside the area, and a shot that one frame carries from outside the
// area to the hit circle (from 2.8 times on at 60 frames a second) is heard where its flight entered
// the area. The starts spread over one frame's flight.
TEST_F(DetectionAreaTest, TheHerosShotFromBelowBreaksOnTheAreaAtEveryGameSpeedAndFrameRate) {
    const UnitRow row = UnitRow::LoadFirstInFolder(&Get<ResourceManager>(), EUnitType::Marine);
    ASSERT_TRUE(row.As<MarineDataSO>());
    const float speed = row.As<MarineDataSO>()->projectileSpeed;
    struct Case {
        int framesPerSecond;
        float gameSpeed;
    };
    for (const Case c :
         {Case{60, 1}, Case{60, 1.5f}, Case{60, 2}, Case{60, 2.8f}, Case{30, 1}, Case{30, 2.8f}}) {
        const float flight = speed * c.gameSpeed / static_cast<float>(c.framesPerSecond);
        for (float start = -3; start > -3 - flight; start -= flight / 5) {
            clock_.SetStep(1.0 / 60);
            engine::Time::SetScale(1);
            BaseEnemyController* deflector = Deflector();
            clock_.SetStep(1.0 / c.framesPerSecond);
            engine::Time::SetScale(c.gameSpeed);
            MarineProjectileController* shot = Bullet({0, start}, {0, 1}, speed);
            Frames(static_cast<int>(-start / flight) + 10);
            const std::string at =
                fmt::format("{} a second at {} times from {}", c.framesPerSecond, c.gameSpeed, start);
            EXPECT_FALSE(shot->IsActive) << at;
            EXPECT_EQ(shot->HitCount, 0) << at;
            EXPECT_FLOAT_EQ(Lost(deflector), 0) << at;
            deflector->GetNode()->Destroy();
            Frames(1);
        }
    }
    clock_.SetStep(1.0 / 60);
    engine::Time::SetScale(1);
}

// The hero's own shot is larger than a side shot: one frame at the top speed may carry it from
// outside the area to where it touches the hit circle while its sweep has not yet hit, and its first
// contact on the next step is with the hit circle as much as with the area. It breaks all the same.
TEST_F(DetectionAreaTest, TheHerosMainShotThatAFrameCarriesFromOutsideTheAreaOntoTheHitCircleBreaks) {
    constexpr float kGameSpeed = 2.8f;
    constexpr float kSpeed = 16;
    BaseEnemyController* deflector = Deflector();
    engine::Time::SetScale(kGameSpeed);
    auto* shot = Take<MarineProjectileController>("Prefabs/Units/MarineBullet");
    const float flight = kSpeed * kGameSpeed / 60;
    // Between the sweep's reach and touching the hit circle, two frames after the start; the frame
    // before that starts outside the area.
    const float bullet = RadiusOf(*shot->GetNode());
    const float end =
        (MarineProjectileController::SweepCheckRadius + RadiusOf(*deflector->GetNode()) + bullet) / 2;
    ASSERT_GT(end + flight, RadiusOf(*deflector->_projectileDetectionArea) + bullet);
    DamageResult damage;
    damage.finalDamage = 10;
    shot->InitializeWithDamageResult({0, -end - 2 * flight}, {0, 1}, damage, kSpeed, 0, EUnitRaceType::Human,
                                     {}, 0, 1, 1, 0, 0, 0, 0, nullptr, 0, false, false);
    Frames(6);
    EXPECT_FALSE(shot->IsActive);
    EXPECT_EQ(shot->HitCount, 0);
    engine::Time::SetScale(1);
}

// A fast side shot that one frame carries across the open area from the left, past the hit circle:
// it enters the area beside the wedge below the enemy and ends beyond it, so only the place where its
// sweep hits can lie in the wedge. Below the enemy's centre that place does, and the shot breaks
// there; above it none does, and the shot hits and flies on from where its frame carried it.
TEST_F(DetectionAreaTest, AFastShotFromTheSideBreaksOnlyWhereItsWayToTheHitPassesBelowTheEnemy) {
    constexpr float kGameSpeed = 2.8f;
    constexpr float kHeight = 0.9f * MarineProjectileController::SweepCheckRadius;
    for (const float height : {-kHeight, kHeight}) {
        BaseEnemyController* deflector = Deflector();
        engine::Time::SetScale(kGameSpeed);
        auto* shot = Take<MarineProjectileController>("Prefabs/Units/MarineBullet");
        DamageResult damage;
        damage.finalDamage = 10;
        shot->InitializeAsAuxiliaryWithDamageResult({-5, 5}, {1, 0}, damage, 0, 1, 0.2f, EUnitRaceType::Human,
                                                    {}, 0, false, false);
        const float reach = RadiusOf(*deflector->_projectileDetectionArea) + RadiusOf(*shot->GetNode());
        // Entering the area at more than 45 degrees from straight down, ending outside it.
        ASSERT_GT(reach, kHeight * std::sqrt(2.0f));
        const engine::Vec2 from{-reach - 0.1f, height}, to{reach + 0.1f, height};
        shot->GetNode()->SetPosition(from);
        Frames(1);
        shot->_speed = (to.x - from.x) * 60 / kGameSpeed;
        Frames(1);
        if (height < 0) {
            EXPECT_FALSE(shot->IsActive);
            EXPECT_EQ(shot->HitCount, 0);
            EXPECT_FLOAT_EQ(Lost(deflector), 0);
        } else {
            EXPECT_TRUE(shot->IsActive);
            EXPECT_EQ(shot->HitCount, 1);
            EXPECT_FLOAT_EQ(Lost(deflector), 10);
            EXPECT_NEAR(shot->GetNode()->Position().x, to.x, 1e-3f);
            EXPECT_NEAR(shot->GetNode()->Position().y, to.y, 1e-3f);
        }
        engine::Time::SetScale(1);
        deflector->GetNode()->Destroy();
        shot->DeactivateProjectile();
        Frames(1);
    }
}

// The Marauder's shell too: at the top game speed and half the frame rate one frame carries it from
// outside the area past the hit circle, and it breaks on the area (which then closes for the
// cooldown) instead of bursting on the enemy (which leaves the area open).
TEST_F(DetectionAreaTest, TheMaraudersShellFromBelowBreaksOnTheAreaAtTheTopSpeedAndHalfTheFrameRate) {
    for (const int framesPerSecond : {60, 30}) {
        for (const float start : {-3.0f, -3.2f, -3.4f, -3.6f, -3.8f}) {
            clock_.SetStep(1.0 / 60);
            engine::Time::SetScale(1);
            BaseEnemyController* deflector = Deflector();
            clock_.SetStep(1.0 / framesPerSecond);
            engine::Time::SetScale(2.8f);
            auto* shell = Take<ExplosiveProjectileController>("Prefabs/Units/MarauderShell");
            shell->GetNode()->SetPosition({0, start});
            ExplosiveShot shot;
            shot.direction = {0, 1};
            shot.speed = shell->_speed;
            shell->Initialize(shot);
            Frames(framesPerSecond / 2);
            const std::string at = fmt::format("{} a second from {}", framesPerSecond, start);
            EXPECT_TRUE(shell->IsExploded()) << at;
            EXPECT_FALSE(deflector->_projectileDetectionArea->ActiveSelf()) << at;
            deflector->GetNode()->Destroy();
            Frames(1);
        }
    }
    clock_.SetStep(1.0 / 60);
    engine::Time::SetScale(1);
}

}  // namespace
}  // namespace cb::testing
