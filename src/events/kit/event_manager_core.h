// The part of a ticket event's manager that every such event repeats: the save record and whether
// it was read, its coalesced save, the season that the calendar runs and the guard of its
// preparation, whether the event's schedule still runs, the server-day check, the seasonal seen
// flags and the spin counters. An event names its own record's fields and hands in what it does
// when the season moves on, when a day begins and when its schedule ends; the rest stays its own.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/object/ref.h"
#include "engine/tasks/task.h"
#include "events/kit/event_days.h"
#include "events/kit/event_records.h"
#include "events/kit/event_save_debounce.h"
#include "events/schedule/event_type.h"
#include "player/save/save_data_type.h"

namespace cb {

class EventScheduleManager;
class SaveDataManager;
class ServerTimeManager;
struct EventScheduleEndedEventData;
struct TimeEventData;

// What the event does at the moments the core notices. Any may be left empty.
struct EventManagerHooks {
    std::function<void(int32_t newSeason)> seasonMoved;  // the known season moved on to this one
    std::function<void(int32_t newSeason)> resetSeason;  // a read record is of another season
    std::function<void()> catchUpDay;                    // a preparation found a new server day
    std::function<void()> busDay;                        // the bus's new server day, while active
    std::function<void()> scheduleEnded;                 // the event's own schedule ended
};

// Which clock stamps the day that the bus's new day begins: the scaled game clock or real time.
enum class EventDayClock { Game, Unscaled };

// The record-free half: the season, the preparation's guard, the schedule and the bus.
class EventManagerState {
public:
    EventManagerState(EEventType eventType, EventManagerHooks hooks);
    ~EventManagerState();
    EventManagerState(const EventManagerState&) = delete;
    EventManagerState& operator=(const EventManagerState&) = delete;

    // Finds the calendar, the save service and the server clock and hears the bus's new day and
    // the calendar's ended schedules. Cleanup stops hearing them.
    void Bind();
    void Unbind();
    void MarkInitialized() { _initialized = true; }

    EEventType EventType() const { return _eventType; }
    void Retarget(EEventType eventType) { _eventType = eventType; }
    int32_t Season() const { return _season; }
    void SetSeason(int32_t season) { _season = season; }
    // The season taken over; the one before.
    int32_t ExchangeSeason(int32_t season) { return std::exchange(_season, season); }
    bool IsActive() const { return _active; }
    void SetActive(bool active) { _active = active; }
    // Active and the calendar still runs a schedule of the event.
    bool IsScheduleRunning() const;

    // Held while a preparation runs; a second one finds the guard taken and does nothing.
    class Preparing {
    public:
        explicit Preparing(bool& flag) : _flag(&flag) { *_flag = true; }
        Preparing(Preparing&& other) noexcept : _flag(std::exchange(other._flag, nullptr)) {}
        Preparing(const Preparing&) = delete;
        Preparing& operator=(const Preparing&) = delete;
        Preparing& operator=(Preparing&&) = delete;
        ~Preparing() {
            if (_flag) *_flag = false;
        }

    private:
        bool* _flag;
    };
    // None before initialisation and while another preparation runs.
    std::optional<Preparing> BeginPreparation();

    engine::Ref<SaveDataManager> Saves() const { return _saves; }
    engine::Ref<ServerTimeManager> Clock() const { return _clock; }
    // The server's day in real time; the earliest date without a clock.
    std::optional<engine::DateTime> TodayUnscaled() const;
    std::optional<engine::DateTime> Today(EventDayClock clock) const;

protected:
    const EventManagerHooks& Hooks() const { return _hooks; }
    // What the record half does on the bus's new day.
    virtual void OnBusDay() = 0;

private:
    void OnDailyReset(const TimeEventData& data);
    void OnScheduleEnded(const EventScheduleEndedEventData& data);

