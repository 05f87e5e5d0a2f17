// DrFrost on its real templates: the drone lays the band at the target's height, the band ticks
// damage and slow on what stands in it, the cooldown starts only when the band ends, the drone's
// hum is made ahead, an attack whose drone cannot be made still ends, a band whose unit is gone
// ends, each kind of band has its size before its first frame, the card rules, and how a slow is
// refreshed by DrFrost and by others.
#include <functional>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/units/archon/archon_controller.h"
#include "battle/units/drfrost/blizzard_controller.h"
#include "battle/units/drfrost/blizzard_drone_controller.h"
#include "battle/units/drfrost/disrupt_explosion_controller.h"
#include "battle/units/drfrost/drfrost_controller.h"
#include "battle/units/drfrost/fan_blizzard_controller.h"
#include "battle/units/effects/card_effect_processor.h"
#include "engine/physics/circle_collider.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/scene.h"
#include "support/shot_frames.h"
#include "support/sounds_made_ahead.h"
#include "units_fixture.h"

namespace cb::testing {
namespace {

class StandingEnemy : public BaseEnemyController {
public:
    int hits = 0;
    int archonHits = 0;
    void TakeDamage(float damage, EUnitRaceType, bool, EUnitType attacker, engine::Vec2) override {
        ++hits;
        if (attacker == EUnitType::Archon) ++archonHits;
        CurrentHealth -= damage;
    }
};

class DrFrostTest : public UnitsTest {
protected:
    DrFrostTest() {
        Get<UnitSpawnManager>().InitializeAsync().Forget();
        Frames(2);
    }
    template <class Unit = DrFrostController>
    Unit* Place(int32_t slot = 0, EUnitType type = EUnitType::DrFrost) {
        engine::Task<engine::Ref<UnitController>> task = Get<UnitSpawnManager>().SpawnUnitAsync(type, slot);
        Frames(3);
        EXPECT_TRUE(task.IsDone());
        return task.IsDone() ? dynamic_cast<Unit*>(task.Result().Get()) : nullptr;
    }
    StandingEnemy* Enemy(engine::Vec2 at) {
        engine::Node* node = engine::Node::Create("Enemy");
        node->SetPosition(at);
        node->AddComponent<engine::CircleCollider>()->SetRadius(0.3f);
        auto* enemy = node->AddComponent<StandingEnemy>();
        enemy->CurrentHealth = enemy->FinalMaxHealth = 1e6f;
        enemy->IsInitialized = true;
        Get<DetectionManager>().RegisterEnemy(enemy);
        return enemy;
    }
    static CardEffectData Card(ECardEffectType type, float value) {
        CardEffectData card;
        card.effectType = type;
        card.effectValue = value;
        card.targetUnitType = EUnitType::DrFrost;
        return card;
    }
};

TEST_F(DrFrostTest, TheBandLiesAtTheTargetsHeightTicksOnWhatStandsInItAndTheCooldownWaitsForItsEnd) {
    DrFrostController* frost = Place();
    ASSERT_NE(frost, nullptr);
    const float duration = frost->CurrentDuration();
    StandingEnemy* walker = Enemy({1.5f, -1});
    // A freshly placed DrFrost attacks as soon as the registry has measured the walker.
    Seconds(0.2);
    EXPECT_TRUE(frost->IsBlizzardInProgress());
    EXPECT_FALSE(frost->CanAttack());
    Seconds(2.5);
    ASSERT_EQ(frost->ActiveBlizzardCount(), 1u);
    EXPECT_GT(walker->hits, 0);
    EXPECT_TRUE(walker->HasDebuff(EDebuffType::Slow) || !walker->Debuffs());
    // However long the cooldown, it counts from the band's end, not from the attack.
    Seconds(duration);
    EXPECT_FALSE(frost->IsBlizzardInProgress());
    EXPECT_NEAR(frost->LastBlizzardTime(), engine::Time::GameTime(), duration);
    EXPECT_GT(frost->LastBlizzardTime(), engine::Time::GameTime() - 1.5);
}

// More walkers than a tick asks for ahead of its hits: every one is hit once a tick, none skipped
// at the walk's end and none twice.
TEST_F(DrFrostTest, EveryTickHitsEachOfACrowdInTheBandOnce) {
    DrFrostController* frost = Place();
    ASSERT_NE(frost, nullptr);
    std::vector<StandingEnemy*> crowd;
    for (int i = 0; i < 20; ++i) crowd.push_back(Enemy({1.3f + 0.02f * static_cast<float>(i), -1}));
    Seconds(2.5);
    ASSERT_EQ(frost->ActiveBlizzardCount(), 1u);
    ASSERT_GT(crowd[0]->hits, 1);
    for (StandingEnemy* enemy : crowd) EXPECT_EQ(enemy->hits, crowd[0]->hits);
}

// A slow from DrFrost takes the strength it brings, even a weaker one; from any other source, or
// none, it is refreshed weakly, never past 0.4. A blizzard slows a crowd from one unit tick after
// tick, and the source's kind is told once for each source in a row: every step here switches
// source or would come out otherwise under the other rule.
TEST_F(DrFrostTest, ASlowFromDrFrostTakesItsStrengthAndAnyOtherSourceRefreshesItWeakly) {
    DebuffController::SetRowsForTesting({{.debuffType = EDebuffType::Slow, .duration = 5, .maxCount = 1}});
    DrFrostController* frost = Place();
    UnitController* other = Place<UnitController>(1, EUnitType::Marauder);
    ASSERT_NE(frost, nullptr);
    ASSERT_NE(other, nullptr);
    auto* debuffs = engine::Node::Create("Slowed")->AddComponent<DebuffController>();
    struct Step {
        const char* what;
        UnitController* source;
        float given;
        float strength;
    };
    // clang-format off
    const Step steps[] = {
        {"DrFrost starts it",             frost,   0.5f,  0.5f},
        {"DrFrost, weaker",               frost,   0.3f,  0.3f},
        {"another unit, weaker",          other,   0.2f,  0.3f},
        {"DrFrost again, weaker",         frost,   0.25f, 0.25f},
        {"no source, of strength 1",      nullptr, 1,     0.25f},
        {"another unit, past its cap",    other,   0.8f,  0.4f},
        {"DrFrost, past the slow's cap",  frost,   2,     0.9f},
        {"another unit, weaker",          other,   0.1f,  0.4f},
    };
    // clang-format on
    for (const Step& step : steps) {
        debuffs->ApplyDebuff(EDebuffType::Slow, 1, 1, 0, engine::Ref<UnitController>(step.source),
                             std::nullopt, step.given);
        EXPECT_FLOAT_EQ(1 - debuffs->GetMoveSpeedMultiplier(), step.strength) << step.what;
    }
}

// The hum that plays while the band lasts is made on the worker once the drone is there, so the
// frame that lays the band does not synthesise it.
TEST_F(DrFrostTest, TheDronesLoopIsMadeAheadBeforeTheBandIsLaid) {
    (void)TakeSoundMadeAhead("DrFrostAttackLoop");  // whatever an earlier test left
    ASSERT_NE(Place(), nullptr);
    Enemy({1.5f, -1});
    BlizzardDroneController* drone = nullptr;
    for (int frame = 0; frame < 300 && !(drone && drone->HasArrived()); ++frame) {
        Frames(1);
        drone = engine::Scenes::FindComponent<BlizzardDroneController>();
    }
    ASSERT_TRUE(drone && drone->HasArrived());
    EXPECT_EQ(drone->CurrentBlizzard(), nullptr);
    EXPECT_TRUE(TakeSoundMadeAhead("DrFrostAttackLoop"));
}

TEST_F(DrFrostTest, AnAttackWhoseDroneCannotBeMadeStillEndsAndStartsTheCooldown) {
    DrFrostController* frost = Place();
    ASSERT_NE(frost, nullptr);
    frost->_dronePath = "Prefabs/Units/NoSuchDrone";
    Enemy({1.5f, -1});
    Seconds(0.2);
    EXPECT_TRUE(frost->IsBlizzardInProgress());
    Seconds(0.5);
    EXPECT_FALSE(frost->IsBlizzardInProgress());
    EXPECT_EQ(frost->CurrentState, EUnitState::Idle);
    EXPECT_NEAR(frost->LastBlizzardTime(), engine::Time::GameTime(), 0.4);
}

TEST_F(DrFrostTest, ABandWhoseUnitIsGoneEndsInsteadOfTicking) {
    DrFrostController* frost = Place();
    ASSERT_NE(frost, nullptr);
    StandingEnemy* walker = Enemy({1.5f, -1});
    Seconds(2.5);
    ASSERT_EQ(frost->ActiveBlizzardCount(), 1u);
    frost->GetNode()->Destroy();
    Frames(2);
    const int hits = walker->hits;
    Seconds(2);
    EXPECT_EQ(walker->hits, hits);
}

TEST_F(DrFrostTest, AnArchonBesideItSweepsTheBandFromTopToBottom) {
    DrFrostController* frost = Place();
    auto* archon = Place<ArchonController>(1, EUnitType::Archon);
    ASSERT_NE(frost, nullptr);
    ASSERT_NE(archon, nullptr);
    // The Archon only lends its line and its damage: it makes no attack of its own here.
    archon->CurrentState = EUnitState::Moving;
    frost->EnableArchonLaserBeam();
    StandingEnemy* walker = Enemy({1.5f, -1});
    Seconds(2.5 + frost->CurrentDuration() * 0.5);
    EXPECT_GT(walker->archonHits, 0);
    EXPECT_LT(walker->archonHits, walker->hits);
}

TEST_F(DrFrostTest, CardsReachTheirHooksAsTheyStand) {
    DrFrostController* frost = Place();
    ASSERT_NE(frost, nullptr);
    ICardEffectProcessor* processor = CardEffectProcessorFactory::GetProcessor(EUnitType::DrFrost);
    ASSERT_NE(processor, nullptr);
    struct Count {
        float value;
        int32_t blasts;
    };
    for (Count c : {Count{0, 1}, Count{1, 1}, Count{4, 4}}) {
        EXPECT_TRUE(processor->ProcessCardEffect(
            Card(ECardEffectType::DrFrostTriggerDisruptExplosion, c.value), frost));
        EXPECT_EQ(frost->CardFlags().disruptExplosionCount, c.blasts) << c.value;
    }
    // The knock-back-to-start card writes the slow strength, unconverted.
    processor->ProcessCardEffect(Card(ECardEffectType::DrFrostKnockbackToStart, 40), frost);
    EXPECT_FLOAT_EQ(frost->CurrentSlowEffect(), 40);
    EXPECT_FALSE(frost->CardFlags().knockbackToStartEnabled);
    processor->ProcessCardEffect(Card(ECardEffectType::DrFrostIncreaseBlizzardWidth, -99), frost);
    EXPECT_FLOAT_EQ(frost->CurrentWidth(), 1);
    const float cooldown = frost->BaseCooldown;
    processor->ProcessCardEffect(Card(ECardEffectType::CommonDecreaseCooltime, 20), frost);
    EXPECT_FLOAT_EQ(frost->BaseCooldown, cooldown * 0.8f);
    // The Ninja's question is answered only with its card.
    StandingEnemy* walker = Enemy({1.5f, -1});
    Seconds(2.5);
    EXPECT_FALSE(frost->IsEnemyInBlizzardArea(walker));
    processor->ProcessCardEffect(Card(ECardEffectType::DrFrostNinjaComboDoubleExtraAttackLimit, 1), frost);
    EXPECT_TRUE(frost->IsEnemyInBlizzardArea(walker));
}

// A frost hit brings its slow, freeze and vulnerability after its damage: a walker that the hit
// killed, taken back by its pool, takes none of them, so no debuff's word rises where it fell.
TEST_F(DrFrostTest, AWalkerThatAFrostHitKillsRaisesNoDebuffWord) {
    engine::Node::Create("Camera")->AddComponent<engine::Camera>()->halfHeight = 7;  // the words' screen
    DrFrostController* frost = Place();
    ASSERT_NE(frost, nullptr);
    ICardEffectProcessor* processor = CardEffectProcessorFactory::GetProcessor(EUnitType::DrFrost);
    ASSERT_TRUE(processor->ProcessCardEffect(Card(ECardEffectType::DrFrostAddDisruptStack, 1), frost));
    class KeepingPool : public IObjectPool<BaseEnemyController> {
        void Release(BaseEnemyController* enemy) override {
            enemy->OnDespawn();
            enemy->GetNode()->SetActive(false);
        }
    } pool;
    class FallingEnemy : public StandingEnemy {
        void TakeDamage(float damage, EUnitRaceType race, bool critical, EUnitType attacker,
                        engine::Vec2 source) override {
            StandingEnemy::TakeDamage(damage, race, critical, attacker, source);
            if (CurrentHealth <= 0) Die();
        }
    };
    engine::Node* node = engine::Node::Create("Enemy");
    node->SetPosition({1.5f, -1});
    node->AddComponent<engine::CircleCollider>()->SetRadius(0.3f);
    auto* walker = node->AddComponent<FallingEnemy>();
    walker->InitializePool(&pool);
    walker->CurrentHealth = walker->FinalMaxHealth = 1;
    walker->IsInitialized = true;
    Get<DetectionManager>().RegisterEnemy(walker);
    for (int frame = 0; frame < 300 && walker->hits == 0; ++frame) Frames(1);
    ASSERT_EQ(walker->hits, 1);
    ASSERT_TRUE(walker->IsInPool());
    EXPECT_EQ(Get<DamageTextManager>().ActiveTextCount(), 0u);
    EXPECT_FALSE(walker->Debuffs()->HasAnyDebuff());
}

// A band made during an update is drawn in that frame, before its first: each kind has its size
// from its set-up on, so that it never shows at its template's size (a main band as wide as the
// field, a fan's wedge over most of it), and its first frame leaves the size as it is.
TEST_F(DrFrostTest, EachKindOfBandHasItsSizeFromItsSetUpOn) {
    DrFrostController* frost = Place();
    ASSERT_NE(frost, nullptr);
    const float width = frost->CurrentWidth() * 2.16f;  // as cards grow it: not the template's height
    struct Kind {
        const std::string& path;
        std::function<void(BlizzardController&)> setUp;
        engine::Vec2 size;
    };
    const Kind kinds[] = {
        {frost->_blizzardPath,
         [&](BlizzardController& band) {
             band.Initialize(1, 3, width, 1, 0.3f, 0, frost, EUnitRaceType::Human);
         },
         {BlizzardController::DefaultBlizzardXScale, width * BlizzardController::kWidthToScale}},
        {frost->_miniBlizzardPath,
         [&](BlizzardController& band) {
             band.InitializeAsMiniBlizzard(1, 3, width, 1, 0.3f, 0, frost, EUnitRaceType::Human);
         },
         {0.1f, 0.1f}},
        {frost->_fanBlizzardPath,
         [&](BlizzardController& band) {
             dynamic_cast<FanBlizzardController&>(band).InitializeAsFanBlizzard({0, -2}, 30, 1, 3, width, 1,
                                                                                frost, EUnitRaceType::Human);
         },
         {0.9f, 0.2f}},
    };
    for (const Kind& kind : kinds) {
        ASSERT_TRUE(PrefabLibrary::Load(kind.path)) << kind.path;
        engine::Node* node = PrefabLibrary::Instantiate(kind.path, 0, -2);
        auto* band = node ? node->GetComponent<BlizzardController>() : nullptr;
        ASSERT_NE(band, nullptr) << kind.path;
        kind.setUp(*band);
        EXPECT_FLOAT_EQ(node->LocalScale().x, kind.size.x) << kind.path << " before its first frame";
        EXPECT_FLOAT_EQ(node->LocalScale().y, kind.size.y) << kind.path << " before its first frame";
        Frames(1);
        EXPECT_FLOAT_EQ(node->LocalScale().x, kind.size.x) << kind.path << " after its first frame";
        EXPECT_FLOAT_EQ(node->LocalScale().y, kind.size.y) << kind.path << " after its first frame";
        node->Destroy();
    }
}

// The pooled blast that no unit places yet: it blasts once in its first frame, uses a stored hit
// only when that hit was computed, and grows a buffer it fills once, to at most 256.
TEST_F(DrFrostTest, ADisruptBlastHitsOnceAndGrowsAFullBufferOnce) {
    engine::Node* node = engine::Node::Create("Blast");
    node->SetActive(false);
    auto* blast = node->AddComponent<DisruptExplosionController>();
    node->SetActive(true);
    std::vector<StandingEnemy*> caught;
    for (int i = 0; i < 40; ++i) {
        StandingEnemy* enemy = Enemy({0.01f * static_cast<float>(i), 0});
        enemy->GetNode()->SetLayer(3);
        caught.push_back(enemy);
    }
    DamageResult unset;  // no attack power: the plain damage, never critical
    blast->Initialize(7, 1, EUnitRaceType::Nature, unset);
    Frames(2);
    EXPECT_TRUE(blast->HasExploded());
    EXPECT_EQ(blast->OverlapCapacity(), 64);
    int hit = 0;
    for (StandingEnemy* enemy : caught) hit += enemy->hits;
    EXPECT_EQ(hit, 40);
    EXPECT_FLOAT_EQ(caught[0]->FinalMaxHealth - caught[0]->CurrentHealth, 7);
    Frames(5);
    EXPECT_EQ(caught[0]->hits, 1);
}

using DrFrostPicturesTest = DrawnThroughACamera<DrFrostTest>;

// A card that widens the main band makes its picture ahead: the next band, laid at the new width,
// draws it without making it in its first frames.
TEST_F(DrFrostPicturesTest, ABandLaidAfterACardWidenedItDrawsThePictureMadeAhead) {
    DrFrostController* frost = Place();
    ASSERT_NE(frost, nullptr);
    Enemy({1.5f, -1});
    engine::SpriteAtlas& atlas = shots_.graphics->Atlas();
    auto nextBand = [&] {
        ASSERT_TRUE(RunUntil([&] { return frost->IsBlizzardInProgress(); }, 30));
        ASSERT_TRUE(RunUntil([&] { return !frost->IsBlizzardInProgress(); }, 30));
    };
    nextBand();  // every picture of a band drawn once
    frost->ModifyBlizzardWidth(0.5f);
    for (int frame = 0; frame < 400 && atlas.PendingCount() > 0; ++frame) Frames(1);
    ASSERT_EQ(atlas.PendingCount(), 0u);
    const uint64_t made = atlas.RasterCount();
    nextBand();
    EXPECT_EQ(atlas.RasterCount(), made) << "the wider band's picture was made at its draw";
}

}  // namespace
}  // namespace cb::testing
