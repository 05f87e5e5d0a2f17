/*
 * Loads the calendar's rows at start-up and works out at each time tick which of them run at the
 * server clock. An evaluation compares the new set with the stored one, dispatches the end of rows
 * that dropped out, and then stores the new set. The queries for active events read that stored
 * set, so they are as old as the last evaluation, while those for the current and the next event
 * walk the whole table against the clock when called. The managers must be looked up before
 * loading, and monitoring starts only once loading has got through.
 */
#include "events/schedule/event_schedule_manager.h"

#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/data/balance_data_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/manager_definition.h"
#include "core/time/server_time_manager.h"
#include "core/time/time_manager.h"
#include "engine/log/log.h"
#include "player/profile/player_data_manager.h"

namespace cb {

namespace {
const ManagerRegistration<EventScheduleManager> kRow("EventScheduleManager");
}  // namespace

engine::Task<> EventScheduleManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    // Has to come before the load, which reads the balance data and time managers found here: with
    // neither set, the server's table would be passed over and no tick handler registered.
    InitializeDependenciesAsync();
    LoadEventData();
}

void EventScheduleManager::InitializeDependenciesAsync() {
    _serverTimeManager = Managers::Find<ServerTimeManager>();
    _balanceDataManager = Managers::Find<BalanceDataManager>();
    _timeManager = Managers::Find<TimeManager>();
    _playerDataManager = Managers::Find<PlayerDataManager>();
}

void EventScheduleManager::Cleanup() {
    // The tick handler captures this manager, so it is taken off before the state it works on is
    // cleared.
    StopMonitoringEvents();
    _activeEvents.clear();
    BaseManager::Cleanup();
}

// ---------------------------------------------------------------- loading

// The server's table first; the packed rows only when it gives none, never merged with it. An
// error anywhere keeps what was loaded so far: the calendar then stays as empty as it is.
void EventScheduleManager::LoadEventData() {
    try {
        if (!TryLoadFromBalanceData()) LoadFromLocalResources();
        StartMonitoringEvents();
    } catch (const std::exception& error) {
        engine::Log::Debug("the event calendar did not start: {}", error.what());
    }
}

bool EventScheduleManager::TryLoadFromBalanceData() {
    if (!_balanceDataManager) return false;
    const std::string text = _balanceDataManager->LoadBalanceData(kBalanceTableName).value_or("");
    std::optional<std::vector<EventScheduleSO>> rows = EventScheduleSOParser::FromJsonList(text);
    // Only a missing result counts as failure. A parsed list without rows still returns true, so
    // the packed rows are not tried and the calendar stays empty.
    if (!rows) return false;
    AppendRows(std::move(*rows));
    return true;
}

void EventScheduleManager::LoadFromLocalResources() {
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return;
    std::vector<EventScheduleSO> rows;
    for (const auto& row : resources->LoadAllResourcesInFolder<EventScheduleSO>(kPackedRowsFolder))
        if (row) rows.push_back(*row);
    AppendRows(std::move(rows));
}

void EventScheduleManager::AppendRows(std::vector<EventScheduleSO> rows) {
    for (EventScheduleSO& row : rows)
        _eventScheduleDataList.push_back(std::make_shared<const EventScheduleSO>(std::move(row)));
}

void EventScheduleManager::UseRowsForTest(std::vector<EventScheduleSO> rows) {
    // The active set is dropped without a notice, so the next tick has no earlier rows to compare
    // with and tells of no end for them.
    _eventScheduleDataList.clear();
    _activeEvents.clear();
    AppendRows(std::move(rows));
}

// ---------------------------------------------------------------- monitoring

// Registered at start-up, before the lobby's event button: within one tick the button sees the
// set computed here.
void EventScheduleManager::StartMonitoringEvents() {
    if (!_timeManager) return;
    // Registered before the first evaluation, which may throw while the clock cannot be read: the
    // handler is then already in place to try again.
    _timeManager->RegisterHandlerOnTimeChanged(this, [this](int32_t seconds) { OnTimeTicked(seconds); });
    _monitoring = true;
    try {
        EvaluateActiveEvents(true);
    } catch (const std::logic_error&) {
        // The server clock is not synchronised yet: the first tick that can read it fills the set.
    }
}

void EventScheduleManager::StopMonitoringEvents() {
    if (_timeManager && _monitoring) _timeManager->UnregisterHandlerOnTimeChanged(this);
    _monitoring = false;
}

// An unsynchronised clock is not caught here: it reaches the time service, and the set stands.
void EventScheduleManager::OnTimeTicked(int /*seconds*/) { EvaluateActiveEvents(false); }

int64_t EventScheduleManager::NowSeconds() { return ServerTimeManager::GetSafeServerTime().ToUnixSeconds(); }