    EEventType _eventType;
    EventManagerHooks _hooks;
    int32_t _season = 0;
    bool _active = false;
    bool _initialized = false;
    bool _preparing = false;
    bool _bound = false;
    engine::Ref<EventScheduleManager> _calendar;
    engine::Ref<SaveDataManager> _saves;
    engine::Ref<ServerTimeManager> _clock;
};

// The spin counters of a ticket wheel, named in the event's record. A field left empty is one the
// event does not keep.
template <class Record>
struct EventCounterFields {
    int32_t Record::* seasonTotalSpins = nullptr;
    int32_t Record::* guaranteedProgress = nullptr;
    int32_t Record::* lifetimeTotalPulls = nullptr;
    int32_t Record::* spinsSinceLastJackpot = nullptr;
    bool Record::* guaranteedPending = nullptr;
    std::vector<int32_t> Record::* claimedProgressRewards = nullptr;
};

// The fields of the event's record that the core reads and writes.
template <class Record>
struct EventRecordFields {
    int64_t Record::* dailyStamp = nullptr;  // the server day the event last began
    int32_t Record::* tutorialSeenSeason = nullptr;
    int32_t Record::* showcaseSeenSeason = nullptr;
    EventCounterFields<Record> counters;
};

template <class Record>
struct EventManagerSettings {
    EEventType eventType;
    ESaveDataType saveKind;
    EventRecordFields<Record> fields;
    EventDayClock busDayClock = EventDayClock::Game;
};

template <class Record>
class EventManagerCore final : public EventManagerState {
public:
    EventManagerCore(EventManagerSettings<Record> settings, EventManagerHooks hooks)
        : EventManagerState(settings.eventType, std::move(hooks)),
          _settings(settings),
          _saveDebounce([this] { return WriteAsync(); }) {}

    // ---- the record

    // The loaded record; none only before the first load.
    Record* Get() const { return _record.get(); }
    // The loaded record, or a new empty one that is not kept.
    std::shared_ptr<Record> GetOrEmpty() const { return _record ? _record : std::make_shared<Record>(); }
    // Read from the documents, or known to be absent there: only then is it written.
    bool IsLoaded() const { return _loaded; }

    // The load: the record counts as unread until `TakeLoaded` takes what it read
    // (`_core.TakeLoaded(co_await _core.LoadAsync())`). A failed load keeps the record unmarked:
    // nothing is written over the stored one, the season check only stamps the season, and the
    // next preparation loads again.
    engine::Task<event_kit::LoadedRecord<Record>> LoadAsync() {
        _loaded = false;
        return event_kit::LoadRecordAsync<Record>(Saves(), _settings.saveKind);
    }
    void TakeLoaded(event_kit::LoadedRecord<Record> loaded) {
        if (loaded.record) _record = std::move(loaded.record);
        if (!_record) _record = std::make_shared<Record>();
        _loaded = loaded.loaded;
    }
    // The last load failed and the save service is there to try again.
    bool NeedsReload() const { return !_loaded && Saves(); }
    // A record handed in (a restore, a test) counts as read.
    void Adopt(std::shared_ptr<Record> record) {
        _record = record ? std::move(record) : std::make_shared<Record>();
        _loaded = true;
    }
    // Another edition's record: a new kind, read at the next load.
    void Retarget(EEventType eventType, ESaveDataType saveKind) {
        EventManagerState::Retarget(eventType);
        _settings.saveKind = saveKind;
    }

    engine::Task<> SaveAsync() {
        if (!Saves()) return engine::Task<>::Completed();
        return _saveDebounce.SaveWithTheWalletAsync();
    }
    engine::Task<> SaveImmediateAsync() {
        if (!Saves()) return engine::Task<>::Completed();
        return _saveDebounce.SaveImmediateAsync();
    }
    void RequestSave() { SaveAsync().Forget(); }
    void CancelSave() { _saveDebounce.Cancel(); }

    // ---- seasons

    // Takes the calendar's season: a known season that moves on calls `seasonMoved`, and a record
    // of another season is brought into this one.
    void EnterSeason(int32_t season) {
        const int32_t old = ExchangeSeason(season);
        if (old != 0 && old != season && Hooks().seasonMoved) Hooks().seasonMoved(season);
        KeepSeason(season);
    }
    // A read record of another season is reset; one that was not read only takes the number.
    void KeepSeason(int32_t season) {
        if (!_record || _record->seasonNumber == season) return;
        if (_loaded && Hooks().resetSeason)
            Hooks().resetSeason(season);
        else
            _record->seasonNumber = season;
    }
    // The guard of an event's own reset: whether the record was read and may be reset; one that
    // was not read only takes the season number.
    bool MayResetSeason(int32_t season) {
        if (!_record) return false;
        if (_loaded) return true;
        _record->seasonNumber = season;
        return false;
    }

    // ---- days

