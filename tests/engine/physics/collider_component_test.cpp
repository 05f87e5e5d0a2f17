#include <gtest/gtest.h>

#include "engine/app/frame_fixture.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/polygon_collider.h"
#include "engine/scene/node.h"

namespace engine {
namespace {

class ColliderTest : public testing::FrameTest {
protected:
    ColliderTest() { clock_.SetStep(0.02); }  // one fixed step a frame

    std::vector<ColliderId> At(Vec2 p, QueryFilter filter = {}) {
        Physics::World().OverlapPoint(p, filter, found_);
        return found_;
    }

    std::vector<ColliderId> found_;
};

TEST_F(ColliderTest, FollowsTheNodesWorldTransformOnTheFixedStep) {
    Node* parent = Node::Create("Parent");
    Node* node = parent->AddChild("Ball");
    auto* ball = node->AddComponent<CircleCollider>();
    ball->SetRadius(0.5f);
    ball->SetOffset({1, 0});
    ASSERT_EQ(At({1, 0}).size(), 1u) << "placed when it wakes";
    EXPECT_EQ(Physics::ColliderOf(found_[0]), ball);

    parent->SetLocal({10, 0}, 0, {2, 2});
    EXPECT_TRUE(At({12, 0}).empty()) << "not before the fixed step";
    Frames(1);
    EXPECT_EQ(At({12, 0}).size(), 1u);
    EXPECT_EQ(At({12.9f, 0}).size(), 1u) << "the radius scales with the node";
    EXPECT_NEAR(ball->Bounds().Right(), 13, 1e-5f);

    int enemy = *Physics::World().Layers().Define("Enemy");
    node->SetLayer(enemy);
    Physics::SyncTransforms();
    EXPECT_EQ(At({12, 0}, {LayerMask::Of(enemy)}).size(), 1u);

    node->SetActive(false);
    Frames(1);
    EXPECT_TRUE(At({12, 0}).empty()) << "asleep with its node";
    node->SetActive(true);
    EXPECT_EQ(At({12, 0}).size(), 1u);
    ColliderId id = ball->Id();
    parent->Destroy();
    Frames(1);
    EXPECT_TRUE(At({12, 0}).empty());
    EXPECT_FALSE(Physics::World().IsAlive(id));
}

// A circle is placed from its own slot and its world shape made only when asked for: both must
// follow a node that changes parents (and so scale) between two steps, and come back with it.
TEST_F(ColliderTest, ACircleFollowsItsNodeToAnotherParent) {
    Node* big = Node::Create("Big");
    big->SetLocal({10, 0}, 0, {2, 2});
    Node* small = Node::Create("Small");
    small->SetLocalPosition({-10, 0});
    Node* node = big->AddChild("Ball");
    auto* ball = node->AddComponent<CircleCollider>();
    ball->SetRadius(0.5f);
    ball->SetOffset({1, 0});
    ASSERT_EQ(At({12.9f, 0}).size(), 1u);

    node->SetParent(small);
    Frames(1);
    EXPECT_TRUE(At({12, 0}).empty());
    EXPECT_EQ(At({-9.4f, 0}).size(), 1u);
    EXPECT_TRUE(At({-8.4f, 0}).empty()) << "the radius is the new parent's size";
    EXPECT_FLOAT_EQ(Physics::World().WorldShape(ball->Id()).radius, 0.5f);
    EXPECT_NEAR(Physics::World().WorldShape(ball->Id()).Vertices()[0].x, -9, 1e-5f);

    node->SetActive(false);
    node->SetParent(big);
    node->SetActive(true);
    EXPECT_EQ(At({12.9f, 0}).size(), 1u) << "placed where it wakes";
    EXPECT_FLOAT_EQ(Physics::World().WorldShape(ball->Id()).radius, 1);
    big->Destroy();
    small->Destroy();
}

// Looks for colliders at a point in its fixed hook, as a hammer or a blast does.
class Prober : public Component {
public:
    Vec2 point;
    size_t found = 0;

private:
    void FixedUpdate() override {
        std::vector<ColliderId> ids;
        found = static_cast<size_t>(Physics::World().OverlapPoint(point, {}, ids));
    }
};

// An object put away and later switched on where it was, then placed at once: a fixed hook never
// finds it where it was put away.
TEST_F(ColliderTest, FixedHooksFindAnObjectWhereItWasPlacedSinceTheLastStep) {
    Node* enemy = Node::Create("Enemy");
    enemy->AddComponent<CircleCollider>()->SetRadius(0.3f);
    enemy->SetPosition({0, 2});
    Frames(1);
    enemy->SetActive(false);
    Frames(1);
    auto* atOldPlace = Node::Create("Hammer")->AddComponent<Prober>();
    atOldPlace->point = {0, 2};
    auto* atNewPlace = Node::Create("Blast")->AddComponent<Prober>();
    atNewPlace->point = {-2.5f, 7.5f};
    enemy->SetActive(true);
    enemy->SetPosition({-2.5f, 7.5f});
    Frames(1);
    EXPECT_EQ(atOldPlace->found, 0u) << "no trace where it was put away";
    EXPECT_EQ(atNewPlace->found, 1u);
}

TEST_F(ColliderTest, TriggersTellBothSidesAndEndWithDisableAndDestroy) {
    Node* zoneNode = Node::Create("Zone");
    auto* zone = zoneNode->AddComponent<BoxCollider>();
    zone->SetSize({2, 2});
    zone->SetTrigger(true);
    Node* mover = Node::Create("Mover");
    mover->SetPosition({5, 0});
    auto* body = mover->AddComponent<CircleCollider>();

    std::vector<std::string> log;
    Ref<Collider> entered;
    zone->OnTriggerEnter().Connect(zoneNode, [&](Ref<Collider> other) {
        entered = other;
        log.push_back("zone+" + other->GetNode()->Name());
    });
    zone->OnTriggerStay().Connect(zoneNode, [&](Ref<Collider>) { log.push_back("zone="); });
    zone->OnTriggerExit().Connect(zoneNode, [&](Ref<Collider> other) {
        log.push_back(std::string("zone-") + (other ? "alive" : "gone") + (other == entered ? " same" : ""));
    });
    body->OnTriggerEnter().Connect(
        mover, [&](Ref<Collider> other) { log.push_back("mover+" + other->GetNode()->Name()); });
    body->OnTriggerExit().Connect(mover, [&](Ref<Collider>) { log.push_back("mover-"); });

    mover->SetPosition({1.2f, 0});
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"zone+Mover", "mover+Zone", "zone="}));
    log.clear();
    mover->SetActive(false);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"mover-", "zone-alive same"}));
    log.clear();
    mover->SetActive(true);
    Frames(1);
    mover->Destroy();
    Frames(2);
    // Destruction takes effect at the end of the frame; the exit comes on the next fixed step.
    EXPECT_EQ(log, (std::vector<std::string>{"zone+Mover", "mover+Zone", "zone=", "zone-gone same"}));
}

