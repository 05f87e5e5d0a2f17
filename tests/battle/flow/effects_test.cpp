// The effect service over the real effect rows and templates: the quality gate, the cap on one
// kind's plays, and stops that come late.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/damage/damage_text_manager.h"
#include "battle/flow/effects/effect_instance.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/pools/prefab_library.h"
#include "engine/math/angles.h"
#include "engine/render/drawable.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/component_handles.h"
#include "engine/scene/scene.h"
#include "engine/tasks/scheduler.h"
#include "engine/values/enum_names.h"
#include "flow_fixture.h"

namespace cb {
namespace {

using testing::FlowTest;

class EffectsTest : public FlowTest {
protected:
    EffectsTest() {
        Managers::Instance()->CreateManager<EffectManager>(235, true);
        Frames(3);
    }
    EffectManager& Effects() { return Get<EffectManager>(); }
    engine::Ref<EffectInstance> Play(EEffectType type) {
        auto task = Effects().PlayEffectAsync(type, {0, 0});
        Frames(1);
        EXPECT_TRUE(task.IsDone());
        return task.IsDone() ? task.Result() : engine::Ref<EffectInstance>();
    }
};

TEST_F(EffectsTest, TheQualityDecidesWhatPlays) {
    ASSERT_TRUE(Effects().IsReady());
    Effects().SetEffectQuality(EEffectQuality::Low);
    EXPECT_FALSE(Play(EEffectType::VFX_Split_Start));
    Effects().SetEffectQuality(EEffectQuality::Medium);
    EXPECT_FALSE(Play(EEffectType::MarineHitEffect));  // optional effects go first
    EXPECT_TRUE(Play(EEffectType::VFX_Split_Start));
    Effects().SetEffectQuality(EEffectQuality::High);
    EXPECT_TRUE(Play(EEffectType::MarineHitEffect));
}

std::vector<engine::Drawable*> DrawablesOf(engine::Node* node) {
    std::vector<engine::Drawable*> drawables;
    if (node) node->GetComponentsInChildren(drawables, true);
    return drawables;
}

// A crowd of hits shows an effect and a number for each. The numbers draw in one device call only
// while no effect's picture comes between two of them in the drawing order: an additive spark that
// shared their place would split them into a call a hit.
TEST_F(EffectsTest, EveryEffectDrawsUnderTheDamageNumbers) {
    uint32_t lowestNumber = UINT32_MAX;
    for (const char* path : {DamageTextManager::kNormalNumberPath, DamageTextManager::kCriticalNumberPath}) {
        const auto drawables = DrawablesOf(PrefabLibrary::Load(path));
        ASSERT_FALSE(drawables.empty()) << path;
        for (const engine::Drawable* drawable : drawables)
            lowestNumber = std::min(lowestNumber, drawable->Key().Packed());
    }
    Effects().SetEffectQuality(EEffectQuality::High);
    int played = 0;
    for (EEffectType type : engine::EnumValues<EEffectType>()) {
        const EffectDataSO* row = Effects().FindRow(type);
        if (!row) continue;
        engine::Ref<EffectInstance> effect = Play(type);
        ASSERT_TRUE(effect) << row->effectName;
        ++played;
        for (const engine::Drawable* drawable : DrawablesOf(effect->GetNode()))
            EXPECT_LT(drawable->Key().Packed(), lowestNumber)
                << row->effectName << ": " << drawable->GetNode()->Name() << " at order " << drawable->order
                << " does not draw under the damage numbers";
        effect->StopEffect();
    }
    EXPECT_GT(played, 90);
}

TEST_F(EffectsTest, TheOldestPlayOfAKindGivesWayAtItsCap) {
    const EffectDataSO* row = Effects().FindRow(EEffectType::ParalysisDebuff);  // runs until stopped
    ASSERT_NE(row, nullptr);
    std::vector<engine::Ref<EffectInstance>> plays;
    for (int i = 0; i < row->poolMaxSize; ++i) plays.push_back(Play(EEffectType::ParalysisDebuff));
    EXPECT_EQ(Effects().ActiveEffectCount(row->effectID), static_cast<size_t>(row->poolMaxSize));
    Play(EEffectType::ParalysisDebuff);
    Frames(2);
    EXPECT_EQ(Effects().ActiveEffectCount(row->effectID), static_cast<size_t>(row->poolMaxSize));
    EXPECT_FALSE(plays.front() && plays.front()->IsPlaying() && plays.front()->PlayNumber() == 1);
}

// A stopped play notices its cancellation a frame later. When its object has been taken again by
// then, the late notice must neither complete the new play nor unlist it.
TEST_F(EffectsTest, AStaleStopLeavesTheObjectsNextPlayAlone) {
    engine::Ref<EffectInstance> first = Play(EEffectType::ParalysisDebuff);
    ASSERT_TRUE(first);
    first->StopEffect();
    engine::Ref<EffectInstance> second = Play(EEffectType::ParalysisDebuff);  // the same object again
    ASSERT_TRUE(second);
    Frames(5);
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_EQ(Effects().ActiveEffectCount(Effects().FindRow(EEffectType::ParalysisDebuff)->effectID), 1u);
}

// An object stopped by its holder and taken again at once still has its late listing, the oldest or
// not: that listing is no play, so it neither stops the new play nor makes a real one give way.
TEST_F(EffectsTest, ALateListingOfTheObjectTakenAgainCostsNoPlayItsPlace) {
    const EffectDataSO* row = Effects().FindRow(EEffectType::ParalysisDebuff);  // runs until stopped
    ASSERT_NE(row, nullptr);
    const auto cap = static_cast<size_t>(row->poolMaxSize);
    for (size_t stopped : {0u, 1u}) {
        SCOPED_TRACE(stopped);
        std::vector<engine::Ref<EffectInstance>> plays;
        for (size_t i = 0; i < cap; ++i) plays.push_back(Play(EEffectType::ParalysisDebuff));
        const uint32_t firstPlay = plays.front()->PlayNumber();
        plays[stopped]->StopEffect();
        engine::Ref<EffectInstance> again = Play(EEffectType::ParalysisDebuff);
        ASSERT_EQ(again, plays[stopped]);  // the same object, its old listing not yet noticed
        Frames(2);
        EXPECT_TRUE(again->IsPlaying());
        for (size_t i = 0; i < cap; ++i)
            if (i != stopped) EXPECT_TRUE(plays[i]->IsPlaying()) << i;
        if (stopped != 0) EXPECT_EQ(plays.front()->PlayNumber(), firstPlay);
        EXPECT_EQ(Effects().ActiveEffectCount(row->effectID), cap);
        Effects().StopAllEffects();
        Frames(2);
    }
}

// Two kinds that share one pool, played far past their caps, some stopped by their holders: the
// lists hold exactly the plays that run, through every eviction and every late unlisting.
TEST_F(EffectsTest, TheListsHoldExactlyThePlaysThatRun) {
    const std::array kinds{EEffectType::ParalysisDebuff, EEffectType::VulnerabilityDebuff};
    std::vector<std::pair<EEffectType, engine::Ref<EffectInstance>>> plays;
    auto running = [&](std::optional<EEffectType> kind) {
        std::set<const EffectInstance*> seen;
        for (const auto& [type, effect] : plays)
            if ((!kind || type == *kind) && effect && effect->IsPlaying() &&
                effect->CurrentEffectData()->effectType == type)
                seen.insert(effect.Get());
        return seen.size();
    };
    for (int i = 0; i < 200; ++i) {
        const EEffectType kind = kinds[static_cast<size_t>(i % 3 == 0)];
        auto play = Effects().PlayEffectAsync(kind, {0, 0});
        ASSERT_TRUE(play.IsDone() && play.Result());
        plays.emplace_back(kind, play.Result());
        if (i % 4 == 1) plays[static_cast<size_t>(i / 2)].second->StopEffect();
        if (i % 7 == 0) Frames(1);
    }
    Frames(2);
    for (EEffectType kind : kinds)
        EXPECT_EQ(Effects().ActiveEffectCount(Effects().FindRow(kind)->effectID), running(kind));
    EXPECT_EQ(Effects().ActiveEffectCount(), running(std::nullopt));
    Effects().StopAllEffects();
    EXPECT_EQ(running(std::nullopt), 0u);
    EXPECT_EQ(Effects().ActiveEffectCount(), 0u);
}

// An effect under a holder that has been switched off (an enemy back in its pool) and stopped there
// goes back to its pool, whatever its running time, so the next play takes the same object.
TEST_F(EffectsTest, AnEffectStoppedWhileSwitchedOffGoesBackToItsPool) {
    for (EEffectType kind : {EEffectType::VFX_Terran_Boss_Charge, EEffectType::VFX_LuckyEnemy_Shiny}) {
        SCOPED_TRACE(static_cast<int>(kind));
        engine::Node* holder = engine::Node::Create("Holder");
        engine::Ref<engine::Node> parent(holder);
        auto task = Effects().PlayEffectAsync(kind, {0, 0}, parent, parent);
        Frames(1);
        ASSERT_TRUE(task.IsDone() && task.Result());
        engine::Ref<EffectInstance> effect = task.Result();
        ASSERT_EQ(effect->GetNode()->Parent(), holder);
        holder->SetActive(false);
        effect->StopEffect();
        Frames(2);
        EXPECT_TRUE(effect->IsReturnedToPool());
        EXPECT_NE(effect->GetNode()->Parent(), holder);
        EXPECT_EQ(Play(kind), effect);
        Effects().StopAllEffects();
        holder->DestroyImmediate();
    }
}

// An effect destroyed with the holder it plays under (a unit or an enemy that goes while it
// plays) plays no more: its listing goes too, and the cap counts only the plays that run. So also
// within the frame of the destruction, before the play's watcher has run: the next play at the cap
// stops none of the running ones for the listing left behind. The plays go one past the cap, so
// that the cap has just looked over the list when the holder goes.
TEST_F(EffectsTest, AnEffectDestroyedWithItsHolderNoLongerCountsAgainstTheCap) {
    const EffectDataSO* row = Effects().FindRow(EEffectType::VFX_LuckyEnemy_Shiny);  // runs until stopped
    ASSERT_NE(row, nullptr);
    const auto cap = static_cast<size_t>(row->poolMaxSize);
    const size_t held = cap / 2;  // neither the oldest nor the newest
    for (int framesBetween : {2, 0}) {
        SCOPED_TRACE(framesBetween);
        engine::Node* holder = engine::Node::Create("Holder");
        std::vector<engine::Ref<EffectInstance>> plays;
        for (size_t i = 0; i <= cap; ++i) {
            const engine::Ref<engine::Node> parent(i == held ? holder : nullptr);
            auto play = Effects().PlayEffectAsync(EEffectType::VFX_LuckyEnemy_Shiny, {0, 0},
                                                  EffectManager::NodeRef(), parent);
            ASSERT_TRUE(play.IsDone() && play.Result());
            plays.push_back(play.Result());
        }
        holder->DestroyImmediate();
        Frames(framesBetween);
        ASSERT_FALSE(plays[held]);
        if (framesBetween > 0) EXPECT_EQ(Effects().ActiveEffectCount(row->effectID), cap - 1);
        auto next = Effects().PlayEffectAsync(EEffectType::VFX_LuckyEnemy_Shiny, {0, 0});
        ASSERT_TRUE(next.IsDone() && next.Result());
        for (size_t i = 1; i <= cap; ++i)
            if (i != held) EXPECT_TRUE(plays[i]->IsPlaying()) << i;
        EXPECT_EQ(Effects().ActiveEffectCount(row->effectID), cap);
        Frames(2);
        EXPECT_EQ(Effects().ActiveEffectCount(row->effectID), cap) << "once the watcher has run";
        Effects().StopAllEffects();
        Frames(2);
    }
}

// A burst of one kind far past its cap within one frame, as a blizzard's tick over a crowd plays
// its hit on every enemy: the plays that gave way are over at once, so only the running ones
// wait, and those are the burst's last, each where it was played.
TEST_F(EffectsTest, PlaysThatGiveWayInTheirOwnFrameLeaveNothingWaiting) {
    const EffectDataSO* row = Effects().FindRow(EEffectType::VFX_Frost_Hit);
    ASSERT_NE(row, nullptr);
    const auto cap = static_cast<size_t>(row->poolMaxSize);
    ASSERT_TRUE(Play(EEffectType::VFX_Frost_Hit));  // the pool is made
    Seconds(3);
    ASSERT_EQ(Effects().ActiveEffectCount(), 0u);
    const size_t waiting = engine::Scheduler::WaitingCount();
    constexpr int kBurst = 100;
    std::vector<engine::Ref<EffectInstance>> plays;
    for (int i = 0; i < kBurst; ++i) {
        auto play = Effects().PlayEffectAsync(EEffectType::VFX_Frost_Hit, {0.01f * static_cast<float>(i), 1});
        ASSERT_TRUE(play.IsDone() && play.Result());
        plays.push_back(play.Result());
    }
    EXPECT_EQ(engine::Scheduler::WaitingCount() - waiting, cap);
    EXPECT_EQ(Effects().ActiveEffectCount(row->effectID), cap);
    for (size_t i = kBurst - cap; i < kBurst; ++i) {
        ASSERT_TRUE(plays[i]->IsPlaying()) << i;
        EXPECT_FLOAT_EQ(plays[i]->GetNode()->Position().x, 0.01f * static_cast<float>(i)) << i;
    }
    Frames(1);
    EXPECT_EQ(Effects().ActiveEffectCount(row->effectID), cap);
    Seconds(3);
    EXPECT_EQ(Effects().ActiveEffectCount(), 0u);
    EXPECT_EQ(engine::Scheduler::WaitingCount(), waiting);
}

// The frost plays on the field, in the order they went there, each by the label of its object
// (given as the objects are first seen) and its place.
using SeenPlays = std::vector<std::pair<int, float>>;
SeenPlays FieldPlaysOf(const EffectDataSO& row, std::map<const EffectInstance*, int>& labels) {
    SeenPlays seen;
    for (const engine::Scene* scene : {&engine::Scenes::Active(), &engine::Scenes::Persistent()})
        for (engine::Node* root : scene->Roots())
            if (const auto* effect = root->GetComponent<EffectInstance>();
                effect && effect->IsPlaying() && effect->CurrentEffectData() == &row)
                seen.emplace_back(labels.try_emplace(effect, static_cast<int>(labels.size())).first->second,
                                  root->Position().x);
    return seen;
}

// A blizzard's tick over a crowd plays its hit on every enemy within a volley: what is playing once
// the volley ends is what the same plays made one by one would have left playing, on the same
// objects and with the same objects left for the plays after, and none of the plays that gave way
// within the volley ever started.
TEST_F(EffectsTest, AVolleyLeavesPlayingWhatItsPlaysOneByOneWould) {
    const EffectDataSO* row = Effects().FindRow(EEffectType::VFX_Frost_Hit);
    ASSERT_NE(row, nullptr);
    const auto cap = static_cast<size_t>(row->poolMaxSize);
    ASSERT_TRUE(Play(EEffectType::VFX_Frost_Hit));  // the pool is made
    constexpr int kBurst = 100, kPlaysAfter = 3;
    auto burst = [&](bool inAVolley) {
        Effects().StopAllEffects();
        Frames(2);
        std::map<const EffectInstance*, int> labels;
        for (size_t i = 0; i < cap; ++i) {
            auto play = Effects().PlayEffectAsync(EEffectType::VFX_Frost_Hit, {-1, 0});
            EXPECT_TRUE(play.IsDone() && play.Result());
            if (play.IsDone()) labels.try_emplace(play.Result().Get(), static_cast<int>(labels.size()));
        }
        const size_t waiting = engine::Scheduler::WaitingCount();
        {
            std::optional<EffectManager::Volley> volley;
            if (inAVolley) volley.emplace(&Effects());
            for (int i = 0; i < kBurst; ++i)
                Effects().PlayEffectUnawaited(EEffectType::VFX_Frost_Hit, {0.01f * static_cast<float>(i), 1});
            EXPECT_EQ(Effects().ActiveEffectCount(row->effectID), cap);
            // The plays listed before are stopped as the cap takes their places; the volley's wait.
            EXPECT_EQ(engine::Scheduler::WaitingCount(), inAVolley ? waiting - cap : waiting);
        }
        EXPECT_EQ(engine::Scheduler::WaitingCount(), waiting);
        SeenPlays seen = FieldPlaysOf(*row, labels);
        for (int i = 0; i < kPlaysAfter; ++i) {
            auto play = Effects().PlayEffectAsync(EEffectType::VFX_Frost_Hit, {-1, 0});
            EXPECT_TRUE(play.IsDone() && play.Result());
            if (play.IsDone())
                seen.emplace_back(
                    labels.try_emplace(play.Result().Get(), static_cast<int>(labels.size())).first->second,
                    -1.0f);
        }
        return seen;
    };
    const SeenPlays oneByOne = burst(false);
    ASSERT_EQ(oneByOne.size(), cap + kPlaysAfter);
    for (size_t i = 0; i < cap; ++i)
        EXPECT_FLOAT_EQ(oneByOne[i].second, 0.01f * static_cast<float>(kBurst - cap + i)) << i;
    EXPECT_EQ(burst(true), oneByOne);
    Effects().StopAllEffects();
}

// Another play, or a stop of every play, within a volley starts its held plays first, as they came
// before it; the plays after it are held again.
TEST_F(EffectsTest, APlayOrAStopWithinAVolleyStartsTheHeldPlaysFirst) {
    const EffectDataSO* frost = Effects().FindRow(EEffectType::VFX_Frost_Hit);
    ASSERT_NE(frost, nullptr);
    ASSERT_TRUE(Play(EEffectType::VFX_Frost_Hit));  // the pool is made
    Effects().StopAllEffects();
    Frames(2);
    std::map<const EffectInstance*, int> labels;
    {
        const EffectManager::Volley volley(&Effects());
        Effects().PlayEffectUnawaited(EEffectType::VFX_Frost_Hit, {1, 0});
        Effects().PlayEffectUnawaited(EEffectType::VFX_Frost_Hit, {2, 0});
        EXPECT_EQ(Effects().ActiveEffectCount(frost->effectID), 2u);
        EXPECT_TRUE(FieldPlaysOf(*frost, labels).empty());
        auto other = Effects().PlayEffectAsync(EEffectType::ParalysisDebuff, {5, 0});
        ASSERT_TRUE(other.IsDone() && other.Result());
        const SeenPlays started = FieldPlaysOf(*frost, labels);
        ASSERT_EQ(started.size(), 2u);
        EXPECT_FLOAT_EQ(started[0].second, 1);
        EXPECT_FLOAT_EQ(started[1].second, 2);
        engine::Node* otherNode = other.Result()->GetNode();
        for (const engine::Scene* scene : {&engine::Scenes::Active(), &engine::Scenes::Persistent()})
            if (std::ranges::find(scene->Roots(), otherNode) != scene->Roots().end())
                EXPECT_EQ(scene->Roots().back(), otherNode);  // on the field after them
        Effects().PlayEffectUnawaited(EEffectType::VFX_Frost_Hit, {3, 0});
        EXPECT_EQ(FieldPlaysOf(*frost, labels).size(), 2u);
        EXPECT_EQ(Effects().ActiveEffectCount(), 4u);
        Effects().StopAllEffects();
        EXPECT_EQ(Effects().ActiveEffectCount(), 0u);
        EXPECT_TRUE(FieldPlaysOf(*frost, labels).empty());
    }
    Frames(2);
    EXPECT_EQ(Effects().ActiveEffectCount(), 0u);
    EXPECT_TRUE(FieldPlaysOf(*frost, labels).empty());
}

// The plays of an effect of one row, wherever they stand, that play now.
std::vector<EffectInstance*> PlayingOf(const EffectDataSO& row) {
    std::vector<EffectInstance*> playing;
    std::vector<engine::Ref<EffectInstance>> found;
    for (const engine::Scene* scene : {&engine::Scenes::Active(), &engine::Scenes::Persistent()})
        for (engine::Node* root : scene->Roots()) engine::AppendComponentsInChildren(*root, found, false);
    for (const auto& effect : found)
        if (effect && effect->IsPlaying() && effect->CurrentEffectData() == &row)
            playing.push_back(effect.Get());
    return playing;
}

// A volley holds only a play that asks for a place and nothing more, as the held play starts with
// the place alone: one that follows, hangs from a parent, turns, scales or runs for a time of its
// own starts at once, with what it asked. A plain play of another row, here one that shares the
// frost's pool, starts the held frost first and is held on its own row.
TEST_F(EffectsTest, AVolleyHoldsOnlyAPlaceOfItsOwnRow) {
    const EffectDataSO* frost = Effects().FindRow(EEffectType::VFX_Frost_Hit);
    const EffectDataSO* marine = Effects().FindRow(EEffectType::MarineHitEffect);
    ASSERT_TRUE(frost && marine);
    ASSERT_TRUE(Play(EEffectType::VFX_Frost_Hit) && Play(EEffectType::MarineHitEffect));  // the pools
    Effects().StopAllEffects();
    Frames(2);
    engine::Node* target = engine::Node::Create("Target");
    target->SetPosition({2, 3});
    engine::Node* parent = engine::Node::Create("Parent");
    constexpr EEffectType kFrost = EEffectType::VFX_Frost_Hit;
    struct Case {
        const char* what;
        std::function<void(EffectManager&)> play;
        std::function<void(EffectInstance&)> check;
    };
    const Case cases[] = {
        {"follows",
         [&](EffectManager& e) { e.PlayEffectUnawaited(kFrost, {0, 0}, EffectManager::NodeRef(target)); },
         [&](EffectInstance& effect) {
             target->SetPosition({-2, 4});
             Frames(1);
             EXPECT_FLOAT_EQ(effect.GetNode()->Position().x, -2);
             EXPECT_FLOAT_EQ(effect.GetNode()->Position().y, 4);
         }},
        {"hangs",
         [&](EffectManager& e) {
             e.PlayEffectWithDurationUnawaited(kFrost, {0, 0}, -1, {}, EffectManager::NodeRef(parent));
         },
         [&](EffectInstance& effect) { EXPECT_EQ(effect.GetNode()->Parent(), parent); }},
        {"turns",
         [&](EffectManager& e) { e.PlayEffectUnawaited(kFrost, {0, 0}, EffectVector3{0, 0, 30}, {}); },
         [&](EffectInstance& effect) {
             EXPECT_NEAR(effect.GetNode()->LocalRotation(), 30 * engine::kRadiansPerDegree, 1e-5f);
         }},
        {"scales",
         [&](EffectManager& e) {
             e.PlayEffectWithScaleUnawaited(kFrost, {0, 0}, EffectVector3{2, 2, 1}, {}, {});
         },
         [&](EffectInstance& effect) { EXPECT_FLOAT_EQ(effect.GetNode()->LocalScale().x, 2); }},
        {"runs for a time",
         [&](EffectManager& e) { e.PlayEffectWithDurationUnawaited(kFrost, {0, 0}, 5, {}, {}); },
         [&](EffectInstance& effect) {
             Seconds(3);  // a frost of the row's own time has ended by then
             EXPECT_TRUE(effect.IsPlaying());
         }},
    };
    for (const Case& c : cases) {
        EffectInstance* started = nullptr;
        {
            const EffectManager::Volley volley(&Effects());
            c.play(Effects());
            const std::vector<EffectInstance*> playing = PlayingOf(*frost);
            ASSERT_EQ(playing.size(), 1u) << c.what;
            started = playing.front();
        }
        c.check(*started);
        Effects().StopAllEffects();
        Frames(2);
    }
    {
        const EffectManager::Volley volley(&Effects());
        Effects().PlayEffectUnawaited(kFrost, {1, 0});
        Effects().PlayEffectUnawaited(EEffectType::MarineHitEffect, {2, 0});
        EXPECT_EQ(PlayingOf(*frost).size(), 1u);
        EXPECT_TRUE(PlayingOf(*marine).empty());
        EXPECT_EQ(Effects().ActiveEffectCount(marine->effectID), 1u);
    }
    const std::vector<EffectInstance*> frosts = PlayingOf(*frost), marines = PlayingOf(*marine);
    ASSERT_EQ(frosts.size(), 1u);
    ASSERT_EQ(marines.size(), 1u);
    EXPECT_FLOAT_EQ(frosts.front()->GetNode()->Position().x, 1);
    EXPECT_FLOAT_EQ(marines.front()->GetNode()->Position().x, 2);
    Effects().StopAllEffects();
    target->Destroy();
    parent->Destroy();
}

// A held object destroyed within the volley (the pools' forced clean-up takes every object under
// their holder, the held ones among them) no longer counts against the cap: a later play of the
// volley stops no running play in its place, and the destroyed one never starts.
TEST_F(EffectsTest, AHeldObjectDestroyedInAVolleyGivesUpItsPlace) {
    const EffectDataSO* frost = Effects().FindRow(EEffectType::VFX_Frost_Hit);
    ASSERT_NE(frost, nullptr);
    const auto cap = static_cast<size_t>(frost->poolMaxSize);
    ASSERT_TRUE(Play(EEffectType::VFX_Frost_Hit));  // the pool is made
    Effects().StopAllEffects();
    Frames(2);
    constexpr size_t kRunning = 4;
    for (size_t i = 0; i < kRunning; ++i) Effects().PlayEffectUnawaited(EEffectType::VFX_Frost_Hit, {-1, 0});
    {
        const EffectManager::Volley volley(&Effects());
        for (size_t i = kRunning; i < cap; ++i)
            Effects().PlayEffectUnawaited(EEffectType::VFX_Frost_Hit, {1, 0});
        ASSERT_EQ(Effects().ActiveEffectCount(frost->effectID), cap);
        engine::Node* holder = Get<ObjectPoolManager>().Container();
        ASSERT_NE(holder, nullptr);
        std::vector<engine::Node*> idle;
        for (size_t i = 0; i < holder->ChildCount(); ++i)
            if (engine::Node* child = holder->Child(i); child->GetComponent<EffectInstance>())
                idle.push_back(child);
        for (engine::Node* child : idle) child->DestroyImmediate();
        Effects().PlayEffectUnawaited(EEffectType::VFX_Frost_Hit, {2, 0});
        EXPECT_EQ(Effects().ActiveEffectCount(frost->effectID), kRunning + 1);
    }
    std::vector<float> places;
    for (const EffectInstance* effect : PlayingOf(*frost)) places.push_back(effect->GetNode()->Position().x);
    EXPECT_EQ(places, (std::vector<float>{-1, -1, -1, -1, 2}));
    Effects().StopAllEffects();
}

// A play that nobody awaits goes the awaited play's way: the quality gate, a wait for the pool on
// the kind's first play, the cap's stop of the oldest, and the object it gives back taken next.
TEST_F(EffectsTest, AnUnawaitedPlayTakesListsAndCapsAsAnAwaitedOne) {
    const EffectDataSO* row = Effects().FindRow(EEffectType::VFX_Frost_Hit);
    ASSERT_NE(row, nullptr);
    const auto cap = static_cast<size_t>(row->poolMaxSize);
    Effects().SetEffectQuality(EEffectQuality::Low);
    Effects().PlayEffectUnawaited(EEffectType::VFX_Frost_Hit, {0, 0});
    Frames(1);
    EXPECT_EQ(Effects().ActiveEffectCount(row->effectID), 0u);
    Effects().SetEffectQuality(EEffectQuality::High);
    Effects().PlayEffectUnawaited(EEffectType::VFX_Frost_Hit, {0, 0});  // the pool is made first
    Frames(1);
    EXPECT_EQ(Effects().ActiveEffectCount(row->effectID), 1u);
    Effects().StopAllEffects();
    std::vector<engine::Ref<EffectInstance>> plays;
    for (size_t i = 0; i < cap; ++i) {
        auto play = Effects().PlayEffectAsync(EEffectType::VFX_Frost_Hit, {0, 0});
        ASSERT_TRUE(play.IsDone() && play.Result());
        plays.push_back(play.Result());
    }
    Effects().PlayEffectUnawaited(EEffectType::VFX_Frost_Hit, {2, 3});
    EXPECT_EQ(Effects().ActiveEffectCount(row->effectID), cap);
    EXPECT_FALSE(plays.front()->IsPlaying());
    for (size_t i = 1; i < cap; ++i) EXPECT_TRUE(plays[i]->IsPlaying()) << i;
    auto next = Effects().PlayEffectAsync(EEffectType::VFX_Frost_Hit, {0, 0});
    ASSERT_TRUE(next.IsDone());
    EXPECT_EQ(next.Result(), plays.front());  // the object that the unawaited play's cap gave back
    EXPECT_FALSE(plays[1]->IsPlaying());
    EXPECT_EQ(Effects().ActiveEffectCount(row->effectID), cap);
    Effects().StopAllEffects();
}

// An unawaited play finds its kind's list of plays without looking it up: once every list is
// forgotten, the next play starts a new one and the cap counts from it.
TEST_F(EffectsTest, UnawaitedPlaysListAnewOnceTheListsAreForgotten) {
    for (EEffectType type : {EEffectType::VFX_Frost_Hit, EEffectType::ParalysisDebuff}) {
        SCOPED_TRACE(engine::EnumName(type));
        const EffectDataSO* row = Effects().FindRow(type);
        ASSERT_NE(row, nullptr);
        const auto cap = static_cast<size_t>(row->poolMaxSize);
        for (size_t i = 0; i < cap + 2; ++i) Effects().PlayEffectUnawaited(type, {0, 0});
        Frames(1);
        EXPECT_EQ(Effects().ActiveEffectCount(row->effectID), cap);
        Effects().StopAllEffects();
        EXPECT_EQ(Effects().ActiveEffectCount(row->effectID), 0u);
        Effects().PlayEffectUnawaited(type, {0, 0});
        EXPECT_EQ(Effects().ActiveEffectCount(row->effectID), 1u);
        for (size_t i = 0; i < cap; ++i) Effects().PlayEffectUnawaited(type, {0, 0});
        EXPECT_EQ(Effects().ActiveEffectCount(row->effectID), cap);
        EXPECT_EQ(Effects().ActiveEffectCount(), cap);
        Effects().StopAllEffects();
        Frames(2);
    }
}

// Each form of a play, awaited and not, of one kind at one place, under the holder and following the
// target where the form takes them; and what its effect shows: where it stands as played, where once
// the target has moved, and whether it still plays once its short run has passed.
class EffectFormsTest : public EffectsTest {
protected:
    static constexpr EEffectType kKind = EEffectType::VFX_Terran_Boss_Charge;
    static constexpr float kShortRun = 0.5f;
    struct Form {
        const char* name;
        std::function<engine::Task<EffectManager::EffectRef>()> awaited;
        std::function<void()> unawaited;
    };
    struct Seen {
        engine::Node* parent;
        engine::Vec2 placed, scale, followedTo;
        float turn;
        bool playingAfterTheShortRun;
    };

