// What an event's quests count from the game's event bus: the nine bus events, heard by the owner
// for its whole life and handed to its quests whenever they exist (they are made and dropped with
// the owner's seasons). An event whose pass counts the wallet's changes names its pass too: each
// change reaches the quests first, then the pass.
#pragma once
#include <functional>

namespace cb {

class EventPass;
class EventQuests;
struct AdWatchedEventData;
struct CurrencyChangedEventData;
struct EnemyEventData;
struct GachaDrawEventData;
struct StageEventData;

class EventQuestBus {
public:
    using Quests = std::function<EventQuests*()>;
    using Pass = std::function<EventPass*()>;

    explicit EventQuestBus(Quests quests, Pass pass = {})
        : _quests(std::move(quests)), _pass(std::move(pass)) {}
    ~EventQuestBus() { Unsubscribe(); }
    EventQuestBus(const EventQuestBus&) = delete;
    EventQuestBus& operator=(const EventQuestBus&) = delete;

    void Subscribe();
    void Unsubscribe();

private:
    template <bool Add>
    void Wire();
    void OnCurrencyChanged(const CurrencyChangedEventData& data);
    void OnAdWatched(const AdWatchedEventData& data);
    void OnEnemyDied(const EnemyEventData& data);
    void OnGachaDrawn(const GachaDrawEventData& data);
    void OnCardSelected();
    void OnStageStarted(const StageEventData& data);
    void OnStageStopped();
    void OnStageCompleted(const StageEventData& data);
    void OnGameOver();

    Quests _quests;
    Pass _pass;
    bool _subscribed = false;
};

}  // namespace cb
