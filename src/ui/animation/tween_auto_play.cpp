/*
 * Turns incoming game events into actions on the tween components of the same node. Awake collects
 * the tweens and builds one handler per event type; enabling subscribes those handlers and
 * disabling takes them off again. An arriving event goes through its handler to Perform, which
 * acts at once or starts a cancellable wait. The handler map is derived from the action list, so
 * the methods that edit the list finish with Rebuild. The lobby component is the plain case, with
 * one fixed event and no handlers.
 */
#include "ui/animation/tween_auto_play.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "ui/animation/tween_animation.h"

namespace cb {

REGISTER_COMPONENT(TweenAutoPlayOnEvent);
REGISTER_COMPONENT(TweenAutoPlayOnLobbyOpen);

namespace {

// Called from Awake alone, so a tween added to the node later is not driven.
std::vector<engine::Ref<TweenAnimation>> CollectTweens(engine::Node* node) {
    std::vector<engine::Ref<TweenAnimation>> tweens;
    for (TweenAnimation* tween : node->GetComponents<TweenAnimation>()) tweens.emplace_back(tween);
    return tweens;
}

constexpr double kMsPerSecond = 1000;

}  // namespace

void PerformTweenAction(const std::vector<engine::Ref<TweenAnimation>>& tweens, TweenActionType action) {
    for (const auto& ref : tweens) {
        TweenAnimation* tween = ref.Get();
        if (!tween || !tween->isActive) continue;
        switch (action) {
            case TweenActionType::Restart:
                tween->DORestart();
                break;
            case TweenActionType::Play:
                tween->DOPlay();
                break;
            case TweenActionType::PlayForward:
                tween->DOPlayForward();
                break;
            case TweenActionType::PlayBackward:
                tween->DOPlayBackwards();
                break;
            case TweenActionType::Rewind:
                tween->DORewind();
                break;
            case TweenActionType::Pause:
                tween->DOPause();
                break;
            case TweenActionType::TogglePause:
                tween->DOTogglePause();
                break;
            case TweenActionType::Complete:
                tween->DOComplete();
                break;
        }
    }
}

// ---------------------------------------------------------------- on events

void TweenAutoPlayOnEvent::Handler::OnEvent() {
    if (_owner) _owner->Perform(_action);
}

void TweenAutoPlayOnEvent::Awake() {
    _tweenAnimations = CollectTweens(GetNode());
    BuildHandlers();
}

void TweenAutoPlayOnEvent::OnEnable() { Subscribe(); }

void TweenAutoPlayOnEvent::OnDisable() {
    Unsubscribe();
    // A delayed action whose node goes away first does not run.
    _delays.Cancel();
    // Delays started after the next enable must draw their token from a new source, not from the
    // one just cancelled.
    _delays = engine::CancelSource();
}

void TweenAutoPlayOnEvent::OnDestroy() {
    // Does nothing if OnDisable has already unsubscribed. It has to come before DropHandlers,
    // because it finds the handlers to take off by walking the map that DropHandlers clears.
    Unsubscribe();
    _delays.Cancel();
    DropHandlers();
}

void TweenAutoPlayOnEvent::BuildHandlers() {
    DropHandlers();
    for (const EventAction& action : _eventActions) {
        // A disabled entry is passed over before it can claim its type. With a disabled Play and
        // then an enabled Restart for one event, the handler is built for Restart; a third entry
        // for that event would be ignored.
        if (!action.isEnabled || _eventHandlers.contains(action.eventType)) continue;
        _eventHandlers.emplace(action.eventType, engine::Ref<Handler>(new Handler(this, action)));
    }
}

void TweenAutoPlayOnEvent::DropHandlers() {
    for (auto& [type, handler] : _eventHandlers)
        if (handler) handler->Destroy();
    _eventHandlers.clear();
}

void TweenAutoPlayOnEvent::Subscribe() {
    // The flag keeps a handler from being subscribed twice when calls repeat, and lets Unsubscribe
    // be called at any time.
    if (_subscribed) return;
    _subscribed = true;
    for (auto& [type, handler] : _eventHandlers)
        if (handler) EventManager::Subscribe(type, handler.Get(), &Handler::OnEvent);
}

void TweenAutoPlayOnEvent::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    for (auto& [type, handler] : _eventHandlers)
        if (handler) EventManager::Unsubscribe(type, handler.Get(), &Handler::OnEvent);
}

void TweenAutoPlayOnEvent::Rebuild() {
    // Off stage only the map is renewed; the next OnEnable subscribes whatever it then holds.
    if (!IsLive()) {
        BuildHandlers();
        return;
    }
    // The old handlers must leave the event bus while the map still lists them, since
    // BuildHandlers destroys them and fills the map anew. Delays already running are not cancelled
    // by a rebuild.
    Unsubscribe();
    BuildHandlers();
    Subscribe();
}

void TweenAutoPlayOnEvent::AddEventAction(GameEventType eventType, TweenActionType actionType, float delay) {
    _eventActions.push_back({eventType, actionType, delay, true});
    Rebuild();
}

void TweenAutoPlayOnEvent::RemoveEventAction(GameEventType eventType) {
    std::erase_if(_eventActions, [eventType](const EventAction& a) { return a.eventType == eventType; });
    Rebuild();
}

void TweenAutoPlayOnEvent::SetEventEnabled(GameEventType eventType, bool enabled) {
    // Only the first entry of the type is switched. If it is disabled and a later entry of the
    // same type is enabled, the rebuild gives the event to that later one.
    auto it = std::find_if(_eventActions.begin(), _eventActions.end(),
                           [eventType](const EventAction& a) { return a.eventType == eventType; });
    if (it != _eventActions.end()) it->isEnabled = enabled;
    Rebuild();
}

void TweenAutoPlayOnEvent::Perform(const EventAction& action) {
    if (_tweenAnimations.empty()) return;
    // A zero or negative delay acts at once, within the event call.
    if (action.delay > 0) {
        PerformLaterAsync(action, _delays.Token()).Forget();
        return;
    }
    PerformTweenAction(_tweenAnimations, action.actionType);
}

// The action is taken by value because a rebuild during the wait may destroy the handler that held
// it.
engine::Task<> TweenAutoPlayOnEvent::PerformLaterAsync(EventAction action, engine::CancelToken token) {
    // Seconds become whole milliseconds, with the fraction cut off: 0.25 waits 250 ms.
    co_await engine::DelayMs(static_cast<int>(action.delay * kMsPerSecond), token);
    PerformTweenAction(_tweenAnimations, action.actionType);
}

// ---------------------------------------------------------------- on the lobby tab

void TweenAutoPlayOnLobbyOpen::Awake() { _tweenAnimations = CollectTweens(GetNode()); }

void TweenAutoPlayOnLobbyOpen::OnEnable() {
    EventManager::Subscribe(GameEventType::LobbyTabOpened, this, &TweenAutoPlayOnLobbyOpen::OnLobbyTabOpened);
}

void TweenAutoPlayOnLobbyOpen::OnDisable() {
    EventManager::Unsubscribe(GameEventType::LobbyTabOpened, this,
                              &TweenAutoPlayOnLobbyOpen::OnLobbyTabOpened);
}

void TweenAutoPlayOnLobbyOpen::OnLobbyTabOpened() {
    PerformTweenAction(_tweenAnimations, TweenActionType::Restart);
}

}  // namespace cb
