// The gather step of a save kind whose owner makes its record itself: the record that `Make` gives,
// shared as it is (or moved into a holder of its own when it comes whole), or nothing while there
// is no such manager.
#pragma once
#include "core/managers/managers.h"
#include "engine/records/record_json.h"
#include "engine/tasks/task.h"
#include "engine/values/date_time.h"

namespace cb {

template <class Manager, auto Make = &Manager::BuildSaveRecord>
engine::Task<engine::AnyRecord> GatherRecordOf(engine::DateTime) {
    engine::Ref<Manager> manager = Managers::Find<Manager>();
    if (!manager) co_return engine::AnyRecord();
    co_return engine::ShareRecord(((*manager).*Make)());
}

}  // namespace cb
