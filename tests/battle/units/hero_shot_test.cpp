// The hero's shot on a long step: the segment it flew is swept for the enemies it passed.
#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/units/marine/marine_projectile_controller.h"
#include "battle/units/unit_controller.h"
#include "unit_field_fixture.h"

namespace cb::testing {
namespace {

using HeroShotTest = UnitFieldTest;

// A piercing shot that crosses a packed crowd in one step hits each enemy it passes, however many
// colliders stand in the swept circle: no fixed number of them is looked at.
TEST_F(HeroShotTest, APiercingShotCrossingACrowdInOneStepHitsEachEnemyItPasses) {
    constexpr int kCrowd = 24;
    std::vector<BaseEnemyController*> crowd;
    for (int i = 0; i < kCrowd; ++i) crowd.push_back(Walker({i % 2 ? 0.2f : -0.2f, 1 + 0.35f * i}));
    Frames(2);
    engine::Node* source = PrefabLibrary::Load("Prefabs/Units/MarineBullet");
    ASSERT_NE(source, nullptr);
    auto* shot = Get<ObjectPoolManager>().GetPool(source->GetComponent<MarineProjectileController>())->Get();
    DamageResult damage;
    damage.finalDamage = 10;
    // 12 units in the step of one frame: from below the crowd to beyond its far end.
    shot->InitializeAsAuxiliaryWithDamageResult({0, 0}, {0, 1}, damage, 12 * 60, kCrowd, 0.2f,
                                                EUnitRaceType::Human, {}, 0, false, false);
    Frames(1);
    int hit = 0;
    for (const BaseEnemyController* enemy : crowd) hit += Lost(enemy) > 0;
    EXPECT_EQ(hit, kCrowd);
    EXPECT_EQ(shot->HitCount, kCrowd);
}

}  // namespace
}  // namespace cb::testing
