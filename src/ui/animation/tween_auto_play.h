// Drives the designer's tweens on the same node from the event bus: TweenAutoPlayOnEvent performs
// a chosen action (restart, play, pause ...) when chosen events arrive, optionally after a delay of
// game time; TweenAutoPlayOnLobbyOpen restarts them whenever the lobby's main tab is opened.
#pragma once
#include <map>
#include <vector>

#include "core/events/game_event_type.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "engine/values/enum_names.h"

namespace cb {

class TweenAnimation;

CB_ENUM(TweenActionType, int32_t, Restart = 0, Play = 1, PlayForward = 2, PlayBackward = 3, Rewind = 4,
        Pause = 5, TogglePause = 6, Complete = 7)

struct EventAction {
    GameEventType eventType{};
    TweenActionType actionType = TweenActionType::Restart;
    float delay = 0;
    bool isEnabled = true;
    FIELDS(eventType, actionType, delay, isEnabled)
};

// Performs one action on every collected tween that still exists and is switched active.
void PerformTweenAction(const std::vector<engine::Ref<TweenAnimation>>& tweens, TweenActionType action);

class TweenAutoPlayOnEvent : public engine::Component {
public:
    std::vector<EventAction> _eventActions;
    FIELDS(_eventActions)

    void AddEventAction(GameEventType eventType, TweenActionType actionType, float delay);
    void RemoveEventAction(GameEventType eventType);
    void SetEventEnabled(GameEventType eventType, bool enabled);

    // One listener per event type: the first enabled action of that type in list order.
    class Handler : public engine::Object {
    public:
        Handler(TweenAutoPlayOnEvent* owner, EventAction action) : _owner(owner), _action(action) {}
        void OnEvent();
        const EventAction& Action() const { return _action; }

    private:
        engine::Ref<TweenAutoPlayOnEvent> _owner;
        EventAction _action;
    };

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void BuildHandlers();
    void DropHandlers();
    void Subscribe();
    void Unsubscribe();
    void Rebuild();
    void Perform(const EventAction& action);
    engine::Task<> PerformLaterAsync(EventAction action, engine::CancelToken token);

    std::vector<engine::Ref<TweenAnimation>> _tweenAnimations;
    std::map<GameEventType, engine::Ref<Handler>> _eventHandlers;
    engine::CancelSource _delays;
    bool _subscribed = false;
};

class TweenAutoPlayOnLobbyOpen : public engine::Component {
private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLobbyTabOpened();

    std::vector<engine::Ref<TweenAnimation>> _tweenAnimations;
};

}  // namespace cb
