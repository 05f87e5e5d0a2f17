// Thor's hit flash drawn for real: its glow is made ahead at the sizes that the unit's cards and
// mode give its strikes, so that a strike after a change draws it without making it.
#include <functional>
#include <tuple>

#include "engine/render/sprite_atlas.h"
#include "support/shot_frames.h"
#include "thor_fixture.h"

namespace cb::testing {
namespace {

// Thor drawn for real; the parameters are its hit radius and whether it throws charged or spinning.
class ThorPicturesTest : public DrawnThroughACamera<ThorTest>,
                         public ::testing::WithParamInterface<std::tuple<float, bool>> {
protected:
    // A throw at the enemy, from the charge (when charged) to the hammer's return.
    void Strike(ThorController* thor, BaseEnemyController* enemy) {
        if (std::get<1>(GetParam())) {
            thor->StartCharging(engine::Ref<BaseEnemyController>(enemy)).Forget();
            ASSERT_TRUE(RunUntil([&] { return !thor->IsCharging(); }, 5));
        } else {
            ThorTestAccess::AttackNow(thor, enemy);
            ASSERT_TRUE(thor->IsAttacking());
        }
        ASSERT_TRUE(RunUntil([&] { return !thor->IsAttacking(); }, 5));
        Seconds(1);  // the last flash played out
    }
};

// After a first strike has drawn every picture of one, a change of the strike's size makes the
// flash's pictures ahead: the next strike, whose flash on the enemy it hit and over the strike are
// of the new size, makes none. With the charge card held the charge grows a charged throw's strike
// and not a spinning one's, whose pictures were not made ahead. A hit radius under 1 draws the
// flash on the enemy larger than over the strike, one over 1 smaller: the larger picture made would
// stand in for the smaller.
TEST_P(ThorPicturesTest, AStrikeAfterItsSizeChangedDrawsTheFlashMadeAhead) {
    struct Change {
        const char* name;
        std::function<void(ThorController*)> apply;
    };
    // The card that grows the strike's radius first: the wider strike's stands in for it.
    const Change changes[] = {
        {"a larger strike", [](ThorController* t) { t->IncreaseExplosionRadiusAndEnableParalysis(50); }},
        {"a longer charge", [](ThorController* t) { t->AddChargingTime(1); }},
        {"a wider strike",
         [](ThorController* t) { t->IncreaseHammerExplosionRadiusAndReduceOuterDamage(0); }},
    };
    ThorController* thor = MakeThor({0, -5.8f}, true);
    BaseEnemyController* enemy = MakeEnemy({0, 0}, 1e9f);
    ThorTestAccess::SetDamageRadius(thor, std::get<0>(GetParam()));
    thor->AddChargingTime(1.6f);  // a charged strike 2.3 times a spinning one, clear of its sizes' steps
    thor->EnableChargingTimeBasedExplosion(true);
    ThorTestAccess::SpinSeconds(thor) = 0.5f;
    engine::SpriteAtlas& atlas = shots_.graphics->Atlas();
    Strike(thor, enemy);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply(thor);
        for (int frame = 0; frame < 400 && atlas.PendingCount() > 0; ++frame) Frames(1);
        ASSERT_EQ(atlas.PendingCount(), 0u);
        const uint64_t made = atlas.RasterCount();
        Strike(thor, enemy);
        EXPECT_EQ(atlas.RasterCount(), made) << "a picture of the strike was made at its draw";
    }
}

INSTANTIATE_TEST_SUITE_P(HitRadiiAndThrows, ThorPicturesTest,
                         ::testing::Combine(::testing::Values(0.5f, 2.0f), ::testing::Bool()));

}  // namespace
}  // namespace cb::testing
