/*
 * Fills the guild lobby's stage with online members who stroll about, pause and now and then visit
 * the shop. Begin measures the stage and spawns a slot for each chosen member, or keeps the list
 * until the stage has a size. Each frame Update calls Step, which runs every member's small state
 * machine: walk, idle, then another walk or a shop visit, one visitor at a time. Steer does the
 * walking by summing a pull to the target with pushes from obstacles and borders. Positions and
 * obstacle rectangles are all in the walk area's local space.
 */
#include "modes/guild/ui/guild_lobby_member_wanderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/animation/animator.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/rect_transform.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/ui/guild_lobby_member_wander_slot.h"

namespace cb {

REGISTER_COMPONENT(GuildLobbyMemberWanderer);

namespace {

// Bounds on the random draws, so that a stage mostly covered by obstacles cannot hold up a frame.
constexpr int kFarPointTries = 32;
constexpr int kAnyPointTries = 8;
// Up to this distance from a rectangle a point counts as inside it, which also keeps ObstaclePush
// from dividing by a length near zero.
constexpr float kInsideDistance = 0.001f;

float Clamp01(float value) { return std::clamp(value, 0.f, 1.f); }

// Into [low, low + size]; a rectangle of no size holds only its corner.
float ClampInto(float value, float low, float size) {
    return std::max(low, std::min(value, low + std::max(size, 0.f)));
}

// Two edge distances are one when they differ by less than the float's own noise at their size.
bool NearlyEqual(float a, float b) {
    // At a size of 100 the tolerance is 0.0001. The tiny second term keeps it above zero, so that
    // two distances of exactly 0 still compare as equal under the strict test below.
    const float tolerance =
        std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8 * std::numeric_limits<float>::denorm_min());
    return std::abs(a - b) < tolerance;
}

}  // namespace

bool GuildLobbyMemberWanderer::IsOnline(engine::DateTime lastActiveAt, engine::DateTime nowUtc) {
    // A default time means no activity is recorded, and counts as offline.
    if (lastActiveAt == engine::DateTime()) return false;
    // The limit itself still counts as online, as does a time slightly ahead of the local clock,
    // which gives negative minutes.
    return (nowUtc - lastActiveAt).TotalMinutes() <= OnlineThresholdMinutes;
}

float GuildLobbyMemberWanderer::Uniform(float min, float max) { return _random.Range(min, max); }

// ---------------------------------------------------------------- starting and stopping

void GuildLobbyMemberWanderer::Begin(const std::vector<GuildMember>& members, const std::string& myGamerId) {
    // A new crowd replaces the old one, including a list still waiting for the layout.
    Stop();
    if (!_wanderArea || _slotTemplate.empty()) return;
    // A stage that opens with its screen has no size until the screen's first layout: it starts then.
    if (_wanderArea->LocalRect().w <= 0 || _wanderArea->LocalRect().h <= 0) {
        // Update calls Begin again with this copy once the area has a width and a height.
        _pendingMembers = members;
        _pendingMyGamerId = myGamerId;
        return;
    }
    // Must come before the spawning, which picks positions and targets from the cached rectangles.
    CacheGeometry();
    const engine::DateTime now = GuildManager::NowUtcOrFallback();
    int spawned = 0;
    for (const GuildMember& member : members) {
        // Offline members do not use up the limit: with a limit of 2 and a list of offline,
        // online, online, the last two are tried.
        if (spawned >= _maxMemberCount) break;
        if (!IsOnline(member.LastActiveAt, now)) continue;
        // An empty own id matches nobody, not even a member whose id is empty too.
        Spawn(member, !myGamerId.empty() && member.GamerId == myGamerId);
        ++spawned;
    }
    _running = spawned > 0;
}

void GuildLobbyMemberWanderer::Stop() {
    _pendingMembers.reset();
    for (WanderState& state : _active)
        if (state.Slot) state.Slot->GetNode()->Destroy();
    _active.clear();
    _running = false;
    _shopOccupied = false;
}

engine::Vec2 GuildLobbyMemberWanderer::LocalCentreOf(const engine::RectTransform& rect) const {
    const auto corners = rect.WorldCorners();
    // Corners 0 and 2 lie opposite each other, so their midpoint is the centre even for a rotated
    // rectangle.
    const engine::Vec2 world = (corners[0] + corners[2]) * 0.5f;
    return _wanderArea->GetNode()->InverseTransformPoint(world);
}

