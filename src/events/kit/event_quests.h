// A live event's season-long quests: each asks for a count of one activity and pays tickets and
// pass XP once. Progress is counted per condition, capped at the condition's largest requirement,
// and gathered from the game's event bus (the owner hears it and hands the events on); kills and
// card picks of a battle are added when the battle ends. State lives in the owner's record.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/records/fields.h"
#include "engine/signals/signal.h"
#include "engine/values/date_time.h"
#include "meta/quests/daily_quest_manager.h"
#include "player/currency/currency_type.h"

namespace cb {

struct AdWatchedEventData;
struct CurrencyChangedEventData;
struct EnemyEventData;
struct GachaDrawEventData;
struct StageEventData;

struct EventQuestRow {
    int32_t eventquestID = 0;
    std::string questName;  // a text key
    EDailyQuestCondition condition = EDailyQuestCondition::None;
    int32_t requiredValue = 0;  // below 1 counts as 1
    int32_t rewardAmount = 0;   // tickets
    int32_t passExp = 0;
    FIELDS(eventquestID, questName, condition, requiredValue, rewardAmount, passExp)
};

// One condition's counter in the record.
struct EventQuestConditionEntry {
    int32_t condition = 0;
    int32_t current = 0;
    FIELDS(condition, current)
};

struct EventQuestProgress {
    int32_t questId = 0;
    int32_t current = 0;  // the condition's counter, not cut to this quest's requirement
    int32_t required = 1;
    bool claimed = false;
};

class EventQuestHost {
public:
    struct Fields {
        std::vector<EventQuestConditionEntry>* progress;
        std::vector<int32_t>* claimed;
        int64_t* lastLoginDay;  // a binary date
    };
    virtual ~EventQuestHost() = default;
    virtual std::optional<Fields> QuestFields() = 0;
    virtual bool IsEventRunning() const = 0;
    virtual void RequestSave() = 0;
    virtual void RefreshBadges() = 0;
    // The pass XP of a claim, for an event whose XP goes straight to its pass.
    virtual void AddPassXP(int32_t /*amount*/) {}
};

struct EventQuestSettings {
    std::string folder;
    ECurrencyType ticketCurrency = ECurrencyType::None;
    ECurrencyType xpCurrency = ECurrencyType::None;
    // The currencies whose spending counts as playing the event.
    std::vector<ECurrencyType> eventCurrencies;
    EDailyQuestCondition eventCondition = EDailyQuestCondition::None;
    // The claim's XP goes to the host's pass, not into the XP currency (which is then its icon).
    bool xpToPass = false;
    // Claimable against the row's own requirement (0 claims at 0), not one raised to 1.
    bool storedRequirement = false;
    // Swarm stages and epic draws count as conditions of their own.
    bool swarmAndEpicConditions = true;
    // The only conditions that the bus feeds; empty feeds every one the kit hears.
    std::vector<EDailyQuestCondition> fedConditions;
    // Every kill counts, whatever its event carries, and every battle end adds the battle's kills,
    // with or without its stage.
    bool plainBattleEvents = false;
    // The login and advert quests lead the ordered list; otherwise it runs by id alone.
    bool loginAndAdvertsFirst = true;
    // A quest of neither tickets nor XP is claimed and recorded all the same, and its ticket amount
    // goes to the wallet whatever its value.
    bool claimsWithoutReward = false;
};

// A quest as a quest list shows it, with its progress (none for a quest the quests do not hold).
struct ShownQuest {
    EventQuestRow row;
    std::optional<EventQuestProgress> progress;
};

class EventQuests {
public:
    virtual ~EventQuests() = default;

    engine::Signal<int32_t, const EventQuestProgress&> OnQuestProgressChanged;
    engine::Signal<int32_t> OnQuestClaimed;

    const std::vector<EventQuestRow>& GetAllQuests() const { return _questList; }
    // Login quests first, then advert quests, then the rest, each by id (or all by id alone).
    std::vector<EventQuestRow> GetOrderedQuestList() const;
    std::optional<EventQuestProgress> GetQuestProgressById(int32_t questId);
    bool CanClaimQuest(int32_t questId);
    bool CanClaimAnyQuest();
    // Grants the quest's tickets and XP, then records it claimed; false and nothing recorded when a
    // grant was refused or there is no wallet. An event whose XP goes to its pass grants the XP
    // first and records the claim whatever the wallet does.
    bool ClaimQuest(int32_t questId);
    // The rows of a quest list: one a condition, its lowest quest not yet claimed, those ready to
    // claim first, then those under way, each group in the order of GetOrderedQuestList.
    std::vector<ShownQuest> QuestsToShow();
    // 0 ready to claim, 1 under way (or no progress), 2 claimed.
    static int32_t QuestPriority(const std::optional<EventQuestProgress>& progress);
    void IncrementQuestProgressCapped(EDailyQuestCondition condition, int32_t amount);
    void IncrementQuestProgressCappedImmediate(EDailyQuestCondition condition, int32_t amount);
    // Counts the server day's login once.
    void PerformDailyResetIfNeeded();
    void HandleSeasonReset();

    void SubscribeToEvents() { _eventsSubscribed = true; }
    void UnsubscribeFromEvents() { _eventsSubscribed = false; }
    void Dispose();

    // What the owner hands on from the bus.
    void OnAdWatched(const AdWatchedEventData& data);
    void OnCurrencyChanged(const CurrencyChangedEventData& data);
    void OnEnemyDied(const EnemyEventData& data);
    void OnGachaDrawn(const GachaDrawEventData& data);
    void OnCardSelected();
    void OnStageStarted(const StageEventData& data);
    void OnStageStopped();
    void OnStageCompleted(const StageEventData& data);
    void OnGameOver();

    void UseRowsForTest(std::vector<EventQuestRow> rows);

protected:
    void Initialize(EventQuestHost* host, EventQuestSettings settings);

private:
    void LoadQuestData(std::vector<EventQuestRow> rows);
    bool Listening() const { return _eventsSubscribed && _host && _host->IsEventRunning(); }
    bool Feeds(EDailyQuestCondition condition) const;
    // A bus event's count, for a condition that the event's quests hear.
    void Feed(EDailyQuestCondition condition, int32_t amount);
    int32_t CounterOf(EDailyQuestCondition condition);
    // Whether the counter moved; raises the progress of the condition's quests, saves nothing.
    bool IncrementQuestProgressCappedNoSave(EDailyQuestCondition condition, int32_t amount);
    void IncrementQuestProgressCappedInternal(EDailyQuestCondition condition, int32_t amount);
    bool TryGrantQuestReward(const EventQuestRow& row);
    void FlushStageAggregatesImmediate();
    engine::DateTime Today() const;

    EventQuestHost* _host = nullptr;
    EventQuestSettings _settings;
    bool _eventsSubscribed = false;
    std::vector<EventQuestRow> _questList;
    std::map<int32_t, EventQuestRow> _questById;
    std::map<EDailyQuestCondition, std::vector<int32_t>> _questIdsByCondition;
    std::map<EDailyQuestCondition, int32_t> _conditionCaps;
    bool _inStage = false;
    int32_t _selectCardCountThisStage = 0;
    int32_t _killCountThisStage = 0;
};

}  // namespace cb
