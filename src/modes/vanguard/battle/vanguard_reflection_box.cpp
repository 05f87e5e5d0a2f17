/*
 * Derives two equal boxes from the camera's view, one around the camera and one moved by the field
 * offset, and uses them both as solid walls and as bounds for position queries. Rebuild computes
 * them, on EnsureCreated and again whenever the camera reports that it has loaded, and then tells
 * the listeners. The static queries read the shared state, not the walls, and count on it only
 * while boundsReady is set.
 */
#include "modes/vanguard/battle/vanguard_reflection_box.h"

#include <cmath>

#include "engine/app/reset_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_body.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "engine/signals/message_broker.h"
#include "modes/vanguard/battle/vanguard_opponent_field.h"
#include "services/camera/camera_load_completed.h"
#include "services/camera/camera_resolution_manager.h"

namespace cb {

namespace {

struct BoxState {
    VanguardReflectionBox* instance = nullptr;
    bool boundsReady = false;
    engine::Vec2 myCenter;
    engine::Vec2 myHalf;
    engine::Vec2 opponentCenter;
    engine::Vec2 opponentHalf;
};
engine::Resettable<BoxState> g_box("vanguard.reflectionBox");

// A point exactly on the widened edge still counts as inside: with centre 0, half 5 and margin 1,
// x = 6 is inside and x = 6.1 is outside.
bool Outside(engine::Vec2 p, engine::Vec2 c, engine::Vec2 half, float margin) {
    return p.x < c.x - half.x - margin || p.x > c.x + half.x + margin || p.y < c.y - half.y - margin ||
           p.y > c.y + half.y + margin;
}

}  // namespace

void VanguardReflectionBox::EnsureCreated() {
    if (!g_box->instance) {
        engine::Node* root = engine::Node::Create("VanguardReflectionBox");
        g_box->instance = root->AddComponent<VanguardReflectionBox>();
        g_box->instance->Setup();
    }
    // Runs for an existing box too, so a repeated call refits the walls to the present camera
    // without making new ones.
    g_box->instance->Rebuild();
}

void VanguardReflectionBox::Clear() {
    // From here on the position queries no longer answer from the duel boxes, whenever the node
    // itself goes.
    g_box->boundsReady = false;
    if (VanguardReflectionBox* box = g_box->instance) {
        g_box->instance = nullptr;
        box->GetNode()->Destroy();
    }
}

// Resets the shared state and drops the listeners, but destroys no node; Clear is the call that
// removes the walls.
void VanguardReflectionBox::ResetStatics() {
    *g_box = BoxState{};
    BoundsChanged().Clear();
}

void VanguardReflectionBox::Setup() {
    _myWalls = MakeWalls("MyReflectionWalls");
    _opponentWalls = MakeWalls("OpponentReflectionWalls");
    _setUp = true;
    engine::MessageBroker::Subscribe<OnCameraLoadCompleted>(
        this, [this](const OnCameraLoadCompleted&) { Rebuild(); });
}

VanguardReflectionBox::Walls VanguardReflectionBox::MakeWalls(const char* rootName) {
    engine::Node* root = GetNode()->AddChild(rootName);
    // Without a layer named "Wall" the walls land on layer 0.
    const int layer = engine::Physics::World().Layers().Find("Wall").value_or(0);
    Walls walls;
    for (int i = 0; i < WALLS_PER_FIELD; ++i) {
        engine::Node* wall = root->AddChild("Wall_" + std::to_string(i));
        wall->SetLayer(layer);
        // Kinematic bodies are placed by code and are not pushed away by what hits them.
        wall->AddComponent<engine::PhysicsBody>()->SetType(engine::BodyType::Kinematic);
        auto* collider = wall->AddComponent<engine::BoxCollider>();
        collider->SetTrigger(false);
        walls[static_cast<size_t>(i)] = engine::Ref<engine::BoxCollider>(collider);
    }
    return walls;
}

void VanguardReflectionBox::OnDestroy() {
    // The subscribed callback holds a bare this pointer, so it must not outlive the component.
    engine::MessageBroker::UnsubscribeOwner<OnCameraLoadCompleted>(this);
    g_box->boundsReady = false;
    if (g_box->instance == this) g_box->instance = nullptr;
}

void VanguardReflectionBox::Rebuild() {
    engine::Camera* camera = CameraResolutionManager::FittedOrSceneCamera();
    // Without a camera, or before Setup has made the walls, the earlier bounds and walls stay as
    // they are. The same goes for a view without height.
    if (!camera || !_setUp) return;
    const engine::Rect view = camera->VisibleBounds();
    if (view.Size().y <= 0) return;
    BoxState& box = *g_box;
    // A view of 10 x 20 around (0, 0) gives half extents (5, 10) and an opponent centre of (1000,
    // 0).
    box.myHalf = view.Size() * 0.5f;
    box.myCenter = camera->GetNode()->Position();
    box.opponentCenter = box.myCenter + VanguardOpponentField::FieldOffset();
    box.opponentHalf = box.myHalf;
    box.boundsReady = true;
    LayOut(_myWalls, box.myCenter, box.myHalf);
    LayOut(_opponentWalls, box.opponentCenter, box.opponentHalf);
    // Comes last, so that listeners already find the new bounds and the walls in place.
    BoundsChanged().Emit();
}

void VanguardReflectionBox::LayOut(Walls& walls, engine::Vec2 c, engine::Vec2 half) {
    const float t = WALL_THICKNESS;
    const float left = c.x - half.x + INSET, right = c.x + half.x - INSET;
    const float bottom = c.y - half.y + INSET, top = c.y + half.y - INSET;
    // Two extra thicknesses per wall make neighbours overlap at the corners and leave no gap. For
    // centre (0, 0), half (5, 10), thickness 2 and no inset, the left wall is 2 x 24 at x = -6 and
    // the top wall 14 x 2 at y = 11; their inner faces lie on the view's edge.
    const float side = (top - bottom) + 2 * t, end = (right - left) + 2 * t;
    const std::array<std::pair<engine::Vec2, engine::Vec2>, WALLS_PER_FIELD> places{{
        {{left - t / 2, c.y}, {t, side}},
        {{right + t / 2, c.y}, {t, side}},
        {{c.x, bottom - t / 2}, {end, t}},
        {{c.x, top + t / 2}, {end, t}},
    }};
    for (size_t i = 0; i < walls.size(); ++i) {
        engine::BoxCollider* wall = walls[i].Get();
        if (!wall) continue;
        wall->GetNode()->SetPosition(places[i].first);
        wall->SetSize(places[i].second);
    }
}

bool VanguardReflectionBox::TryGetFieldBounds(engine::Vec2 position, engine::Vec2& centre,
                                              engine::Vec2& halfExtents) {
    centre = halfExtents = {};
    const BoxState& box = *g_box;
    if (!box.boundsReady) return false;
    // Only x decides. With centres at 0 and 1000, x = 500 is still the player's half and x = 501
    // the opponent's.
    const bool mine = std::abs(position.x - box.myCenter.x) <= std::abs(position.x - box.opponentCenter.x);
    centre = mine ? box.myCenter : box.opponentCenter;
    halfExtents = mine ? box.myHalf : box.opponentHalf;
    return true;
}

bool VanguardReflectionBox::TryGetWallRecoveryDirection(engine::Vec2 position, float margin,
                                                        engine::Vec2& recoverDirection) {
    recoverDirection = {};
    engine::Vec2 centre, half, raw;
    if (TryGetFieldBounds(position, centre, half)) {
        // With centre (0, 0), half (5, 10) and margin 1, position (8, 0) is outside because 8 > 6;
        // raw is (-8, 0) and the direction becomes (-1, 0).
        if (!Outside(position, centre, half, margin)) return false;
        raw = centre - position;
    } else {
        engine::Camera* camera = CameraResolutionManager::FittedOrSceneCamera();
        if (!camera) return false;
        const engine::Vec2 corner = camera->VisibleBounds().Size() * 0.5f;
        if (!Outside(position, {}, corner, margin)) return false;
        raw = engine::Vec2{} - position;
    }
    const float length = raw.Length();
    // The direction has length 1. The check avoids dividing by a length near zero; in that case
    // the direction stays zero although the answer is true.
    if (length > 0.00001f) recoverDirection = raw * (1 / length);
    return true;
}

// Created on first use and independent of the box, so listeners can subscribe before a box exists
// and stay subscribed after Clear.
engine::Signal<>& VanguardReflectionBox::BoundsChanged() {
    static engine::Signal<> changed;
    return changed;
}

}  // namespace cb
