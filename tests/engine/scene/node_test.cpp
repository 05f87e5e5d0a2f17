#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/frame_fixture.h"
#include "engine/math/affine.h"
#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/scene/component_hooks.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/signals/signal.h"
#include "engine/tasks/cancel.h"

namespace engine {
namespace {

using NodeTest = testing::FrameTest;
using Calls = std::shared_ptr<std::vector<std::string>>;

// Records every hook it receives.
class Recorder : public Component {
public:
    explicit Recorder(Calls calls, std::string id = "r") : calls_(std::move(calls)), id_(std::move(id)) {}
    Recorder(const Recorder&) = default;

private:
    void Note(const char* hook) { calls_->push_back(id_ + "." + hook); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("Fixed"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("Late"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

    Calls calls_;
    std::string id_;
};

class Quiet : public Component {};

TEST_F(NodeTest, HooksRunInTheirOrderOverALife) {
    auto calls = std::make_shared<std::vector<std::string>>();
    Node* node = Node::Create("Unit");
    node->AddComponent<Recorder>(calls);
    EXPECT_EQ(*calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    calls->clear();
    clock_.SetStep(0.02);  // exactly one fixed step per frame
    Frames(1);
    EXPECT_EQ(*calls, (std::vector<std::string>{"r.Start", "r.Fixed", "r.Update", "r.Late"}));
    calls->clear();
    app_->SetPaused(true);
    node->SetActive(false);
    Frames(1);
    node->SetActive(true);
    node->Destroy();
    Frames(1);
    EXPECT_EQ(*calls, (std::vector<std::string>{"r.Pause", "r.OnDisable", "r.OnEnable", "r.Fixed", "r.Update",
                                                "r.Late", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(NodeTest, ADestroyHookThatDestroysItsOwnNodeAgainIsHarmless) {
    struct SelfDestroying : Component {
        void OnDestroy() override {
            GetNode()->Destroy();
            GetNode()->DestroyImmediate();
        }
    };
    Node* node = Node::Create("Twice");
    Ref<Node> ref = node;
    node->AddComponent<SelfDestroying>();
    node->AddChild("Child")->AddComponent<SelfDestroying>();
    node->Destroy();
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Object::PendingDestroyCount(), 0u);
}

TEST_F(NodeTest, ComponentsOnInactiveNodesWakeWhenFirstActivated) {
    auto calls = std::make_shared<std::vector<std::string>>();
    Node* root = Node::Create("Root");
    root->SetActive(false);
    Node* child = root->AddChild("Child");
    child->AddComponent<Recorder>(calls);
    EXPECT_TRUE(calls->empty());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    root->SetActive(true);
    EXPECT_EQ(*calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(NodeTest, AComponentAddedDuringUpdateStartsInTheNextFrame) {
    auto calls = std::make_shared<std::vector<std::string>>();
    struct Spawner : Component {
        Calls calls;
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            GetNode()->AddChild("Spawned")->AddComponent<Recorder>(calls, "s");
        }
    };
    Node* node = Node::Create("Spawner");
    node->AddComponent<Spawner>()->calls = calls;
    clock_.SetStep(0.01);  // no fixed step in the first frame
    Frames(1);
    EXPECT_EQ(*calls, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
    calls->clear();
    Frames(1);
    EXPECT_EQ(*calls, (std::vector<std::string>{"s.Start", "s.Fixed", "s.Update", "s.Late"}));
}

TEST_F(NodeTest, ComponentsThatComeAndGoDoNotGrowTheListsOfHooksThatAreRarelyCalled) {
    // The pause list is walked only when the app pauses: battle after battle of components must
    // not leave it a slot each.
    auto calls = std::make_shared<std::vector<std::string>>();
    const std::size_t before = ComponentHooks::SlotCount(Hook::Pause);
    for (int wave = 0; wave < 50; ++wave) {
        Node* node = Node::Create("Wave");
        for (int i = 0; i < 20; ++i) node->AddChild("c")->AddComponent<Recorder>(calls);
        Frames(1);
        node->Destroy();
        Frames(1);
    }
    EXPECT_LE(ComponentHooks::SlotCount(Hook::Pause), before + 2 * 20);
}

TEST_F(NodeTest, ThePauseListKeepsItsSurvivorsWhileItIsClosedAndWhileAHookChangesIt) {
    // Destroying 999 of 1,000 closes the list's holes many times over: the one left is still
    // told, exactly once.
    auto calls = std::make_shared<std::vector<std::string>>();
    std::vector<Node*> nodes;
    for (int i = 0; i < 1000; ++i)
        nodes.emplace_back(Node::Create("c"))->AddComponent<Recorder>(calls, std::to_string(i));
    Frames(1);
    for (int i = 0; i < 1000; ++i)
        if (i != 637) nodes[size_t(i)]->DestroyImmediate();
    calls->clear();
    app_->SetPaused(true);
    EXPECT_EQ(*calls, (std::vector<std::string>{"637.Pause"}));

    // A pause hook that destroys listed components (enough that the list is mostly holes) and adds
    // one: the destroyed ones are not called, the new one waits for its Start, and the list is
    // whole at the next pause.
    struct Meddler : Component {
        Calls calls;
        std::vector<Node*> victims;
        void OnApplicationPause(bool paused) override {
            calls->push_back(paused ? "m.Pause" : "m.Resume");
            if (victims.empty()) return;
            for (Node* victim : victims) victim->DestroyImmediate();
            victims.clear();
            Node::Create("late")->AddComponent<Recorder>(calls, "late");
        }
    };
    app_->SetPaused(false);
    Node* after = Node::Create("after");
    after->AddComponent<Recorder>(calls, "after");
    Frames(1);
    auto* m = Node::Create("meddler")->AddComponent<Meddler>();
    m->calls = calls;
    for (int i = 0; i < 4; ++i) {  // listed after the meddler: still ahead of it in the walk
        m->victims.push_back(Node::Create("victim"));
        m->victims.back()->AddComponent<Recorder>(calls, "victim");
    }
    Frames(1);
    calls->clear();
    app_->SetPaused(true);
    EXPECT_EQ(std::count(calls->begin(), calls->end(), "victim.Pause"), 0);
    EXPECT_EQ(std::count(calls->begin(), calls->end(), "late.Pause"), 0);
    EXPECT_EQ(std::count(calls->begin(), calls->end(), "m.Pause"), 1);
    Frames(1);
    calls->clear();
    app_->SetPaused(false);
    EXPECT_EQ(*calls, (std::vector<std::string>{"637.Resume", "after.Resume", "m.Resume", "late.Resume"}));
}

TEST_F(NodeTest, EmptyHooksCostNothingAfterTheFirstFrame) {
    Node* node = Node::Create("Many");
    std::size_t before = ComponentHooks::ListedCount(Hook::Update);
    for (int i = 0; i < 100; ++i) node->AddChild("c")->AddComponent<Quiet>();
    Frames(2);
    EXPECT_EQ(ComponentHooks::ListedCount(Hook::Update), before);
    EXPECT_EQ(ComponentHooks::ListedCount(Hook::LateUpdate), before);
}

constexpr std::string_view kStages[] = {"Own", "Lists", "Items"};

// Names what its update reads ahead; each stage and each update goes to the log.
struct Staged : Component {
    static inline Calls log;
    std::string id;
    Node* destroys = nullptr;  // in its next update, at once

    static void FetchAheadOfHooks(const Staged& staged, FetchStage stage) {
        log->push_back(staged.id + "." + std::string(kStages[static_cast<int>(stage)]));
    }
    void Update() override {
        log->push_back(id + ".Update");
        if (destroys) std::exchange(destroys, nullptr)->DestroyImmediate();
    }
};
struct StagedHeir : Staged {};

// A stage reads what the component owns (its lists, its parts), which a hook earlier in the same
// walk may have destroyed: the walk fetches a component's stages in their order before its hook,
// a subclass's too, and none of one destroyed meanwhile (its memory gone; the sanitizers' build
// would tell a read of it too).
TEST_F(NodeTest, AHookWalkFetchesEachStageBeforeItsHookAndNoneOfAComponentDestroyedMeanwhile) {
    Staged::log = std::make_shared<std::vector<std::string>>();
    std::vector<Staged*> crowd;
    for (int i = 0; i < 40; ++i) {
        Node* node = Node::Create("Walker");
        Staged* staged = i % 2 ? node->AddComponent<StagedHeir>() : node->AddComponent<Staged>();
        staged->id = std::to_string(i);
        crowd.push_back(staged);
    }
    Frames(2);  // the first starts them
    crowd[3]->destroys = crowd[30]->GetNode();
    const std::string destroyed = crowd[30]->id;
    Staged::log->clear();
    Frames(1);
    for (int i = 0; i < 40; ++i) {
        const std::string id = std::to_string(i);
        std::vector<std::string> events;
        for (const std::string& event : *Staged::log)
            if (event.starts_with(id + ".")) events.push_back(event.substr(id.size() + 1));
        SCOPED_TRACE(id);
        if (id == destroyed) {
            EXPECT_TRUE(events.empty()) << ::testing::PrintToString(events);
            continue;
        }
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), "Update");
        events.pop_back();
        // Each stage once, in their order, and nothing after the update.
        std::vector<long> ranks;
        for (const std::string& event : events) ranks.push_back(std::ranges::find(kStages, event) - kStages);
        EXPECT_TRUE(std::ranges::all_of(ranks, [](long rank) { return rank < 3; }));
        EXPECT_TRUE(std::ranges::is_sorted(ranks) && std::ranges::adjacent_find(ranks) == ranks.end());
    }
    const auto has = [&](const std::string& event) { return std::ranges::count(*Staged::log, event) == 1; };
    for (const char* id : {"38", "39"})  // far enough from the walk's start for every stage
        for (const char* stage : {".Own", ".Lists", ".Items"})
            EXPECT_TRUE(has(id + std::string(stage))) << id << stage;
}

TEST_F(NodeTest, LookUpsReachInactiveNodesAndBothDirections) {
    Node* root = Node::Create("Canvas");
    Node* panel = root->AddChild("Panel");
    Node* close = panel->AddChild("Close");
    Quiet* quiet = close->AddComponent<Quiet>();
    panel->SetActive(false);

    EXPECT_EQ(root->Find("Panel/Close"), close);
    EXPECT_EQ(root->Find("Panel/Missing"), nullptr);
    EXPECT_EQ(root->FindDescendant("Close"), close);
    EXPECT_EQ(Scenes::Active().Find("Canvas/Panel/Close"), close);
    EXPECT_EQ(Scenes::FindComponent<Quiet>(), nullptr);
    EXPECT_EQ(Scenes::FindComponent<Quiet>(true), quiet);
    EXPECT_EQ(root->GetComponentInChildren<Quiet>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Quiet>(true), quiet);
    EXPECT_EQ(close->GetComponentInParent<Quiet>(true), quiet);
    EXPECT_EQ(close->GetComponent<Recorder>(), nullptr);
    std::vector<Quiet*> all;
    root->GetComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), 1u);
}

TEST_F(NodeTest, SiblingOrderAndReparenting) {
    Node* a = Node::Create("A");
    Node* b = Node::Create("B");
    Node* x = a->AddChild("x");
    Node* y = a->AddChild("y");
    Node* z = a->AddChild("z");
    z->SetAsFirstSibling();
    EXPECT_EQ(a->Children(), (std::vector<Node*>{z, x, y}));
    EXPECT_EQ(y->SiblingIndex(), 2);
    x->SetSiblingIndex(2);
    EXPECT_EQ(a->Children(), (std::vector<Node*>{z, y, x}));

    a->SetLocalPosition({100, 0});
    b->SetLocal({0, 50}, 0, {2, 2});
    y->SetLocalPosition({10, 0});
    y->SetParent(b, true);
    EXPECT_EQ(y->Parent(), b);
    EXPECT_NEAR(y->Position().x, 110, 1e-4);
    EXPECT_NEAR(y->LocalPosition().x, 55, 1e-4);
    a->SetParent(x);  // under its own descendant: refused
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(NodeTest, WorldTransformFollowsEveryAncestor) {
    Node* root = Node::Create("Root");
    Node* arm = root->AddChild("Arm");
    Node* hand = arm->AddChild("Hand");
    root->SetLocalPosition({10, 0});
    arm->SetLocalRotation(static_cast<float>(M_PI / 2));
    hand->SetLocalPosition({5, 0});
    EXPECT_NEAR(hand->Position().x, 10, 1e-4);
    EXPECT_NEAR(hand->Position().y, 5, 1e-4);
    uint32_t version = hand->WorldVersion();
    EXPECT_EQ(hand->WorldVersion(), version);
    root->SetLocalScale(2);
    EXPECT_NE(hand->WorldVersion(), version);
    EXPECT_NEAR(hand->Position().y, 10, 1e-4);
    hand->SetPosition({0, 0});
    EXPECT_NEAR(hand->Position().x, 0, 1e-4);
    EXPECT_NEAR(hand->InverseTransformPoint({0, 0}).x, 0, 1e-4);
}

// The matrix a node's chain gives when worked out afresh, in the order the cache works it out.
Affine FreshWorld(const Node* node) {
    return node->Parent() ? FreshWorld(node->Parent()) * node->LocalMatrix() : node->LocalMatrix();
}

void ExpectFresh(const Node* node) {
    const Affine fresh = FreshWorld(node);
    const Affine& kept = node->WorldMatrix();
    EXPECT_EQ(std::vector<float>({kept.a, kept.b, kept.c, kept.d, kept.tx, kept.ty}),
              std::vector<float>({fresh.a, fresh.b, fresh.c, fresh.d, fresh.tx, fresh.ty}))
        << node->Name();
}

// A node's matrix is its chain's product to the bit, turned or not: turns of zero of either sign
// (the sine of -0 is -0), mirrored and zero scales, and infinite ones (whose product with a zero
// sine is no number).
TEST_F(NodeTest, AMatrixIsItsChainsProductToTheBitTurnedOrNot) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float parentRadians, radians;
        Vec2 scale;
    };
    const Case cases[] = {
        {0.25f, 0.0f, {1, 1}},      {0.25f, -0.0f, {1, 1}},    {-0.0f, 0.0f, {-2, 3}},
        {0.0f, -0.0f, {-2, -0.5f}}, {0.25f, 0.0f, {0, -0.0f}}, {-0.0f, -0.0f, {inf, -inf}},
        {0.0f, 0.7f, {2, -1}},
    };
    auto bits = [](const Affine& m) {
        std::vector<uint32_t> out;
        for (float f : {m.a, m.b, m.c, m.d, m.tx, m.ty}) out.push_back(std::bit_cast<uint32_t>(f));
        return out;
    };
    for (const Case& c : cases) {
        Node* parent = Node::Create("Parent");
        parent->SetLocal({3, -4}, c.parentRadians, {1.5f, -2});
        Node* node = parent->AddChild("Node");
        node->SetLocal({1.25f, -7}, c.radians, c.scale);
        EXPECT_EQ(bits(node->WorldMatrix()), bits(parent->LocalMatrix() * node->LocalMatrix()))
            << c.parentRadians << " then " << c.radians << ", scale " << c.scale.x << " " << c.scale.y;
        EXPECT_EQ(bits(parent->WorldMatrix()), bits(parent->LocalMatrix()));
    }
}

// A move passes over children that are all stale already; whichever of them were read, shown,
// hidden or moved in between, none keeps an old matrix, and a watched one is listed each time.
TEST_F(NodeTest, EveryMatrixFollowsItsAncestorsWhicheverWereReadBetweenMoves) {
    Node* root = Node::Create("Root");
    Node* shown = root->AddChild("Shown");
    Node* hidden = root->AddChild("Hidden");
    Node* inner = hidden->AddChild("Inner");
    Node* other = Node::Create("Other");
    hidden->SetActive(false);
    other->SetLocalPosition({1, 2});
    ExpectFresh(other);
    struct Step {
        std::function<void()> change;
        std::vector<Node*> read;
    };
    const std::vector<Step> steps = {
        {[&] { root->SetLocalPosition({3, 1}); }, {shown}},
        {[&] { root->SetLocalRotation(0.5f); }, {shown}},
        {[&] { root->SetLocalScale(2); }, {inner}},
        {[&] { root->SetLocalPosition({-4, 2}); }, {hidden, inner, shown}},
        {[&] {
             hidden->SetActive(true);
             shown->SetActive(false);
             root->SetLocalRotation(-1);
         },
         {hidden}},
        {[&] {
             other->SetParent(hidden);
             root->SetLocalPosition({7, 7});
         },
         {other, inner}},
        {[&] {
             inner->SetParent(shown);
             root->SetLocalScale(0.5f);
         },
         {inner}},
        {[&] { hidden->SetLocalPosition({0, 3}); }, {other}},
        {[&] { root->SetLocalRotation(2); }, {root, shown, hidden, inner, other}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        steps[i].change();
        for (Node* node : steps[i].read) ExpectFresh(node);
    }

    // A watcher reads what it was told of; the next move tells it again.
    Node::MovedWatches().clear();
    other->SetWatch(7);
    for (float x : {1.0f, 2.0f, 3.0f}) {
        root->SetLocalPosition({x, 0});
        EXPECT_EQ(Node::MovedWatches(), std::vector<uint32_t>{7});
        Node::MovedWatches().clear();
        other->WatchTaken();
        ExpectFresh(other);
    }
    other->SetWatch(0);
}

// A move marks children only until none with a current matrix is left. Over long runs of moves,
// reads, reparenting (keeping the world matrix or not), switching, reordering, cloning and
// destroying, often several to one node within one frame, every matrix read is its chain's product.
TEST_F(NodeTest, EveryMatrixReadIsItsChainsProductWhateverHappenedToTheTreeBefore) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        auto value = [&](float from, float to) {
            return std::uniform_real_distribution<float>(from, to)(random);
        };
        auto scale = [&] { return value(0.5f, 2) * (below(4) == 0 ? -1.0f : 1.0f); };
        std::vector<Node*> nodes;
        auto addTree = [&](Node* top) {
            std::function<void(Node*)> add = [&](Node* n) {
                nodes.push_back(n);
                for (Node* child : n->Children()) add(child);
            };
            add(top);
        };
        auto pick = [&] { return nodes[below(static_cast<int>(nodes.size()))]; };
        for (int i = 0; i < 4; ++i) addTree(Node::Create("Root"));
        for (int step = 0; step < 4000; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            Node* node = pick();
            switch (below(12)) {
                case 0:
                case 1:
                    node->SetLocalPosition({value(-9, 9), value(-9, 9)});
                    break;
                case 2:
                    node->SetLocal({value(-9, 9), value(-9, 9)}, below(2) ? 0.0f : value(-3, 3),
                                   {scale(), scale()});
                    break;
                case 3:
                    if (below(2))
                        node->SetLocalRotation(value(-3, 3));
                    else
                        node->SetPosition({value(-9, 9), value(-9, 9)});
                    break;
                case 4:
                case 5:
                    // Reads a run of siblings, as a camera reads the shown parts of a walker.
                    for (Node* n : node->Children())
                        if (below(2)) ExpectFresh(n);
                    ExpectFresh(node);
                    break;
                case 6:
                    if (nodes.size() < 60) addTree(node->AddChild("Child"));
                    break;
                case 7: {
                    Node* parent = below(5) ? pick() : nullptr;
                    if (!parent || !parent->IsChildOf(node)) node->SetParent(parent, below(2) != 0);
                    break;
                }
                case 8:
                    node->SetActive(!node->ActiveSelf());
                    break;
                case 9:
                    node->SetSiblingIndex(below(4));
                    break;
                case 10:
                    if (nodes.size() > 8 && below(2)) {
                        std::erase_if(nodes, [&](Node* n) { return n->IsChildOf(node); });
                        node->DestroyImmediate();
                    } else if (nodes.size() < 60) {
                        addTree(node->Clone(below(2) ? pick() : nullptr));
                    }
                    break;
                default:
                    ExpectFresh(pick());
                    break;
            }
            if (HasFailure()) return;
        }
        for (Node* node : nodes) ExpectFresh(node);
    }
}

// A prefab-like tree: the turret's Ref to its barrel must name the copy's barrel.
class Turret : public Component {
public:
    Fresh<CancelSource> attacks;  // not copyable on its own: each copy gets its own
    Ref<Node> barrel;
    Ref<Node> outside;
    int ammo = 3;
    Signal<> onFire;
    void Fire() { --ammo; }
};

TEST_F(NodeTest, ACloneIsADeepCopyWhoseInnerHandlesPointAtTheCopies) {
    auto calls = std::make_shared<std::vector<std::string>>();
    Node* outside = Node::Create("Target");
    Node* prefab = Node::Create("Turret");
    Node* barrel = prefab->AddChild("Barrel");
    barrel->SetLocal({0, 40}, 0.25f, {2, -0.5f});
    barrel->SetLayer(5);
    barrel->SetTag("Gun");
    prefab->AddChild("Sight")->SetActive(false);
    Turret* turret = prefab->AddComponent<Turret>();
    turret->barrel = barrel;
    turret->outside = outside;
    turret->ammo = 7;
    turret->onFire.Connect(turret, &Turret::Fire);
    barrel->AddComponent<Recorder>(calls);
    calls->clear();

    Node* copy = prefab->Clone();
    Turret* copied = copy->GetComponent<Turret>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, turret);
    EXPECT_EQ(copied->ammo, 7);
    EXPECT_EQ(copied->barrel.Get(), copy->FindChild("Barrel"));
    EXPECT_NE(copied->barrel.Get(), barrel);
    EXPECT_EQ(copied->outside.Get(), outside);
    // Each field of the node comes across, wherever the node keeps it.
    const Node* copiedBarrel = copy->FindChild("Barrel");
    EXPECT_EQ(copiedBarrel->LocalPosition(), (Vec2{0, 40}));
    EXPECT_EQ(copiedBarrel->LocalRotation(), 0.25f);
    EXPECT_EQ(copiedBarrel->LocalScale(), (Vec2{2, -0.5f}));
    EXPECT_EQ(copiedBarrel->Layer(), 5);
    EXPECT_EQ(copiedBarrel->Tag(), "Gun");
    EXPECT_TRUE(copiedBarrel->ActiveInHierarchy());
    EXPECT_FALSE(copy->FindChild("Sight")->ActiveSelf());
    EXPECT_EQ(copiedBarrel->WorldMatrix().a, barrel->WorldMatrix().a);
    EXPECT_EQ(copiedBarrel->WorldMatrix().ty, barrel->WorldMatrix().ty);
    EXPECT_EQ(*calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    turret->attacks->Cancel();
    EXPECT_FALSE(copied->attacks->IsCancelled());
    copied->onFire.Emit();  // the copied listener's owner is the copy
    EXPECT_EQ(copied->ammo, 6);
    EXPECT_EQ(turret->ammo, 7);
}

TEST_F(NodeTest, ACopiedTreeWakesOnlyAfterItIsWhole) {
    struct NeedsSibling : Component {
        bool sawSibling = false;
        void Awake() override { sawSibling = GetNode()->Parent()->FindChild("Sibling") != nullptr; }
    };
    Node* prefab = Node::Create("Prefab");
    prefab->AddChild("First")->AddComponent<NeedsSibling>();
    prefab->AddChild("Sibling");
    Node* copy = prefab->Clone();
    EXPECT_TRUE(copy->FindChild("First")->GetComponent<NeedsSibling>()->sawSibling);
}

TEST_F(NodeTest, NodesKeptAcrossScenesSurviveALoad) {
    Scenes::Register("Lobby", [](Scene& scene) { Node::Create("LobbyRoot", &scene); });
    Node* managers = Node::Create("Managers");
    managers->KeepAcrossScenes();
    Ref<Node> kept = managers;
    Ref<Node> dropped = Node::Create("Title");
    Task<> load = Scenes::Load("Lobby");
    EXPECT_FALSE(load.IsDone());
    Frames(1);
    EXPECT_TRUE(load.Succeeded());
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
    EXPECT_EQ(Scenes::Active().Name(), "Lobby");
    EXPECT_NE(Scenes::Active().Find("LobbyRoot"), nullptr);
    EXPECT_THROW(Scenes::Load("Nowhere").Forget(), std::invalid_argument);
}

}  // namespace
}  // namespace engine