    EffectFormsTest() {
        const EffectDataSO* row = Effects().FindRow(kKind);
        EXPECT_TRUE(row && !row->useRandomRotation && !row->useRandomScale && row->duration > 1);
        holder_->SetLocal({3, -1}, 0.7f, {2, 2});
    }
    ~EffectFormsTest() override {
        holder_->DestroyImmediate();
        target_->DestroyImmediate();
    }

    std::vector<Form> Forms() {
        EffectManager& effects = Effects();
        const engine::Vec2 at{-2.5f, 6};
        const EffectVector3 turn{0, 0, 40}, scale{1.5f, 0.75f, 1};
        const engine::Ref<engine::Node> held(holder_), followed(target_);
        return {
            {"following", [=, &effects] { return effects.PlayEffectAsync(kKind, at, followed); },
             [=, &effects] { effects.PlayEffectUnawaited(kKind, at, followed); }},
            {"for a time, under a parent",
             [=, &effects] {
                 return effects.PlayEffectWithDurationAsync(kKind, at, kShortRun, followed, held);
             },
             [=, &effects] {
                 effects.PlayEffectWithDurationUnawaited(kKind, at, kShortRun, followed, held);
             }},
            {"turned", [=, &effects] { return effects.PlayEffectAsync(kKind, at, turn, followed); },
             [=, &effects] { effects.PlayEffectUnawaited(kKind, at, turn, followed); }},
            {"scaled, under a parent",
             [=, &effects] { return effects.PlayEffectWithScaleAsync(kKind, at, scale, {}, held); },
             [=, &effects] { effects.PlayEffectWithScaleUnawaited(kKind, at, scale, {}, held); }},
            {"turned and scaled",
             [=, &effects] {
                 return effects.PlayEffectWithRotationAndScaleAsync(kKind, at, turn, scale, followed);
             },
             [=, &effects] {
                 effects.PlayEffectWithRotationAndScaleUnawaited(kKind, at, turn, scale, followed);
             }},
        };
    }

