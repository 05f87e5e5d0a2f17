// The packages hand their whole record to the save service without waiting; a failed save is
// ignored and the state in memory stays. A record is loaded once, at the manager's start.
#pragma once
#include <exception>
#include <memory>

#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/tasks/task.h"
#include "player/save/save_data_manager.h"

namespace cb {

template <class Record>
engine::Task<> SavePackageRecordAsync(ESaveDataType kind, std::shared_ptr<Record> record) {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves || !record) co_return;
    try {
        co_await saves->SaveDataAsync(kind, engine::ShareRecord(std::move(record)));
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Debug("a package record was not saved: {}", error.what());
    }
}

template <class Record>
void SavePackageRecord(ESaveDataType kind, std::shared_ptr<Record> record) {
    SavePackageRecordAsync(kind, std::move(record)).Forget();
}

// The stored record of the kind, or none when there is none or it does not load.
template <class Record>
engine::Task<std::shared_ptr<Record>> LoadPackageRecordAsync(ESaveDataType kind) {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves) co_return nullptr;
    try {
        co_return co_await saves->LoadDataAsync<Record>(kind);
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("a package record did not load: {}", error.what());
        co_return nullptr;
    }
}

}  // namespace cb
