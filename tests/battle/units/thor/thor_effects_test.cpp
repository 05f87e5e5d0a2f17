// What Thor's hammer leaves and sends: the lightning field's ticks, slow and end, wrath lightning
// and its reach, and the pulse ring's count of strikes and sweep of its edge.
#include "battle/units/thor/lightning_field.h"
#include "battle/units/thor/thor_skin_skill_ring.h"
#include "battle/units/thor/wrath_lightning.h"
#include "core/assets/resource_manager.h"
#include "thor_fixture.h"

namespace cb::testing {
namespace {

class ThorEffectsTest : public ThorTest {
protected:
    template <class T>
    std::vector<T*> Live() {
        std::vector<T*> out;
        Get<ObjectPoolManager>().Container()->GetComponentsInChildren(out, false);
        return out;
    }
};

// A field ticks in the frame it starts and every half second after, slows whom it hits, and goes
// back to its pool when its time is up.
TEST_F(ThorEffectsTest, AFieldTicksSlowsAndEndsOnTime) {
    ThorController* thor = MakeThor({0, -5.8f}, true);
    BaseEnemyController* inside = MakeEnemy({0, 1});
    BaseEnemyController* outside = MakeEnemy({0, 2.5f});
    thor->CreateLightningField({0, 1}, 1.2f).Forget();
    std::vector<LightningField*> fields = Live<LightningField>();
    ASSERT_EQ(fields.size(), 1u);
    const float afterFirst = inside->CurrentHealth;
    EXPECT_LT(afterFirst, 100000);
    EXPECT_TRUE(inside->HasDebuff(EDebuffType::Slow));
    Seconds(0.25);
    EXPECT_EQ(inside->CurrentHealth, afterFirst);  // one tick per half second
    Seconds(0.35);
    EXPECT_LT(inside->CurrentHealth, afterFirst);
    EXPECT_EQ(outside->CurrentHealth, 100000);
    Seconds(0.7);
    EXPECT_FALSE(fields[0]->IsActive());
    EXPECT_TRUE(fields[0]->IsReturnedToPool());
}

// Each of a crowd inside the field is struck once a tick, whichever order the field keeps them in:
// a record of the wrong enemy, made moments before, would skip one.
TEST_F(ThorEffectsTest, EachEnemyInsideIsStruckOnceATick) {
    ThorController* thor = MakeThor({0, -5.8f}, true);
    std::vector<BaseEnemyController*> crowd;
    for (float x : {0.3f, -0.3f, 0.0f, 0.15f, -0.15f}) crowd.push_back(MakeEnemy({x, 1}));
    Frames(3);  // the last one made reaches the physics world's queries
    thor->CreateLightningField({0, 1}, 1.2f).Forget();
    std::vector<float> afterFirst;
    for (BaseEnemyController* enemy : crowd) afterFirst.push_back(enemy->CurrentHealth);
    Seconds(0.25);
    for (size_t i = 0; i < crowd.size(); ++i) {
        EXPECT_LT(afterFirst[i], 100000) << i;
        EXPECT_EQ(crowd[i]->CurrentHealth, afterFirst[i]) << i;
    }
    Seconds(0.35);
    for (size_t i = 0; i < crowd.size(); ++i) EXPECT_LT(crowd[i]->CurrentHealth, afterFirst[i]) << i;
}

// A bolt from a point finds the nearest enemy within reach, strikes it once and ends; with none in
// reach no bolt leaves.
TEST_F(ThorEffectsTest, WrathLightningStrikesTheNearestWithinReach) {
    ThorController* thor = MakeThor({0, -5.8f}, true);
    BaseEnemyController* enemy = MakeEnemy({0, 1});
    thor->CreateWrathLightningAtPosition({0, 6});
    EXPECT_TRUE(Live<WrathLightning>().empty());
    thor->CreateWrathLightningAtPosition({0, 0.4f});
    std::vector<WrathLightning*> bolts = Live<WrathLightning>();
    ASSERT_EQ(bolts.size(), 1u);
    Seconds(0.6);
    const float struck = enemy->CurrentHealth;
    EXPECT_LT(struck, 100000);
    EXPECT_FALSE(bolts[0]->IsActive());
    EXPECT_TRUE(bolts[0]->IsReturnedToPool());
}

// A bolt limited in range ends after its short distance even when its target stands farther.
TEST_F(ThorEffectsTest, ARangeLimitedBoltEndsAfterItsDistance) {
    ThorController* thor = MakeThor({0, -5.8f}, true);
    BaseEnemyController* far = MakeEnemy({0, 3.5f});
    thor->CreateWrathLightningToTarget({0, 0}, far);
    std::vector<WrathLightning*> bolts = Live<WrathLightning>();
    ASSERT_EQ(bolts.size(), 1u);
    ASSERT_TRUE(RunUntil([&] { return !bolts[0]->IsActive(); }, 1));
    EXPECT_NEAR(bolts[0]->TraveledDistance(), 1.125f, 0.1f);
    EXPECT_EQ(far->CurrentHealth, 100000);
}

// A ring grows to its widest, shrinks back and goes to its pool; without the enemy service it
// hurts nobody on the way.
TEST_F(ThorEffectsTest, ARingGrowsShrinksAndGoesBack) {
    ThorController* thor = MakeThor({0, -5.8f}, true);
    BaseEnemyController* swept = MakeEnemy({1, 0});
    auto config =
        Get<ResourceManager>().LoadResource<ThorPulseCircleConfigSO>(ThorPulseCircleConfigSO::kPath, false);
    ASSERT_TRUE(config);
    auto* ringTemplate = PrefabLibrary::Load(config->RingTemplate())->GetComponent<ThorSkinSkillRing>();
    ThorSkinSkillRing* ring = Get<ObjectPoolManager>().GetPool(ringTemplate)->Get();
    ring->Activate({0, 0}, thor, config);
    Seconds(0.5);
    EXPECT_NEAR(ring->CurrentRadius(), 0.75f, 0.05f);
    Seconds(0.75);
    EXPECT_EQ(ring->CurrentPhase(), ThorSkinSkillRing::Phase::Shrinking);
    EXPECT_LT(ring->CurrentRadius(), 1.5f);
    Seconds(1);
    EXPECT_TRUE(ring->IsReturnedToPool());
    EXPECT_EQ(swept->CurrentHealth, 100000);
}

// The edge of a ring of widest radius 1.5 and band 0.3, in steps of 0.05: an enemy at 1.0 is hit
// when the edge passes it, one at 1.6 only near the widest, one at 1.7 never.
TEST(ThorRingEdge, HitsWhatTheEdgeCrossesOrReaches) {
    struct Case {
        float previous, current, distance;
        bool hits;
    };
    const Case cases[] = {{0.95f, 1.0f, 1.0f, true},  {0.5f, 0.55f, 1.0f, false}, {1.05f, 1.1f, 1.0f, true},
                          {1.4f, 1.45f, 1.6f, true},  {1.3f, 1.35f, 1.6f, false}, {1.5f, 1.45f, 1.6f, true},
                          {1.45f, 1.5f, 1.7f, false}, {1.5f, 1.45f, 1.7f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(ThorSkinSkillRing::EdgeHits(c.previous, c.current, c.distance, 0.15f), c.hits)
            << c.previous << " -> " << c.current << " at " << c.distance;
}

// With the pulse-ring skill every fourth strike that hit something sends rings: one on each
// enemy nearest to the strike, the rest close to it.
TEST_F(ThorEffectsTest, EveryFourthStrikeSendsAPulseOfRings) {
    ThorController* thor = MakeThor({0, -5.8f}, true);
    MakeEnemy({0, 3});
    thor->ApplySkinSkillValues({}, {2.9f});
    ASSERT_TRUE(thor->HasPulseCircleSkill());
    EXPECT_EQ(thor->PulseCircleCount(), 2);
    for (int i = 0; i < 3; ++i) thor->NotifyHammerMainHit({0, 0});
    EXPECT_TRUE(Live<ThorSkinSkillRing>().empty());
    thor->NotifyHammerMainHit({0, 0});
    std::vector<ThorSkinSkillRing*> rings = Live<ThorSkinSkillRing>();
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(thor->PulseHitCounter(), 0);
    int onEnemy = 0;
    for (ThorSkinSkillRing* ring : rings) {
        const engine::Vec2 at = ring->GetNode()->Position();
        if ((at - engine::Vec2{0, 3}).Length() < 0.01f)
            ++onEnemy;
        else
            EXPECT_LE(at.Length(), 0.5f + 1e-4f);
    }
    EXPECT_EQ(onEnemy, 1);
}

// At the end of the spin the slash gives back what the throw dealt to every enemy within twice the
// hit radius, also to one that the ticks and the explosion never reached.
TEST_F(ThorEffectsTest, TheCircularSlashReleasesTheThrowsDamage) {
    ThorController* thor = MakeThor();
    ThorTestAccess::EnableCircularSlash(thor);
    ThorTestAccess::SpinSeconds(thor) = 1;
    BaseEnemyController* struck = MakeEnemy({0, 0});
    // On the edge of the slash's circle, its body beyond the ticks' and the explosion's reach.
    const float slashRadius = 2 * HammerProjectile::HAMMER_HIT_RADIUS_RATIO * thor->BaseHammerSize();
    BaseEnemyController* aside = MakeEnemy({slashRadius, 0});
    ThorTestAccess::Attack(thor, struck);
    engine::Ref<HammerProjectile> hammer(thor->CurrentHammer());
    ASSERT_TRUE(RunUntil([&] { return hammer->IsCircularSlashing(); }, 3));
    EXPECT_EQ(aside->CurrentHealth, 100000);
    const float dealt = 100000 - struck->CurrentHealth;
    ASSERT_GT(dealt, 0);
    ASSERT_TRUE(RunUntil([&] { return aside->CurrentHealth < 100000; }, 0.5));
    EXPECT_NEAR(100000 - aside->CurrentHealth, dealt, dealt * 0.5f);
    ASSERT_TRUE(RunUntil([&] { return hammer->IsReturnedToPool(); }, 1.5));
    EXPECT_FALSE(thor->IsAttacking());
}

// The Turret's mini hammer spins where it lands, smaller than Thor's own, without touching Thor's
// attack, and goes back to its pool after the attack duration.
TEST_F(ThorEffectsTest, AMiniHammerSpinsWhereItLands) {
    ThorController* thor = MakeThor({0, -5.8f}, true);
    BaseEnemyController* enemy = MakeEnemy({1, 1});
    thor->CreateMiniHammer({1, 1}).Forget();
    std::vector<HammerProjectile*> hammers = Live<HammerProjectile>();
    ASSERT_EQ(hammers.size(), 1u);
    EXPECT_TRUE(hammers[0]->IsMiniHammer());
    EXPECT_EQ(hammers[0]->CurrentState(), EHammerState::Exploding);
    EXPECT_NEAR(hammers[0]->GetNode()->LocalScale().x, thor->BaseHammerSize() * 0.7f, 1e-4f);
    EXPECT_FALSE(thor->IsAttacking());
    Seconds(0.2);
    EXPECT_LT(enemy->CurrentHealth, 100000);
    Seconds(1.4);
    EXPECT_TRUE(hammers[0]->IsReturnedToPool());
}

}  // namespace
}  // namespace cb::testing
