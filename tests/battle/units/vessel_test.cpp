// The Drifter on its real row and templates: the attack cycle whose cooldown starts at the return,
// the climb out of the bunker area and the wall bounces, hits once per interval, stats held back
// while the vessel flies, a vessel that cannot be set up, small, split and extra vessels, the
// radiation trail and field, the relic's blast, the looks and the card rules.
#include <cmath>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/units/vessel/moving_vessel_controller.h"
#include "battle/units/vessel/radiation_field_controller.h"
#include "battle/units/vessel/small_vessel_controller.h"
#include "battle/units/vessel/vessel_controller.h"
#include "battle/units/vessel/vessel_skin_visuals.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/assets.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics.h"
#include "engine/records/json.h"
#include "meta/relics/relic_types.h"
#include "unit_field_fixture.h"

namespace cb::testing {
namespace {

using State = MovingVesselController::EMovingVesselState;

// An enemy that counts the hits it takes and never falls.
class CountingEnemy : public BaseEnemyController {
public:
    int hits = 0;
    void TakeDamage(float damage, EUnitRaceType, bool, EUnitType, engine::Vec2) override {
        ++hits;
        lastDamage = damage;
    }
    void TakeDamage(float damage, EUnitRaceType race, EUnitType type, engine::Vec2 at) override {
        TakeDamage(damage, race, false, type, at);
    }
    float lastDamage = 0;
};

// A Drifter whose damage cannot be worked out, so that every stat application fails.
class FailingVessel : public VesselController {
public:
    int attempts = 0;
    DamageResult CalculateCurrentDamage(float, float, engine::Vec2) override {
        ++attempts;
        throw std::runtime_error("no damage");
    }
};

// The vessels in flight, wherever their pool keeps them.
std::vector<MovingVesselController*> Flying() {
    std::vector<MovingVesselController*> all;
    if (auto pools = Managers::Find<ObjectPoolManager>())
        if (engine::Node* holder = pools->Container()) holder->GetComponentsInChildren(all, true);
    std::erase_if(all, [](MovingVesselController* v) { return !v->IsActive(); });
    return all;
}

float Degrees(engine::Vec2 v) { return std::atan2(v.y, v.x) * 180 / 3.14159265f; }

class VesselTest : public UnitFieldTest {
protected:
    VesselController* Vessel(engine::Vec2 at = {0, 0}) {
        return Place<VesselController>(EUnitType::Vessel, at);
    }

    engine::Node* Box(const char* layer, engine::Vec2 at, engine::Vec2 size) {
        engine::Node* node = engine::Node::Create(layer);
        node->SetPosition(at);
        node->AddComponent<engine::BoxCollider>()->SetSize(size);
        if (auto index = engine::Physics::World().Layers().Define(layer)) node->SetLayer(*index);
        return node;
    }

    CountingEnemy* Enemy(engine::Vec2 at) { return BareEnemy<CountingEnemy>(at); }

