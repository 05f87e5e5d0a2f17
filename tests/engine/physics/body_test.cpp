/*
 * Steps a PhysicsWorld by hand and compares the bodies with values worked out on paper. Bodies are
 * reached through ids, which FindBody turns into a pointer, or null once the body is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"

using engine::Body;
using engine::BodyType;
using engine::PhysicsWorld;
using engine::Vec2;

TEST(Body, DynamicBodiesTakeForceGravityAndDampingOnTheFixedStep) {
    PhysicsWorld world;
    world.SetGravity({0, -10});
    auto id = world.CreateBody({.mass = 2, .gravityScale = 0.5f});
    Body* b = world.FindBody(id);
    b->AddForce({4, 0});
    world.Step(0.5f);
    b = world.FindBody(id);
    // v = (4 / 2, -10 * 0.5) * 0.5, then the position moves by v * dt (semi-implicit).
    EXPECT_FLOAT_EQ(b->velocity.x, 1);
    // Gravity ignores the mass but is scaled per body: -10 * 0.5 * 0.5 s = -2.5.
    EXPECT_FLOAT_EQ(b->velocity.y, -2.5f);
    EXPECT_FLOAT_EQ(b->position.x, 0.5f);
    EXPECT_EQ(b->force, (Vec2{})) << "forces last one step";
    world.Step(0.5f);
    EXPECT_FLOAT_EQ(world.FindBody(id)->velocity.x, 1);

    // Damping divides the velocity instead of subtracting from it, so a large value slows a body
    // without turning it round.
    b->linearDamping = 2;
    b->AddImpulse({2, 0});
    world.SetGravity({});
    world.Step(0.5f);
    EXPECT_FLOAT_EQ(world.FindBody(id)->velocity.x, 1);  // (1 + 2 / 2) / (1 + 0.5 * 2)
}

TEST(Body, KinematicBodiesKeepTheirVelocityAndStaticOnesStay) {
    PhysicsWorld world;
    world.SetGravity({0, -10});
    auto kinematic =
        world.CreateBody({.type = BodyType::Kinematic, .velocity = {1, 0}, .angularVelocity = 2});
    auto fixed = world.CreateBody({.type = BodyType::Static, .position = {3, 3}, .velocity = {1, 0}});
    // Neither push may show: after a step of 1 s the body stands at exactly its own velocity, {1,
    // 0}.
    world.FindBody(kinematic)->AddForce({100, 0});
    world.FindBody(kinematic)->AddImpulse({100, 0});
    world.Step(1);
    EXPECT_EQ(world.FindBody(kinematic)->position, (Vec2{1, 0}));
    EXPECT_EQ(world.FindBody(kinematic)->rotation, 2);
    EXPECT_EQ(world.FindBody(fixed)->position, (Vec2{3, 3}));
    world.FindBody(kinematic)->Stop();
    world.Step(1);
    EXPECT_EQ(world.FindBody(kinematic)->position, (Vec2{1, 0}));

    world.DestroyBody(kinematic);
    EXPECT_EQ(world.FindBody(kinematic), nullptr);
    world.Step(1);  // a step over the place of a body gone
    auto reused = world.CreateBody({.type = BodyType::Kinematic, .position = {5, 0}, .velocity = {0, 1}});
    // The new body takes the freed index, yet the old id still finds nothing, so an id must hold
    // more than its index.
    EXPECT_EQ(reused.index, kinematic.index);
    EXPECT_EQ(world.FindBody(kinematic), nullptr);
    world.Step(1);
    EXPECT_EQ(world.FindBody(reused)->position, (Vec2{5, 1})) << "a body made in a place starts as given";
    EXPECT_EQ(world.FindBody(reused)->rotation, 0);
    EXPECT_EQ(world.FindBody(fixed)->position, (Vec2{3, 3}));
}
