// The calls that every ticket event's manager answers from its core alike: whether the event runs
// and its season, the record and its saves, the seasonal seen flags and the spin counters. The
// manager keeps its core as `_core` and lets the face reach it (a friend); all else it answers
// itself.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/tasks/task.h"
#include "events/kit/event_manager_core.h"

namespace cb {

template <class Manager, class Record>
class TicketEventFace {
public:
    void SetEventActive(bool active) { Core().SetActive(active); }
    bool IsEventActive() const { return Core().IsActive(); }
    int32_t CurrentSeasonNumber() const { return Core().Season(); }

    // The loaded record, or a new empty one that is not kept.
    std::shared_ptr<Record> GetSaveData() { return Core().GetOrEmpty(); }
    bool HasSaveData() const { return Core().Get() != nullptr; }
    // The record's coalesced save; whether the save service writes in parallel changes nothing.
    engine::Task<> SaveAsync(bool /*parallel*/) { return Core().SaveAsync(); }
    engine::Task<> SaveImmediateAsync(bool /*parallel*/) { return Core().SaveImmediateAsync(); }
    void RequestSave() { Core().RequestSave(); }
    // Whether the last load read the record or learnt there is none.
    bool IsSaveDataLoaded() const { return Core().IsLoaded(); }

    bool HasSeenTutorialForCurrentSeason() const { return Core().HasSeenTutorial(); }
    void MarkTutorialSeen() { Core().MarkTutorialSeen(); }
    bool HasSeenShowcaseForCurrentSeason() const { return Core().HasSeenShowcase(); }
    void MarkShowcaseSeen() { Core().MarkShowcaseSeen(); }

    // The counters the event keeps; 0 for one it does not.
    int32_t GetSeasonTotalSpins() const { return Count(&EventCounterFields<Record>::seasonTotalSpins); }
    int32_t GetGuaranteedProgress() const { return Count(&EventCounterFields<Record>::guaranteedProgress); }
    int32_t GetLifetimeTotalPulls() const { return Count(&EventCounterFields<Record>::lifetimeTotalPulls); }
    int32_t GetSpinsSinceLastJackpot() const {
        return Count(&EventCounterFields<Record>::spinsSinceLastJackpot);
    }
    void ResetSpinsSinceLastJackpot() { Core().ResetSpinsSinceLastJackpot(); }
    bool IsProgressRewardClaimed(int32_t index) const { return Core().IsProgressRewardClaimed(index); }
    void ClaimProgressReward(int32_t index) { Core().ClaimProgressReward(index); }

private:
    using CounterField = int32_t Record::*;
    int32_t Count(CounterField EventCounterFields<Record>::* which) const {
        return Core().Count(Core().Counters().*which);
    }
    EventManagerCore<Record>& Core() { return static_cast<Manager*>(this)->_core; }
    const EventManagerCore<Record>& Core() const { return static_cast<const Manager*>(this)->_core; }
};

}  // namespace cb
