// A saved kind's part in the two passes over the live managers: the apply of the loaded state at
// start-up (PlayerDataManager) and the gather of all game data for the save of everything
// (SaveDataManager). The owner of a kind registers both from its own .cpp file, each at its place
// in the pass, so the save service names no feature:
//
//     engine::Task<> ApplyUnits(std::shared_ptr<UnitsSaveDataType> record) {
//         auto units = Managers::Find<UnitUpgradeManager>();
//         if (units && record) units->LoadUnitLevels(...);
//         co_return;
//     }
//     engine::Task<engine::AnyRecord> GatherUnits(engine::DateTime reference) { ... }
//     const cb::SaveApplyRegistration<UnitsSaveDataType> kApplyUnits(ESaveDataType::Units, 4, &ApplyUnits);
//     const cb::SaveGatherRegistration kGatherUnits(ESaveDataType::Units, 7, &GatherUnits);
//
// The apply is handed the cached record of its kind, or null when there is none; it finds its own
// manager and does nothing when that is missing. The gather gives the kind's current record, or an
// empty handle to leave the kind out. An exception from either ends its pass.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "core/managers/managers.h"
#include "engine/records/any_record.h"
#include "engine/tasks/task.h"
#include "engine/values/date_time.h"
#include "engine/values/stable_sort.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_data_type.h"

namespace cb {

using SaveApplyStep = std::function<engine::Task<>()>;
using SaveGatherStep = std::function<engine::Task<engine::AnyRecord>(engine::DateTime reference)>;

// A step of a pass: the owners' steps and the save service's own ones run merged by place; steps of
// one place keep the order in which they were added.
template <typename Step>
struct SavePassStep {
    ESaveDataType kind;
    int place = 0;
    Step run;
    int id = 0;  // the registration's, for its removal
};

namespace detail {
int RegisterSaveApply(SavePassStep<SaveApplyStep> step);
int RegisterSaveGather(SavePassStep<SaveGatherStep> step);
void UnregisterSaveStep(int id);

template <typename T>
engine::Task<> ApplyCachedRecord(ESaveDataType kind,
                                 std::function<engine::Task<>(std::shared_ptr<T>)> apply) {
    std::shared_ptr<T> record;
    if (auto saves = Managers::Find<SaveDataManager>()) record = co_await saves->LoadDataAsync<T>(kind);
    co_await apply(std::move(record));
}
}  // namespace detail

// The registered steps of each pass, in place order.
std::vector<SavePassStep<SaveApplyStep>> RegisteredSaveApplySteps();
std::vector<SavePassStep<SaveGatherStep>> RegisteredSaveGatherSteps();

// The save service's own steps and the registered ones, merged by place (its own first among
// equals).
template <typename Step>
std::vector<SavePassStep<Step>> MergeSaveSteps(std::vector<SavePassStep<Step>> own,
                                               const std::vector<SavePassStep<Step>>& registered) {
    own.insert(own.end(), registered.begin(), registered.end());
    engine::StableSort(own, [](const auto& a, const auto& b) { return a.place < b.place; });
    return own;
}

// A registration lasts as long as its object: a static one for the run, a local one for a test.
class SaveStepRegistration {
public:
    SaveStepRegistration(const SaveStepRegistration&) = delete;
    SaveStepRegistration& operator=(const SaveStepRegistration&) = delete;
    ~SaveStepRegistration() { detail::UnregisterSaveStep(id_); }

protected:
    explicit SaveStepRegistration(int id) : id_(id) {}

private:
    int id_;
};

template <typename T>
class SaveApplyRegistration : public SaveStepRegistration {
public:
    using Apply = std::function<engine::Task<>(std::shared_ptr<T>)>;
    SaveApplyRegistration(ESaveDataType kind, int place, Apply apply)
        : SaveStepRegistration(detail::RegisterSaveApply({kind, place, [kind, apply = std::move(apply)] {
                                                              return detail::ApplyCachedRecord<T>(kind,
                                                                                                  apply);
                                                          }})) {}
};

class SaveGatherRegistration : public SaveStepRegistration {
public:
    SaveGatherRegistration(ESaveDataType kind, int place, SaveGatherStep gather)
        : SaveStepRegistration(detail::RegisterSaveGather({kind, place, std::move(gather)})) {}
};

}  // namespace cb