    // At a preparation: a day that the record has not yet begun is begun now.
    void CatchUpDay() {
        const auto today = TodayUnscaled();
        if (!_record || !today || !_settings.fields.dailyStamp) return;
        if (event_kit::DayOfBinary(_record.get()->*_settings.fields.dailyStamp) >= *today) return;
        if (Hooks().catchUpDay) Hooks().catchUpDay();
        _record.get()->*_settings.fields.dailyStamp = today->ToBinary();
        RequestSave();
    }

    // ---- the seasonal seen flags

    bool HasSeenTutorial() const {
        return _record && _settings.fields.tutorialSeenSeason &&
               _record.get()->*_settings.fields.tutorialSeenSeason == Season();
    }
    void MarkTutorialSeen() { MarkSeen(_settings.fields.tutorialSeenSeason); }
    // Without a record there is nothing to show: counted as seen.
    bool HasSeenShowcase() const {
        return !_record || !_settings.fields.showcaseSeenSeason ||
               _record.get()->*_settings.fields.showcaseSeenSeason == Season();
    }
    void MarkShowcaseSeen() { MarkSeen(_settings.fields.showcaseSeenSeason); }

    // ---- the counters

    // Counts the tickets used in every counter the event keeps; the guarantee falls due at the
    // threshold.
    void AddTicketUsage(int32_t amount, int32_t threshold) {
        if (!_record) return;
        const EventCounterFields<Record>& c = _settings.fields.counters;
        for (int32_t Record::* field :
             {c.seasonTotalSpins, c.guaranteedProgress, c.lifetimeTotalPulls, c.spinsSinceLastJackpot})
            if (field) _record.get()->*field += amount;
        if (c.guaranteedPending && c.guaranteedProgress && _record.get()->*c.guaranteedProgress >= threshold)
            _record.get()->*c.guaranteedPending = true;
        RequestSave();
    }
    // A counter's value; 0 without a record or the field.
    int32_t Count(int32_t Record::* field) const { return _record && field ? _record.get()->*field : 0; }
    const EventCounterFields<Record>& Counters() const { return _settings.fields.counters; }
    void ResetSpinsSinceLastJackpot() {
        if (!_record || !Counters().spinsSinceLastJackpot) return;
        _record.get()->*Counters().spinsSinceLastJackpot = 0;
        RequestSave();
    }
    bool IsProgressRewardClaimed(int32_t index) const {
        return _record && Counters().claimedProgressRewards &&
               event_kit::Contains(_record.get()->*Counters().claimedProgressRewards, index);
    }
    void ClaimProgressReward(int32_t index) {
        if (_record && Counters().claimedProgressRewards &&
            event_kit::AddOnce(_record.get()->*Counters().claimedProgressRewards, index))
            RequestSave();
    }
    bool IsGuaranteedRewardPending() const {
        return _record && Counters().guaranteedPending && _record.get()->*Counters().guaranteedPending;
    }
    // The tickets to the next multiple of the threshold: 0 at a multiple, the whole threshold at 0.
    int32_t RemainingToGuarantee(int32_t threshold) const {
        const int32_t progress = Count(Counters().guaranteedProgress);
        if (progress == 0 || threshold <= 0) return threshold;
        const int32_t past = progress % threshold;
        return past == 0 ? 0 : threshold - past;
    }
    // Marks the guarantee due once the progress reaches the threshold.
    void CheckGuaranteePending(int32_t threshold) {
        const EventCounterFields<Record>& c = Counters();
        if (!_record || !c.guaranteedPending || !c.guaranteedProgress) return;
        if (_record.get()->*c.guaranteedPending || _record.get()->*c.guaranteedProgress < threshold) return;
        _record.get()->*c.guaranteedPending = true;
        RequestSave();
    }

private:
    void MarkSeen(int32_t Record::* field) {
        if (!_record || !field) return;
        _record.get()->*field = Season();
        RequestSave();
    }
    engine::Task<> WriteAsync() {
        if (!_loaded) return engine::Task<>::Completed();
        return event_kit::WriteRecordAsync(Saves(), _settings.saveKind, _record);
    }
    void OnBusDay() override {
        if (Hooks().busDay) Hooks().busDay();
        if (_record && _settings.fields.dailyStamp) {
            const auto today = Today(_settings.busDayClock);
            _record.get()->*_settings.fields.dailyStamp = today ? today->ToBinary() : 0;
        }
        RequestSave();
    }

    EventManagerSettings<Record> _settings;
    std::shared_ptr<Record> _record;
    bool _loaded = false;
    EventSaveDebounce _saveDebounce;
};

}  // namespace cb