TEST_F(ColliderTest, BodiesMoveTheirNodesAndFollowHandMoves) {
    Node* node = Node::Create("Shot");
    auto* body = node->AddComponent<PhysicsBody>();
    body->SetType(BodyType::Kinematic);
    body->SetVelocity({2, 0});
    auto* shape = node->AddComponent<PolygonCollider>();
    EXPECT_TRUE(shape->SetPoints({{0, 0}, {1, 0}, {0, 1}}));
    EXPECT_FALSE(shape->SetPoints({{0, 0}, {1, 1}}));
    EXPECT_EQ(TakeErrors().size(), 1u);
    Frames(10);
    EXPECT_NEAR(node->Position().x, 0.4f, 1e-5f);
    EXPECT_EQ(At({0.6f, 0.1f}).size(), 1u) << "the collider rides along";

    node->SetPosition({-3, 0});
    Frames(1);
    EXPECT_NEAR(node->Position().x, -3 + 0.04f, 1e-5f) << "a hand move carries the body";
    node->SetActive(false);
    body->SetVelocity({0, 1});
    node->SetActive(true);
    Frames(1);
    EXPECT_NEAR(node->Position().y, 0.02f, 1e-5f) << "settings made while asleep hold";
}

// A body writes its node only what its step changed: a node at rest keeps its world matrix (so its
// colliders and drawables skip it), a turn alone leaves the place, and a hand move is taken up.
TEST_F(ColliderTest, ABodyWritesItsNodeOnlyWhatItsStepChanged) {
    Node* node = Node::Create("Crate");
    node->SetPosition({1, 2});
    auto* body = node->AddComponent<PhysicsBody>();
    body->SetType(BodyType::Kinematic);
    Frames(1);
    uint32_t version = node->WorldVersion();
    Frames(3);
    EXPECT_EQ(node->WorldVersion(), version) << "at rest";

    body->SetAngularVelocity(5);
    Frames(1);
    EXPECT_NE(node->WorldVersion(), version);
    EXPECT_NEAR(node->Rotation(), 0.1f, 1e-5f);
    EXPECT_EQ(node->LocalPosition(), (Vec2{1, 2})) << "a turn leaves the place as it was";

    body->SetAngularVelocity(0);
    node->SetPosition({-4, 0});
    body->SetVelocity({0, 1});
    Frames(1);
    EXPECT_EQ(node->Position().x, -4);
    EXPECT_NEAR(node->Position().y, 0.02f, 1e-6f) << "from where the hand put it";
    body->SetVelocity({});
    Frames(1);
    version = node->WorldVersion();
    Frames(2);
    EXPECT_EQ(node->WorldVersion(), version) << "at rest again";
}

