// The calendar of timed live events: which run now at the server clock, which the player may
// enter, and the notice on the bus when one stops running. It knows events only by type, season,
// unlock requirements and window; their rules are their own managers'.
#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/object/ref.h"
#include "events/schedule/event_schedule_rows.h"

namespace cb {

class BalanceDataManager;
class PlayerDataManager;
class ServerTimeManager;
class TimeManager;

class EventScheduleManager : public BaseManager {
public:
    static constexpr int32_t EVENT_UNLOCK_STAGE_ID_OFFSET = 2000;
    static constexpr std::string_view kBalanceTableName = "EventSchedule";
    static constexpr std::string_view kPackedRowsFolder = "ScriptableObjects/EventSchedule";

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // A fresh list of the active rows, each type at the place where its first row in its window
    // stands in the table. The rows live as long as the calendar.
    std::vector<EventScheduleRef> GetActiveEventSchedules() const;
    EventScheduleRef GetActiveEventByType(EEventType eventType) const;
    // The active row of that type when the player may enter it, else none.
    EventScheduleRef GetActiveUnlockedEventByType(EEventType eventType) const;
    // The player has the row's level and has cleared its stage; an unlock stage of 0 asks for 2000.
    bool IsScheduleUnlockedForPlayer(const EventScheduleSO* schedule) const;
    // The same test on the profile given; false without one.
    static bool IsScheduleUnlockedFor(const PlayerDataManager* profile, const EventScheduleSO* schedule);
    // The profile has cleared the stage that the row's unlock names.
    static bool HasClearedUnlockStage(const PlayerDataManager& profile, const EventScheduleSO& schedule);
    // The first row in table order whose window holds now, of any type and without the unlock test.
    EventScheduleRef GetCurrentEventData() const;
    // The row of that type that starts soonest after now; the earlier in the table on a tie.
    EventScheduleRef GetNextEventData(EEventType eventType) const;

    // The rows as loaded, in table order; for tests and the content check.
    size_t RowCount() const { return _eventScheduleDataList.size(); }
    // Replaces the table, for tests: the rows are evaluated at the next tick.
    void UseRowsForTest(std::vector<EventScheduleSO> rows);
    // One evaluation as the per-second tick runs it.
    void OnTimeTicked(int seconds);

private:
    using ActiveSet = std::vector<std::pair<EEventType, EventScheduleRef>>;

    void InitializeDependenciesAsync();
    void LoadEventData();
    bool TryLoadFromBalanceData();
    void LoadFromLocalResources();
    void AppendRows(std::vector<EventScheduleSO> rows);
    void StartMonitoringEvents();
    void StopMonitoringEvents();
    void EvaluateActiveEvents(bool isInitialScan);
    void NotifyEventEnded(const EventScheduleSO* schedule);
    static int64_t NowSeconds();

    // Each row on the heap, so that the active set, the bus's payloads and the event pages can
    // hold it while the list grows.
    std::vector<EventScheduleRef> _eventScheduleDataList;
    ActiveSet _activeEvents;
    engine::Ref<ServerTimeManager> _serverTimeManager;
    engine::Ref<BalanceDataManager> _balanceDataManager;
    engine::Ref<TimeManager> _timeManager;
    mutable engine::Ref<PlayerDataManager> _playerDataManager;
    bool _monitoring = false;
};

}  // namespace cb
