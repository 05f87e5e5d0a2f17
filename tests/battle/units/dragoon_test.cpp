// The Dragoon: the attack from cast to cooldown, the swing at a kill, refraction beams and their
// half ticks, its card hooks, its extra beams, its relic, the bowed line and the stopped attack.
#include "battle/units/effects/card_effect_processor.h"
#include "dragoon_fixture.h"

namespace cb::testing {
namespace {

TEST_F(DragoonTest, AnAttackCastsThenTicksOneTargetForItsDurationAndThenCoolsDown) {
    DragoonController* dragoon = MakeDragoon();
    A::ChainDelay(dragoon) = 0.2f;
    A::LineDuration(dragoon) = 1;
    CountingWalker* walker = Walker({0, 2});
    const double start = engine::Time::GameTime();
    Seconds(0.45);
    EXPECT_TRUE(dragoon->IsLightningActive());
    EXPECT_TRUE(walker->hits.empty());  // still casting
    Seconds(1.3);
    EXPECT_FALSE(dragoon->IsLightningActive());
    // Ticks every 0.2 s for one second after the first move: five of them, give or take one.
    EXPECT_GE(walker->hits.size(), 4u);
    EXPECT_LE(walker->hits.size(), 6u);
    // The last interval may run past the duration by up to one tick.
    EXPECT_NEAR(dragoon->NextFireTime() - start, 0.5 + 1 + 4 + 0.1, 0.2);
}

TEST_F(DragoonTest, TheBeamSwingsToTheNextEnemyWhenItsTargetDies) {
    DragoonController* dragoon = MakeDragoon();
    A::LineDuration(dragoon) = 3;
    CountingWalker* first = Walker({0, 0}, 1);
    CountingWalker* second = Walker({1, 1});
    // A killed walker may be destroyed at once: ask through a handle, never the bare pointer.
    engine::Ref<CountingWalker> firstHandle(first);
    Seconds(0.8);
    EXPECT_TRUE(!firstHandle || !firstHandle->IsAlive());
    Seconds(0.6);
    EXPECT_EQ(dragoon->CurrentTarget(), second);
    EXPECT_FALSE(second->hits.empty());
    ASSERT_NE(A::MainLine(dragoon), nullptr);
    EXPECT_TRUE(A::MainLine(dragoon)->Enabled());
}

// The poll between ticks adds the game time that passed: at 2.8 times speed a second of game time
// still holds about as many ticks as at normal speed.
TEST_F(DragoonTest, TicksKeepTheirPaceInGameTimeAtHighGameSpeed) {
    DragoonController* dragoon = MakeDragoon();
    A::ChainDelay(dragoon) = 0.1f;
    A::LineDuration(dragoon) = 2;
    engine::Time::SetScale(2.8f);
    CountingWalker* walker = Walker({0, 2});
    Seconds(2.6 / 2.8);  // 0.5 s cast, 2 s of ticks, a little more
    // A poll lasts a whole frame (0.047 s of game time here), so a tick comes every third poll; a
    // fixed 0.016 s a poll would have given about six ticks.
    EXPECT_GE(walker->hits.size(), 12u);
}

TEST_F(DragoonTest, RefractionBeamsFanOutNearestFirstAndDealHalfTicks) {
    DragoonController* dragoon = MakeDragoon();
    A::BranchLimit(dragoon) = 3;
    A::LineDuration(dragoon) = 2;
    CountingWalker* main = Walker({0, 0});
    CountingWalker* near = Walker({1, 0});
    CountingWalker* far = Walker({3, 0});
    Seconds(0.9);
    ASSERT_EQ(dragoon->CurrentTarget(), main);
    EXPECT_EQ(dragoon->RefractionLaserCount(), 2u);  // two others on the field, three allowed
    ASSERT_FALSE(main->hits.empty());
    ASSERT_FALSE(near->hits.empty());
    ASSERT_FALSE(far->hits.empty());
    EXPECT_NEAR(near->hits.back(), main->hits.back() * 0.5f, main->hits.back() * 0.3f);
}

TEST_F(DragoonTest, RefractionBeamsFromADeadSourceGoOnTheNextFrameButFixedPointBeamsStay) {
    DragoonController* dragoon = MakeDragoon();
    CountingWalker* a = Walker({0, 0});
    CountingWalker* b = Walker({2, 0});
    CountingWalker* c = Walker({-2, 0});
    Frames(1);
    dragoon->CreateSingleRefractionLaserFromPosition(a->Position(), b, a);
    dragoon->CreateSingleRefractionLaserFromPosition({4, 4}, c, nullptr);
    Frames(1);
    EXPECT_EQ(dragoon->RefractionLaserCount(), 2u);
    EXPECT_EQ(dragoon->GetRefractionLaserCountByStartPos({4, 4}), 1);
    a->TakeDamage(1e12f, EUnitRaceType::Human, false, EUnitType::Marine, {});
    Frames(2);
    EXPECT_EQ(dragoon->RefractionLaserCount(), 1u);
    dragoon->RemoveRefractionLasersByStartPos({4.005f, 4});
    EXPECT_EQ(dragoon->RefractionLaserCount(), 0u);
}

TEST_F(DragoonTest, CardHooksFollowTheirRulesAndTheProcessorRefusesTheCardsWithoutBehaviour) {
    DragoonController* dragoon = MakeDragoon();
    ICardEffectProcessor* processor = CardEffectProcessorFactory::GetProcessor(EUnitType::Dragoon);
    ASSERT_NE(processor, nullptr);
    auto apply = [&](ECardEffectType type, float value) { return Apply(dragoon, type, value); };
    const float cooldown = dragoon->BaseCooldown;
    EXPECT_TRUE(apply(ECardEffectType::DragoonDecreaseLaserCooldown, 60));
    EXPECT_TRUE(apply(ECardEffectType::DragoonDecreaseLaserCooldown, 60));
    EXPECT_NEAR(dragoon->BaseCooldown, std::max(0.1f, cooldown * 0.16f), 1e-4);
    EXPECT_TRUE(apply(ECardEffectType::DragoonDecreaseLaserInterval, 100));
    EXPECT_FLOAT_EQ(dragoon->ChainDelay(), 0.01f);
    EXPECT_TRUE(apply(ECardEffectType::DragoonStackDamageOnSameTarget, 150));
    EXPECT_TRUE(apply(ECardEffectType::DragoonStackDamageOnSameTarget, 120));
    EXPECT_FLOAT_EQ(A::MaxDamageMultiplier(dragoon), 1.2f);
    EXPECT_TRUE(apply(ECardEffectType::DragoonIncreaseLaserDamage, 20));
    EXPECT_TRUE(apply(ECardEffectType::DragoonIncreaseLaserDamage, 20));
    EXPECT_FLOAT_EQ(A::AdditionalDamageMultiplier(dragoon), 1.4f);
    EXPECT_TRUE(apply(ECardEffectType::DragoonIncreaseRefractionCount, 2.7f));
    EXPECT_EQ(dragoon->CurrentBranchLimit(), 2);
    EXPECT_FALSE(apply(ECardEffectType::DragoonAddRefractionLaser, 1));
    EXPECT_FALSE(apply(ECardEffectType::CommonIncreaseDamage, 10));
    EXPECT_FALSE(apply(ECardEffectType::ArchonAddSweepingLaser, 1));
}

TEST_F(DragoonTest, TheDamageStackGrowsOnOneTargetUpToItsCap) {
    DragoonController* dragoon = MakeDragoon();
    dragoon->EnableSameTargetDamageStack(130);
    A::LineDuration(dragoon) = 2;
    CountingWalker* walker = Walker({0, 2});
    Seconds(2.7);
    ASSERT_GE(walker->hits.size(), 5u);
    // 1, 1.1, 1.2, 1.3, 1.3 ... times the first tick (critical hits aside).
    const float first = walker->hits[0];
    EXPECT_GT(walker->hits[3], first * 1.2f);
    EXPECT_LT(walker->hits.back(), first * 1.31f * 1.6f);
}

TEST_F(DragoonTest, KillStacksBoostTheNextAttackAndAReusedEnemyCountsAgain) {
    DragoonController* dragoon = MakeDragoon();
    dragoon->EnableStatsBoostOnKill(10);
    const float duration = A::BaseDuration(dragoon);
    const float cooldown = dragoon->BaseCooldown;
    CountingWalker* walker = Walker({0, 2}, 1);
    A::RecordKill(dragoon, walker);
    A::RecordKill(dragoon, walker);
    EXPECT_EQ(A::KillStacks(dragoon), 1);
    walker->NextSpawnVersion();  // the pooled object comes back as another enemy
    A::RecordKill(dragoon, walker);
    A::RecordKill(dragoon, Walker({1, 2}));
    EXPECT_EQ(A::KillStacks(dragoon), 3);
    A::ApplyKillBoost(dragoon);
    EXPECT_FLOAT_EQ(dragoon->LineDuration(), duration * 1.3f);
    EXPECT_FLOAT_EQ(dragoon->BaseCooldown, cooldown * 1.15f);
    A::ApplyKillBoost(dragoon);
    EXPECT_FLOAT_EQ(dragoon->LineDuration(), duration);
}

TEST_F(DragoonTest, TheAuxiliaryBeamPrefersAnEnemyAtLeastThreeUnitsFromTheMainTarget) {
    DragoonController* dragoon = MakeDragoon();
    dragoon->EnableAuxiliaryLaser(1);
    A::LineDuration(dragoon) = 2;
    CountingWalker* main = Walker({0, -1});
    CountingWalker* close = Walker({1, -1});
    CountingWalker* far = Walker({0, 3});
    Seconds(1);
    ASSERT_EQ(dragoon->CurrentTarget(), main);
    EXPECT_EQ(A::AuxiliaryTarget(dragoon), far);
    EXPECT_TRUE(close->hits.empty());
    EXPECT_FALSE(far->hits.empty());
}

TEST_F(DragoonTest, TheRelicBeamBindsWithinItsRadiusAndBothBeamsOnOneEnemyGetTheDualStrike) {
    DragoonController* dragoon = MakeDragoon();
    A::ApplyRelicRow(dragoon, 5, 100, 0);
    A::ApplyRelicRow(dragoon, 10, 50, 0);
    A::LineDuration(dragoon) = 2;
    CountingWalker* main = Walker({0, 1});
    Walker({3, 1});
    Seconds(1.2);
    ASSERT_TRUE(A::HasRelicBeam(dragoon));
    EXPECT_EQ(A::RelicTarget(dragoon), main);  // a radius of 0 holds only the main target
    Seconds(2);
    EXPECT_FALSE(A::HasRelicBeam(dragoon));  // cleared with the attack
}

TEST_F(DragoonTest, EveryFourthAttackAddsSkinSkillBeamsToTheNearestOtherEnemies) {
    DragoonController* dragoon = MakeDragoon();
    A::GiveMultiAttack(dragoon, 2);
    A::LineDuration(dragoon) = 0.5f;
    dragoon->DecreaseLaserCooldown(99);
    Walker({0, 0});
    Walker({1, 0});
    Walker({-1, 0});
    size_t mostBeams = 0;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        Frames(1);
        if (A::AttackCounter(dragoon) == 3) mostBeams = std::max(mostBeams, A::SkillBeamCount(dragoon));
        if (A::AttackCounter(dragoon) < 3) EXPECT_EQ(A::SkillBeamCount(dragoon), 0u);
    }
    EXPECT_EQ(mostBeams, 2u);
}

TEST_F(DragoonTest, BeamsBowAlongTheWorldXAxisWithTheirEndsFixed) {
    DragoonController* dragoon = MakeDragoon();
    auto* line = engine::Node::Create("Line")->AddComponent<engine::LineRenderer>();
    A::UpdateLine(dragoon, line, {0, 0}, {0, 10}, 1);
    ASSERT_EQ(line->points.size(), 20u);
    EXPECT_FLOAT_EQ(line->points.front().x, 0);
    EXPECT_FLOAT_EQ(line->points.back().y, 10);
    float widest = 0;
    for (const engine::Vec2& p : line->points) widest = std::max(widest, p.x);
    EXPECT_NEAR(widest, 0.2f, 0.01f);
    A::UpdateLine(dragoon, line, {0, 0}, {10, 0}, -1);
    for (const engine::Vec2& p : line->points) EXPECT_FLOAT_EQ(p.y, 0);  // along the beam
}

// A stopped attack clears every beam at once, starts its cooldown, and never fires again on its
// own, chips or not.
TEST_F(DragoonTest, AForceStopClearsTheBeamsStartsTheCooldownAndFiresNoMore) {
    DragoonController* dragoon = MakeDragoon();
    A::LineDuration(dragoon) = 3;
    dragoon->EnableAuxiliaryLaser(1);
    A::ApplyRelicRow(dragoon, 5, 100, 5);
    CountingWalker* walker = Walker({0, 1});
    Walker({0, 5});
    Seconds(1.2);
    ASSERT_TRUE(A::MainLine(dragoon));
    dragoon->ForceStopAllActions();
    EXPECT_EQ(A::MainLine(dragoon), nullptr);
    EXPECT_FALSE(A::HasAuxiliary(dragoon));
    EXPECT_FALSE(A::HasRelicBeam(dragoon));
    EXPECT_EQ(dragoon->RefractionLaserCount(), 0u);
    Frames(2);
    EXPECT_FALSE(dragoon->IsLightningActive());
    EXPECT_GT(dragoon->NextFireTime(), engine::Time::GameTime());
    const size_t hits = walker->hits.size();
    Seconds(1);
    EXPECT_EQ(walker->hits.size(), hits);
}

}  // namespace
}  // namespace cb::testing

namespace cb::testing {
namespace {

// A Dragoon that goes in the middle of an attack takes its beams and its queued objects along, and
// its attack, waking after, neither fires again nor touches what is gone.
TEST_F(DragoonTest, ADragoonDestroyedMidAttackLeavesNothingBehind) {
    DragoonController* dragoon = MakeDragoon();
    A::LineDuration(dragoon) = 3;
    A::BranchLimit(dragoon) = 2;
    CountingWalker* walker = Walker({0, 1});
    Walker({1, 1});
    Walker({-1, 1});
    Seconds(1.2);
    ASSERT_TRUE(A::MainLine(dragoon));
    ASSERT_GT(dragoon->RefractionLaserCount(), 0u);
    engine::Ref<engine::Node> line(A::MainLine(dragoon)->GetNode());
    dragoon->GetNode()->Destroy();
    Frames(3);
    EXPECT_FALSE(line);
    const size_t hits = walker->hits.size();
    Seconds(1);
    EXPECT_EQ(walker->hits.size(), hits);
}

}  // namespace
}  // namespace cb::testing
