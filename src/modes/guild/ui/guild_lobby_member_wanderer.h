// The guild lobby's stage: the members seen in the last five minutes walk about it to random free
// spots, steering round its obstacles and off its border, pause between walks, and one at a time
// pay the shop a visit: its door opens, they vanish inside for a few seconds and come out again.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/app/random.h"
#include "engine/math/rect.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "modes/guild/guild_models.h"

namespace engine {
class Animator;
class RectTransform;
}  // namespace engine

namespace cb {

class GuildLobbyMemberWanderSlot;

class GuildLobbyMemberWanderer : public engine::Component {
public:
    static constexpr double OnlineThresholdMinutes = 5.0;
    static constexpr const char* ShopDoorTrigger = "Open";

    CB_MEMBER_ENUM(EWanderState, int32_t, Wander = 0, Idle = 1, ShopApproach = 2, ShopInside = 3)

    struct WanderState {
        engine::Ref<GuildLobbyMemberWanderSlot> Slot;
        engine::Vec2 Position;
        engine::Vec2 Velocity;
        engine::Vec2 Target;
        EWanderState State = EWanderState::Wander;
        float IdleTimer = 0;
        float WanderTimer = 0;
        float ShopTimer = 0;
        bool DoorFired = false;
    };

    engine::Ref<engine::RectTransform> _wanderArea;
    std::vector<engine::Ref<engine::RectTransform>> _obstacles;
    engine::Ref<engine::RectTransform> _spawnPoint;
    float _spawnJitter = 20;
    std::string _slotTemplate = "GuildLobbyMemberWanderSlot";
    int _maxMemberCount = 20;
    float _maxSpeed = 80;
    float _maxForce = 240;
    float _arrivalDistance = 20;
    float _avoidRadius = 60;
    float _avoidWeight = 4;
    float _boundaryWeight = 4;
    float _boundaryPadding = 30;
    float _obstaclePadding = 10;
    float _idleDurationMin = 5;
    float _idleDurationMax = 10;
    float _maxWanderDuration = 8;
    engine::Ref<engine::Animator> _shopDoorAnimator;
    engine::Ref<engine::RectTransform> _shopFrontPoint;
    float _shopVisitChance = 0.1f;
    float _shopDoorOpenDelay = 0.4f;
    float _shopInsideDurationMin = 3;
    float _shopInsideDurationMax = 6;
    FIELDS(_wanderArea, _obstacles, _spawnPoint, _spawnJitter, _slotTemplate, _maxMemberCount, _maxSpeed,
           _maxForce, _arrivalDistance, _avoidRadius, _avoidWeight, _boundaryWeight, _boundaryPadding,
           _obstaclePadding, _idleDurationMin, _idleDurationMax, _maxWanderDuration, _shopDoorAnimator,
           _shopFrontPoint, _shopVisitChance, _shopDoorOpenDelay, _shopInsideDurationMin,
           _shopInsideDurationMax)

    void Begin(const std::vector<GuildMember>& members, const std::string& myGamerId);
    void Stop();
    // One step of the stage, as the frame runs it.
    void Step(float dt);

    const std::vector<WanderState>& Active() const { return _active; }
    bool IsRunning() const { return _running; }
    bool IsShopOccupied() const { return _shopOccupied; }

    static bool IsOnline(engine::DateTime lastActiveAt, engine::DateTime nowUtc);
    // The push off the obstacles (already grown) at a point, and off the border of the area.
    engine::Vec2 ObstaclePush(engine::Vec2 position) const;
    engine::Vec2 BorderPush(engine::Vec2 position) const;
    // A spot of the area outside the obstacles, far enough from `from` where it can be.
    engine::Vec2 RandomFreePoint(engine::Vec2 from);
    void SetAreaForTesting(engine::Rect area, std::vector<engine::Rect> obstacles);

private:
    void Update() override;
    void OnDisable() override { Stop(); }
    void CacheGeometry();
    engine::Vec2 LocalCentreOf(const engine::RectTransform& rect) const;
    engine::Vec2 SpawnPosition();
    void Spawn(const GuildMember& member, bool isMyself);
    bool InObstacle(engine::Vec2 point) const;
    bool Steer(WanderState& state, float dt, bool fadeForcesNearTarget);
    void EnterIdle(WanderState& state);
    void BeginWalk(WanderState& state);
    bool TryStartShopVisit(WanderState& state);
    void FireDoor();
    void OrderByDepth();
    float Uniform(float min, float max);

    std::vector<WanderState> _active;
    std::vector<engine::Rect> _obstacleRectsLocal;
    engine::Rect _areaRectLocal;
    bool _running = false;
    bool _shopOccupied = false;
    std::optional<std::vector<GuildMember>> _pendingMembers;
    std::string _pendingMyGamerId;
    engine::Random _random = engine::Random::OnLaunchSeed(0x7761'6e64'6572ULL);
};

}  // namespace cb