// Measured once per Begin: an obstacle or area that moves later is not noticed until the next one.
void GuildLobbyMemberWanderer::CacheGeometry() {
    _areaRectLocal = _wanderArea->LocalRect();
    _obstacleRectsLocal.clear();
    engine::Node* area = _wanderArea->GetNode();
    for (const auto& obstacle : _obstacles) {
        if (!obstacle) continue;
        // Starts inside out, so that the first corner sets both bounds.
        engine::Vec2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        engine::Vec2 high{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
        for (engine::Vec2 corner : obstacle->WorldCorners()) {
            // Corners are converted one by one, which gives an upright box around the obstacle
            // even when it is rotated against the area.
            const engine::Vec2 local = area->InverseTransformPoint(corner);
            low = {std::min(low.x, local.x), std::min(low.y, local.y)};
            high = {std::max(high.x, local.x), std::max(high.y, local.y)};
        }
        const float pad = _obstaclePadding;
        // With bounds 10 to 30 and a padding of 5, the box starts at 5 and is 20 + 10 = 30 wide,
        // ending at 35.
        _obstacleRectsLocal.push_back(
            {low.x - pad, low.y - pad, high.x - low.x + 2 * pad, high.y - low.y + 2 * pad});
    }
}

// Call it after Begin, which measures the real stage and would overwrite these values.
void GuildLobbyMemberWanderer::SetAreaForTesting(engine::Rect area, std::vector<engine::Rect> obstacles) {
    _areaRectLocal = area;
    _obstacleRectsLocal = std::move(obstacles);
}

engine::Vec2 GuildLobbyMemberWanderer::SpawnPosition() {
    engine::Vec2 position = _spawnPoint ? LocalCentreOf(*_spawnPoint) : _areaRectLocal.Center();
    // Spreads members who share one spawn point. The result is not held to the area here; Steer
    // does that with the first move.
    if (_spawnJitter > 0) {
        position.x += Uniform(-_spawnJitter, _spawnJitter);
        position.y += Uniform(-_spawnJitter, _spawnJitter);
    }
    return position;
}

void GuildLobbyMemberWanderer::Spawn(const GuildMember& member, bool isMyself) {
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_slotTemplate, _wanderArea->GetNode());
    auto* slot = node ? node->GetComponent<GuildLobbyMemberWanderSlot>() : nullptr;
    if (!slot) return;
    node->SetLocalScale(1);
    slot->Bind(member, isMyself);
    WanderState state;
    state.Slot = engine::Ref<GuildLobbyMemberWanderSlot>(slot);
    state.Position = SpawnPosition();
    // Needs the position set just before, since the target is chosen by its distance from it.
    state.Target = RandomFreePoint(state.Position);
    slot->Apply(state.Position, {});
    _active.push_back(state);
}

// ---------------------------------------------------------------- places

bool GuildLobbyMemberWanderer::InObstacle(engine::Vec2 p) const {
    for (const engine::Rect& r : _obstacleRectsLocal)
        if (r.x <= p.x && p.x < r.x + r.w && r.y <= p.y && p.y < r.y + r.h) return true;
    return false;
}

// Looks first for a free point some way off, then for any free point, and at last takes the centre
// of the area without testing it for obstacles.
engine::Vec2 GuildLobbyMemberWanderer::RandomFreePoint(engine::Vec2 from) {
    const float p = _boundaryPadding;
    const engine::Rect& a = _areaRectLocal;
    auto draw = [&] {
        const float x = Uniform(a.x + p, a.x + a.w - p);
        const float y = Uniform(a.y + p, a.y + a.h - p);
        return engine::Vec2{x, y};
    };
    // A target too close would end the walk almost at once: with an arrival distance of 10 it must
    // lie at least 30 away.
    const float far = 3 * _arrivalDistance;
    for (int i = 0; i < kFarPointTries; ++i) {
        const engine::Vec2 point = draw();
        if (!InObstacle(point) && (point - from).LengthSquared() >= far * far) return point;
    }
    for (int i = 0; i < kAnyPointTries; ++i) {
        const engine::Vec2 point = draw();
        if (!InObstacle(point)) return point;
    }
    return a.Center();
}

engine::Vec2 GuildLobbyMemberWanderer::ObstaclePush(engine::Vec2 pos) const {
    engine::Vec2 push;
    for (const engine::Rect& r : _obstacleRectsLocal) {
        // The point of the rectangle nearest to the member; for a member inside, that is its own
        // position, and the distance is 0.
        const engine::Vec2 closest{ClampInto(pos.x, r.x, r.w), ClampInto(pos.y, r.y, r.h)};
        const engine::Vec2 offset = pos - closest;
        const float d = offset.Length();
        if (d <= kInsideDistance) {
            // Inside: straight out through the nearest edge, left, right, bottom, top on a tie.
            const float edges[4] = {pos.x - r.x, r.x + r.w - pos.x, pos.y - r.y, r.y + r.h - pos.y};
            const engine::Vec2 outs[4] = {{-_maxSpeed, 0}, {_maxSpeed, 0}, {0, -_maxSpeed}, {0, _maxSpeed}};
            int best = 0;
            // A later edge wins only when it is clearly nearer, so rounding noise cannot change
            // the way out on a tie.
            for (int i = 1; i < 4; ++i)
                if (edges[i] < edges[best] && !NearlyEqual(edges[i], edges[best])) best = i;
            push += outs[best];
        } else if (d < _avoidRadius) {
            // Grows as the member gets closer: with a radius of 100 and a distance of 25 the push
            // is 0.75 of the top speed. Pushes from several obstacles add up.
            push += offset / d * ((1 - d / _avoidRadius) * _maxSpeed);
        }
    }
    return push;
}