    // The target back where each play starts it.
    void PlaceTheTarget() { target_->SetLocal({1, 1}, 0, {1, 1}); }

    Seen Observe(const engine::Ref<EffectInstance>& effect) {
        engine::Node* node = effect->GetNode();
        Seen seen{node->Parent(), node->Position(), node->LocalScale(), {}, node->LocalRotation(), false};
        target_->SetLocal({4, -3}, 0, {1, 1});
        Frames(1);
        seen.followedTo = node->Position();
        Seconds(2 * kShortRun);
        seen.playingAfterTheShortRun = effect->IsPlaying();
        Effects().StopAllEffects();
        return seen;
    }

    static void ExpectTheSame(const Seen& unawaited, const Seen& awaited) {
        EXPECT_EQ(unawaited.parent, awaited.parent);
        EXPECT_EQ(unawaited.placed, awaited.placed);
        EXPECT_EQ(unawaited.scale, awaited.scale);
        EXPECT_EQ(unawaited.turn, awaited.turn);
        EXPECT_EQ(unawaited.followedTo, awaited.followedTo);
        EXPECT_EQ(unawaited.playingAfterTheShortRun, awaited.playingAfterTheShortRun);
    }

    engine::Node* holder_ = engine::Node::Create("Holder");
    engine::Node* target_ = engine::Node::Create("Target");
};

// Each unawaited form hands the effect what its awaited form does: the parent, the turn, the scale,
// the target to follow and the running time. The two plays take the same object in turn.
TEST_F(EffectFormsTest, EachUnawaitedPlayPlacesAndRunsTheEffectAsItsAwaitedForm) {
    ASSERT_TRUE(Play(kKind));  // the pool is made
    Effects().StopAllEffects();
    for (const Form& form : Forms()) {
        SCOPED_TRACE(form.name);
        PlaceTheTarget();
        auto task = form.awaited();
        ASSERT_TRUE(task.IsDone() && task.Result());
        const engine::Ref<EffectInstance> effect = task.Result();
        const Seen awaited = Observe(effect);
        PlaceTheTarget();
        form.unawaited();
        ASSERT_TRUE(effect->IsPlaying());  // the object given back is taken again
        ExpectTheSame(Observe(effect), awaited);
        EXPECT_EQ(Effects().ActiveEffectCount(), 0u);
    }
}

// A kind's first play, unawaited, goes the task's way while the kind's pool is made and hands the
// effect all that it was asked with, as its awaited form does once the pool stands. Each form in a
// battle of its own, so that each finds no pool.
class EffectFormsFirstPlayTest : public EffectFormsTest, public ::testing::WithParamInterface<int> {};

TEST_P(EffectFormsFirstPlayTest, AnUnawaitedFirstPlayOfAKindPlacesAndRunsTheEffectAsItsAwaitedForm) {
    const Form form = Forms()[static_cast<size_t>(GetParam())];
    SCOPED_TRACE(form.name);
    PlaceTheTarget();
    form.unawaited();
    std::vector<EffectInstance*> playing;
    for (engine::Scene* scene : {&engine::Scenes::Active(), &engine::Scenes::Persistent()})
        for (EffectInstance* effect : scene->FindComponents<EffectInstance>())
            if (effect->IsPlaying()) playing.push_back(effect);
    ASSERT_EQ(playing.size(), 1u);
    const engine::Ref<EffectInstance> effect(playing.front());
    const Seen unawaited = Observe(effect);
    PlaceTheTarget();
    auto task = form.awaited();
    ASSERT_TRUE(task.IsDone() && task.Result());
    ExpectTheSame(unawaited, Observe(task.Result()));
}

INSTANTIATE_TEST_SUITE_P(EachForm, EffectFormsFirstPlayTest, ::testing::Range(0, 5));

// Bursts past the cap of each way a play waits (for its particles, until stopped, for a time),
// some plays stopped by their holders first so that one object's old play sits cancelled while its
// next play is ended by the cap, then every object destroyed in that same frame, as a scene's end
// destroys them: every wait ends once, and none reads an object that has gone.
TEST_F(EffectsTest, PlaysEndedAndSweptAwayInOneFrameLeaveNoWaitBehind) {
    const std::array kinds{EEffectType::VFX_Frost_Hit, EEffectType::ParalysisDebuff,
                           EEffectType::ArchonBurstLaser};
    for (EEffectType kind : kinds) ASSERT_TRUE(Play(kind));  // the pools are made
    Effects().StopAllEffects();
    Seconds(3);
    const size_t waiting = engine::Scheduler::WaitingCount();
    std::vector<engine::Ref<EffectInstance>> plays;
    for (EEffectType kind : kinds) {
        const int burst = 2 * Effects().FindRow(kind)->poolMaxSize + 3;
        for (int i = 0; i < burst; ++i) {
            auto play = Effects().PlayEffectAsync(kind, {0.01f * static_cast<float>(i), 1});
            ASSERT_TRUE(play.IsDone() && play.Result());
            plays.push_back(play.Result());
            if (i % 4 == 1) plays.back()->StopEffect();
        }
    }
    for (const engine::Ref<EffectInstance>& play : plays)
        if (play) play->GetNode()->DestroyImmediate();
    Frames(2);
    EXPECT_EQ(engine::Scheduler::WaitingCount(), waiting);
    for (EEffectType kind : kinds) EXPECT_TRUE(Play(kind));  // the pools make new objects
    Effects().StopAllEffects();
}

// A play that runs until its particles die out plays on in every frame where a particle system
// still plays or shows particles, and goes back to its pool within one poll of the last dying.
TEST_F(EffectsTest, APlayThatWaitsForItsParticlesEndsWithinAPollOfTheirEnd) {
    engine::Ref<EffectInstance> effect = Play(EEffectType::VFX_Frost_Hit);
    ASSERT_TRUE(effect && effect->CurrentEffectData()->duration == 0);
    auto alive = [&] {
        for (const auto& system : effect->ParticleSystems())
            if (system && (system->IsPlaying(false) || system->ParticleCount(false) > 0)) return true;
        return false;
    };
    int aliveFrames = 0;
    while (alive() && aliveFrames < 600) {
        ASSERT_TRUE(effect->IsPlaying()) << "frame " << aliveFrames;
        Frames(1);
        ++aliveFrames;
    }
    EXPECT_GT(aliveFrames, 3) << "the particles play for a while";
    const int pollFrames = EffectInstance::kParticlePollMs * 60 / 1000 + 1;
    EXPECT_GE(FramesUntil([&] { return !effect->IsPlaying(); }, pollFrames + 1), 0);
    EXPECT_TRUE(effect->IsReturnedToPool());
    EXPECT_EQ(Effects().ActiveEffectCount(), 0u);
}

// Given back to its pool by anyone but itself (the return of everything live between rounds), an
// effect's particles stop and clear, also after its own completions, whose returns find them
// stopped already.
TEST_F(EffectsTest, AnEffectGivenBackFromOutsideStopsItsParticlesAndSetsItsScaleBack) {
    auto alive = [](const EffectInstance& effect) {
        size_t playing = 0;
        for (const auto& system : effect.ParticleSystems())
            if (system && (system->IsPlaying(false) || system->ParticleCount(false) > 0)) ++playing;
        return playing;
    };
    const EEffectType kind = EEffectType::ParalysisDebuff;  // runs until stopped
    engine::Ref<EffectInstance> effect = Play(kind);
    ASSERT_TRUE(effect);
    const engine::Vec2 templateScale = effect->GetNode()->LocalScale();
    for (bool fromOutside : {false, true}) {
        SCOPED_TRACE(fromOutside ? "given back from outside" : "stopped");
        effect->StopEffect();
        auto again = Effects().PlayEffectWithScaleAsync(kind, {0, 0}, {2.5f, 0.5f, 1}, {}, {});
        ASSERT_TRUE(again.IsDone() && again.Result() == effect);  // the same object again
        Frames(5);
        ASSERT_GT(alive(*effect), 0u);
        ASSERT_NE(effect->GetNode()->LocalScale(), templateScale);
        if (fromOutside)
            effect->ForceReturnToPool();
        else
            effect->StopEffect();
        EXPECT_TRUE(effect->IsReturnedToPool());
        EXPECT_EQ(alive(*effect), 0u);
        EXPECT_EQ(effect->GetNode()->LocalScale(), templateScale);
        ASSERT_EQ(Play(kind), effect);
    }
}

// A play that waits for its particles, with none left that could show any (their parts gone),
// ends within the call that began it: it looks before it waits.
TEST_F(EffectsTest, APlayThatWaitsForParticlesItHasNotEndsAtOnce) {
    engine::Ref<EffectInstance> effect = Play(EEffectType::VFX_Frost_Hit);
    ASSERT_TRUE(effect);
    const EffectDataSO* row = effect->CurrentEffectData();
    ASSERT_TRUE(row && row->duration == 0 && row->preDelay == 0 && row->postDelay == 0);
    effect->StopEffect();
    for (const auto& system : effect->ParticleSystems())
        if (system) system->DestroyImmediate();
    auto again = Effects().PlayEffectAsync(EEffectType::VFX_Frost_Hit, {0, 0});
    ASSERT_TRUE(again.IsDone() && again.Result() == effect);  // the same object again
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_TRUE(effect->IsReturnedToPool());
    EXPECT_EQ(Effects().ActiveEffectCount(), 0u);
}

// However the object was placed by its last play, a play under a parent (or none) stands where it
// was asked, turned as its row says, at the scale asked: the parent's own place, turn and scale
// are worked out of what the object is given.
TEST_F(EffectsTest, APlayStandsWhereItWasAskedUnderAnyParentWhereverItsObjectLastPlayed) {
    const EEffectType kind = EEffectType::VFX_Terran_Boss_Charge;
    const EffectDataSO* row = Effects().FindRow(kind);
    ASSERT_TRUE(row && !row->useRandomRotation);
    engine::Node* turned = engine::Node::Create("Turned");
    turned->SetLocal({3, -1}, 0.7f, {2, 2});
    engine::Node* moved = engine::Node::Create("Moved");
    moved->SetLocal({-4, 5}, -1.2f, {0.5f, 0.5f});
    struct Case {
        engine::Node* before;
        engine::Node* parent;
    };
    for (const Case& c :
         {Case{nullptr, turned}, Case{turned, nullptr}, Case{turned, moved}, Case{moved, turned}}) {
        SCOPED_TRACE(std::string(c.before ? c.before->Name() : "none") + " to " +
                     (c.parent ? c.parent->Name() : "none"));
        auto first = Effects().PlayEffectWithScaleAsync(kind, {1, 2}, {3, 3, 1}, {},
                                                        engine::Ref<engine::Node>(c.before));
        ASSERT_TRUE(first.IsDone() && first.Result());
        engine::Ref<EffectInstance> effect = first.Result();
        Frames(1);
        effect->StopEffect();
        const engine::Vec2 asked{-2.5f, 6};
        const EffectVector3 scale{1.5f, 0.75f, 1};
        auto again =
            Effects().PlayEffectWithScaleAsync(kind, asked, scale, {}, engine::Ref<engine::Node>(c.parent));
        ASSERT_TRUE(again.IsDone() && again.Result() == effect);  // the same object again
        engine::Node* node = effect->GetNode();
        EXPECT_EQ(node->Parent(), c.parent);
        EXPECT_NEAR(node->Position().x, asked.x + row->positionOffset.x, 1e-4f);
        EXPECT_NEAR(node->Position().y, asked.y + row->positionOffset.y, 1e-4f);
        const float parentTurn = c.parent ? c.parent->Rotation() : 0;
        EXPECT_NEAR(node->LocalRotation(), row->rotation.z * kRadiansPerDegree - parentTurn, 1e-5f);
        EXPECT_EQ(node->LocalScale(), (engine::Vec2{scale.x, scale.y}));
        Effects().StopAllEffects();
    }
    turned->DestroyImmediate();
    moved->DestroyImmediate();
}

// A layer set on the object from outside since its last play is set back to the row's.
TEST_F(EffectsTest, APlaySetsItsRowsLayerWhateverTheObjectLastHeld) {
    const EEffectType kind = EEffectType::ParalysisDebuff;
    ASSERT_TRUE(Effects().FindRow(kind)->sortingLayer.empty());
    engine::Ref<EffectInstance> effect = Play(kind);
    ASSERT_TRUE(effect);
    const auto drawables = DrawablesOf(effect->GetNode());
    ASSERT_FALSE(drawables.empty());
    for (engine::Drawable* drawable : drawables) {
        EXPECT_EQ(drawable->sortingLayer, "Default");
        drawable->sortingLayer = "UI";
    }
    effect->StopEffect();
    ASSERT_EQ(Play(kind), effect);  // the same object again
    for (const engine::Drawable* drawable : drawables) EXPECT_EQ(drawable->sortingLayer, "Default");
}

TEST_F(EffectsTest, AnEffectRunsOnInRealTimeWhileTheGameIsPaused) {
    engine::Ref<EffectInstance> effect = Play(EEffectType::VFX_Split_Start);
    ASSERT_TRUE(effect);
    engine::Time::SetScale(0);
    Seconds(3);
    EXPECT_FALSE(effect->IsPlaying());  // its particles died out and it went back to its pool
    EXPECT_EQ(Effects().ActiveEffectCount(), 0u);
}

}  // namespace
}  // namespace cb
