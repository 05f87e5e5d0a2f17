/*
 * Exercises small shared base classes and helpers: cancel groups, pooled objects, scene and lazy
 * singletons, development-only objects, rectangle edges and the project configuration. Some
 * effects, such as the removal of a duplicate singleton, show only after a frame. Those tests hold
 * an engine::Ref, which turns false once its target is gone, and step a frame before they look.
 * Singleton instances are kept per type, so the tests declare types of their own.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/managers/bellwick.h"
#include "core/managers/cb_constants.h"
#include "core/managers/cts_container.h"
#include "core/managers/dev_objects.h"
#include "core/managers/pooled_object.h"
#include "core/managers/project_config.h"
#include "core/managers/scene_helpers.h"
#include "core/managers/singletons.h"
#include "engine/app/frame_fixture.h"
#include "engine/app/time.h"
#include "engine/object/ref.h"
#include "engine/scene/node.h"
#include "server/server_settings.h"

namespace cb {
namespace {

using BasesTest = engine::testing::FrameTest;
using Flags = CTSContainer::CancelFlags;

TEST_F(BasesTest, DisablingCancelsOnlyTheDisableGroupAndEmptiesIt) {
    engine::Node* node = engine::Node::Create("holder");
    CTSContainer* cts = CTSContainer::Get(node);
    // A node has one container: the second Get finds the one the first call made.
    EXPECT_EQ(CTSContainer::Get(node), cts);
    engine::CancelToken onDestroy = cts->GetCT(Flags::OnDestroy);
    engine::CancelToken onDisable = cts->GetCT(Flags::OnDisable);
    engine::CancelToken both = cts->GetCT(Flags::All, "other");
    // A token asked for with both flags is cancelled by whichever event comes first, here the
    // disabling, even though it sits in another group.
    node->SetActive(false);
    EXPECT_TRUE(onDisable.IsCancelled());
    EXPECT_FALSE(onDestroy.IsCancelled());
    EXPECT_TRUE(both.IsCancelled());
    EXPECT_EQ(cts->GroupSize("default"), 0u);
    // Stopping a group that was never made reports false and does nothing else.
    EXPECT_FALSE(cts->Stop(Flags::All, "missing"));
}

struct Bullet : PooledObject<Bullet> {
    void OnSpawn() override {}
    void OnDespawn() override {}
};
// Only counts the returns. It neither hides nor stores the object, so the test can go on using the
// same bullet.
struct CountingPool : IObjectPool<Bullet> {
    int released = 0;
    void Release(Bullet*) override { ++released; }
};

TEST_F(BasesTest, APooledObjectGoesBackOncePerLife) {
    auto* bullet = engine::Node::Create("bullet")->AddComponent<Bullet>();
    CountingPool pool, other;
    bullet->InitializePool(&pool);
    // The first pool stays the owner and this second call is ignored, which is why other.released
    // ends at 0.
    bullet->InitializePool(&other);
    bullet->ReturnToPool();
    bullet->ReturnToPool();
    EXPECT_EQ(pool.released, 1);
    // Starts a new life for the object, after which a return counts again and takes the total from
    // 1 to 2.
    bullet->NotifyTakenFromPool();
    bullet->ForceReturnToPool();
    EXPECT_EQ(pool.released, 2);
    EXPECT_EQ(other.released, 0);
}

// The pool manager drops its pools at clean-up, before the scene's objects go: an object (or a
// holder) whose pool is gone must neither reach it nor stay out forever.
TEST_F(BasesTest, AnObjectWhosePoolIsGoneIsDestroyedInsteadOfReturned) {
    auto* bullet = engine::Node::Create("bullet")->AddComponent<Bullet>();
    // Held by a unique_ptr so that the pool can be destroyed while the bullet and the PoolRef
    // still refer to it.
    auto pool = std::make_unique<CountingPool>();
    bullet->InitializePool(pool.get());
    PoolRef<CountingPool> held(pool.get());
    EXPECT_TRUE(held);
    pool.reset();
    EXPECT_FALSE(held);
    EXPECT_EQ(held.Get(), nullptr);
    bullet->ReleasePool();
    // The node is only marked here and goes later in the frame cycle, so the test asks for the
    // pending state.
    EXPECT_TRUE(bullet->GetNode()->IsDestroyPending());
}

struct OnlyOne : SceneSingleton<OnlyOne> {};

TEST_F(BasesTest, ASecondSceneSingletonLeaves) {
    auto* first = engine::Node::Create("a")->AddComponent<OnlyOne>();
    // The second component is destroyed during the next frame, so a raw pointer to it would dangle
    // by the time it is checked.
    engine::Ref<OnlyOne> second(engine::Node::Create("b")->AddComponent<OnlyOne>());
    Frames(1);
    EXPECT_EQ(OnlyOne::Instance(), first);
    EXPECT_FALSE(second);
}

// Two types are needed because the first half of the test leaves a live instance behind, while the
// second half must start without one.
struct MadeOnFirstUse : LazySingleton<MadeOnFirstUse> {};
struct FoundInTheScene : LazySingleton<FoundInTheScene> {};

TEST_F(BasesTest, ALazySingletonTakesTheLiveOneOrMakesANodeNamedAfterItsType) {
    MadeOnFirstUse* made = MadeOnFirstUse::Instance();
    ASSERT_NE(made, nullptr);
    // The node's name is the fully qualified type name, so renaming the type or moving it to
    // another namespace changes the expected text.
    EXPECT_EQ(made->GetNode()->Name(), "cb::(anonymous namespace)::MadeOnFirstUse");
    EXPECT_EQ(MadeOnFirstUse::Instance(), made);

    auto* placed = engine::Node::Create("placed")->AddComponent<FoundInTheScene>();
    EXPECT_EQ(FoundInTheScene::Instance(), placed);
}

TEST_F(BasesTest, DevelopmentObjectsLeaveAndCheatChangesTheSpeed) {
    engine::Ref<engine::Node> marked(engine::Node::Create("dev only"));
    marked->AddComponent<OnlyDev>();
    Frames(1);
    EXPECT_FALSE(marked);
    Cheat cheat;
    cheat.HandleKey(engine::Key::F1);
    EXPECT_EQ(engine::Time::Scale(), Cheat::kFastScale);
    // F2 also puts the global time scale back to 1 for whatever runs afterwards.
    cheat.HandleKey(engine::Key::F2);
    EXPECT_EQ(engine::Time::Scale(), 1.0f);
    engine::Node* node = engine::Node::Create("n");
    // The first call to run adds the component and the other finds it, so both give the same
    // pointer in either order of evaluation.
    EXPECT_EQ(SceneObjectEx::GetOrAddComponent<OnlyOne>(node),
              SceneObjectEx::GetOrAddComponent<OnlyOne>(node));
    EXPECT_EQ(CBConstants::NEWBIE_PACKAGE_PIDS[2], "cb_package_new_3");
}

TEST_F(BasesTest, BellwickIsMadeOnceBeforeTheFirstScene) {
    // Nothing in this test creates the object; it has to be there already from the start of the
    // app.
    Frames(1);
    ASSERT_NE(Bellwick::Instance(), nullptr);
    EXPECT_EQ(Bellwick::Instance()->GetNode()->Name(), "Bellwick");
}

}  // namespace
}  // namespace cb

namespace cb {
namespace {

TEST_F(BasesTest, SetBottomMovesOnlyTheBottomEdge) {
    engine::RectTransform& rect = *engine::Node::Create("r")->AddComponent<engine::RectTransform>();
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({100, 200});
    rect.SetAnchoredPosition({0, 0});  // edges at -100 and 100
    // To keep the top at 100 the height shrinks by 60, from 200 to 140, and the centred pivot
    // rises by half of that, to 30. The edges are then 30 - 70 = -40 and 30 + 70 = 100.
    RectTransformEX::SetBottom(rect, -40);
    EXPECT_FLOAT_EQ(rect.spec.sizeDelta.y, 140);
    EXPECT_FLOAT_EQ(rect.spec.anchoredPosition.y - rect.spec.sizeDelta.y / 2, -40);
    EXPECT_FLOAT_EQ(rect.spec.anchoredPosition.y + rect.spec.sizeDelta.y / 2, 100);
    EXPECT_FLOAT_EQ(rect.spec.sizeDelta.x, 100);
}

// The configuration asset reads from the packed tables; a blank build prefix stands for the app's
// version.
TEST_F(BasesTest, ProjectConfigLoadsItsAssetAndFallsBackToTheVersion) {
    // The resource path drops the "Assets/Resources/" prefix and the extension but keeps
    // subfolders, as "Data/Table" shows.
    EXPECT_EQ(ProjectConfig::kAssetPath.RscPath(), "Project Config");
    EXPECT_EQ(ProjectConfig::kAssetPath.FullPath(), "Assets/Resources/Project Config.asset");
    EXPECT_EQ(SingletoneSOPath{"Assets/Resources/Data/Table.asset"}.RscPath(), "Data/Table");
    EXPECT_TRUE(SingletoneSOBase::IsExist<ProjectConfig>());
    EXPECT_FALSE(SingletoneSOBase::IsExist("Project Config"));

    auto loaded = ProjectConfig::Load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->dbname, "BellwickGames");
    // Starts from a copy of the current settings, so the override changes the version and nothing
    // else.
    ServerSettings settings = ServerSettings::Current();
    settings.appVersion = "1.4.2";
    ServerSettings::Override(settings);
    // Two spaces, not an empty text: a prefix made of whitespace alone also counts as blank.
    ProjectConfig::SetBuildPathPrefix("  ");
    EXPECT_EQ(ProjectConfig::BuildPathPrefix(), "1.4.2");
    ProjectConfig::SetBuildPathPrefix("nightly");
    EXPECT_EQ(ProjectConfig::BuildPathPrefix(), "nightly");
}

}  // namespace
}  // namespace cb
