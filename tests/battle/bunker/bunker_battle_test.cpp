// The bunker in a battle: its hit pipeline, destruction and the new player's rescue, healing,
// freezing, where its traps lie and the pictures of the zone a blown trap leaves.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/bunker/base_controller.h"
#include "battle/bunker/bunker_skill_controller.h"
#include "battle/bunker/bunker_trap_component.h"
#include "battle/bunker/progress/bunker_skill_manager.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/flow_fixture.h"
#include "battle/flow/pools/prefab_library.h"
#include "engine/render/sprite_atlas.h"
#include "support/shot_frames.h"

namespace cb::testing {
namespace {

class BunkerBattleTest : public FlowTest {
protected:
    BunkerBattleTest() {
        node_ = engine::Node::Create("Bunker");
        bunker_ = engine::Ref<BaseController>(node_->AddComponent<BaseController>());
        bunker_->OnBaseDestroyed.Connect(bunker_.Get(), [this](BaseController*) { ++destroyed_; });
        EventManager::Subscribe<BaseDamageEventData>(GameEventType::BaseDamaged, this,
                                                     &BunkerBattleTest::OnDamaged);
        EventManager::Subscribe<BaseHealEventData>(GameEventType::BaseHealed, this,
                                                   &BunkerBattleTest::OnHealed);
    }
    ~BunkerBattleTest() override {
        EventManager::Unsubscribe<BaseDamageEventData>(GameEventType::BaseDamaged, this,
                                                       &BunkerBattleTest::OnDamaged);
        EventManager::Unsubscribe<BaseHealEventData>(GameEventType::BaseHealed, this,
                                                     &BunkerBattleTest::OnHealed);
    }
    void Build(float maxHealth) {
        row_.id = 1;
        row_.maxHealth = maxHealth;
        bunker_->Initialize(&row_);
    }
    void OnDamaged(const BaseDamageEventData& data) { damaged_.push_back({data.Damage, data.CurrentHealth}); }
    void OnHealed(const BaseHealEventData& data) { healed_.push_back({data.HealAmount, data.CurrentHealth}); }