    // A vessel of the unit's pool, set up as the unit would and launched from a point.
    MovingVesselController* Launch(VesselController* unit, engine::Vec2 from, engine::Vec2 direction,
                                   float duration = 10) {
        MovingVesselController* vessel = unit->CreateSplitVessel(from, direction, 10, 0.5f, 4, duration, 0.5f,
                                                                 EUnitRaceType::Human, DamageResult{});
        EXPECT_NE(vessel, nullptr);
        return vessel;
    }
};

TEST_F(VesselTest, TheVesselClimbsOutOfTheBunkerHitsAndItsReturnStartsTheCooldown) {
    Box("Base", {0, 0}, {6, 2});
    VesselController* unit = Vessel();
    ASSERT_TRUE(unit->IsInitialized);
    MovingVesselController* vessel = unit->MainVessel();
    ASSERT_NE(vessel, nullptr);
    EXPECT_EQ(vessel->CurrentState(), State::Waiting);
    const float cooldown = unit->BaseCooldown;
    const float lifetime = unit->VesselLifetime();
    ASSERT_GT(cooldown, 1);
    ASSERT_GT(lifetime, 1);
    CountingEnemy* far = Enemy({2.5f, 5});
    // The clock starts at placement with a cooldown of 0, so the first launch comes one cooldown on.
    Seconds(cooldown - 0.3);
    EXPECT_EQ(vessel->CurrentState(), State::Waiting);
    Seconds(0.4);
    ASSERT_EQ(vessel->CurrentState(), State::InsideBase);
    EXPECT_EQ(unit->CurrentState, EUnitState::Attacking);
    // Launched at an enemy up and to the right, it climbs straight up inside the bunker area.
    EXPECT_EQ(vessel->MoveDirection(), (engine::Vec2{0, 1}));
    Seconds(0.5);
    ASSERT_EQ(vessel->CurrentState(), State::OutsideBase);
    EXPECT_EQ(vessel->CurrentTarget(), far);
    EXPECT_GT(vessel->MoveDirection().x, 0.3f);
    Seconds(lifetime);
    EXPECT_GT(far->hits, 0);
    // Back and waiting; the cooldown runs from the return.
    EXPECT_EQ(vessel->CurrentState(), State::Waiting);
    EXPECT_EQ(unit->CurrentState, EUnitState::Idle);
    const float returned = unit->LastAttackTime();
    EXPECT_GT(returned, cooldown + lifetime - 0.5f);
    Seconds(returned + cooldown - 0.2 - engine::Time::GameTime());
    EXPECT_EQ(vessel->CurrentState(), State::Waiting);
    Seconds(0.4);
    EXPECT_NE(vessel->CurrentState(), State::Waiting);
}

// Hits come once per interval, and the per-hit counters carry over from flight to flight.
TEST_F(VesselTest, AnEnemyInReachIsHitOncePerIntervalAndWallsMirrorTheFlight) {
    VesselController* unit = Vessel({0, -20});
    CountingEnemy* enemy = Enemy({0, 0});
    MovingVesselController* vessel = Launch(unit, {0, 0}, {0, 1});
    vessel->ApplyStationaryTime(3);
    vessel->EnterStationaryState();
    Seconds(3);
    // The first hit lands at once, then one every 0.5 s.
    EXPECT_GE(enemy->hits, 6);
    EXPECT_LE(enemy->hits, 7);
    EXPECT_EQ(vessel->CardEffects().currentShockwaveHitCount, enemy->hits);

    // Off a wall to the right: a flight up and to the right leaves up and to the left, and each
    // bounce adds its stack up to the cap.
    Get<DetectionManager>().UnregisterEnemy(enemy);
    Box("Wall", {5, 0}, {1, 20});
    MovingVesselController* bouncer = Launch(unit, {3, -3}, {1, 1});
    bouncer->EnableWallBounceStack(10, 30);
    Seconds(1.5);
    EXPECT_EQ(bouncer->ReflectionCount(), 1);
    // Mirrored in the wall's normal, neither turned further nor slowed.
    EXPECT_NEAR(bouncer->MoveDirection().x, -std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(bouncer->MoveDirection().y, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(bouncer->CardEffects().currentWallBounceMultiplier, 1.1f, 1e-5f);
}

TEST_F(VesselTest, CardsTakenInFlightReachTheVesselAtItsReturn) {
    Box("Base", {0, 0}, {6, 2});
    VesselController* unit = Vessel();
    Enemy({0, 4});
    MovingVesselController* vessel = unit->MainVessel();
    const float radius = vessel->CurrentDamageRadius();
    Seconds(unit->BaseCooldown + 0.1);
    ASSERT_TRUE(vessel->IsActive());
    EXPECT_TRUE(Apply(unit, ECardEffectType::VesselIncreaseMovingVesselSize, 50));
    EXPECT_TRUE(Apply(unit, ECardEffectType::VesselIncreaseVesselLifetime, 20));
    EXPECT_TRUE(unit->NeedsStatUpdate());
    EXPECT_FLOAT_EQ(vessel->CurrentDamageRadius(), radius);
    Seconds(unit->VesselLifetime() + 0.2);
    ASSERT_EQ(vessel->CurrentState(), State::Waiting);
    EXPECT_FALSE(unit->NeedsStatUpdate());
    EXPECT_FLOAT_EQ(vessel->CurrentDamageRadius(), radius * 1.5f);
    // A lifetime card of 20 adds 0.2 s.
    EXPECT_NEAR(vessel->CurrentDuration(), unit->VesselLifetime(), 1e-5f);
}

// A vessel whose stats cannot be applied is tried once more with a fresh vessel, then given up
// until the next frame, instead of calling itself without end.
TEST_F(VesselTest, AVesselThatCannotBeSetUpIsRetriedOnceAFrame) {
    auto* unit = engine::Node::Create("Vessel")->AddComponent<FailingVessel>();
    UnitRow row = UnitRow::LoadFirstInFolder(&Get<ResourceManager>(), EUnitType::Vessel);
    unit->InitializeAsync(row, 0).Forget();
    EXPECT_EQ(unit->attempts, 2);
    EXPECT_EQ(unit->MainVessel(), nullptr);
    Frames(1);
    const int attempts = unit->attempts;
    Frames(3);
    EXPECT_EQ(unit->attempts, attempts + 2 * 3);
    EXPECT_EQ(unit->MainVessel(), nullptr);
}

// A battle torn down lets its pools go before its units: a Drifter destroyed after that leaves
// its vessels to the pool's holder instead of handing them to pools that are gone.
TEST_F(VesselTest, AUnitDestroyedAfterThePoolsWentHandsNothingBack) {
    VesselController* unit = Vessel({0, -20});
    Enemy({0, 2});
    unit->SpawnSmallVesselAt({0, 2});
    ASSERT_NE(unit->MainVessel(), nullptr);
    ASSERT_EQ(unit->ActiveSmallVesselCount(), 1u);
    Get<ObjectPoolManager>().Cleanup();
    unit->GetNode()->Destroy();
    Frames(2);
    SUCCEED();
}

TEST_F(VesselTest, SmallVesselsFlyOnlyOutsideTheBunkerForAQuarterOfTheVessel) {
    Box("Base", {0, -5}, {8, 2});
    VesselController* unit = Vessel({0, -5});
    unit->ModifyMovingVesselSize(50);
    EXPECT_TRUE(Apply(unit, ECardEffectType::VesselIncreaseSmallVesselLifetime, 50));
    unit->SpawnSmallVesselAt({0, -5});
    EXPECT_EQ(unit->ActiveSmallVesselCount(), 0u);
    CountingEnemy* enemy = Enemy({0, 2});
    unit->SpawnSmallVesselAt({0, 2});
    ASSERT_EQ(unit->ActiveSmallVesselCount(), 1u);
    Frames(1);
    EXPECT_EQ(enemy->hits, 1);
    // Compared with a main-vessel hit on the same enemy: a quarter of it (crits aside).
    const float small = enemy->lastDamage;
    Launch(unit, {0, 2}, {0, 1}, 0.1f);
    Frames(1);
    EXPECT_EQ(enemy->hits, 2);
    EXPECT_NEAR(small / enemy->lastDamage, 0.25f, 0.25f * 0.6f);
    // The lifetime: the vessel's lifetime x 0.25 x the card's 1.5.
    const double lifetime = unit->VesselLifetime() * 0.25 * 1.5;
    Seconds(lifetime - 0.2);
    EXPECT_EQ(unit->ActiveSmallVesselCount(), 1u);
    Seconds(0.3);
    EXPECT_EQ(unit->ActiveSmallVesselCount(), 0u);
}

// A small vessel back in its pool may fly again for another Drifter (the two halves of a duel share
// the pool): the first Drifter's going takes nothing of the other's.
TEST_F(VesselTest, AGoingUnitLeavesTheSmallVesselsThatAnotherUnitNowFlies) {
    VesselController* first = Vessel({-1, -5});
    VesselController* second = Vessel({1, -5});
    first->SpawnSmallVesselAt({0, 2});
    std::vector<SmallVesselController*> small;
    Get<ObjectPoolManager>().Container()->GetComponentsInChildren(small, true);
    std::erase_if(small, [](SmallVesselController* s) { return !s->IsActive(); });
    ASSERT_EQ(small.size(), 1u);
    small[0]->DeactivateVessel();
    second->SpawnSmallVesselAt({0, 2});
    ASSERT_TRUE(small[0]->IsActive());
    ASSERT_EQ(small[0]->Owner(), second);
    first->GetNode()->Destroy();
    Frames(2);
    EXPECT_TRUE(small[0]->IsActive());
    EXPECT_EQ(second->ActiveSmallVesselCount(), 1u);
}

TEST_F(VesselTest, SplitAndExtraVesselsLeaveAtTheirAngles) {
    VesselController* unit = Vessel({0, -20});
    struct Case {
        int32_t count;
        std::vector<float> degrees;
    };
    for (const Case& c : {Case{1, {180}}, Case{3, {90, 180, 270}}}) {
        MovingVesselController* vessel = Launch(unit, {0, 0}, {1, 0}, 2);
        vessel->EnableSplitOnHalfDuration(c.count);
        // The split vessels come from the same pool: note what is flying before.
        const std::vector<MovingVesselController*> before = Flying();
        Seconds(1.05);
        std::vector<float> headings;
        for (auto* v : Flying())
            if (std::find(before.begin(), before.end(), v) == before.end())
                headings.push_back(std::fmod(Degrees(v->MoveDirection()) + 360, 360.0f));
        std::sort(headings.begin(), headings.end());
        ASSERT_EQ(headings.size(), c.degrees.size());
        for (size_t i = 0; i < headings.size(); ++i) EXPECT_NEAR(headings[i], c.degrees[i], 0.5f);
        Seconds(1.2);
    }

    // The skin skill: two extra vessels at -7.5 and +7.5 degrees beside every fourth launch.
    unit->SetSkinSkillsForTest(2, 0);
    CountingEnemy* target = Enemy({0, -14});
    for (int launch = 1; launch <= 4; ++launch) {
        const std::vector<MovingVesselController*> before = Flying();
        unit->LaunchMovingVessel(target);
        // With no enemy in sight the extra vessels keep their launch headings.
        if (launch == 4) Get<DetectionManager>().UnregisterEnemy(target);
        Seconds(0.15);
        std::vector<float> headings;
        for (auto* v : Flying())
            if (v != unit->MainVessel() && std::find(before.begin(), before.end(), v) == before.end())
                headings.push_back(Degrees(v->MoveDirection()));
        std::sort(headings.begin(), headings.end());
        if (launch < 4) {
            EXPECT_TRUE(headings.empty()) << launch;
            continue;
        }
        ASSERT_EQ(headings.size(), 2u);
        EXPECT_NEAR(headings[0], 90 - 7.5f, 0.5f);
        EXPECT_NEAR(headings[1], 90 + 7.5f, 0.5f);
    }
}

TEST_F(VesselTest, TheTrailHitsOncePerIntervalAndTheFieldOutlivesItsVessel) {
    VesselController* unit = Vessel({0, -20});
    CountingEnemy* enemy = Enemy({0, 0});
    MovingVesselController* vessel = Launch(unit, {0, 0}, {1, 0}, 0.45f);
    vessel->EnableRadiationTrail(2, 0.5f);
    // Hovering over the enemy lays point after point on it; the trail still hits once per 0.5 s
    // beside the vessel's own hits.
    vessel->ApplyStationaryTime(2);
    vessel->EnterStationaryState();
    Seconds(1.9);
    EXPECT_GE(vessel->TrailPointCount(), 8u);
    // Four hits of its own (0, 0.5, 1, 1.5 s) and three of the trail (0.2, 0.8, 1.4 s).
    EXPECT_GE(enemy->hits, 6);
    EXPECT_LE(enemy->hits, 8);

    // Radiation fields: the skin skill without its tuning drops one after 16 hits.
    unit->SetSkinSkillsForTest(0, 1);
    EXPECT_EQ(unit->RadiationFieldHitRequired(), 16);
    MovingVesselController* dropper = Launch(unit, {0, 0}, {1, 0}, 0.2f);
    dropper->EnableRadiationFieldOnHit(1, 2, 1, 0.2f, 1.5f, 2, 1);
    Frames(1);
    std::vector<RadiationFieldController*> fields =
        engine::Scenes::Active().FindComponents<RadiationFieldController>();
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_FLOAT_EQ(fields[0]->GetNode()->LocalScale().x, 3);
    EXPECT_FLOAT_EQ(fields[0]->DamageCoefficient(), 0.5f);
    Seconds(0.5);
    EXPECT_FALSE(dropper->IsActive());
    EXPECT_EQ(engine::Scenes::Active().FindComponents<RadiationFieldController>().size(), 2u);
    Seconds(0.7);
    EXPECT_TRUE(engine::Scenes::Active().FindComponents<RadiationFieldController>().empty());
}

// The Mythic relic's top step as the packed rows give it: the blast at the vessel's return reaches
// what stands a unit beside it, not what stands three away, and deals the row's share of its damage.
TEST_F(VesselTest, TheRelicBlastOfThePackedRowsHitsWhatStandsBesideTheReturningVessel) {
    const engine::Json table = engine::Json::Parse(
        engine::Assets::Current()->Load<engine::TextAsset>("tables/relics/RelicSkillData")->text);
    const engine::Json* blast = nullptr;
    for (const engine::Json& row : table.Find("datas")->AsArray())
        if (row.Find("skillType")->AsInt() == static_cast<int64_t>(ERelicSkillType::VesselDefensiveShield) &&
            row.Find("rank")->AsInt() == 10)
            blast = &row;
    ASSERT_NE(blast, nullptr);
    const float damageFactor = static_cast<float>(blast->Find("arg1")->AsDouble());
    const float radiusPercent = static_cast<float>(blast->Find("arg2")->AsDouble());

    Box("Base", {0, 0}, {6, 2});
    VesselController* unit = Vessel();
    MovingVesselController* vessel = unit->MainVessel();
    ASSERT_NE(vessel, nullptr);
    Enemy({2.5f, 5});  // something to fly at
    Seconds(unit->BaseCooldown + 0.1);
    ASSERT_NE(vessel->CurrentState(), State::Waiting);
    ASSERT_GT(vessel->CurrentDamage(), 0);
    const engine::Vec2 at = vessel->GetNode()->Position();
    CountingEnemy* beside = Enemy({at.x + 1, at.y});
    CountingEnemy* away = Enemy({at.x + 3, at.y});
    vessel->EnableRelicExplosion(damageFactor, radiusPercent);
    // Hovering where it is, the vessel comes back when its hover is over: the blast is the last hit.
    vessel->ApplyStationaryTime(0.3f);
    vessel->EnterStationaryState();
    Seconds(0.5);
    ASSERT_EQ(vessel->CurrentState(), State::Waiting);
    ASSERT_GT(beside->hits, 0);
    EXPECT_FLOAT_EQ(beside->lastDamage, vessel->CurrentDamage() * damageFactor);
    EXPECT_LT(beside->lastDamage, vessel->CurrentDamage());  // a share of a hit, as its text says
    EXPECT_EQ(away->hits, 0);
}

TEST_F(VesselTest, TheProcessorConvertsTheCardValuesAsTheHooksWantThem) {
    VesselController* unit = Vessel();
    const float lifetime = unit->VesselLifetime();
    EXPECT_TRUE(Apply(unit, ECardEffectType::VesselIncreaseVesselLifetime, 20));
    EXPECT_NEAR(unit->VesselLifetime(), lifetime + 0.2f, 1e-5f);
    EXPECT_TRUE(Apply(unit, ECardEffectType::CommonDecreaseCooltime, 50));
    EXPECT_FLOAT_EQ(unit->BaseCooldown, 0.1f);
    EXPECT_TRUE(Apply(unit, ECardEffectType::CommonIncreaseCooltime, 2));
    EXPECT_FLOAT_EQ(unit->BaseCooldown, 2.1f);
    EXPECT_TRUE(Apply(unit, ECardEffectType::CommonIncreaseAttackSpeed, 50));
    EXPECT_FLOAT_EQ(unit->BaseCooldown, 1.6f);
    EXPECT_TRUE(Apply(unit, ECardEffectType::VesselIncreaseTrailDamage, 50));
    EXPECT_FLOAT_EQ(unit->TrailDamageMultiplier(), 0.75f);
    EXPECT_FALSE(Apply(unit, ECardEffectType::CommonAddKnockback, 1));
    EXPECT_FALSE(Apply(unit, static_cast<ECardEffectType>(821), 1));
    // The damage stack card of 10 caps the stack at 1.0: the vessel's factor stays at most 2.
    EXPECT_TRUE(Apply(unit, ECardEffectType::VesselIncreaseDamageOnHit, 10));
    MovingVesselController* vessel = unit->MainVessel();
    unit->LaunchMovingVessel(Enemy({0, 3}));
    ASSERT_TRUE(vessel->IsActive());
    EXPECT_NEAR(vessel->CardEffects().maxDamageStack, 1.0f, 1e-6f);
    EXPECT_EQ(vessel->CardEffects().hitCountForDamageStack, 20);
}

TEST(VesselSkinTest, TheSkinsLookShowsAloneAndFacesTheWayItMoves) {
    engine::Node* root = engine::Node::Create("Body");
    engine::Node* plain = root->AddChild("Default");
    engine::Node* gold = root->AddChild("Gold");
    engine::Node* red = root->AddChild("Red");
    VesselSkinLook look;
    look.SetUp(plain, {engine::Ref<engine::Node>(gold), engine::Ref<engine::Node>(red)}, {"gold", "red"});
    struct Case {
        std::optional<std::string> skin;
        bool plain, gold, red;
    };
    for (const Case& c : {Case{std::nullopt, true, false, false}, Case{"", true, false, false},
                          Case{"red", false, false, true}, Case{"Red", false, false, false}}) {
        look.ApplySkin(c.skin);
        EXPECT_EQ(plain->ActiveSelf(), c.plain) << c.skin.value_or("none");
        EXPECT_EQ(gold->ActiveSelf(), c.gold) << c.skin.value_or("none");
        EXPECT_EQ(red->ActiveSelf(), c.red) << c.skin.value_or("none");
    }
    look.ApplySkin("red");
    root->SetRotation(1);
    struct Facing {
        engine::Vec2 direction;
        float scaleX;
    };
    for (const Facing& f :
         {Facing{{0.2f, 1}, -1}, Facing{{0.03f, 1}, -1}, Facing{{-0.2f, 1}, 1}, Facing{{0.03f, 1}, 1}}) {
        look.UpdateFacing(f.direction);
        EXPECT_FLOAT_EQ(red->LocalScale().x, f.scaleX) << f.direction.x;
        // Upright: its own turn undoes the body's.
        EXPECT_NEAR(red->LocalRotation() + root->Rotation(), 0, 1e-5f);
    }
    root->Destroy();
}

}  // namespace
}  // namespace cb::testing