engine::Vec2 GuildLobbyMemberWanderer::BorderPush(engine::Vec2 pos) const {
    const float p = _boundaryPadding;
    const engine::Rect& a = _areaRectLocal;
    engine::Vec2 push;
    // Without padding there is no border band, and the divisions below would be by zero.
    if (p <= 0) return push;
    // With a padding of 20, a member 5 from the left edge is pushed right at 0.75 of the top
    // speed. In an area narrower than two bands both sides push and partly cancel out.
    if (pos.x - a.x < p) push.x += (1 - (pos.x - a.x) / p) * _maxSpeed;
    if (a.x + a.w - pos.x < p) push.x -= (1 - (a.x + a.w - pos.x) / p) * _maxSpeed;
    if (pos.y - a.y < p) push.y += (1 - (pos.y - a.y) / p) * _maxSpeed;
    if (a.y + a.h - pos.y < p) push.y -= (1 - (a.y + a.h - pos.y) / p) * _maxSpeed;
    return push;
}

// ---------------------------------------------------------------- the step

void GuildLobbyMemberWanderer::Update() {
    if (_pendingMembers && _wanderArea && _wanderArea->LocalRect().w > 0 && _wanderArea->LocalRect().h > 0) {
        // Moved out first, because Begin calls Stop, which resets _pendingMembers while the list
        // would still be in use.
        const std::vector<GuildMember> members = std::move(*_pendingMembers);
        Begin(members, _pendingMyGamerId);
    }
    Step(engine::Time::Delta());
}

// Moves the member one step towards its target and returns true once it is within the arrival
// distance, where it stops without moving further. The velocity carries over between steps, which
// rounds off the turns.
bool GuildLobbyMemberWanderer::Steer(WanderState& s, float dt, bool fadeForcesNearTarget) {
    const engine::Vec2 toTarget = s.Target - s.Position;
    const float dist = toTarget.Length();
    if (dist <= _arrivalDistance) {
        s.Velocity = {};
        if (s.Slot) s.Slot->Apply(s.Position, s.Velocity);
        return true;
    }
    const engine::Vec2 desired = toTarget / dist * _maxSpeed;
    engine::Vec2 seek = desired - s.Velocity;
    // Limits how sharply a member can turn; the pushes are added afterwards and are not under this
    // limit.
    if (seek.Length() > _maxForce) seek = seek.Normalized() * _maxForce;
    engine::Vec2 extra = ObstaclePush(s.Position) * _avoidWeight + BorderPush(s.Position) * _boundaryWeight;
    // Lets a member reach a target that lies near an obstacle. With an arrival distance of 10 and
    // a radius of 50, the pushes are halved at a distance of 35 and gone on arrival.
    if (fadeForcesNearTarget) extra *= Clamp01((dist - _arrivalDistance) / std::max(_avoidRadius, 1.f));
    s.Velocity += (seek + extra) * dt;
    if (s.Velocity.Length() > _maxSpeed) s.Velocity = s.Velocity.Normalized() * _maxSpeed;
    s.Position += s.Velocity * dt;
    const engine::Rect& a = _areaRectLocal;
    // The border push is soft and can be overcome, so the area is enforced here.
    s.Position = {ClampInto(s.Position.x, a.x, a.w), ClampInto(s.Position.y, a.y, a.h)};
    if (s.Slot) s.Slot->Apply(s.Position, s.Velocity);
    return false;
}

void GuildLobbyMemberWanderer::EnterIdle(WanderState& s) {
    s.State = EWanderState::Idle;
    s.IdleTimer = Uniform(_idleDurationMin, _idleDurationMax);
    s.Velocity = {};
    if (s.Slot) s.Slot->Apply(s.Position, s.Velocity);
}

void GuildLobbyMemberWanderer::BeginWalk(WanderState& s) {
    s.State = EWanderState::Wander;
    s.Target = RandomFreePoint(s.Position);
    s.WanderTimer = 0;
}

// Claims the shop for this member if the draw succeeds. _shopOccupied stays set until the member
// comes out or gives up on the way, so no second one can start a visit in between.
bool GuildLobbyMemberWanderer::TryStartShopVisit(WanderState& s) {
    // The draw comes last and is made only when a visit is possible at all.
    if (_shopOccupied || !_shopDoorAnimator || !_shopFrontPoint || !(Uniform(0, 1) < _shopVisitChance))
        return false;
    _shopOccupied = true;
    s.State = EWanderState::ShopApproach;
    s.Target = LocalCentreOf(*_shopFrontPoint);
    s.WanderTimer = 0;
    s.DoorFired = false;
    return true;
}

