// Small helpers every live event's manager shares: the day of a stored binary date, and the
// table folders its rows are packed in and read from.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/values/date_time.h"

namespace cb::event_kit {

// The date part of a stored binary date; the earliest date when it was never set (0 or less).
inline engine::DateTime DayOfBinary(int64_t binary) {
    return binary <= 0 ? engine::DateTime::MinValue() : engine::DateTime::FromBinary(binary).Date();
}

// A table folder of "ScriptableObjects/…" names the packed rows under assets/.
inline void AliasTableFolder(std::string gamePath, std::string assetPath) {
    ResourceManager::RegisterAlias(std::move(gamePath), std::move(assetPath));
}

// Every row of a table folder, in load order; none without the resource manager.
template <class Row>
std::vector<Row> LoadTableRows(const std::string& folder) {
    std::vector<Row> rows;
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return rows;
    for (const std::shared_ptr<Row>& row : resources->LoadAllCached<Row>(folder))
        if (row) rows.push_back(*row);
    return rows;
}

}  // namespace cb::event_kit