// A body on a node moves as one of the world's own with the same settings, to the bit: gravity,
// forces, damping and impulses. A copy goes on from its original's motion.
TEST_F(ColliderTest, ABodyOnANodeMovesAsTheWorldsOwnBodies) {
    PhysicsWorld& world = Physics::World();
    world.SetGravity({0, -9.8f});
    Node* node = Node::Create("Falling");
    auto* body = node->AddComponent<PhysicsBody>();
    body->SetVelocity({3, 0});
    body->SetAngularVelocity(1);
    body->SetLinearDamping(0.5f);
    BodyId twin = world.CreateBody({.velocity = {3, 0}, .angularVelocity = 1, .linearDamping = 0.5f});
    body->AddForce({0, 20});
    world.FindBody(twin)->AddForce({0, 20});
    Frames(3);
    body->AddImpulse({1, 0});
    world.FindBody(twin)->AddImpulse({1, 0});
    Frames(3);
    const Body& expected = *world.FindBody(twin);
    EXPECT_EQ(node->Position(), expected.position);
    EXPECT_EQ(body->Velocity(), expected.velocity);
    EXPECT_EQ(body->AngularVelocity(), expected.angularVelocity);
    EXPECT_LT(expected.velocity.y, 0) << "gravity won over the force, which lasted one step";

    Node* copy = node->Clone();
    Frames(2);
    EXPECT_EQ(copy->Position(), node->Position());
    EXPECT_EQ(copy->GetComponent<PhysicsBody>()->Velocity(), world.FindBody(twin)->velocity);
    world.DestroyBody(twin);
    world.SetGravity({});
}