void GuildLobbyMemberWanderer::FireDoor() {
    if (_shopDoorAnimator) _shopDoorAnimator->SetTrigger(ShopDoorTrigger);
}

void GuildLobbyMemberWanderer::Step(float dt) {
    if (!_running || !_wanderArea || dt <= 0) return;
    for (WanderState& s : _active) {
        if (!s.Slot) continue;
        switch (s.State) {
            case EWanderState::Wander:
                s.WanderTimer += dt;
                // The time limit ends walks whose target the pushes keep out of reach; once it is
                // hit, Steer is not called for that step.
                if (s.WanderTimer >= _maxWanderDuration || Steer(s, dt, false)) EnterIdle(s);
                break;
            case EWanderState::Idle:
                s.IdleTimer -= dt;
                s.Velocity = {};
                s.Slot->Apply(s.Position, s.Velocity);
                // A finished pause tries the shop first, and an ordinary walk begins only if no
                // visit starts.
                if (s.IdleTimer <= 0 && !TryStartShopVisit(s)) BeginWalk(s);
                break;
            case EWanderState::ShopApproach:
                if (!s.DoorFired) {
                    s.WanderTimer += dt;
                    if (s.WanderTimer >= _maxWanderDuration) {
                        // Giving up must release the shop, or nobody could visit it again until
                        // the next Stop.
                        _shopOccupied = false;
                        EnterIdle(s);
                    } else if (Steer(s, dt, true)) {
                        // Triggers the door on arrival; the member then waits in front of it for
                        // the opening delay.
                        FireDoor();
                        s.DoorFired = true;
                        s.ShopTimer = _shopDoorOpenDelay;
                        s.Velocity = {};
                        s.Slot->Apply(s.Position, s.Velocity);
                    }
                    break;
                }
                s.ShopTimer -= dt;
                s.Velocity = {};
                s.Slot->Apply(s.Position, s.Velocity);
                if (s.ShopTimer <= 0) {
                    s.Slot->Hide();
                    s.State = EWanderState::ShopInside;
                    s.ShopTimer = Uniform(_shopInsideDurationMin, _shopInsideDurationMax);
                    // The flag is used a second time inside, for the door on the way out.
                    s.DoorFired = false;
                }
                break;
            case EWanderState::ShopInside:
                s.ShopTimer -= dt;
                if (s.ShopTimer > 0) break;
                // The first time the timer runs out, the door is triggered and the timer restarts
                // with the opening delay; the second time, the member comes out.
                if (!s.DoorFired) {
                    FireDoor();
                    s.DoorFired = true;
                    s.ShopTimer = _shopDoorOpenDelay;
                    break;
                }
                s.Slot->Show();
                // The position has not changed since the member went in, so it reappears at the
                // shop front.
                s.Slot->Apply(s.Position, {});
                s.DoorFired = false;
                _shopOccupied = false;
                BeginWalk(s);
                break;
        }
    }
    // After all members have moved, so that the order fits this frame's positions.
    OrderByDepth();
}

// The members stand on one floor seen from the front: one lower on the stage stands nearer and is
// drawn after those behind it, so that no body further back covers a nearer member's name. The walk
// area holds the members alone: the order of its children is the order they are drawn in.
void GuildLobbyMemberWanderer::OrderByDepth() {
    std::vector<const WanderState*> members;
    for (const WanderState& s : _active)
        if (s.Slot) members.push_back(&s);
    auto drawnBefore = [](const WanderState* a, const WanderState* b) {
        // A higher y lies further back and is drawn earlier.
        return a->Position.y > b->Position.y;
    };
    auto drawnOrder = [](const WanderState* a, const WanderState* b) {
        return a->Slot->GetNode()->SiblingIndex() < b->Slot->GetNode()->SiblingIndex();
    };
    // Starts from the order on screen, because _active keeps the order of spawning and says
    // nothing about earlier sorting.
    std::sort(members.begin(), members.end(), drawnOrder);
    // In most frames nobody passes anybody, and the node order is then left untouched.
    if (std::is_sorted(members.begin(), members.end(), drawnBefore)) return;
    // Level members keep the order they have, so that none flickers in front and back.
    std::vector<const WanderState*> byDepth;
    for (const WanderState* s : members)
        byDepth.insert(std::upper_bound(byDepth.begin(), byDepth.end(), s, drawnBefore), s);
    // Sending each one to the end in turn leaves the children in exactly this order.
    for (const WanderState* s : byDepth) s->Slot->GetNode()->SetAsLastSibling();
}

}  // namespace cb
