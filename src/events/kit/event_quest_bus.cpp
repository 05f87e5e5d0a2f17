/*
 * Passes game events on to an event's quests, and wallet changes to its pass as well. Wire holds
 * the one table of events and handlers, and Subscribe and Unsubscribe run it in opposite
 * directions behind a shared flag. The quests are looked up through a callback at each event, so
 * an event that arrives while there are none is dropped.
 */
#include "events/kit/event_quest_bus.h"

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "events/kit/event_pass.h"
#include "events/kit/event_quests.h"

namespace cb {

void EventQuestBus::Subscribe() {
    // A repeated call must not register the handlers a second time.
    if (_subscribed) return;
    _subscribed = true;
    Wire<true>();
}

void EventQuestBus::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    Wire<false>();
}

// Add picks the direction at compile time, so one table serves both and a new event needs a single
// line there. A handler is removed with the same key, owner and method it was added with.
template <bool Add>
void EventQuestBus::Wire() {
    using E = GameEventType;
    using B = EventQuestBus;
    auto typed = [this]<typename T>(E key, void (B::*method)(const T&)) {
        if constexpr (Add)
            EventManager::Subscribe<T>(key, this, method);
        else
            EventManager::Unsubscribe<T>(key, this, method);
    };
    auto bare = [this](E key, void (B::*method)()) {
        if constexpr (Add)
            EventManager::Subscribe(key, this, method);
        else
            EventManager::Unsubscribe(key, this, method);
    };
    typed(E::AdWatched, &B::OnAdWatched);
    typed(E::CurrencyChanged, &B::OnCurrencyChanged);
    typed(E::EnemyDied, &B::OnEnemyDied);
    typed(E::GachaDrawn, &B::OnGachaDrawn);
    bare(E::CardSelected, &B::OnCardSelected);
    typed(E::StageStarted, &B::OnStageStarted);
    bare(E::StageStopped, &B::OnStageStopped);
    typed(E::StageCompleted, &B::OnStageCompleted);
    bare(E::GameOver, &B::OnGameOver);
}

void EventQuestBus::OnCurrencyChanged(const CurrencyChangedEventData& data) {
    if (EventQuests* quests = _quests()) quests->OnCurrencyChanged(data);
    // The pass callback is optional and is tested before the call. The quests callback is called
    // untested, so the owner must supply one.
    if (EventPass* pass = _pass ? _pass() : nullptr) pass->OnCurrencyChanged(data);
}
void EventQuestBus::OnAdWatched(const AdWatchedEventData& data) {
    if (EventQuests* quests = _quests()) quests->OnAdWatched(data);
}
void EventQuestBus::OnEnemyDied(const EnemyEventData& data) {
    if (EventQuests* quests = _quests()) quests->OnEnemyDied(data);
}
void EventQuestBus::OnGachaDrawn(const GachaDrawEventData& data) {
    if (EventQuests* quests = _quests()) quests->OnGachaDrawn(data);
}
void EventQuestBus::OnCardSelected() {
    if (EventQuests* quests = _quests()) quests->OnCardSelected();
}
void EventQuestBus::OnStageStarted(const StageEventData& data) {
    if (EventQuests* quests = _quests()) quests->OnStageStarted(data);
}
void EventQuestBus::OnStageStopped() {
    if (EventQuests* quests = _quests()) quests->OnStageStopped();
}
void EventQuestBus::OnStageCompleted(const StageEventData& data) {
    if (EventQuests* quests = _quests()) quests->OnStageCompleted(data);
}
void EventQuestBus::OnGameOver() {
    if (EventQuests* quests = _quests()) quests->OnGameOver();
}

}  // namespace cb
