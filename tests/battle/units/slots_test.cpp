// The unit slots: the hero in the centre, placements taking the free slots in their order, the deploy
// limit, placements started together, and the hero hanging placed units on its muzzle.
#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/units/marine/inject_sd_effect_system.h"
#include "battle/units/marine/marine_controller.h"
#include "battle/units/marine/marine_projectile_controller.h"
#include "core/managers/bellwick.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "meta/upgrades/hero_upgrade_manager.h"
#include "units_fixture.h"

namespace cb::testing {
namespace {

class SlotsTest : public UnitsTest {
protected:
    SlotsTest() : UnitsTest(true) {}

    engine::Ref<UnitController> Place(EUnitType type) {
        engine::Task<engine::Ref<UnitController>> task = Get<UnitSpawnManager>().SpawnUnitAsync(type);
        Seconds(0.5);
        EXPECT_TRUE(task.IsDone());
        return task.IsDone() ? task.Result() : engine::Ref<UnitController>();
    }
    // Pointer 0 is the mouse, 1 a finger.
    void Pointer(engine::InputEventType type, engine::Vec2 canvas, int pointer = 0) {
        engine::InputEvent event;
        event.type = type;
        event.pointer = pointer;
        event.pressed = true;
        event.canvas = canvas;
        engine::EventSystem::Get().Queue(event);
        Frames(2);
    }
    void StartEffects() {
        rows_.push_back({"EffectManager", 230, "Gameplay", true, true, BindManager<EffectManager>()});
        Managers::Instance()->CreateManager<EffectManager>(230, true);
        Seconds(0.3);
    }
};

TEST_F(SlotsTest, PlacementsFillTheSlotsInOrderAndRefuseTheSixth) {
    StartEffects();
    auto& slots = Get<UnitSpawnManager>();
    slots.InitializeAsync().Forget();
    Seconds(0.5);
    ASSERT_NE(slots.CenterMarine(), nullptr);
    EXPECT_EQ(slots.CenterMarine()->GetNode()->Position().y, UnitSpawnManager::kSlotY);
    const int expected[] = {0, 4, 1, 3};
    for (int slot : expected) {
        engine::Ref<UnitController> unit = Place(EUnitType::Marine);
        ASSERT_TRUE(unit);
        EXPECT_EQ(unit->SlotIndex, slot);
        EXPECT_EQ(unit->GetNode()->Parent(), slots.CenterMarine()->MuzzleTransform());
        EXPECT_EQ(unit->GetNode()->Name(), "Marine_Slot" + std::to_string(slot + 1));
    }
    EXPECT_EQ(slots.SpawnedUnitCount(), 5);
    EXPECT_FALSE(Place(EUnitType::Marine));
    EXPECT_EQ(slots.GetUnit(-1), nullptr);
    EXPECT_EQ(slots.GetUnit(5), nullptr);
}

// The card service starts placements without waiting: each must get a slot of its own.
TEST_F(SlotsTest, PlacementsInFlightNeverShareASlot) {
    auto& slots = Get<UnitSpawnManager>();
    slots.InitializeAsync().Forget();
    Seconds(0.2);
    // Without the effect service the hero's set-up is still waiting, so both stay in flight.
    engine::Task<engine::Ref<UnitController>> first = slots.SpawnUnitAsync(EUnitType::Marine, 0);
    engine::Task<engine::Ref<UnitController>> second = slots.SpawnUnitAsync(EUnitType::Marine, 0);
    EXPECT_TRUE(second.IsDone());
    EXPECT_FALSE(second.Result());
    EXPECT_TRUE(slots.IsSlotReserved(0));
    StartEffects();
    Seconds(0.5);
    ASSERT_TRUE(first.IsDone());
    EXPECT_TRUE(first.Result());
    EXPECT_FALSE(slots.IsSlotReserved(0));
    // A kind that cannot be made frees its slot.
    engine::Task<engine::Ref<UnitController>> bunker = slots.SpawnUnitAsync(EUnitType::Bunker, 1);
    Seconds(0.1);
    EXPECT_TRUE(bunker.IsDone());
    EXPECT_FALSE(bunker.Result());
    EXPECT_FALSE(slots.IsSlotReserved(1));
}

// An enemy that keeps what each hit dealt.
class RecordingEnemy : public BaseEnemyController {
public:
    std::vector<std::pair<float, bool>> hits;
    void TakeDamage(float damage, EUnitRaceType, bool isCritical, EUnitType, engine::Vec2) override {
        hits.emplace_back(damage, isCritical);
    }
};

// The hero in its slot, an enemy that takes every hit, and single bullets fired at it.
class HeroHitsTest : public SlotsTest {
protected:
    HeroHitsTest() {
        StartEffects();
        Get<UnitSpawnManager>().InitializeAsync().Forget();
        Seconds(0.5);
        hero_ = Get<UnitSpawnManager>().CenterMarine();
        EXPECT_NE(hero_, nullptr);
        enemy_ = engine::Node::Create("Enemy")->AddComponent<RecordingEnemy>();
        enemy_->CurrentHealth = enemy_->FinalMaxHealth = 1e6f;
    }
    void Hit(DamageResult carried, float additionalDamage = 0) {
        auto* bullet = engine::Node::Create("Bullet")->AddComponent<MarineProjectileController>();
        bullet->InitializeWithDamageResult({0, 0}, {0, 1}, carried, 10, 0, EUnitRaceType::Human, {}, 0, 3, 1,
                                           0, 0, 0, 0, nullptr, 0, false, false);
        bullet->AdditionalDamage = additionalDamage;
        bullet->HitTarget(enemy_, {0, 1});
    }
    // Gives the hero a minion's buff of `seconds` and returns its visual's row once it plays.
    const EffectDataSO* BuffWithItsVisual(float seconds) {
        Get<DamageCalculationManager>().ApplyMinionHeroBuff(10, 0, 0, seconds);
        Frames(2);
        auto& effects = Get<EffectManager>();
        const EffectDataSO* visual = effects.FindRow(EEffectType::MinionHeroBuff);
        EXPECT_NE(visual, nullptr);
        if (visual) EXPECT_EQ(effects.ActiveEffectCount(visual->effectID), 1u);
        return visual;
    }

