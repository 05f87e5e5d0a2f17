/*
 * Drives the manager root through creation, lookup, start-up, scene changes and destruction, using
 * probe managers that fail or cancel on demand. The fixture hands its rows to the next root, which
 * creates one manager for each row that has a binding; running frames then lets the asynchronous
 * start-up proceed. Results are seen through three channels: the journal of initialisations, the
 * system event messages and the log sinks. The journal pointer, the message list and the kept
 * bindings are shared beyond a single test, so set-up and tear-down must stay paired. The last
 * test covers the notes about unbuilt features and needs no root.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/events/event_manager.h"
#include "core/managers/base_manager.h"
#include "core/managers/device_settings.h"
#include "core/managers/managers.h"
#include "core/managers/unbuilt.h"
#include "engine/app/display_settings.h"
#include "engine/app/frame_fixture.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/waits.h"

namespace cb {
namespace {

// Collects one line per successful probe initialisation, in the order they happened, which is how
// start-up order is checked.
struct Journal {
    std::vector<std::string> lines;
};
// Probes are created through plain function pointers and cannot be handed the fixture, so they
// reach its journal here. It is null outside a fixture's life, and the probes test for that.
Journal* g_journal = nullptr;

// A manager that fails its first `failures` initialisations, after `cancellations` cancelled ones.
struct ProbeManager : BaseManager {
    int failures = 0;
    int cancellations = 0;
    int initializedHooks = 0;
    engine::Task<> InitializeAsync() override {
        // A repeated call on an initialised probe uses up no failure or cancellation and writes no
        // second journal line.
        if (IsInitialized()) co_return;
        // The counters are read only after this wait, so a test may still set them right after
        // MakeRoot. It also makes a failure arrive through the awaited task, a frame later.
        co_await engine::NextFrame();
        // Cancellations are spent before failures: with one of each, the first attempt is
        // cancelled, the second fails and the third succeeds.
        if (cancellations > 0) {
            --cancellations;
            throw engine::TaskCanceled();
        }
        if (failures > 0) {
            --failures;
            throw std::runtime_error("not yet");
        }
        // Reached only by an attempt that did not throw, so failed attempts leave no trace in the
        // journal.
        if (g_journal) g_journal->lines.push_back(GetManagerInfo());
        co_await BaseManager::InitializeAsync();
    }
    void OnInitialized() override { ++initializedHooks; }
};
// The empty subclasses share the probe's behaviour but are distinct types, which is what lookups
// by exact type need.
struct EarlyManager : ProbeManager {};
struct LateManager : ProbeManager {};
struct BattleManager : ProbeManager {};
struct UnboundManager : ProbeManager {};

// Rows hold raw pointers to bindings, so the static list owns them until the process ends. Each
// binding has its own allocation, which keeps earlier pointers valid when the vector grows.
const ManagerBinding* BindingOf(IBaseManager* (*create)(engine::Node*), std::type_index type) {
    static std::vector<std::unique_ptr<ManagerBinding>> kept;
    kept.push_back(std::make_unique<ManagerBinding>(ManagerBinding{type, create}));
    return kept.back().get();
}
template <class T>
const ManagerBinding* Bind() {
    // The lambda captures nothing, T being a template argument, so it converts to the plain
    // function pointer that a binding stores.
    return BindingOf([](engine::Node* node) -> IBaseManager* { return node->AddComponent<T>(); },
                     std::type_index(typeid(T)));
}

class ManagersTest : public engine::testing::FrameTest {
protected:
    ManagersTest() {
        // The rows are out of priority order on purpose of the ordering checks: 300, 100, 200,
        // 150. BattleManager's first flag is false, which keeps it out of the start-up
        // initialisation, and the null binding means that no manager is made for that row.
        rows = {
            {"LateManager", 300, "Lobby", true, true, Bind<LateManager>()},
            {"EarlyManager", 100, "System", true, true, Bind<EarlyManager>()},
            {"BattleManager", 200, "Gameplay", false, true, Bind<BattleManager>()},
            {"NotBuiltManager", 150, "System", true, true, nullptr},
        };
        g_journal = &journal;
        EventManager::Subscribe<std::string>(GameEventType::SystemEvent, &ManagersTest::OnSystemEvent);
    }
    ~ManagersTest() override {
        // Must name the same event, argument type and function as the subscription, or the handler
        // would go on collecting messages in later tests.
        EventManager::Unsubscribe<std::string>(GameEventType::SystemEvent, &ManagersTest::OnSystemEvent);
        g_journal = nullptr;
        // The list is static because the handler is, so it outlives the fixture and would carry
        // messages into the next test.
        s_messages.clear();
    }
    Managers* MakeRoot() {
        // The root is given a pointer to the rows, and must be given it before AddComponent. A
        // test that changes the rows has to do so before calling MakeRoot.
        Managers::UseDefinitionsForNextRoot(&rows);
        return engine::Node::Create("Managers")->AddComponent<Managers>();
    }
    static void OnSystemEvent(const std::string& text) { s_messages.push_back(text); }

    std::vector<ManagerDefinition> rows;
    Journal journal;
    static inline std::vector<std::string> s_messages;
};

TEST_F(ManagersTest, CreatesBoundRowsAndFindsThemByExactType) {
    Managers* root = MakeRoot();
    EXPECT_EQ(Managers::Instance(), root);
    auto early = root->GetManager<EarlyManager>();
    ASSERT_TRUE(early);
    EXPECT_EQ(early->GetNode()->Name(), "EarlyManager");
    EXPECT_EQ(early->InitializePriority(), 100);
    EXPECT_EQ(root->GetManager<EarlyManager>().Get(), early.Get());
    EXPECT_FALSE(root->GetManager<UnboundManager>());
    EXPECT_FALSE(root->GetManager<ProbeManager>());  // a base class finds nothing
    // The plural lookup does accept a base class: three of the four rows have a binding, and all
    // three managers derive from the probe.
    EXPECT_EQ(root->GetManagers<ProbeManager>().size(), 3u);
    EXPECT_EQ(root->FindByName("NotBuiltManager"), nullptr);
    std::vector<int32_t> priorities;
    for (IBaseManager* m : root->SortedManagers()) priorities.push_back(m->InitializePriority());
    EXPECT_EQ(priorities, (std::vector<int32_t>{100, 200, 300}));
}

// Answers are remembered per type; a manager that comes or goes changes them.
TEST_F(ManagersTest, LookupsFollowManagersThatComeAndGo) {
    Managers* root = MakeRoot();
    // Asking before the manager exists makes the root remember a miss, which CreateManager below
    // must then undo.
    EXPECT_FALSE(root->GetManager<UnboundManager>());
    auto early = root->GetManager<EarlyManager>();
    auto late = root->GetManager<LateManager>();
    ASSERT_TRUE(early && late);
    UnboundManager* added = root->CreateManager<UnboundManager>(400, false);
    EXPECT_EQ(root->GetManager<UnboundManager>().Get(), added);
    root->RemoveManager(late.Get());  // the managers after it move up
    EXPECT_FALSE(root->GetManager<LateManager>());
    EXPECT_EQ(root->GetManager<EarlyManager>().Get(), early.Get());
    EXPECT_EQ(root->GetManager<UnboundManager>().Get(), added);
}

// Find keeps each type's answer; a manager or a root that comes or goes changes it.
TEST_F(ManagersTest, FindFollowsManagersAndRootsThatComeAndGo) {
    Managers* root = MakeRoot();
    EXPECT_FALSE(Managers::Find<UnboundManager>());
    auto late = Managers::Find<LateManager>();
    ASSERT_TRUE(late);
    UnboundManager* added = root->CreateManager<UnboundManager>(400, false);
    EXPECT_EQ(Managers::Find<UnboundManager>().Get(), added);
    root->RemoveManager(late.Get());
    EXPECT_FALSE(Managers::Find<LateManager>());
    EXPECT_EQ(Managers::Find<UnboundManager>().Get(), added);

    // Destroy takes effect as frames run, hence the frame before the lookup that must find
    // nothing.
    root->GetNode()->Destroy();
    Frames(1);
    EXPECT_FALSE(Managers::Find<EarlyManager>());
    Managers* next = MakeRoot();
    ASSERT_TRUE(Managers::Find<EarlyManager>());
    // Comparing with the new root's own manager shows that the answer remembered from the
    // destroyed root is not reused.
    EXPECT_EQ(Managers::Find<EarlyManager>().Get(), next->GetManager<EarlyManager>().Get());
    // The added manager belonged to the old root, and no row names it, so the new root has none.
    EXPECT_FALSE(Managers::Find<UnboundManager>());
}

TEST_F(ManagersTest, ASecondRootLeavesAndTheFirstStays) {
    Managers* first = MakeRoot();
    // The reference turns empty when its component is destroyed, so it can be tested safely after
    // the frame where a raw pointer would dangle.
    engine::Ref<Managers> second(MakeRoot());
    Frames(1);
    EXPECT_EQ(Managers::Instance(), first);
    EXPECT_FALSE(second);
    EXPECT_EQ(first->GetManager<EarlyManager>().Get(), first->GetManager<EarlyManager>().Get());
    Frames(5);  // lets the first root's start-up finish
}

TEST_F(ManagersTest, TheRootAsksForItsDeviceSettingsAtLaunchAndOnEachReturn) {
    auto heldByTheRoot = [] {
        const engine::DisplaySettings& asked = engine::Display::Requested();
        return asked.targetFrameRate == kTargetFrameRate && !asked.vsync && asked.keepScreenOn;
    };
    // Clearing the request first means that a later match can only come from the root asking
    // again. The same reset precedes each further check.
    engine::Display::Request({});
    MakeRoot();
    Frames(1);
    EXPECT_TRUE(heldByTheRoot());

    engine::Display::Request({});
    app_->SetPaused(true);
    app_->SetFocused(false);
    EXPECT_FALSE(heldByTheRoot());  // leaving asks nothing
    // Resuming alone is enough, even while the application is still unfocused; regaining focus
    // then asks once more.
    app_->SetPaused(false);
    EXPECT_TRUE(heldByTheRoot());
    engine::Display::Request({});
    app_->SetFocused(true);
    EXPECT_TRUE(heldByTheRoot());
    Frames(5);  // lets the root's start-up finish
}

TEST_F(ManagersTest, StartUpRunsGroupsInOrderRetriesAndAnnounces) {
    Managers* root = MakeRoot();
    root->GetManager<LateManager>()->failures = 2;  // succeeds on its third attempt
    Frames(60 * 6);
    auto early = root->GetManager<EarlyManager>();
    auto late = root->GetManager<LateManager>();
    EXPECT_TRUE(early->IsInitialized());
    EXPECT_TRUE(late->IsInitialized());
    // Its row is not marked for start-up, so it exists without being initialised, and the journal
    // holds two lines instead of three.
    EXPECT_FALSE(root->GetManager<BattleManager>()->IsInitialized());
    ASSERT_EQ(journal.lines.size(), 2u);
    EXPECT_NE(journal.lines[0].find("EarlyManager"), std::string::npos);
    EXPECT_EQ(s_messages,
              (std::vector<std::string>{"TitleLoadingMessage:title_loading_connecting_server",
                                        "TitleLoadingMessage:title_loading_syncing_data",
                                        "TitleLoadingMessage:title_loading_ready", "ManagersInitialized"}));
}

TEST_F(ManagersTest, DefaultInitialisationRunsItsHookOncePerLife) {
    Managers* root = MakeRoot();
    auto early = root->GetManager<EarlyManager>();
    // The qualified call bypasses the probe's override and its frame wait, so the hook has already
    // run when the count is read without running a frame.
    early->BaseManager::InitializeAsync().Forget();
    early->BaseManager::InitializeAsync().Forget();
    EXPECT_EQ(early->initializedHooks, 1);
    // Cleanup ends the initialised state, so the next initialisation runs the hook again and the
    // count goes from 1 to 2.
    early->Cleanup();
    early->BaseManager::InitializeAsync().Forget();
    EXPECT_EQ(early->initializedHooks, 2);
    // Readiness needs an active node as well: the manager is still initialised here, yet not
    // ready.
    early->GetNode()->SetActive(false);
    EXPECT_FALSE(early->IsReady());
}

TEST_F(ManagersTest, LookupsReadNothingOnceTheRootIsGone) {
    Managers* root = MakeRoot();
    auto early = root->GetManager<EarlyManager>();
    root->GetNode()->DestroyImmediate();
    EXPECT_EQ(Managers::Instance(), nullptr);
    EXPECT_FALSE(Managers::Find<EarlyManager>());
    EXPECT_FALSE(early);
}

}  // namespace
}  // namespace cb

namespace cb {
namespace {

TEST_F(ManagersTest, EveryBattleGetsFreshPerBattleManagersAndTheLobbyNone) {
    // The BattleManager type is bound under another row name and the row of its own name is
    // removed. The type thus has a single instance, and a lookup by type cannot pick the wrong
    // one.
    rows.push_back({"EnemyManager", 220, "Gameplay", false, true, Bind<BattleManager>()});
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](auto& r) { return r.Name == "BattleManager"; }),
               rows.end());
    Managers* root = MakeRoot();
    Frames(60 * 6);
    engine::Ref<BattleManager> first = root->GetManager<BattleManager>();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->IsInitialized());
    // Entering the battle scene replaces the manager made at launch, so a pointer kept from before
    // must not be used as the battle's manager.
    root->InitializeSceneSpecificManagers("GameScene");
    // The probe waits a frame before it finishes, so initialisation needs frames to complete.
    Frames(3);
    engine::Ref<BattleManager> battle = root->GetManager<BattleManager>();
    ASSERT_TRUE(battle);
    EXPECT_NE(battle.Get(), first.Get());
    EXPECT_TRUE(battle->IsInitialized());
    root->HandleSceneLoadCompleted("LobbyScene");
    Frames(1);
    EXPECT_FALSE(battle);  // torn down and destroyed
    EXPECT_FALSE(root->GetManager<BattleManager>());
    root->ForceCleanupGameplayManagers();  // harmless when there is nothing to tear down
}

}  // namespace
}  // namespace cb

namespace cb {
// Each failed attempt is a warning, but an attempt that was cancelled (the game ending meanwhile)
// is no failure and is not told as one.
TEST_F(ManagersTest, AFailedAttemptIsAWarningAndACancelledOneIsNot) {
    std::vector<std::string> warnings;
    const int sink = engine::Log::AddSink([&warnings](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    Managers* root = MakeRoot();
    // Both managers miss their first attempt, one by cancellation and one by failure, and both
    // succeed on the second. Only the failure may show up as a warning.
    root->GetManager<EarlyManager>()->cancellations = 1;
    root->GetManager<LateManager>()->failures = 1;
    Frames(60 * 6);
    // The sink holds a reference to a local vector, so it is removed before the assertions, one of
    // which can leave the test early.
    engine::Log::RemoveSink(sink);
    EXPECT_TRUE(root->GetManager<EarlyManager>()->IsInitialized());
    EXPECT_TRUE(root->GetManager<LateManager>()->IsInitialized());
    std::vector<std::string> attempts;
    for (const std::string& line : warnings)
        if (line.find("initialisation attempt") != std::string::npos) attempts.push_back(line);
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_NE(attempts[0].find("LateManager"), std::string::npos) << attempts[0];
    EXPECT_NE(attempts[0].find("not yet"), std::string::npos) << attempts[0];
}

namespace {

TEST_F(ManagersTest, AManagerThatKeepsFailingWithNobodyToAskQuitsAndAnnouncesNothing) {
    Managers* root = MakeRoot();
    // Three failures use up the attempts, whereas the manager that fails twice in the start-up
    // test still succeeds on its third.
    root->GetManager<EarlyManager>()->failures = 3;
    Frames(60 * 6);
    EXPECT_TRUE(app_->QuitRequested());
    EXPECT_FALSE(root->GetManager<LateManager>()->IsInitialized());
    // Not even the first loading message is sent, since the manager that fails belongs to the
    // earliest group.
    EXPECT_TRUE(s_messages.empty());
}

// Two separate functions give two marked places; the note carries the feature text followed by the
// name of the function that reached it.
void AskTheFirstUnbuiltPlace() { UNBUILT("the first marked feature"); }
void AskTheSecondUnbuiltPlace() { UNBUILT("the second marked feature"); }

// Each place that reaches an unbuilt feature is noted once, however its calls and others' interleave.
TEST(UnbuiltNoteTest, EachPlaceIsNotedOnce) {
    std::vector<std::string> notes;
    const int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view line) {
        if (line.find("not built yet") != std::string_view::npos) notes.emplace_back(line);
    });
    // Lets messages down to Debug reach the sink. The level is raised to Info again before the
    // assertions, so an early exit cannot leave it lowered.
    engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
    // Notes are remembered for the whole process, by the addresses of their texts: each run of this
    // test (a repeated run too) names features in texts of its own, kept alive so that no later
    // text takes their place, and finds the marked places below noted from the first run on.
    static std::deque<std::string> features;
    // Must be read before the texts are added below, after which the list is never empty.
    const bool firstRun = features.empty();
    // Each run adds two texts, so the number is 0 / 2 + 1 = 1 on the first run and 2 / 2 + 1 = 2
    // on the second.
    const std::string run = std::to_string(features.size() / 2 + 1);
    // Adding at the end of a deque does not move its elements, so this pointer stays valid when
    // the second text is added and in later runs.
    const char* first = features.emplace_back("the first test feature " + run).c_str();
    const char* second = features.emplace_back("the second test feature " + run).c_str();
    for (const char* feature : {first, first, second, first, second, second, first})
        detail::NoteUnbuilt(feature, "EachPlaceIsNotedOnce");
    for (int call = 0; call < 3; ++call) {
        AskTheFirstUnbuiltPlace();
        AskTheSecondUnbuiltPlace();
    }
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    engine::Log::RemoveSink(sink);
    // The first run sees two notes for its own texts and two for the marked places. A repeated run
    // sees only its own two, as the marked places were noted before.
    ASSERT_EQ(notes.size(), firstRun ? 4u : 2u);
    EXPECT_NE(notes[0].find(first), std::string::npos);
    EXPECT_NE(notes[1].find(second), std::string::npos);
    if (!firstRun) return;
    EXPECT_NE(notes[2].find("the first marked feature: AskTheFirstUnbuiltPlace"), std::string::npos);
    EXPECT_NE(notes[3].find("the second marked feature: AskTheSecondUnbuiltPlace"), std::string::npos);
}

}  // namespace
}  // namespace cb