// The ends are told before the set is replaced, so a listener still sees the row that ended; the
// new set is built apart and takes the old one's place in one step.
void EventScheduleManager::EvaluateActiveEvents(bool isInitialScan) {
    if (_eventScheduleDataList.empty()) {
        if (!isInitialScan) {
            // Walks a copy, because dispatching runs listeners' code that may reach back into this
            // manager; the copy's shared pointers also keep each row alive through its notice.
            const ActiveSet ended = _activeEvents;
            for (const auto& [type, row] : ended) NotifyEventEnded(row.get());
        }
        _activeEvents.clear();
        return;
    }
    const int64_t now = NowSeconds();
    ActiveSet next;
    for (const auto& row : _eventScheduleDataList) {
        if (!row->IsInWindow(now)) continue;
        // One entry per type. With rows A (type X), B (type Y) and C (type X) all in their
        // windows, the set becomes X with C, then Y with B.
        auto place = std::find_if(next.begin(), next.end(),
                                  [&](const auto& entry) { return entry.first == row->eventType; });
        if (place == next.end())
            next.emplace_back(row->eventType, row);
        else
            place->second = row;  // the later row of a type wins, at the first one's place
    }
    if (!isInitialScan) {
        const ActiveSet previous = _activeEvents;
        for (const auto& [type, row] : previous) {
            // Matches on type and schedule, not on the pointer, so an equal row loaded anew raises
            // no notice. A different row of the same type does: if one runs from 100 to 200 and a
            // later one in the table from 150 to 300, then at 160 the first is told as ended
            // though its own window still holds.
            auto kept = std::find_if(next.begin(), next.end(), [&](const auto& entry) {
                return entry.first == type && entry.second->IsSameSchedule(*row);
            });
            if (kept == next.end()) NotifyEventEnded(row.get());
        }
    }
    // Rows that have just started come in here without any notice; only ends are dispatched.
    _activeEvents = std::move(next);
}

void EventScheduleManager::NotifyEventEnded(const EventScheduleSO* schedule) {
    if (!schedule) return;
    // Caught for each row, so a throwing listener stops neither the other notices nor the storing
    // of the new set. If the error got out, the old set would stand and the same ends would be
    // told again at the next tick.
    try {
        EventManager::Dispatch(GameEventType::EventScheduleEnded, EventScheduleEndedEventData(schedule));
    } catch (const std::exception& error) {
        engine::Log::Debug("telling that an event ended failed: {}", error.what());
    }
}

// ---------------------------------------------------------------- queries

std::vector<EventScheduleRef> EventScheduleManager::GetActiveEventSchedules() const {
    std::vector<EventScheduleRef> rows;
    rows.reserve(_activeEvents.size());
    for (const auto& [type, row] : _activeEvents) rows.push_back(row);
    return rows;
}

EventScheduleRef EventScheduleManager::GetActiveEventByType(EEventType eventType) const {
    for (const auto& [type, row] : _activeEvents)
        if (type == eventType) return row;
    return nullptr;
}

EventScheduleRef EventScheduleManager::GetActiveUnlockedEventByType(EEventType eventType) const {
    EventScheduleRef row = GetActiveEventByType(eventType);
    // With no active row of the type, the unlock test gets null and answers false, so the result
    // is null too.
    return IsScheduleUnlockedForPlayer(row.get()) ? row : nullptr;
}

bool EventScheduleManager::IsScheduleUnlockedForPlayer(const EventScheduleSO* schedule) const {
    if (!schedule) return false;
    // Looked up again while missing, since the profile's manager may not have been there at
    // start-up; the member is mutable so that this const query can keep what it finds.
    if (!_playerDataManager) _playerDataManager = Managers::Find<PlayerDataManager>();
    return IsScheduleUnlockedFor(_playerDataManager.Get(), schedule);
}

bool EventScheduleManager::IsScheduleUnlockedFor(const PlayerDataManager* profile,
                                                 const EventScheduleSO* schedule) {
    if (!schedule || !profile) return false;
    return profile->CurrentLevel >= schedule->unlockLevel && HasClearedUnlockStage(*profile, *schedule);
}

bool EventScheduleManager::HasClearedUnlockStage(const PlayerDataManager& profile,
                                                 const EventScheduleSO& schedule) {
    // The match is exact, not "at least": an unlockStage of 15 needs a clear record of stage 2015,
    // and a record of 2016 does not stand in for it.
    const int32_t stage = schedule.unlockStage + EVENT_UNLOCK_STAGE_ID_OFFSET;
    const auto& records = profile.StageClearRecords();
    return std::any_of(records.begin(), records.end(),
                       [&](const auto& record) { return record.stageID == stage; });
}

EventScheduleRef EventScheduleManager::GetCurrentEventData() const {
    // Reads the clock and the table itself, so it can return a row whose window opened after the
    // last tick and which the active set does not hold yet.
    const int64_t now = NowSeconds();
    for (const auto& row : _eventScheduleDataList)
        if (row->IsInWindow(now)) return row;
    return nullptr;
}

EventScheduleRef EventScheduleManager::GetNextEventData(EEventType eventType) const {
    const int64_t now = NowSeconds();
    EventScheduleRef next;
    for (const auto& row : _eventScheduleDataList) {
        // A row that starts exactly now is no longer a next one: at 100, starts of 100, 180 and
        // 150 give the row at 150.
        if (row->eventType != eventType || row->startTimestamp <= now) continue;
        if (!next || row->startTimestamp < next->startTimestamp) next = row;
    }
    return next;
}

}  // namespace cb