    struct Change {
        float amount = 0;
        float health = 0;
        bool operator==(const Change&) const = default;
    };
    BaseDataSO row_;
    engine::Node* node_ = nullptr;
    engine::Ref<BaseController> bunker_;
    int destroyed_ = 0;
    std::vector<Change> damaged_, healed_;
};

TEST_F(BunkerBattleTest, AHitTakesWhatIsLeftAndTheLastOneDestroysTheBunker) {
    Get<StageUnlockManager>().UnlockStage(2002);
    Build(200);
    EXPECT_FLOAT_EQ(bunker_->MaxHealth(), 200);  // no progression without the upgrade feature
    bunker_->TakeDamage(50);
    bunker_->TakeDamage(500);
    EXPECT_EQ(damaged_, (std::vector<Change>{{0, 200}, {50, 150}, {150, 0}}));
    EXPECT_EQ(destroyed_, 1);
    bunker_->TakeDamage(10);  // a destroyed bunker takes no more hits
    EXPECT_EQ(damaged_.size(), 3u);

    bunker_->Heal(80);  // and healing brings it back
    EXPECT_TRUE(bunker_->IsAlive());
    bunker_->Heal(500);
    bunker_->Heal(5);  // at full health: nothing to tell
    EXPECT_EQ(healed_, (std::vector<Change>{{80, 80}, {120, 200}}));
    EXPECT_FLOAT_EQ(bunker_->HealthRatio(), 1);
}

TEST_F(BunkerBattleTest, ANewPlayersBunkerIsRefilledInsteadOfDestroyed) {
    ASSERT_FALSE(Get<StageUnlockManager>().IsStageUnlocked(2002));
    Build(1000);
    engine::Time::SetScale(2);
    bunker_->TakeDamage(5000);
    EXPECT_EQ(destroyed_, 0);
    EXPECT_FLOAT_EQ(bunker_->CurrentHealth, 1000);  // the rescue fills at most to the maximum
    ASSERT_EQ(healed_.size(), 1u);
    EXPECT_FLOAT_EQ(healed_[0].amount, 1500);  // the fixed figure, not the rise
    bunker_->DestroyBase();                    // a voluntary exit is a rescue too
    EXPECT_EQ(destroyed_, 0);
    Frames(3);
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 2);  // the message gives the speed back as it found it
}

TEST_F(BunkerBattleTest, AResetRefillsAndAFreezeIsNotExtended) {
    Get<StageUnlockManager>().UnlockStage(2002);
    Build(300);
    bunker_->TakeDamage(100);
    bunker_->ResetHealth();
    EXPECT_FLOAT_EQ(bunker_->CurrentHealth, 300);
    EXPECT_EQ(damaged_.back(), (Change{0, 300}));

    EXPECT_TRUE(bunker_->ApplyFreeze(1));
    Seconds(0.5);
    EXPECT_FALSE(bunker_->ApplyFreeze(5));
    Seconds(0.6);
    EXPECT_FALSE(bunker_->IsFrozen());
}

TEST_F(BunkerBattleTest, AShortFreezesEndStopsItsFrost) {
    EffectManager* effects = Managers::Instance()->CreateManager<EffectManager>(235, true);
    Frames(3);
    ASSERT_TRUE(effects && effects->IsReady());
    const EffectDataSO* frost = effects->FindRow(EEffectType::BunkerFreeze);
    ASSERT_NE(frost, nullptr);
    Build(300);
    ASSERT_TRUE(bunker_->ApplyFreeze(0.3f));
    Frames(2);
    ASSERT_EQ(effects->ActiveEffectCount(frost->effectID), 1u);
    Seconds(0.5);
    ASSERT_FALSE(bunker_->IsFrozen());
    EXPECT_EQ(effects->ActiveEffectCount(frost->effectID), 0u);
}

// The frost on a frozen bunker ends with its particles, long before a long freeze does; its object
// may then show another frost effect, which the freeze's end must leave playing.
TEST_F(BunkerBattleTest, AFreezesEndLeavesTheFrostThatTookItsObjectAgain) {
    EffectManager* effects = Managers::Instance()->CreateManager<EffectManager>(235, true);
    Frames(3);
    ASSERT_TRUE(effects && effects->IsReady());
    const EffectDataSO* frost = effects->FindRow(EEffectType::BunkerFreeze);
    const EffectDataSO* other = effects->FindRow(EEffectType::FreezeEffect);  // runs until stopped
    ASSERT_TRUE(frost && other);
    ASSERT_EQ(other->templatePath, frost->templatePath);
    Build(300);
    ASSERT_TRUE(bunker_->ApplyFreeze(10));
    Frames(2);
    ASSERT_EQ(effects->ActiveEffectCount(frost->effectID), 1u);
    Seconds(3);
    ASSERT_EQ(effects->ActiveEffectCount(frost->effectID), 0u);
    ASSERT_TRUE(bunker_->IsFrozen());

    // Every object of the template goes to the other effect, the bunker's old one too.
    for (int i = 0; i < other->poolMaxSize; ++i)
        effects->PlayEffectAsync(EEffectType::FreezeEffect, {0, 0}).Forget();
    Frames(1);
    const size_t playing = effects->ActiveEffectCount(other->effectID);
    ASSERT_GT(playing, 0u);
    Seconds(8);
    ASSERT_FALSE(bunker_->IsFrozen());
    EXPECT_EQ(effects->ActiveEffectCount(other->effectID), playing);
}

TEST(BunkerTrapPlaces, TrapsFanOutBeforeTheBunkerOrRingItInTheCentreMode) {
    const auto front = BunkerSkillController::GetTrapPlace(0, false);
    EXPECT_FLOAT_EQ(front.offset.x, -2.51f);
    EXPECT_FLOAT_EQ(front.rotation, 25);
    struct Ring {
        int index;
        float x, y, rotation;
    };
    for (const Ring& expected :
         {Ring{0, 0, 1.7f, 0}, Ring{1, 1.617f, 0.525f, -72}, Ring{2, 0.999f, -1.375f, -144},
          Ring{3, -0.999f, -1.375f, -216}, Ring{4, -1.617f, 0.525f, -288}}) {
        const auto place = BunkerSkillController::GetTrapPlace(expected.index, true);
        EXPECT_NEAR(place.offset.x, expected.x, 0.001f) << expected.index;
        EXPECT_NEAR(place.offset.y, expected.y, 0.001f) << expected.index;
        EXPECT_NEAR(place.rotation, expected.rotation, 0.001f) << expected.index;
    }
}

// The bunker's frames drawn for real.
class BunkerPicturesTest : public DrawnThroughACamera<BunkerBattleTest> {
protected:
    // Lays a trap and blows it once its pictures are whole; how many pictures its blast made.
    uint64_t MadeByABlownTrap() {
        engine::SpriteAtlas& atlas = shots_.graphics->Atlas();
        engine::Node* trap = PrefabLibrary::Instantiate("Prefabs/Bunker/Trap", 0, 2, true);
        auto* component = trap ? trap->GetComponent<BunkerTrapComponent>() : nullptr;
        if (!component) {
            ADD_FAILURE() << "no trap";
            return 0;
        }
        Frames(2);
        for (int frame = 0; frame < 400 && atlas.PendingCount() > 0; ++frame) Frames(1);
        EXPECT_EQ(atlas.PendingCount(), 0u);
        const uint64_t made = atlas.RasterCount();
        component->Explode();
        Seconds(1);
        return atlas.RasterCount() - made;
    }
};

// With the zone's skill learned, a trap makes the pictures of the zone it leaves as it is laid: its
// blast draws them without making them. A first trap, blown without the skill, has drawn the
// blast's own.
TEST_F(BunkerPicturesTest, ABlownTrapsZoneDrawsThePicturesItsLayingMadeAhead) {
    MadeByABlownTrap();
    Seconds(4);  // the blast played out
    Managers::Instance()->CreateManager<BunkerSkillManager>(323, true)->SetSkillLevel(
        EBunkerSkillType::TrapAreaDamage, 1);
    EXPECT_EQ(MadeByABlownTrap(), 0u) << "the zone's pictures were made at its draw";
}

}  // namespace
}  // namespace cb::testing