    MarineController* hero_ = nullptr;
    RecordingEnemy* enemy_ = nullptr;
};

// The attack that the per-kill chip earns the hero is flat damage of its volleys: the damage a
// bullet carries and the damage its hit deals both grow by it, whether or not the hit is critical.
TEST_F(HeroHitsTest, TheKillBonusReachesTheBulletsAndTheirHits) {
    ASSERT_NE(hero_, nullptr);
    const float critical =
        Get<DamageCalculationManager>().GetUnitCriticalInfo(EUnitType::Marine, false, false).multiplier;
    auto plain = [critical](float damage, bool isCritical) {
        return isCritical ? damage / critical : damage;
    };
    const DamageResult before = hero_->CalculateProjectileDamage();
    Bellwick::Msg::Publish(OnAdditionalAtk{20});
    const DamageResult after = hero_->CalculateProjectileDamage();
    EXPECT_NEAR(after.baseDamage - before.baseDamage, 20, 1e-3f);

    Hit(after);
    Hit(after, 20);
    ASSERT_EQ(enemy_->hits.size(), 2u);
    EXPECT_NEAR(plain(enemy_->hits[1].first, enemy_->hits[1].second) -
                    plain(enemy_->hits[0].first, enemy_->hits[0].second),
                20, 1e-2f);
}

// The hero's hits ask with its own steampack flag, so that its bought steampack upgrades reach
// them: with +100 % steampack critical rate every hit of a running steampack is critical.
TEST_F(HeroHitsTest, TheSteampackUpgradesReachTheHits) {
    ASSERT_NE(hero_, nullptr);
    auto* heroes = Managers::Instance()->CreateManager<HeroUpgradeManager>(327, false);
    HeroUpgradeDataSO rank;
    rank.rankID = 1;
    rank.parameterTypes = {EHeroUpgradeParameter::SteampackCritRate};
    rank.parameterIncreaseRates = {100};
    rank.maxUpgradeCounts = {1};
    rank.upgradeDisplayTexts = {"option"};
    heroes->SetRankTable({rank});
    HeroOptionCounts bought;
    bought.InsertOrAssign(HeroUpgradeManager::OptionKey(1, 0), 1);
    heroes->LoadProgress(1, bought);
    hero_->EnableSteampackEffect();
    ASSERT_TRUE(hero_->IsSteampackActive());

    for (int i = 0; i < 20; ++i) Hit(hero_->CalculateProjectileDamage());
    ASSERT_EQ(enemy_->hits.size(), 20u);
    for (const auto& [damage, critical] : enemy_->hits) EXPECT_TRUE(critical);
}

TEST_F(HeroHitsTest, TheHeroBuffsEndStopsItsVisual) {
    auto& damage = Get<DamageCalculationManager>();
    auto& effects = Get<EffectManager>();
    const EffectDataSO* visual = BuffWithItsVisual(5);
    ASSERT_NE(visual, nullptr);
    damage.ClearMinionHeroBuff();
    Frames(2);
    EXPECT_EQ(effects.ActiveEffectCount(visual->effectID), 0u);
}

// A new buff stops the visual of the one it replaces, so the hero shows one.
TEST_F(HeroHitsTest, ASecondBuffReplacesTheFirstsVisual) {
    const EffectDataSO* visual = BuffWithItsVisual(5);
    ASSERT_NE(visual, nullptr);
    Get<DamageCalculationManager>().ApplyMinionHeroBuff(20, 0, 0, 5);
    Frames(2);
    EXPECT_EQ(Get<EffectManager>().ActiveEffectCount(visual->effectID), 1u);
}

// The hero buff's visual runs in real time and the buff in game time, so over a pause the visual
// ends first; its object may then show another effect of its template, which the buff's end must
// leave playing.
TEST_F(HeroHitsTest, TheHeroBuffsEndLeavesTheEffectThatTookItsVisualsObject) {
    auto& damage = Get<DamageCalculationManager>();
    auto& effects = Get<EffectManager>();
    const EffectDataSO* visual = BuffWithItsVisual(1);
    ASSERT_NE(visual, nullptr);
    engine::Time::SetScale(0);
    Seconds(1.5);
    ASSERT_EQ(effects.ActiveEffectCount(visual->effectID), 0u);
    ASSERT_TRUE(damage.IsMinionHeroBuffActive());

    // Every object of the template goes to the other effect, the visual's old one too.
    const EffectDataSO* other = effects.FindRow(EEffectType::VFX_Immunity_Visual);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->templatePath, visual->templatePath);
    for (int i = 0; i < other->poolMaxSize; ++i)
        effects.PlayEffectAsync(EEffectType::VFX_Immunity_Visual, {0, 0}).Forget();
    Frames(1);
    const size_t playing = effects.ActiveEffectCount(other->effectID);
    ASSERT_GT(playing, 0u);
    engine::Time::SetScale(1);
    damage.ClearMinionHeroBuff();
    Frames(2);
    EXPECT_EQ(effects.ActiveEffectCount(other->effectID), playing);
}

// An offer that opens under a held drag takes the touch while it stands; once it closes, the
// pointer still held leads the hero again, with no lift and fresh press (it stayed where it was).
// A press that came down on an interface element never leads the hero, however far it slides.
TEST_F(SlotsTest, AHeldDragLeadsTheHeroAgainOnceAScreenOverItCloses) {
    engine::Node::Create("Camera")->AddComponent<engine::Camera>()->halfHeight = 7;
    StartEffects();
    auto& slots = Get<UnitSpawnManager>();
    slots.InitializeAsync().Forget();
    Seconds(0.5);
    ASSERT_NE(slots.CenterMarine(), nullptr);
    engine::Node* hero = slots.CenterMarine()->GetNode();
    using enum engine::InputEventType;
    const auto cover = [] {
        engine::Node* screen = engine::Node::Create("Offer");
        screen->AddComponent<engine::Canvas>();
        screen->AddComponent<engine::RectTransform>()->SetSizeDelta({1440, 3040});
        screen->AddComponent<engine::UiImage>();
        return screen;
    };
    for (const int pointer : {0, 1}) {
        SCOPED_TRACE(pointer == 0 ? "the mouse" : "a finger");
        const float start = hero->Position().x;
        Pointer(PointerDown, {620, 1000}, pointer);
        Pointer(PointerMove, {720, 1000}, pointer);
        const float led = hero->Position().x;
        ASSERT_GT(led, start) << "the drag leads the hero";
        engine::Node* offer = cover();
        Frames(1);
        Pointer(PointerMove, {800, 1000}, pointer);
        EXPECT_FLOAT_EQ(hero->Position().x, led) << "the offer holds the touch";
        offer->Destroy();
        Frames(1);
        Pointer(PointerMove, {900, 1000}, pointer);
        Pointer(PointerMove, {1000, 1000}, pointer);
        const float again = hero->Position().x;
        EXPECT_GT(again, led) << "the pointer still held leads the hero again";
        Pointer(PointerUp, {1000, 1000}, pointer);

        offer = cover();
        Frames(1);
        Pointer(PointerDown, {700, 1000}, pointer);
        offer->Destroy();
        Frames(1);
        Pointer(PointerMove, {500, 1000}, pointer);
        Pointer(PointerMove, {400, 1000}, pointer);
        EXPECT_FLOAT_EQ(hero->Position().x, again) << "a press that came down on the offer leads nothing";
        Pointer(PointerUp, {400, 1000}, pointer);
    }
}

}  // namespace
}  // namespace cb::testing