// A node's colliders and bodies are told of its moves, not looked at every step: a body carried by
// a moving parent body is pulled along when the parent moves last, and holds its own course when
// it moves last (what the walk over every body used to give); a layer change alone is taken up.
TEST_F(ColliderTest, NestedBodiesAndLayerChangesReachTheWorld) {
    auto nest = [&](bool parentFirst) {
        Node* parent = Node::Create("Carrier");
        Node* child = parent->AddChild("Rider");
        auto move = [](Node* node, Vec2 velocity) {
            auto* body = node->AddComponent<PhysicsBody>();
            body->SetType(BodyType::Kinematic);
            body->SetVelocity(velocity);
        };
        if (parentFirst) move(parent, {1, 0});
        move(child, {0, 1});
        if (!parentFirst) move(parent, {1, 0});
        child->AddComponent<CircleCollider>()->SetRadius(0.01f);
        Frames(3);
        Vec2 at = child->Position();
        EXPECT_EQ(At(at).size(), 1u) << "the rider's collider stands where the rider does";
        parent->Destroy();
        return at;
    };
    Vec2 carried = nest(false), own = nest(true);
    EXPECT_NEAR(carried.x, 0.06f, 1e-5f);
    EXPECT_NEAR(carried.y, 0.06f, 1e-5f);
    EXPECT_NEAR(own.x, 0, 1e-5f);
    EXPECT_NEAR(own.y, 0.06f, 1e-5f);

    Node* still = Node::Create("Still");
    auto* collider = still->AddComponent<CircleCollider>();
    Frames(1);
    int wall = *Physics::World().Layers().Define("Wall");
    still->SetLayer(wall);
    Frames(1);
    EXPECT_EQ(Physics::World().Layer(collider->Id()), wall) << "unmoved, on a new layer";
    // Moved and destroyed before any step, then another takes its place.
    still->SetPosition({4, 4});
    still->Destroy();
    Node* next = Node::Create("Next");
    next->AddComponent<CircleCollider>();
    next->SetPosition({-4, 4});
    Frames(1);
    EXPECT_EQ(At({-4, 4}).size(), 1u);
    EXPECT_TRUE(At({4, 4}).empty());
}

// Only the phases whose signals were asked for are passed on; what a listener hears is the same.
// A stay listener connected while contacts are being told hears the stays still to come, and a
// copy hears what its original heard.
TEST_F(ColliderTest, EveryPhaseAskedForIsHeardAndOnlyThose) {
    Node* zoneNode = Node::Create("Zone");
    auto* zone = zoneNode->AddComponent<CircleCollider>();
    zone->SetTrigger(true);
    Node* a = Node::Create("A");
    auto* first = a->AddComponent<CircleCollider>();
    Node* b = Node::Create("B");
    auto* second = b->AddComponent<CircleCollider>();
    std::vector<std::string> log;
    first->OnTriggerEnter().Connect(a, [&](Ref<Collider>) { log.push_back("a+"); });
    first->OnTriggerStay().Connect(a, [&](Ref<Collider>) {
        log.push_back("a=");
        // Late to listen: b's stay with the zone comes after a's in this same step.
        if (second->OnTriggerStay().ListenerCount() == 0)
            second->OnTriggerStay().Connect(b, [&](Ref<Collider>) { log.push_back("b="); });
    });
    first->OnTriggerExit().Connect(a, [&](Ref<Collider>) { log.push_back("a-"); });
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a+"})) << "b entered too, but nobody listens to that";
    log.clear();
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a=", "b=", "a=", "b="}));
    log.clear();

    Node* copy = b->Clone();
    copy->SetPosition({0, 0});
    a->SetPosition({5, 0});
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a-", "b="})) << "the copy enters unheard";
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b=", "b="})) << "the copy stays, heard as the original";
    (void)zone;
}

TEST_F(ColliderTest, ACopyGetsItsOwnCollider) {
    Node* node = Node::Create("Enemy");
    auto* original = node->AddComponent<CircleCollider>();
    original->SetRadius(0.25f);
    original->SetTrigger(true);
    Node* copy = node->Clone();
    auto* cloned = copy->GetComponent<CircleCollider>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned->Id(), original->Id());
    EXPECT_EQ(cloned->Radius(), 0.25f);
    EXPECT_TRUE(Physics::World().IsTrigger(cloned->Id()));
    EXPECT_EQ(At({0, 0}).size(), 2u);
}

}  // namespace
}  // namespace engine
